#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "../common/Wandering.h"

// WL1, the capture field: critters wander a portrait field while a finger circles its middle,
// drawing a line that the critters cut and that closes into loops around them. Every number
// here is fixed by WL1.md so that other engines run exactly the same work.
namespace Wl1 {

inline constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
inline constexpr int kCritterLayer = 8;
inline constexpr float kCritterRadius = 0.4f;  // world units

using Lcg = BenchWorkloads::Lcg;

/// A new unit heading for a critter at p, turned back when five units along it would leave
/// the field. Draws two or more numbers from the generator.
Engine::Vector2 PickHeading(Lcg& rng, Engine::Vector2 p);

/// One wandering critter: walks straight at 1.5 units a second, picks a new heading every
/// three seconds, and bounces off the walls of the walkable part of the field.
class Critter : public Engine::Component {
  ENGINE_TYPE_NAME(Wl1Critter)

 public:
  /// timer: seconds until the first new heading.
  Critter(Lcg& rng, float timer, Engine::Vector2 heading) : rng_(rng), timer_(timer), heading_(heading) {}

 protected:
  void Update() override;

 private:
  Lcg& rng_;
  float timer_;
  Engine::Vector2 heading_;
};

/// What a run counted, as WL1 reports it.
struct Counts {
  int lineHits = 0;        // times a critter cut the line
  int loopsClosed = 0;     // times the finger crossed its own line
  int crittersInside = 0;  // critters inside the loops, summed over all loops
  int strokes = 0;         // strokes the 97-frame clock ended (the last, unfinished one is not counted)
  int longestLine = 0;     // the most points the line ever held
};

/// The finger and its line. Works in LateUpdate, so every critter has moved (and the physics
/// queries see it there) before the line is recorded, cast and searched for a loop.
class CaptureField : public Engine::Component {
  ENGINE_TYPE_NAME(Wl1CaptureField)

 public:
  explicit CaptureField(std::vector<Engine::Handle<Engine::Transform>> critters)
      : critters_(std::move(critters)) {}

  const Counts& counts() const { return counts_; }

 protected:
  void LateUpdate() override;

 private:
  void CloseLoop(std::size_t crossed);

  std::vector<Engine::Handle<Engine::Transform>> critters_;
  std::vector<Engine::Vector2> line_;
  std::vector<Engine::Vector2> polygon_;  // kept to reuse its storage from loop to loop
  int frame_ = 0;
  Counts counts_;
};

/// One whole run: setup, then `frames` frames of the world's own frame step.
struct RunResult {
  Counts counts;
  int frames = 0;
  double milliseconds = 0.0;  // the frames only, not the setup
  std::uint32_t rngState = 0;
  Engine::Vector2 critter0{};
};
RunResult Run(int critters, int frames, std::uint32_t seed);

}  // namespace Wl1
