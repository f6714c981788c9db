/*
 * Forwards a time scale to the current world, if there is one.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace Engine {

void Time::SetTimeScale(float scale) {
  if (World* world = World::TryCurrent()) world->SetTimeScale(scale);
}

}  // namespace Engine
