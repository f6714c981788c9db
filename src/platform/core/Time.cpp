#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace Engine {

const TimeState& Time::State() {
  static const TimeState stopped;
  const World* world = World::TryCurrent();
  return world ? world->time() : stopped;
}

void Time::SetTimeScale(float scale) {
  if (World* world = World::TryCurrent()) world->SetTimeScale(scale);
}

}  // namespace Engine
