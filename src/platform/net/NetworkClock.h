#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/clock/Clock.h"
#include "platform/core/WorldService.h"
#include "platform/net/Sntp.h"

namespace Engine {

class World;

/// A world's network time: the time a time server gave, moved on by the steady clock since
/// it came, so that a changed device clock does not change the day.
///
/// The server is asked on a thread of its own, never on the frame: `Ask` starts a query and
/// returns at once, and the answer is taken onto the main thread in the world's answers
/// phase (or by the next reading). Until the first answer, and whenever none came, `Now` is
/// the device clock (the world's wall clock, so `--now` holds). A world without a server
/// (none set, or "none") is always on the device clock and settled from the start.
///
/// Asking again: a reading starts a fresh query when none is under way and the last one
/// started at least `kMinimumInterval` ago, so an answer follows the server and a server
/// that was out of reach is tried again, without asking it more than once a minute.
class NetworkClock final : public WorldService {
 public:
  static constexpr std::chrono::seconds kMinimumInterval{60};
  static constexpr std::chrono::milliseconds kDefaultTimeout{3000};

  explicit NetworkClock(World& world);
  /// A query under way is cancelled; the world never waits for a name lookup to end.
  ~NetworkClock() override;
  NetworkClock(const NetworkClock&) = delete;
  NetworkClock& operator=(const NetworkClock&) = delete;

  /// Where the time is asked from now on; nothing: the device clock alone. Forgets any
  /// answer of another server.
  void UseServer(std::optional<TimeServer> server);
  const std::optional<TimeServer>& server() const { return server_; }
  /// How long a query waits for its reply (3 s unless told otherwise).
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

  /// Starts a query in the background, unless one is under way, the last one started less
  /// than kMinimumInterval ago, or there is no server.
  void Ask();
  /// The network time in UTC: the last answer plus the steady clock's time since it came,
  /// never earlier than a time given from an answer before; the device clock until the
  /// first answer, or when none came. Never waits. May start a fresh query (see above).
  ClockTime Now();

  /// Whether an answer has come from the server.
  bool HasAnswer() const { return answer_.has_value(); }
  /// Whether the first query has ended, answered or not; true without a server.
  bool Settled() const { return settled_; }
  /// Whether a query is under way.
  bool Asking() const { return worker_ != nullptr; }
  /// How the last query ended (nothing before one ended).
  const std::optional<Sntp::Result>& lastResult() const { return lastResult_; }

  /// Takes a finished query's result onto this thread: what the answers phase does.
  void Collect();

 private:
  struct Worker;
  struct Answer {
    ClockTime time;
    std::chrono::steady_clock::time_point at;
  };

  void Report(const Sntp::Result& result);

  World& world_;
  int system_ = 0;
  std::optional<TimeServer> server_;
  std::chrono::milliseconds timeout_ = kDefaultTimeout;
  std::shared_ptr<Worker> worker_;  // the query under way, shared with its thread
  std::optional<std::chrono::steady_clock::time_point> lastAsked_;
  std::optional<Answer> answer_;
  std::optional<ClockTime> latestGiven_;  // the latest time given from an answer
  std::optional<Sntp::Result> lastResult_;
  bool settled_ = true;
  bool saidNoAnswer_ = false;
};

}  // namespace Engine
