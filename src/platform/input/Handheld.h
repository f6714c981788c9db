#pragma once

#include <functional>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// The phone itself, as far as the game uses it.
class Handheld {
 public:
  /// Shakes the device briefly. With no vibration motor (desktop, headless) it logs
  /// "Vibrate" at information level instead, so runs and tests can see the call.
  static void Vibrate();
  /// The current world's vibration motor; an empty function means there is none. Lives
  /// until replaced or the world ends.
  static void SetVibrator(std::function<void()> vibrate);
};

/// One world's vibration motor, as the platform backend provides it.
class VibrationMotor final : public WorldService {
 public:
  explicit VibrationMotor(World&) {}
  std::function<void()> vibrate;
};

}  // namespace Engine
