#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "../common/Wandering.h"

namespace Engine {
class LineRenderer;
class World;
}  // namespace Engine

// WL2, a busy level's frame: a hundred critters wandering the whole portrait screen, each with
// a picture and a circle collider, a finger line of 51 points cast against them every frame,
// a ground picture under everything and a frame round it; by night a dark light map with three
// point lights over it. Every number here is fixed by the workload's definition so that other
// engines do exactly the same work. The logic works in world units (96 pixels each).
namespace Wl2 {

inline constexpr float kFrameTime = 1.0f / 60.0f;  // seconds
inline constexpr int kWidth = 1080, kHeight = 1920;  // pixels
inline constexpr int kCritterLayer = 8;

using Lcg = BenchWorkloads::Lcg;

/// A new unit heading for a critter at p, turned back when five units along it would leave
/// the field.
Engine::Vector2 PickHeading(Lcg& rng, Engine::Vector2 p);

/// One wandering critter: 1.5 units a second, a new heading every three seconds, bouncing off
/// the walls of the walk bounds, its picture's top turned along its heading.
class Critter : public Engine::Component {
  ENGINE_TYPE_NAME(Wl2Critter)

 public:
  Critter(Lcg& rng, float timer, Engine::Vector2 heading) : rng_(rng), timer_(timer), heading_(heading) {}

 protected:
  void Update() override;

 private:
  Lcg& rng_;
  float timer_;
  Engine::Vector2 heading_;
};

/// What a run counted.
struct Counts {
  long segHits = 0;    // segments that hit at least one critter, summed over the frames
  long crossings = 0;  // the newest segment crossing an older one
};

/// The finger's line of 51 points along its ellipse, handed to the line's renderer, cast
/// against the critters and tested for crossings. Works in LateUpdate, once every critter
/// has moved.
class FingerLine : public Engine::Component {
  ENGINE_TYPE_NAME(Wl2FingerLine)

 public:
  explicit FingerLine(Engine::Handle<Engine::LineRenderer> line) : line_(line) {}
  const Counts& counts() const { return counts_; }

 protected:
  void LateUpdate() override;

 private:
  Engine::Handle<Engine::LineRenderer> line_;
  std::vector<Engine::Vector2> points_;
  int frame_ = 0;
  Counts counts_;
};

/// The workload's world: the camera, the ground, the critters, the line, the frame round the
/// screen and, by night, the lights. `artFolder` holds the workload's pictures.
class BusyFrame {
 public:
  BusyFrame(const std::filesystem::path& artFolder, bool night, std::uint32_t seed = 12345);
  ~BusyFrame();
  BusyFrame(const BusyFrame&) = delete;
  BusyFrame& operator=(const BusyFrame&) = delete;

  Engine::World& world() { return *world_; }
  /// One frame's logic.
  void Step();

  const Counts& counts() const { return finger_->counts(); }
  std::uint32_t rngState() const { return rng_.state(); }
  Engine::Vector2 critter0() const;

 private:
  Lcg rng_;  // outlives the world, whose critters draw from it
  std::unique_ptr<Engine::World> world_;
  std::vector<Engine::Handle<Engine::Transform>> critters_;
  const FingerLine* finger_ = nullptr;
};

}  // namespace Wl2
