/*
 * Owns started routines as entries and moves each from wait to wait: Start runs one to its first
 * wait, RunDue and RunEndOfFrame pick those whose wait is over, and Resume continues the innermost
 * coroutine. An entry with an empty root has ended and is dead weight until Compact drops it. The
 * iterating_ count puts that off while a pass or a resumption is under way, because routines may
 * start and stop others from inside.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace Engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return {};
  auto entry = std::make_unique<Entry>();
  entry->state = std::make_shared<RoutineState>();
  entry->root = routine.Release();
  // The state must be in place before the first resume, since the first wait or nested await
  // already reads it.
  entry->root.promise().state = entry->state.get();
  entry->state->leaf = entry->root;
  entry->owner = &owner;
  entry->ownerHandle = owner.handle();
  RoutineHandle handle(entry->state);
  // Entries live on the heap, so this reference survives growth of entries_. The handle is made
  // beforehand because Resume may finish and drop the entry.
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref);
  return handle;
}

void RoutineScheduler::Resume(Entry& entry) {
  entry.running = true;
  // Clearing the old wait keeps a stale kind from counting as due again.
  entry.state->kind = WaitKind::None;
  // Every resumption may start or stop routines, which can grow entries_: keep compaction off.
  ++iterating_;
  entry.state->leaf.resume();
  --iterating_;
  entry.running = false;
  // A stop requested while the routine ran takes effect here, once it is suspended and its frame
  // may be destroyed.
  if (entry.state->done || entry.stopRequested) Finish(entry);
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::Finish(Entry& entry) {
  if (!entry.root) return;
  entry.state->done = true;
  // The root is emptied before the frame is destroyed, so a destructor in that frame that calls
  // Stop finds nothing left to finish.
  auto root = std::exchange(entry.root, {});
  // Destroying the outermost frame also destroys the routines it was awaiting.
  root.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  const auto state = handle.state().lock();
  if (!state) return;
  for (auto& entry : entries_) {
    if (entry->state != state || !entry->root) continue;
    // A coroutine that is executing must not be destroyed, so it is only marked and Resume
    // finishes it.
    if (entry->running) {
      entry->stopRequested = true;
    } else {
      Finish(*entry);
    }
  }
  if (iterating_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& entry : entries_) {
    if (entry->owner != &owner || !entry->root) continue;
    if (entry->running) {
      entry->stopRequested = true;
    } else {
      Finish(*entry);
    }
  }
  if (iterating_ == 0) Compact();
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
  const RoutineState& s = *entry.state;
  const std::int64_t frame = Time::frameCount();
  switch (s.kind) {
    // With a 0.5 second wait begun in frame 10 at time 2.0, wakeAt is 2.5, and the routine is due
    // in the first frame from 11 on whose time reaches 2.5.
    case WaitKind::Seconds: return frame > s.suspendedFrame && Time::timeAsDouble() >= s.wakeAt;
    case WaitKind::RealSeconds:
      return frame > s.suspendedFrame && Time::realTimeAsDouble() >= s.wakeAt;
    case WaitKind::NextFrame: return frame > s.suspendedFrame;
    case WaitKind::Until: return frame > s.suspendedFrame && (!s.until || s.until());
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::RunDue() {
  ++iterating_;
  // The count is fixed up front: routines started during the pass have already run to their first
  // wait and are not visited.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& entry = *entries_[i];
    if (!entry.root) continue;
    if (!entry.ownerHandle) {  // the owner is gone: end quietly
      Finish(entry);
      continue;
    }
    if (IsDue(entry)) Resume(entry);
  }
  --iterating_;
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  ++iterating_;
  // Only routines already waiting when the phase begins run now; one that asks for the end
  // of frame during this phase waits for the next frame's.
  std::vector<Entry*> due;
  for (auto& entry : entries_) {
    if (entry->root && entry->state->kind == WaitKind::EndOfFrame) due.push_back(entry.get());
  }
  for (Entry* entry : due) {
    // An earlier routine in this pass may have stopped this one, so its root and wait are checked
    // again.
    if (!entry->root || entry->state->kind != WaitKind::EndOfFrame) continue;
    if (!entry->ownerHandle) {
      Finish(*entry);
      continue;
    }
    Resume(*entry);
  }
  --iterating_;
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root; });
}

void RoutineScheduler::Clear() {
  for (auto& entry : entries_) {
    if (entry->root && !entry->running) Finish(*entry);
  }
  Compact();
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->root; }));
}

}  // namespace Engine
