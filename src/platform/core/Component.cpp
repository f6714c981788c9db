/*
 * Passes a component's switching and routines on to its owning GameObject and that object's world.
 * The methods that do so check for a missing owner, while transform() requires one.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {

Component::Component() : life_(MakeLifeToken()) {}

Component::~Component() = default;

void Component::Describe(Fields&) {}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an active owner only the flag changes, and neither MakeLive nor MakeNotLive is called.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (enabled) {
    owner_->MakeLive(*this);
  } else {
    owner_->MakeNotLive(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("A timed routine could not start: \"" + (owner_ ? owner_->name() : std::string()) +
                 "\" is switched off");
    // The routine is dropped rather than queued, and the caller gets an empty handle.
    return {};
  }
  return owner_->world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (owner_) owner_->world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (owner_) owner_->world().routines().StopAll(*this);
}

}  // namespace Engine
