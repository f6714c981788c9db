/*
 * Keeps one shared state for a chain of nested coroutines, so that whoever resumes them needs only
 * its leaf. Awaiting a child points leaf at the child, a child's end points it back at the parent,
 * and a wait records its terms there. The outermost promise needs its state set before it first
 * runs.
 */
#include "platform/core/Routine.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    promise.state->leaf = promise.continuation;
    return promise.continuation;
  }
  // The outermost routine has ended: its frame stays suspended until its owner destroys it, and
  // the no-op handle returns control to the resumer.
  promise.state->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // Nothing throws through the frame loop: a failing routine ends with an error line.
  try {
    // Rethrowing recovers the exception's type. Afterwards the routine ends normally, so an
    // awaiting parent carries on.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine failed: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine failed");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  auto& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  child.state->leaf = handle_;
  return handle_;
}

void WaitBase::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& state = *h.promise().state;
  state.kind = kind_;
  state.leaf = h;
  // Due checks compare this frame, so even a zero-second wait lasts until a later one.
  state.suspendedFrame = Time::frameCount();
  switch (kind_) {
    case WaitKind::Seconds: state.wakeAt = Time::timeAsDouble() + seconds_; break;
    case WaitKind::RealSeconds: state.wakeAt = Time::realTimeAsDouble() + seconds_; break;
    default: state.wakeAt = 0.0; break;
  }
  state.until = std::move(until_);
}

}  // namespace Engine
