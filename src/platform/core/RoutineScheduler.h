#pragma once

#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {

class Component;

/// Runs the timed routines of one world. Each routine belongs to the component that started
/// it and ends quietly when that component is gone or its object is switched off.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Runs the routine at once up to its first wait and keeps it until it ends.
  RoutineHandle Start(Component& owner, Routine routine);
  /// Stops one routine; a routine may stop itself, and ends at its current wait.
  void Stop(const RoutineHandle& handle);
  /// Stops every routine the component started.
  void StopAll(const Component& owner);
  /// Resumes every routine whose wait is over (all but end-of-frame waits).
  void RunDue();
  /// Resumes every routine waiting for the end of the current frame.
  void RunEndOfFrame();
  /// Ends every routine without resuming it.
  void Clear();
  /// How many routines are running (started and not yet ended or stopped).
  std::size_t Count() const;

 private:
  struct Entry {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<Routine::promise_type> root;
    const Component* owner = nullptr;
    Handle<Component> ownerHandle;
    bool running = false;
    bool stopRequested = false;
  };

  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Compact();
  bool IsDue(const Entry& entry) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  int iterating_ = 0;
};

}  // namespace Engine
