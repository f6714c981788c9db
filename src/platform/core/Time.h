#pragma once

#include <cstdint>

namespace Engine {

/// The clocks of the frame loop. Game time runs at the time scale; real time does not. In a
/// headless run both advance by the fixed frame time, so a run is reproducible.
class Time {
 public:
  /// Seconds of game time the current frame covers (frame time times the time scale).
  static float deltaTime() { return state().deltaTime; }
  /// Seconds of real time the current frame covers, whatever the time scale.
  static float unscaledDeltaTime() { return state().unscaledDeltaTime; }
  /// Seconds of game time since the world started, as of the current frame.
  static float time() { return static_cast<float>(state().time); }
  /// Seconds of real time since the world started, as of the current frame.
  static float realtimeSinceStartup() { return static_cast<float>(state().realTime); }
  static double timeAsDouble() { return state().time; }
  static double realTimeAsDouble() { return state().realTime; }
  /// How fast game time runs against real time: 1 normal, 0 paused.
  static float timeScale() { return state().timeScale; }
  static void SetTimeScale(float scale) { state().timeScale = scale < 0.0f ? 0.0f : scale; }
  /// The number of the current frame: 0 while a scene loads, 1 in the first frame stepped.
  static std::int64_t frameCount() { return state().frameCount; }

  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realTime = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
  };
  /// The world's clocks; only the frame loop writes them.
  static State& state() {
    static State s;
    return s;
  }
};

}  // namespace Engine
