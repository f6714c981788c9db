#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Component;

/// What a suspended timed routine waits for.
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

/// The shared state of one running routine and the routines it awaits: what the innermost
/// one waits for, and which coroutine frame to resume when the wait is over.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  double wakeAt = 0.0;           // game or real seconds, for the timed waits
  std::int64_t suspendedFrame = 0;
  std::function<bool()> until;   // for WaitUntil
  std::coroutine_handle<> leaf;  // the coroutine to resume
  bool done = false;
};

/// A timed routine: a coroutine started by a component with `StartRoutine`. It runs at once
/// up to its first wait and then once per frame after its waits are over, as long as the
/// component that started it lives and its object stays switched on. A routine may
/// `co_await` another routine, which then runs inside it until it ends.
///
/// Caution (g++ 12): never build a temporary with a destructor inside a `co_await`
/// expression; name it first (`auto wait = WaitSeconds(0.75f); co_await wait;`).
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  /// Takes the coroutine frame out; the scheduler owns it from then on.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

/// Base of the wait awaitables: records the wait in the routine's state and suspends.
class WaitBase {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}

 protected:
  explicit WaitBase(WaitKind kind, double seconds = 0.0) : kind_(kind), seconds_(seconds) {}
  WaitKind kind_;
  double seconds_;
  std::function<bool()> until_;
};

/// Waits the given seconds of game time (slowed or stopped by the time scale), and at least
/// until the next frame.
class WaitSeconds : public WaitBase {
 public:
  explicit WaitSeconds(float seconds) : WaitBase(WaitKind::Seconds, seconds) {}
};

/// Waits the given seconds of real time, whatever the time scale, and at least one frame.
class WaitRealSeconds : public WaitBase {
 public:
  explicit WaitRealSeconds(float seconds) : WaitBase(WaitKind::RealSeconds, seconds) {}
};

/// Resumes in the next frame, after that frame's each-frame callbacks.
class NextFrame : public WaitBase {
 public:
  NextFrame() : WaitBase(WaitKind::NextFrame) {}
};

/// Resumes at the end of the current frame, after the after-frame callbacks and tweens.
class EndOfFrame : public WaitBase {
 public:
  EndOfFrame() : WaitBase(WaitKind::EndOfFrame) {}
};

/// Resumes in the first later frame in which the predicate holds; it is asked once a frame.
class WaitUntil : public WaitBase {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : WaitBase(WaitKind::Until) {
    until_ = std::move(predicate);
  }
};

/// Names a started routine so that it can be stopped. Reads as not running once the routine
/// has ended or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool running() const {
    const auto s = state_.lock();
    return s && !s->done;
  }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace Engine
