/*
 * Fixture base for the physics tests: it builds circle colliders in the test world and adds a
 * layer-mask helper and a vector comparison.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// A test world with shorthands for placing colliders.
class PhysicsTestWorld : public TestWorld {
 protected:
  // The position is local, so with a parent it is relative to that parent. The reference belongs
  // to the created object.
  Engine::CircleCollider2D& Circle(std::string name, Engine::Vector2 at, float radius, int layer = 0,
                                   Engine::Transform* parent = nullptr) {
    Engine::GameObject& o = world.CreateObject(std::move(name), parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(at);
    auto& c = o.AddComponent<Engine::CircleCollider2D>();
    c.SetRadius(radius);
    return c;
  }

  // Takes 0 to 31; the unsigned 1 keeps layer 31 off the sign bit.
  static std::uint32_t Layer(int layer) { return 1u << layer; }
};

}  // namespace TestSupport

// Copies the value first, so the expression runs once.
#define EXPECT_VEC_NEAR(actual, ex, ey)              \
  do {                                               \
    const Engine::Vector2 v_ = (actual);             \
    EXPECT_NEAR(v_.x, (ex), 1e-4f) << #actual ".x";  \
    EXPECT_NEAR(v_.y, (ey), 1e-4f) << #actual ".y";  \
  } while (0)
