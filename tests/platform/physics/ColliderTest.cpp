/*
 * Checks that Physics2D queries agree with the scene as it is at the moment of asking. Most tests
 * change a transform, a shape or an active state and then ask with Linecast or OverlapPoint, often
 * with no frame stepped in between. The later tests cover the shapes themselves: boxes and
 * polygons, outlines cut into convex parts, shapes that are refused with a warning, and colliders
 * built from content data. Expected points are worked out from the geometry, mostly as the edge
 * where a line first meets the shape.
 */
#include <functional>
#include <vector>

#include "PhysicsTestWorld.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Physics2D;
using Engine::Vector2;

class ColliderTest : public TestSupport::PhysicsTestWorld {};

TEST_F(ColliderTest, FollowsItsObjectBeforeAnyFrameRuns) {
  auto& ball = Circle("Ball", {0, 0}, 0.5f);
  EXPECT_TRUE(Physics2D::Linecast({-5, 0}, {5, 0}));

  ball.transform().SetPosition({3, 4});  // no frame stepped: the next query must see it
  EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {5, 0}));
  const auto hit = Physics2D::Linecast({-5, 4}, {5, 4});
  EXPECT_EQ(hit.collider.Get(), &ball);
  // The line comes from the left, so it meets the circle at 3 - 0.5 = 2.5.
  EXPECT_VEC_NEAR(hit.point, 2.5f, 4.0f);

  // An offset turns with its object.
  auto& box = Build({{"name", "Door"},
                     {"position", {0, -10}},
                     {"components", {{{"type", "BoxCollider2D"}, {"size", {1, 1}}, {"offset", {2, 0}}}}}})
                  ->transform();
  // The box's centre is its object's position plus the offset: (0,-10) + (2,0). Turned by 90
  // degrees the offset becomes (0,2), which moves the centre to (0,-8) and leaves the old place
  // empty.
  EXPECT_TRUE(Physics2D::OverlapPoint({2, -10}));
  box.SetRotation(90);
  EXPECT_FALSE(Physics2D::OverlapPoint({2, -10}));
  EXPECT_TRUE(Physics2D::OverlapPoint({0, -8}));
  Step();
  EXPECT_TRUE(Physics2D::OverlapPoint({0, -8})) << "and stays there across frames";
}

TEST_F(ColliderTest, FollowsItsParentsMovesTurnsAndScale) {
  auto& parent = world.CreateObject("Parent").transform();
  auto& child = Circle("Child", {1, 0}, 0.5f, 0, &parent);

  // The cases build on each other, as the parent is never put back. The child sits at (1,0) in the
  // parent: moved gives (1,5), the turn swings it to (0,6), and doubling the scale puts it at
  // (0,7) with radius 1. Under the uneven scale (1,3) the distance follows x, so the centre is
  // (0,6), while the circle stays round and takes the larger factor: 0.5 * 3 = 1.5.
  struct Case {
    const char* what;
    void (*apply)(Engine::Transform&);
    Vector2 center;
    float radius;
  } cases[] = {
      {"moved", [](Engine::Transform& t) { t.SetPosition({0, 5}); }, {1, 5}, 0.5f},
      {"turned", [](Engine::Transform& t) { t.SetRotation(90); }, {0, 6}, 0.5f},
      {"scaled", [](Engine::Transform& t) { t.SetLocalScale({2, 2}); }, {0, 7}, 1.0f},
      {"scaled unevenly", [](Engine::Transform& t) { t.SetLocalScale({1, 3}); }, {0, 6}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.apply(parent);
    // The line ends at the expected centre, so the hit is on the circle's left edge, one radius
    // before it.
    const auto hit = Physics2D::Linecast(c.center - Vector2{10, 0}, c.center);
    EXPECT_EQ(hit.collider.Get(), &child);
    EXPECT_VEC_NEAR(hit.point, c.center.x - c.radius, c.center.y);
    EXPECT_VEC_NEAR(child.bounds().center(), c.center.x, c.center.y);
    EXPECT_VEC_NEAR(child.bounds().size(), 2 * c.radius, 2 * c.radius);
  }
}

// Queries made with nothing changed in between skip looking at the colliders, so every kind
// of change must still reach the very next query.
TEST_F(ColliderTest, EachKindOfChangeIsSeenByTheNextQuery) {
  struct Case {
    const char* what;
    // Each change makes a query of its own before the last step. That brings the collision world
    // up to date, so the final change is the only news for the query in the loop; without it a
    // missed change could go unnoticed.
    std::function<Engine::Collider2D*(float row)> change;  // returns the collider to find
    float x;  // where its centre is afterwards, on the case's row
    float radius;
  } cases[] = {
      {"moved under another parent, keeping its local place",
       [this](float row) -> Engine::Collider2D* {
         auto& from = world.CreateObject("From").transform();
         auto& to = world.CreateObject("To").transform();
         from.SetPosition({0, row});
         to.SetPosition({5, row});
         auto& child = Circle("Child", {1, 0}, 0.5f, 0, &from);
         Physics2D::Linecast({-10, row}, {10, row});
         // With false the child keeps its local (1,0), so its centre goes from x = 1 to 5 + 1 = 6.
         child.transform().SetParent(&to, false);
         return &child;
       },
       6, 0.5f},
      {"moved by its grandparent",
       [this](float row) -> Engine::Collider2D* {
         auto& grandparent = world.CreateObject("Grandparent").transform();
         auto& parent = world.CreateObject("Parent", &grandparent).transform();
         grandparent.SetPosition({0, row});
         auto& child = Circle("Child", {1, 0}, 0.5f, 0, &parent);
         Physics2D::Linecast({-10, row}, {10, row});
         // Nothing on the child or its parent is touched; the move has to reach the collider
         // through two levels, to x = 3 + 1 = 4.
         grandparent.SetLocalPosition({3, row});
         return &child;
       },
       4, 0.5f},
      {"grown",
       [this](float row) -> Engine::Collider2D* {
         auto& ball = Circle("Ball", {2, row}, 0.5f);
         Physics2D::Linecast({-10, row}, {10, row});
         // Only the shape changes here, not a transform. The left edge goes from 1.5 to 2 - 1.5 =
         // 0.5.
         ball.SetRadius(1.5f);
         return &ball;
       },
       2, 1.5f},
      {"added to an object already in place",
       [this](float row) -> Engine::Collider2D* {
         auto& ball = world.CreateObject("Ball");
         ball.transform().SetPosition({-3, row});
         Physics2D::Linecast({-10, row}, {10, row});
         // The object has not moved since the last query, so the new component alone must be
         // noticed.
         return &ball.AddComponent<Engine::CircleCollider2D>();  // the default radius, 0.5
       },
       -3, 0.5f},
  };
  float row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Colliders of earlier cases stay in the world; rows 10 apart keep them off this case's line.
    row += 10;  // each case on a row of its own
    Engine::Collider2D* expected = c.change(row);
    const auto hit = Physics2D::Linecast({-10, row}, {c.x, row});
    EXPECT_EQ(hit.collider.Get(), expected);
    EXPECT_VEC_NEAR(hit.point, c.x - c.radius, row);
  }
}

// The collision world files each shape in a box stretched ahead along its last move: a
// walker that turns back, speeds up or jumps must still be found exactly where it is.
TEST_F(ColliderTest, AWalkingColliderIsFoundAtEveryStep) {
  auto& walker = Circle("Walker", {0, 0}, 0.4f);
  // These are moves, not positions. The walks out and back cancel, and the fast run climbs 40 *
  // 0.3 = 12, so the last move of (-30,-12) ends at the start again.
  std::vector<Vector2> steps;
  for (int i = 0; i < 120; ++i) steps.push_back({0.025f, 0});   // a critter's walk
  for (int i = 0; i < 120; ++i) steps.push_back({-0.025f, 0});  // turned back
  steps.push_back({30, 0});                                     // a jump
  for (int i = 0; i < 40; ++i) steps.push_back({0, 0.3f});      // fast
  steps.push_back({-30, -12});                                  // and back to the start
  Vector2 at{0, 0};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    at += steps[i];
    walker.transform().SetPosition(at);
    const auto hit = Physics2D::Linecast(at - Vector2{5, 0}, at + Vector2{5, 0});
    // Asserting stops at the first lost step instead of reporting hundreds that follow from it.
    ASSERT_EQ(hit.collider.Get(), &walker) << "step " << i;
    // A walking step is 0.025, far above this tolerance, so a collider left even one step behind
    // would fail. The tolerance only takes up float rounding.
    ASSERT_NEAR(hit.point.x, at.x - 0.4f, 1e-4f) << "step " << i;
    // The point lies just inside the top of the circle, 0.35 of 0.4 up, so it is missed if the
    // shape lags by one of the fast steps.
    ASSERT_EQ(Physics2D::OverlapPoint(at + Vector2{0, 0.35f}), &walker) << "step " << i;
  }
}

TEST_F(ColliderTest, SwitchedOffOrDestroyedObjectsAreNeverHit) {
  auto& root = world.CreateObject("Root");
  auto& ball = Circle("Ball", {0, 0}, 1.0f, 0, &root.transform());
  auto seen = [] { return static_cast<bool>(Physics2D::Linecast({-5, 0}, {5, 0})); };
  ASSERT_TRUE(seen());

  root.SetActive(false);
  EXPECT_FALSE(seen()) << "parent switched off";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  root.SetActive(true);
  EXPECT_TRUE(seen());

  ball.SetEnabled(false);
  EXPECT_FALSE(seen()) << "component disabled";
  ball.SetEnabled(true);
  // The record is kept across the destruction below to see what it says once its collider is gone.
  const auto kept = Physics2D::Linecast({-5, 0}, {5, 0});
  ASSERT_TRUE(kept);

  Engine::Destroy(&root);
  EXPECT_FALSE(seen()) << "destroyed this frame, removal still pending";
  Step();
  EXPECT_FALSE(seen());
  EXPECT_FALSE(kept) << "a kept record reads as empty once its collider is gone";
  EXPECT_FALSE(kept.transform);

  // The world held no collider at this point, so this also covers starting again from empty.
  Circle("Again", {0, 0}, 1.0f);
  EXPECT_TRUE(seen()) << "a new collider after the last one went";
}

TEST_F(ColliderTest, BoxesAndPolygonsAnswerCastsAndBounds) {
  Engine::GameObject& crate = world.CreateObject("Crate");
  crate.transform().SetPosition({3, 0});
  auto& box = crate.AddComponent<Engine::BoxCollider2D>();
  box.SetSize({2, 1});
  box.SetOffset({1, 0});
  // The box's centre is at 3 + 1 = 4 and it is 2 wide, so it reaches from x = 3 to 5.
  EXPECT_VEC_NEAR(box.bounds().min, 3.0f, -0.5f);
  EXPECT_VEC_NEAR(box.bounds().max, 5.0f, 0.5f);
  const auto hitBox = Physics2D::Linecast({0, 0}, {10, 0});
  EXPECT_EQ(hitBox.collider.Get(), &box);
  EXPECT_VEC_NEAR(hitBox.point, 3.0f, 0.0f);
  EXPECT_VEC_NEAR(hitBox.normal, -1.0f, 0.0f);

  crate.transform().SetRotation(45);  // a 2 x 1 box turned about a point off its centre
  // At 45 degrees the half sizes 1 and 0.5 both count towards each axis, which gives half bounds
  // of (1 + 0.5) * sqrt(0.5), about 1.06. The offset (1,0) turns as well, so the centre moves
  // sqrt(0.5) along x and y from the object.
  const float h = 1.5f * std::sqrt(0.5f);
  EXPECT_VEC_NEAR(box.bounds().center(), 3 + std::sqrt(0.5f), std::sqrt(0.5f));
  EXPECT_VEC_NEAR(box.bounds().size(), 2 * h, 2 * h);

  Engine::GameObject& ramp = world.CreateObject("Ramp");
  ramp.transform().SetPosition({0, 5});
  auto& triangle = ramp.AddComponent<Engine::PolygonCollider2D>();
  triangle.SetPoints({{0, 0}, {0, 2}, {2, 0}});  // clockwise: either winding is fine
  EXPECT_VEC_NEAR(triangle.bounds().min, 0.0f, 5.0f);
  EXPECT_VEC_NEAR(triangle.bounds().max, 2.0f, 7.0f);
  // The slope runs from (0,7) to (2,5) in the world. At y = 6 it is at x = 1, where a line from
  // the right meets it.
  const auto hitRamp = Physics2D::Linecast({3, 6}, {-3, 6});
  EXPECT_EQ(hitRamp.collider.Get(), &triangle);
  EXPECT_VEC_NEAR(hitRamp.point, 1.0f, 6.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 5.5f}), &triangle);
  // Inside the bounds but beyond the slope, so the outline decides and not its box.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 6.5f}), nullptr);
}

TEST_F(ColliderTest, HollowAndLongOutlinesAreCutIntoConvexParts) {
  LogCapture log;
  Engine::GameObject& ell = world.CreateObject("Ell");
  auto& l = ell.AddComponent<Engine::PolygonCollider2D>();
  l.SetPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0.5f}), &l);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 2.5f}), &l);
  EXPECT_EQ(Physics2D::OverlapPoint({2, 2}), nullptr) << "the notch of the L is empty";
  // The line passes through the empty notch and stops at the top of the lower arm, y = 1.
  EXPECT_VEC_NEAR(Physics2D::Linecast({2, 5}, {2, -5}).point, 2.0f, 1.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a hollow outline of few points is fine";

  Engine::GameObject& wheel = world.CreateObject("Wheel");
  wheel.transform().SetPosition({10, 0});
  auto& ring = wheel.AddComponent<Engine::PolygonCollider2D>();
  std::vector<Vector2> points;
  // The corners are 18 degrees apart on a circle of radius 2, so corners 0 and 10 lie at x = 12
  // and x = 8 in the world, where the two casts meet them.
  for (int i = 0; i < 20; ++i) points.push_back(Vector2{2, 0}.Rotated(18.0f * static_cast<float>(i)));
  ring.SetPoints(points);
  EXPECT_VEC_NEAR(Physics2D::Linecast({20, 0}, {10, 0}).point, 12.0f, 0.0f);
  EXPECT_VEC_NEAR(Physics2D::Linecast({5, 0}, {10, 0}).point, 8.0f, 0.0f);  // clear of the L
  // A point just inside each corner shows that cutting the outline up loses none of them, though
  // there are more points than the warning allows.
  for (const Vector2& p : points) EXPECT_TRUE(ring.OverlapPoint(Vector2{10, 0} + p * 0.95f));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "/Wheel: 20 points are more than the 8"));
}

TEST_F(ColliderTest, BadShapesWarnAndAreNeverHit) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
  } polygons[] = {
      {"two points", {{0, 0}, {1, 0}}},
      {"in a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"all the same", {{1, 1}, {1, 1}, {1, 1}}},
      {"nearly the same", {{0, 0}, {1e-6f, 0}, {0, 1e-6f}}},
      {"crossing edges", {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}}},
      {"many in a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}},
  };
  for (const Case& c : polygons) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto& poly = world.CreateObject(c.what).AddComponent<Engine::PolygonCollider2D>();
    poly.SetPoints(c.points);
    EXPECT_FALSE(Physics2D::Linecast({-5, 0.0f}, {15, 0.0f}));
    EXPECT_FALSE(Physics2D::Linecast({0.5f, -5}, {0.5f, 5}));
    // The message falls back to an empty text when nothing was logged, as there would be no first
    // line to read.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "refused")) << (log.lines().empty() ? "" : log.lines()[0].text);
    // Removed before the next case, so no shape of an earlier one can be what its lines hit.
    Engine::Destroy(&poly.gameObject());
    Step();
  }

  LogCapture log;
  world.CreateObject("Flat").AddComponent<Engine::BoxCollider2D>().SetSize({2, 0});
  world.CreateObject("Dot").AddComponent<Engine::CircleCollider2D>().SetRadius(0);
  EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {5, 0}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "/Flat: size 2"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "/Dot: radius 0"));

  // A good shape squashed to nothing by its object's scale, then restored.
  auto& ball = Circle("Ball", {0, 0}, 1.0f);
  // Only the scaled shape is refused. The radius is kept, so restoring the scale is enough to
  // bring the ball back.
  ball.transform().SetLocalScale({0, 0});
  EXPECT_FALSE(Physics2D::Linecast({-5, 0}, {5, 0}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "/Ball: part of its shape is too small"));
  ball.transform().SetLocalScale({1, 1});
  // Flat and Dot still lie at the origin too, so getting the ball also shows that they stay out of
  // the way.
  EXPECT_EQ(Physics2D::Linecast({-5, 0}, {5, 0}).collider.Get(), &ball);
}

TEST_F(ColliderTest, CollidersComeFromContentFiles) {
  LogCapture log;
  Engine::GameObject* bug = Build({
      {"name", "Bug"},
      {"layer", 8},
      {"position", {0, 3}},
      {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.75}, {"offset", {1, 0}}}}},
      {"children",
       {{{"name", "Shell"},
         {"position", {0, -3}},
         {"components",
          {{{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {1, 1}}}},
           {{"type", "BoxCollider2D"}, {"size", {0.5, 4}}, {"offset", {-2, 0}}, {"enabled", false}}}}}}},
  });
  ASSERT_NE(bug, nullptr);
  // The text after << is evaluated only on failure, when at least one line was logged, so front()
  // never meets an empty list.
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.lines().front().text;

  const auto hit = Physics2D::Linecast({-5, 3}, {5, 3}, Layer(8));
  EXPECT_EQ(hit.collider.Get(), bug->GetComponent<Engine::CircleCollider2D>());
  // The centre is at x = 0 + 1 and the radius is 0.75, so the left edge is at 0.25.
  EXPECT_VEC_NEAR(hit.point, 0.25f, 3.0f);
  EXPECT_FALSE(Physics2D::Linecast({-5, 3}, {5, 3}, Layer(0)));

  auto* shell = bug->transform().Find("Shell");
  ASSERT_NE(shell, nullptr);
  // Shell's (0,-3) under Bug's (0,3) puts it at the world's origin, so its points can be read as
  // world positions.
  EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.1f}), shell->gameObject().GetComponent<Engine::PolygonCollider2D>());
  // The centre of the disabled box. Its object is active and its polygon answers above, so the
  // switch works for a single component.
  EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), nullptr) << "a collider switched off in content";
}

}  // namespace
