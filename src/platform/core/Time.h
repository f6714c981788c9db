#pragma once

#include <cstdint>

namespace Engine {

/// The clocks of one world's frame loop; only its frame loop writes them.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double realTime = 0.0;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
};

/// The clocks of the current world. Game time runs at the time scale; real time does not. In
/// a headless run both advance by the fixed frame time, so a run is reproducible. Without a
/// world every clock reads zero.
class Time {
 public:
  /// Seconds of game time the current frame covers (frame time times the time scale).
  static float deltaTime() { return State().deltaTime; }
  /// Seconds of real time the current frame covers, whatever the time scale.
  static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
  /// Seconds of game time since the world started, as of the current frame.
  static float time() { return static_cast<float>(State().time); }
  /// Seconds of real time since the world started, as of the current frame.
  static float realtimeSinceStartup() { return static_cast<float>(State().realTime); }
  static double timeAsDouble() { return State().time; }
  static double realTimeAsDouble() { return State().realTime; }
  /// How fast game time runs against real time: 1 normal, 0 paused.
  static float timeScale() { return State().timeScale; }
  /// Sets the current world's time scale (negative is read as 0), from the next frame on.
  static void SetTimeScale(float scale);
  /// The number of the current frame: 0 while a scene loads, 1 in the first frame stepped.
  static std::int64_t frameCount() { return State().frameCount; }

 private:
  friend class World;  // points current_ at the current world's clocks
  static const TimeState& State() { return *current_; }
  // Clocks that never started, for when no world is running.
  static inline const TimeState stopped_{};
  // The current world's clocks (never null), kept in step with World::TryCurrent() by the
  // worlds themselves: read every frame by every critter, so it is one load, not a lookup.
  static inline const TimeState* current_ = &stopped_;
};

}  // namespace Engine
