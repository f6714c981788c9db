/*
 * Asks the current world's AudioSystem for the clip's length by name and narrows it to float.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace Engine {

float AudioClip::length() const {
  World* world = World::TryCurrent();
  if (!world || name.empty()) return 0.0f;
  return static_cast<float>(world->Service<AudioSystem>().Length(name));
}

}  // namespace Engine
