#pragma once

#include <memory>

namespace Engine {

struct TweenRecord;

/// A running tween, as its starter keeps it. A handle to a tween that has ended (or to
/// none) reads as not running, and its operations do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenRecord> record) : record_(std::move(record)) {}

  /// True from the start (waiting out its delay included) until it completes or ends.
  bool running() const;
  explicit operator bool() const { return running(); }

  /// Halts the tween where it is; its completion never runs.
  void Stop();
  /// Puts the value back where it was when the tween started and ends it; no completion.
  void Cancel();
  /// Jumps to the end value and completes, at the library's next update.
  void Finish();

 private:
  std::weak_ptr<TweenRecord> record_;
};

}  // namespace Engine
