#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/Vector2.h"

// What the workloads WL1 and WL2 share, fixed by their definitions so that other engines do
// exactly the same work: the generator, the heading pick and the wandering walk, each over
// the workload's own field.
namespace BenchWorkloads {

/// The workloads' generator: a 32-bit linear congruential generator whose draws are the top
/// 24 bits of the state, in [0, 1).
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  float Next() {
    s_ = 1664525u * s_ + 1013904223u;                   // wraps mod 2^32
    return static_cast<float>(s_ >> 8) / 16777216.0f;  // exact: 24 bits fit a float
  }
  std::uint32_t state() const { return s_; }

 private:
  std::uint32_t s_;
};

/// A workload's field and walk: critters are placed and look ahead within the field
/// (half-sizes), and their centres stay within the walk bounds.
struct Field {
  float halfWidth, halfHeight;
  float walkHalfWidth, walkHalfHeight;
  float speed = 1.5f;            // units a second
  float reheadingPeriod = 3.0f;  // seconds
  float lookAhead = 5.0f;        // units
};

/// A new unit heading for a critter at p, turned back when `lookAhead` units along it would
/// leave the field. Draws two or more numbers from the generator.
inline Engine::Vector2 PickHeading(Lcg& rng, Engine::Vector2 p, const Field& field) {
  Engine::Vector2 d;
  for (;;) {
    d.x = 2.0f * rng.Next() - 1.0f;
    d.y = 2.0f * rng.Next() - 1.0f;
    const float r = d.SqrMagnitude();
    if (r > 0.0f && r <= 1.0f) break;
  }
  const Engine::Vector2 q = p + d * field.lookAhead;
  if (q.x < -field.halfWidth || q.x > field.halfWidth || q.y < -field.halfHeight || q.y > field.halfHeight) d = -d;
  return d.Normalized();
}

/// One frame of a wandering critter at p: a new heading when its timer runs out, a straight
/// step, the first wall touched turning it back, and its centre kept in the walk bounds.
inline Engine::Vector2 Wander(Lcg& rng, Engine::Vector2 p, float& timer, Engine::Vector2& heading, float dt,
                              const Field& field) {
  timer -= dt;
  if (timer <= 0.0f) {
    timer += field.reheadingPeriod;
    heading = PickHeading(rng, p, field);
  }
  p += heading * (field.speed * dt);
  if (p.x < -field.walkHalfWidth || p.x > field.walkHalfWidth) {
    heading.x = -heading.x;
  } else if (p.y < -field.walkHalfHeight || p.y > field.walkHalfHeight) {
    heading.y = -heading.y;
  }
  p.x = std::clamp(p.x, -field.walkHalfWidth, field.walkHalfWidth);
  p.y = std::clamp(p.y, -field.walkHalfHeight, field.walkHalfHeight);
  return p;
}

}  // namespace BenchWorkloads
