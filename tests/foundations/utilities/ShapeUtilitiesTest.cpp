/*
 * Checks the geometry helpers: points on a rectangle's outline, a point-in-polygon test and a
 * segment intersection test, plus a helper that destroys the objects owning a list of components.
 * Fixed tables pin down the edge cases, and the random outline picker is judged by how often it
 * lands on each side. The destroy test steps the world, because objects are removed there and not
 * at the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundations/utilities/ShapeUtilities.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using Engine::Vector2;
using Poly = ShapeUtilities::Poly;

namespace {

class ShapeUtilitiesTest : public TestSupport::TestWorld {};

// The distance r is spent side by side on a rectangle 4 wide and 2 high: 0 to 2 is the left side,
// 2 to 6 the top, 6 to 8 the right and 8 to 12 the bottom. So r = 6.5 leaves 0.5 for the right
// side and gives (4, 0.5). The walk isn't continuous: the right side and the bottom both start
// again from their lower or left end.
TEST_F(ShapeUtilitiesTest, PointOnRectangleEdgeWalksTheOutline) {
  struct Case {
    Vector2 origin;
    float r;
    Vector2 expected;
  };
  const Case cases[] = {
      {{0, 0}, 0.0f, {0, 0}},     // starts at the lower-left corner
      {{0, 0}, 1.0f, {0, 1}},     // left side, walking up
      {{0, 0}, 3.0f, {1, 2}},     // top, walking right
      {{0, 0}, 6.5f, {4, 0.5f}},  // right side, walking up from the bottom
      {{0, 0}, 10.0f, {2, 0}},    // bottom, walking right
      {{0, 0}, 12.0f, {4, 0}},    // the largest draw ends at the lower-right corner
      {{-2, -1}, 3.0f, {-1, 1}},  // everything is relative to the corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const Vector2 p = ShapeUtilities::PointOnRectangleEdgeAt({4, 2}, c.origin, c.r);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
}

TEST_F(ShapeUtilitiesTest, PickedPointsLieOnTheOutlineUniformlyByLength) {
  const Vector2 size{4, 2};
  const Vector2 origin{1, -3};
  constexpr int picks = 6000;
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < picks; ++i) {
    const Vector2 p = ShapeUtilities::PickPointOnRectangleEdge(size, origin);
    ASSERT_TRUE(p.x >= origin.x && p.x <= origin.x + size.x && p.y >= origin.y && p.y <= origin.y + size.y);
    // Exact float comparison works because a point on a side takes that side's coordinate straight
    // from the rectangle: here x = 1 or 5, y = -1 or -3. A corner counts for the first branch that
    // matches, which is too rare to shift the shares.
    if (p.x == origin.x) {
      ++left;
    } else if (p.y == origin.y + size.y) {
      ++top;
    } else if (p.x == origin.x + size.x) {
      ++right;
    } else {
      ASSERT_EQ(p.y, origin.y) << "(" << p.x << ", " << p.y << ") is off the outline";
      ++bottom;
    }
  }
  // Shares of the perimeter of 12: sides 2 each, top and bottom 4 each.
  EXPECT_NEAR(left / double(picks), 2.0 / 12, 0.03);
  EXPECT_NEAR(top / double(picks), 4.0 / 12, 0.03);
  EXPECT_NEAR(right / double(picks), 2.0 / 12, 0.03);
  EXPECT_NEAR(bottom / double(picks), 4.0 / 12, 0.03);
}

TEST_F(ShapeUtilitiesTest, ContainsPointUsesEvenOddAndHalfOpenEdges) {
  const std::vector<Vector2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  const std::vector<Vector2> clockwise{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  // The left and right corners lie at the same height, y = 1, and two edges meet at each. A
  // horizontal ray at that height must count such a corner as one crossing, or the two diamond
  // cases below come out wrong.
  const std::vector<Vector2> diamond{{1, 0}, {2, 1}, {1, 2}, {0, 1}};
  // The notch is the gap between x = 1 and x = 2 above y = 1, open at the top.
  const std::vector<Vector2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  // A five-pointed star drawn in one stroke crosses itself: its centre is enclosed twice.
  const std::vector<Vector2> star{
      {0, 10}, {5.878f, -8.09f}, {-9.511f, 3.09f}, {9.511f, 3.09f}, {-5.878f, -8.09f}};
  struct Case {
    const char* what;
    const std::vector<Vector2>& poly;
    // The rows refer to the polygons without copying them, so those vectors must outlive the
    // table.
    Vector2 p;
    bool inside;
  };
  const std::vector<Vector2> none;
  // Bottom and left edges count as inside, top and right as outside, so two squares sharing an
  // edge never both claim a point on it. The star's centre is enclosed twice, and even-odd
  // counting makes that outside.
  const Case cases[] = {
      {"centre", square, {1, 1}, true},
      {"to the right", square, {3, 1}, false},
      {"above", square, {1, 2.5f}, false},
      {"either winding", clockwise, {1, 1}, true},
      {"on the bottom edge", square, {1, 0}, true},
      {"on the top edge", square, {1, 2}, false},
      {"on the left edge", square, {0, 1}, true},
      {"on the right edge", square, {2, 1}, false},
      {"level with the corners of a diamond", diamond, {0.5f, 1}, true},
      {"left of a diamond's corner", diamond, {-1, 1}, false},
      {"in the notch of a U", u, {1.5f, 2}, false},
      {"in an arm of a U", u, {0.5f, 2}, true},
      {"in the base of a U", u, {1.5f, 0.5f}, true},
      {"centre of a self-crossing star", star, {0, 0}, false},
      {"tip of a self-crossing star", star, {0, 8}, true},
      {"no points", none, {0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Poly::ContainsPoint(c.poly, c.p), c.inside) << c.what;
}

TEST_F(ShapeUtilitiesTest, SegmentsIntersectWhenTheyShareAPointButNotWhenParallel) {
  struct Case {
    const char* what;
    Vector2 p1, p2, q1, q2;
    bool intersect;
  };
  // In the fourth row the lines y = x and x + y = 3 meet at (1.5, 1.5), beyond the end of both
  // segments. Parallel segments give false even when they overlap or touch end to end, so callers
  // can't use this to detect collinear contact.
  const Case cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"ends touching", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true},
      {"end on the other's middle", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
      {"lines cross beyond the ends", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
      {"just short", {0, 0}, {1, 0}, {0.5f, 0.001f}, {0.5f, 1}, false},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
      {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
      {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, false},
  };
  for (const Case& c : cases) {
    // The answer may not depend on which segment comes first or which way each one runs
    // (that flips the sign the test compares against).
    EXPECT_EQ(Poly::LineSegmentIntersection(c.p1, c.p2, c.q1, c.q2), c.intersect) << c.what;
    EXPECT_EQ(Poly::LineSegmentIntersection(c.q1, c.q2, c.p1, c.p2), c.intersect) << c.what << ", swapped";
    EXPECT_EQ(Poly::LineSegmentIntersection(c.p2, c.p1, c.q1, c.q2), c.intersect) << c.what << ", reversed";
    EXPECT_EQ(Poly::LineSegmentIntersection(c.p2, c.p1, c.q2, c.q1), c.intersect)
        << c.what << ", both reversed";
  }
}

TEST_F(ShapeUtilitiesTest, DestroyGameObjectsSkipsMissingEntries) {
  auto& a = world.CreateObject("A");
  auto& gone = world.CreateObject("Gone");
  auto& b = world.CreateObject("B");
  world.CreateObject("Bystander");
  std::vector<Engine::Handle<Engine::SpriteRenderer>> sprites;
  for (auto* o : {&a, &gone, &b}) {
    sprites.push_back(o->AddComponent<Engine::SpriteRenderer>().handleAs<Engine::SpriteRenderer>());
  }
  // The list is now A, an empty handle, Gone, B. B comes after both kinds of missing entry, so
  // stopping at either one would leave it alive.
  sprites.insert(sprites.begin() + 1, nullptr);  // an entry never set
  Engine::Destroy(&gone);
  // The step completes the destruction, so Gone's handle is stale when the list is passed on.
  Step();

  // The list holds sprites, but the objects that own them must go, which the lookups by path
  // confirm after the next step.
  ShapeUtilities::DestroyGameObjects(sprites);
  Step();
  EXPECT_EQ(world.Find("/A"), nullptr);
  EXPECT_EQ(world.Find("/B"), nullptr);
  EXPECT_NE(world.Find("/Bystander"), nullptr);
}

}  // namespace
