#pragma once

#include <functional>

namespace Engine {

/// The phone itself, as far as the game uses it.
class Handheld {
 public:
  /// Shakes the device briefly. With no vibration motor (desktop, headless) it logs
  /// "Vibrate" at information level instead, so runs and tests can see the call.
  static void Vibrate();
  /// The platform's vibration motor; an empty function means there is none. Lives until
  /// replaced.
  static void SetVibrator(std::function<void()> vibrate);
};

}  // namespace Engine
