/*
 * Cuts a table of outlines into parts and checks the properties that hold for any correct cut:
 * size limit, convexity, winding and total area. Only the number of parts is fixed per case, so
 * the exact cut lines may change.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/PolygonDecomposition.h"

namespace {

using Engine::PolygonDecomposition;
using Engine::Vector2;

// Corners run counter-clockwise from (radius, 0), one every 360 / n degrees.
std::vector<Vector2> RegularPolygon(int n, float radius) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) out.push_back(Vector2{radius, 0}.Rotated(360.0f * static_cast<float>(i) / static_cast<float>(n)));
  return out;
}

TEST(PhysicsPolygonDecompositionTest, PartsAreConvexSmallEnoughAndCoverTheOutline) {
  struct Case {
    const char* what;
    std::vector<Vector2> outline;
    std::size_t parts;
  } cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"square clockwise, repeated corner", {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}}, 1},
      {"square with a point on an edge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"octagon", RegularPolygon(8, 1), 1},
      {"nine sides", RegularPolygon(9, 1), 2},
      {"twenty sides", RegularPolygon(20, 1), 3},
      {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto cut = PolygonDecomposition::Of(c.outline);
    EXPECT_TRUE(cut.problem.empty()) << cut.problem;
    // A part has at most 8 corners and neighbours share two, so twenty sides need 8 + 6 + 6, three
    // parts.
    EXPECT_EQ(cut.parts.size(), c.parts);
    float area = 0.0f;
    for (const auto& part : cut.parts) {
      EXPECT_LE(part.size(), 8u);
      EXPECT_GE(part.size(), 3u);
      // The hull drops corners that are not needed, so an equal count means none is dented.
      EXPECT_EQ(PolygonDecomposition::ConvexHull(part, 1e-4f).size(), part.size()) << "a part is not convex";
      EXPECT_GT(PolygonDecomposition::SignedArea(part), 0.0f) << "a part is not counter-clockwise";
      area += PolygonDecomposition::SignedArea(part);
    }
    EXPECT_NEAR(area, std::fabs(PolygonDecomposition::SignedArea(c.outline)), 1e-4f) << "parts overlap or leave gaps";
  }
}

}  // namespace
