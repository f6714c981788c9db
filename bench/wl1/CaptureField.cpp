#include "CaptureField.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "foundations/utilities/ShapeUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/physics/CircleCollider2D.h"

using Engine::Vector2;

namespace Wl1 {
namespace {

// The field critters are placed in and look ahead into.
constexpr float kFieldHalfWidth = 3.6f, kFieldHalfHeight = 8.0f;
// The walkable part: a critter's centre stays a radius inside the field.
constexpr float kWalkHalfWidth = 3.2f, kWalkHalfHeight = 7.6f;
constexpr float kSpeed = 1.5f;           // units a second
constexpr float kReheadingPeriod = 3.0f;  // seconds
constexpr float kLookAhead = 5.0f;        // units
constexpr float kFingerRadius = 3.0f;     // units around the field's centre
constexpr float kFingerStep = 0.12f;      // radians a frame
constexpr int kStrokeFrames = 97;
constexpr float kLineInterval = 0.5f;  // units between recorded points
constexpr std::size_t kLineCap = 50;   // points
constexpr std::uint32_t kCritterMask = 1u << kCritterLayer;

constexpr BenchWorkloads::Field kField{kFieldHalfWidth, kFieldHalfHeight, kWalkHalfWidth, kWalkHalfHeight,
                                       kSpeed, kReheadingPeriod, kLookAhead};

}  // namespace

Vector2 PickHeading(Lcg& rng, Vector2 p) { return BenchWorkloads::PickHeading(rng, p, kField); }

void Critter::Update() {
  transform().SetPosition(
      BenchWorkloads::Wander(rng_, transform().position(), timer_, heading_, Engine::Time::deltaTime(), kField));
}

void CaptureField::LateUpdate() {
  const int f = frame_++;

  // A new stroke every 97 frames; the finger keeps circling from where it was.
  if (f > 0 && f % kStrokeFrames == 0) {
    line_.clear();
    ++counts_.strokes;
  }
  const float angle = kFingerStep * static_cast<float>(f);
  const Vector2 finger{kFingerRadius * std::cos(angle), kFingerRadius * std::sin(angle)};

  // Record.
  if (line_.empty() || Vector2::Distance(finger, line_.back()) > kLineInterval) {
    line_.push_back(finger);
    if (line_.size() > kLineCap) line_.erase(line_.begin());
  }
  counts_.longestLine = std::max(counts_.longestLine, static_cast<int>(line_.size()));
  if (line_.size() < 3) return;

  // A critter on the line cuts it.
  if (ShapeUtilities::Poly::LineCast2DShape(line_, kCritterMask)) {
    line_.clear();
    ++counts_.lineHits;
    return;
  }

  // The finger's live segment, from the last point, crossing an older segment closes a loop.
  // The segment ending at the last point always touches it and is never tested.
  const Vector2 last = line_.back();
  if (finger == last) return;
  for (std::size_t i = 0; i + 2 < line_.size(); ++i) {
    if (ShapeUtilities::Poly::LineSegmentIntersection(last, finger, line_[i], line_[i + 1])) {
      CloseLoop(i);
      return;
    }
  }
}

void CaptureField::CloseLoop(std::size_t crossed) {
  // The loop runs from the crossed segment's start to the point before the last; the line
  // keeps what came before the crossing, then the last point.
  polygon_.assign(line_.begin() + static_cast<std::ptrdiff_t>(crossed), line_.end() - 1);
  line_.erase(line_.begin() + static_cast<std::ptrdiff_t>(crossed), line_.end() - 1);
  ++counts_.loopsClosed;
  for (const auto& critter : critters_) {
    if (const Engine::Transform* t = critter.Get();
        t && ShapeUtilities::Poly::ContainsPoint(polygon_, t->position()))
      ++counts_.crittersInside;
  }
}

RunResult Run(int critters, int frames, std::uint32_t seed) {
  Lcg rng(seed);  // outlives the world, whose critters draw from it
  Engine::World world;
  Engine::InstallBox2DPhysics(world);
  // The workload's line misses a critter it starts inside; it enters the ones it hits.
  world.Service<Engine::PhysicsScene>().queriesStartInColliders = false;
  std::vector<Engine::Handle<Engine::Transform>> transforms;
  transforms.reserve(static_cast<std::size_t>(critters));
  // Created in index order, so their Updates run in index order each frame.
  for (int i = 0; i < critters; ++i) {
    Engine::GameObject& o = world.CreateObject("Critter " + std::to_string(i));
    o.SetLayer(kCritterLayer);
    const float x = -kFieldHalfWidth + 2.0f * kFieldHalfWidth * rng.Next();
    const float y = -kFieldHalfHeight + 2.0f * kFieldHalfHeight * rng.Next();
    const float timer = kReheadingPeriod * rng.Next();
    o.transform().SetPosition({x, y});
    const Vector2 heading = PickHeading(rng, {x, y});
    o.AddComponent<Engine::CircleCollider2D>().SetRadius(kCritterRadius);
    o.AddComponent<Critter>(rng, timer, heading);
    transforms.push_back(o.transform().handle());
  }
  const CaptureField& field = world.CreateObject("Finger").AddComponent<CaptureField>(transforms);

  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) world.Step(kFrameTime);
  const auto end = std::chrono::steady_clock::now();

  RunResult result;
  result.counts = field.counts();
  result.frames = frames;
  result.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
  result.rngState = rng.state();
  if (const Engine::Transform* t = transforms.empty() ? nullptr : transforms.front().Get()) {
    result.critter0 = t->position();
  }
  return result;
}

}  // namespace Wl1
