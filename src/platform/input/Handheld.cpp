/*
 * Runs the current world's vibration motor if it has one and logs the call otherwise; with no
 * world running, a motor given to SetVibrator is dropped.
 */
#include "platform/input/Handheld.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {

void Handheld::Vibrate() {
  if (World* world = World::TryCurrent()) {
    if (const auto& motor = world->Service<VibrationMotor>().vibrate) {
      motor();
      return;
    }
  }
  Log::Info("Vibrate");
}

void Handheld::SetVibrator(std::function<void()> vibrate) {
  if (World* world = World::TryCurrent()) world->Service<VibrationMotor>().vibrate = std::move(vibrate);
}

}  // namespace Engine
