/*
 * Checks how world and local position, rotation and scale follow from each other through the
 * parent. Angles are in degrees and turn counter-clockwise, with up at (0,1) when unrotated.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using Engine::Vector2;

namespace {

class TransformTest : public TestSupport::TestWorld {};

// Turning by an angle goes through float arithmetic, so exact comparison would fail on rounding.
void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
  auto& parent = world.CreateObject("Parent");
  auto& child = world.CreateObject("Child", &parent.transform());
  parent.transform().SetPosition({2, 1});
  parent.transform().SetRotation(90);
  parent.transform().SetLocalScale({2, 2});
  child.transform().SetLocalPosition({1, 0});

  ExpectNear(child.transform().position(), {2, 3});  // (1,0) scaled 2, turned 90 degrees, moved
  EXPECT_NEAR(child.transform().rotation(), 90, 1e-4f);
  ExpectNear(child.transform().up(), {-1, 0});
  // The way back: (2,3) less (2,1) is (0,2), turned back 90 degrees (2,0), divided by the scale
  // (1,0).
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {1, 0});

  // A world position has to be converted through the parent; here the local one becomes (-0.5,1).
  child.transform().SetPosition({0, 0});
  ExpectNear(child.transform().position(), {0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPlaceUnlessAskedNot) {
  auto& a = world.CreateObject("A");
  auto& b = world.CreateObject("B");
  a.transform().SetPosition({5, 0});
  b.transform().SetPosition({1, 1});

  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 1});
  // World (1,1) less the parent's (5,0).
  ExpectNear(b.transform().localPosition(), {-4, 1});
  EXPECT_EQ(world.Find("/A/B"), &b);

  // With false the local position (-4,1) is kept and becomes the world one.
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 1});
  EXPECT_EQ(world.Find("/B"), &b);
}

TEST_F(TransformTest, SetUpTurnsTheObjectTowardsTheDirection) {
  auto& o = world.CreateObject("O");
  o.transform().SetUp({1, 0});
  ExpectNear(o.transform().up(), {1, 0});
  EXPECT_NEAR(o.transform().rotation(), -90, 1e-4f);
  o.transform().SetUp({0, 0});  // no direction: unchanged
  ExpectNear(o.transform().up(), {1, 0});
}

}  // namespace
