/*
 * Checks the static Physics2D queries against circles that the fixture places in its test world.
 * Linecast and Raycast return a hit that converts to bool and carries the collider, point, normal,
 * fraction and distance, while OverlapPoint returns a collider pointer or null. Queries are given
 * no world, so the collider, layer and scene setting made beforehand in the fixture decide the
 * answer. Expected points follow from centre plus or minus radius on the axis of the cast.
 */
#include <cmath>
#include <limits>

#include "PhysicsTestWorld.h"
#include "platform/physics/PhysicsScene.h"

namespace {

using Engine::Physics2D;
using Engine::Vector2;

class Physics2DTest : public TestSupport::PhysicsTestWorld {};

TEST_F(Physics2DTest, LinecastHitsTheFirstCircleAlongTheLine) {
  // The far circle is made first so that creation order cannot pass for distance order.
  auto& far = Circle("Far", {5, 0}, 0.5f);
  auto& nearer = Circle("Near", {2, 0}, 0.5f);

  // The near circle spans x 1.5 to 2.5, so the line enters at 1.5, which is 0.15 of its 10 units.
  // The normal points back towards the start.
  const auto hit = Physics2D::Linecast({0, 0}, {10, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), &nearer);
  EXPECT_EQ(hit.transform.Get(), &nearer.transform());
  EXPECT_VEC_NEAR(hit.point, 1.5f, 0.0f);
  EXPECT_VEC_NEAR(hit.normal, -1.0f, 0.0f);
  EXPECT_NEAR(hit.fraction, 0.15f, 1e-5f);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

  const auto back = Physics2D::Linecast({10, 0}, {0, 0});
  ASSERT_TRUE(back);
  EXPECT_EQ(back.collider.Get(), &far);
  EXPECT_VEC_NEAR(back.point, 5.5f, 0.0f);

  // The segment ends 0.1 short of the near circle's edge at 1.5; the line below passes at y = 1,
  // half a unit above both discs.
  EXPECT_FALSE(Physics2D::Linecast({0, 0}, {1.4f, 0})) << "a segment that stops short hits nothing";
  EXPECT_FALSE(Physics2D::Linecast({0, 1}, {10, 1}));
}

TEST_F(Physics2DTest, OnlyCollidersOnTheMaskedLayersAreSeen) {
  auto& onThree = Circle("Three", {2, 0}, 0.5f, 3);
  auto& onEight = Circle("Eight", {5, 0}, 0.5f, 8);

  struct Case {
    std::uint32_t mask;
    const Engine::Collider2D* expected;
  } cases[] = {
      {Layer(8), &onEight},  // looks past the nearer circle on another layer
      {Layer(3), &onThree},
      {Layer(3) | Layer(8), &onThree},
      {Physics2D::AllLayers, &onThree},
      {Layer(0) | Layer(31), nullptr},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}, c.mask).collider.Get(), c.expected);
    // Only the circle on layer 8 covers (5, 0), so the answer depends on that one bit, whatever
    // else the mask holds.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}, c.mask), c.mask & Layer(8) ? &onEight : nullptr);
  }

  // The layer is read when asked, so moving an object to another layer counts at once.
  onThree.gameObject().SetLayer(8);
  EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}, Layer(8)).collider.Get(), &onThree);
}

TEST_F(Physics2DTest, ASegmentStartingInsideACircleHitsItAtItsStartUnlessTurnedOff) {
  auto& home = Circle("Home", {0, 0}, 1.0f);
  auto& next = Circle("Next", {4, 0}, 1.0f);

  // The start lies inside the unit circle, so the hit is the start itself with fraction 0. Its
  // normal is the reversed direction (0, -1), not the outward (1, 0) from the centre.
  const auto inside = Physics2D::Linecast({0.5f, 0}, {0.5f, 3});
  EXPECT_EQ(inside.collider.Get(), &home) << "a line lying over a collider touches it";
  EXPECT_VEC_NEAR(inside.point, 0.5f, 0.0f);
  EXPECT_VEC_NEAR(inside.normal, 0.0f, -1.0f);
  EXPECT_EQ(inside.fraction, 0.0f);
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider.Get(), &home) << "rays follow the same rule";
  EXPECT_EQ(Physics2D::Linecast({0, 0}, {10, 0}).collider.Get(), &home) << "nothing is closer than the start";

  // Ending inside a collider is an ordinary entry: the edge is met at x = -1.
  const auto in = Physics2D::Linecast({-5, 0}, {0, 0});
  EXPECT_EQ(in.collider.Get(), &home);
  EXPECT_VEC_NEAR(in.point, -1.0f, 0.0f);

  // The other rule, for a workload defined by it: only colliders the segment enters count.
  world.Service<Engine::PhysicsScene>().queriesStartInColliders = false;
  EXPECT_FALSE(Physics2D::Linecast({0, 0}, {0, 3})) << "starts inside, never leaves through another";
  EXPECT_FALSE(Physics2D::Linecast({0.5f, 0}, {-3, 0}));
  // With the start's circle left out, the first entry is the edge of Next at 4 - 1 = 3.
  const auto out = Physics2D::Linecast({0, 0}, {10, 0});
  EXPECT_EQ(out.collider.Get(), &next) << "starts inside one, enters the next";
  EXPECT_VEC_NEAR(out.point, 3.0f, 0.0f);
}

TEST_F(Physics2DTest, DegenerateCastsHitNothingAndNeverAbort) {
  EXPECT_FALSE(Physics2D::Linecast({0, 0}, {1, 0})) << "no collider yet";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);

  Circle("Ball", {0, 0}, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(Physics2D::Linecast({3, 0}, {3, 0}));
  EXPECT_FALSE(Physics2D::Linecast({0, 0}, {0, 0})) << "zero length inside";
  // Near 2 a float cannot hold a step of 1e-8, so both ends are the same number and this is
  // another zero-length segment.
  EXPECT_FALSE(Physics2D::Linecast({-2, 0}, {-2 + 1e-8f, 0}));
  EXPECT_FALSE(Physics2D::Linecast({nan, 0}, {2, 0}));
  EXPECT_FALSE(Physics2D::Linecast({-inf, 0}, {inf, 0}));
  // These casts start 2 units from the ball's edge, so only the bad direction or distance stops a
  // hit. A negative distance is not turned into a cast the other way.
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {0, 0}, 10.0f));
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, 0.0f));
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, -5.0f));
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {nan, 0}, 5.0f));
  EXPECT_EQ(Physics2D::OverlapPoint({nan, nan}), nullptr);
}

TEST_F(Physics2DTest, RaycastGoesAlongItsDirectionForItsDistance) {
  auto& ball = Circle("Ball", {0, 3}, 0.5f);
  // The distance counts in world units and is not multiplied by the direction's length of 7. The
  // edge lies at 3 - 0.5 = 2.5, within a reach of 4 but beyond the reach of 2 tried below.
  const auto hit = Physics2D::Raycast({0, 0}, {0, 7}, 4.0f);  // any direction length
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider.Get(), &ball);
  EXPECT_VEC_NEAR(hit.point, 0.0f, 2.5f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 2.0f));
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 1})) << "no distance: as far as casts reach";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));
}

TEST_F(Physics2DTest, OverlapPointFindsTheColliderHoldingThePoint) {
  auto& ball = Circle("Ball", {2, 2}, 1.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 2.5f}), &ball);
  // An offset of 0.8 on both axes is about 1.13 from the centre, over the radius of 1, though x
  // and y each stay below the bounds' 3.
  EXPECT_EQ(Physics2D::OverlapPoint({2.8f, 2.8f}), nullptr) << "inside the bounds, outside the disc";
  EXPECT_TRUE(ball.OverlapPoint({2, 1.1f}));
  EXPECT_FALSE(ball.OverlapPoint({0, 0}));
}

}  // namespace
