/*
 * Feeds strokes to the game cursor and checks the loops it closes, the objects it catches and the
 * hazards that cut its line. Most tests call InputStart, InputUpdate and InputEnd directly, in
 * that order; the later ones send scripted touches through whole frames instead. Catchables write
 * what they hear into the fixture's journal, so one list shows both who was told and in what
 * order. A loop counter listens to the cursor's static capture event. The cursor switches itself
 * off in its first frame, so tests that step frames must activate it again before they draw.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/GameCursor.h"
#include "capture/ILineBreaker.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Engine::Vector2;
using Points = std::vector<Vector2>;

// A capture object that writes what it hears into a shared journal.
class Catchable : public Engine::Component, public ICaptureObject {
  ENGINE_TYPE_NAME(Catchable)

 public:
  Catchable(std::vector<std::string>* journal, bool removeOnCatch = false)
      : journal_(journal), removeOnCatch_(removeOnCatch) {}
  Points loopSeen;  // the loop the cursor was resolving at the last success
  void OnCaptureSuccess() override {
    journal_->push_back(gameObject().name() + " caught");
    // A copy is taken because the cursor empties captureShape once the loop is resolved, so
    // nothing would be left to read after Draw returns.
    loopSeen = GameCursor::Instance()->captureShape;
  }
  void OnCaptureMiss() override { journal_->push_back(gameObject().name() + " missed"); }
  Engine::Transform& GetTransform() override { return transform(); }
  // When true, the cursor drops the object from its list after a catch, and it then hears nothing
  // more, not even the miss at the end of the stroke.
  bool ShouldRemoveFromList() override { return removeOnCatch_; }
  Vector2 GetVec2Position() override { return transform().position(); }

 private:
  std::vector<std::string>* journal_;
  bool removeOnCatch_;
};

class Hazard : public Engine::Component, public ILineBreaker {
  ENGINE_TYPE_NAME(Hazard)

 public:
  int breaks = 0;
  void OnLineBreak() override { ++breaks; }
};

class GameCursorTest : public TestSupport::TestWorld {
 protected:
  GameCursorTest() {
    world.CreateObject("Camera").AddComponent<Engine::Camera>();
    auto& object = world.CreateObject("Cursor");
    object.AddComponent<Engine::LineRenderer>();
    cursor = &object.AddComponent<GameCursor>();
    // This is a mask while SetLayer takes a number: bit 8 here matches the hazards that the tests
    // put on layer 8.
    cursor->TargetCollisionLayer = 1u << 8;
  }

  Catchable& AddCatchable(const std::string& name, Vector2 at, bool removeOnCatch = false) {
    auto& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    auto& c = o.AddComponent<Catchable>(&journal, removeOnCatch);
    // The cursor is given a plain pointer to a component that belongs to the world's object.
    cursor->AddCaptureObject(&c);
    return c;
  }

  // A stroke fed straight to the cursor, one world point at a time, as the finger moves.
  void Draw(const Points& points) {
    // InputUpdate expects screen points, so each world point is projected first. The way there and
    // back costs some precision, hence the tolerance of 1e-3 in ExpectPoints.
    for (Vector2 p : points) cursor->InputUpdate(Engine::Camera::main()->WorldToScreenPoint(p));
  }

  void ExpectPoints(const Points& actual, const Points& expected) {
    // A failed ASSERT leaves only this helper, which is enough to keep the loop below from reading
    // past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "point " << i;
      EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "point " << i;
    }
  }

  std::vector<std::string> journal;
  GameCursor* cursor = nullptr;
  int loops = 0;
  // The event is static and the handler holds this fixture's address, so TearDown must end the
  // subscription before the fixture goes.
  Engine::Subscription loopKey = GameCursor::OnObjectCapture.Subscribe([this] { ++loops; });
  void TearDown() override {
    loopKey.Reset();
    TestWorld::TearDown();
  }
};

TEST_F(GameCursorTest, TheWorkedLoopCutsOutTheCrossedPartAndKeepsTheRest) {
  const Points p{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 2}, {2, 2}, {3, 1}};
  auto& inside = AddCatchable("Inside", {3.5f, 1.0f});
  cursor->InputStart();
  Draw(p);
  ExpectPoints(cursor->linePositions, p);
  EXPECT_EQ(loops, 0);

  // The new segment runs from (3, 1) to (4, -1) and meets y = 0 at x = 3.5, between p3 and p4. The
  // loop is then p3 to p8; p9, the start of the closing segment, stays on the line with what came
  // before p3.
  const Vector2 c{4, -1};  // p9 -> c crosses p3 -> p4 first
  Draw({c});
  EXPECT_EQ(loops, 1);
  ExpectPoints(inside.loopSeen, {p[3], p[4], p[5], p[6], p[7], p[8]});
  ExpectPoints(cursor->linePositions, {p[0], p[1], p[2], p[9], c});
  EXPECT_TRUE(cursor->captureShape.empty());
  EXPECT_EQ(journal, (std::vector<std::string>{"Inside caught"}));
}

// The first loop takes (0, 0), (2, 0) and (2, 2) off the line and leaves (0, 2) and (0, -1). The
// last segment of the second stroke crosses that remainder at (0, 0.75). "Both" lies inside each
// loop and "Outside" in neither, so a miss for "Both" may come only with the lift.
TEST_F(GameCursorTest, AFigureEightClosesTwoLoopsWithNoMissBetween) {
  AddCatchable("Both", {1.0f, 0.5f});
  AddCatchable("Outside", {5.0f, 5.0f});
  cursor->InputStart();
  Draw({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, -1}});    // first loop closes on the way down
  Draw({{3, -1}, {3, 1.5f}, {-1, 0.5f}});             // the second closes across the first stroke
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Both caught", "Outside missed", "Both caught", "Outside missed"}));
  cursor->InputEnd();
  EXPECT_EQ(journal.size(), 6u) << "lifting the finger tells everyone the stroke is over";
  EXPECT_TRUE(cursor->linePositions.empty());
  EXPECT_FALSE(cursor->canDrawLine);
}

TEST_F(GameCursorTest, ACaughtObjectTakenOffTheListIsNeverAskedAgain) {
  AddCatchable("Caught", {1.0f, 0.5f}, /*removeOnCatch=*/true);
  cursor->InputStart();
  Draw({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, -1}});
  Draw({{3, -1}, {3, 1.5f}, {-1, 0.5f}});
  cursor->InputEnd();
  // The same two strokes as in the figure eight, yet one entry: the second loop and the lift both
  // pass the object by.
  EXPECT_EQ(journal, (std::vector<std::string>{"Caught caught"}));
  EXPECT_TRUE(cursor->CaptureObjects().empty());
}

TEST_F(GameCursorTest, ShortStrokesNeverCloseOrBreakAndTheLineStaysBounded) {
  auto& hazard = world.CreateObject("Web");
  hazard.SetLayer(8);
  hazard.AddComponent<Engine::CircleCollider2D>().SetRadius(0.3f);
  hazard.transform().SetPosition({1.0f, 0.0f});
  cursor->InputStart();
  Draw({{0, 0}, {2, 0}});  // two points straight through the hazard: not cast yet
  EXPECT_TRUE(cursor->canDrawLine);
  EXPECT_EQ(cursor->GetLinePositionsCount(), 2);
  cursor->InputEnd();

  // A long straight stroke: never more than lineMaxLength + 1 points.
  hazard.SetActive(false);
  cursor->InputStart();
  std::size_t longest = 0;
  // Rows of 17 points, 0.6 apart, climb from y = -9 to y = -2.4. They never cross, so no loop
  // shortens the line and the limit alone has to hold it.
  for (int i = 0; i < 200; ++i) {
    Draw({{-5.0f + 0.6f * static_cast<float>(i % 17), -9.0f + 0.6f * static_cast<float>(i / 17)}});
    longest = std::max(longest, cursor->linePositions.size());
  }
  EXPECT_LE(longest, static_cast<std::size_t>(cursor->lineMaxLength + 1));
}

TEST_F(GameCursorTest, AHazardCutsTheLineOnceAndTheFingerMustLiftToDrawAgain) {
  auto& web = world.CreateObject("Web");
  web.SetLayer(8);
  web.AddComponent<Engine::CircleCollider2D>().SetRadius(0.3f);
  auto& breaker = web.AddComponent<Hazard>();
  web.transform().SetPosition({3.0f, 3.0f});
  cursor->InputStart();
  Draw({{0, 0}, {1, 0}, {2, 0}});
  // The web now covers x from 1.2 to 1.8, between two points already recorded. The next segment,
  // from (2, 0) to (3, 0), does not touch it, so the cut proves that the older part of the line is
  // tested again with each new point.
  web.transform().SetPosition({1.5f, 0.0f});  // walks onto the recorded line
  Engine::LogCapture log;
  Draw({{3, 0}});
  EXPECT_EQ(breaker.breaks, 1);
  EXPECT_FALSE(cursor->canDrawLine);
  EXPECT_EQ(cursor->GetLinePositionsCount(), 1) << "only the point where the cut happened";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Vibrate"));
  Draw({{4, 0}, {5, 0}, {6, 1}});
  EXPECT_EQ(cursor->GetLinePositionsCount(), 1) << "nothing is recorded until a new touch";
  EXPECT_EQ(breaker.breaks, 1);
  // Ending the stroke and starting another is what lets the cursor record again after a cut.
  cursor->InputEnd();
  cursor->InputStart();
  Draw({{4, 0}, {5, 0}});
  EXPECT_EQ(cursor->GetLinePositionsCount(), 2);
}

TEST_F(GameCursorTest, ACritterUnderTheStartOfAStrokeOrHoldingAllOfItCutsTheLine) {
  // A big critter the finger starts on: every segment begins inside it, none enters it.
  auto& snail = world.CreateObject("Snail");
  snail.SetLayer(8);
  // With the centre at the origin, the first stroke leaves the circle between x = 0.6 and x = 1.2.
  // The farthest corner of the second, (0.5, 0.5), is 0.71 from the centre and so still inside.
  snail.AddComponent<Engine::CircleCollider2D>().SetRadius(0.8f);
  auto& breaker = snail.AddComponent<Hazard>();
  struct Case {
    const char* what;
    Points stroke;
  } cases[] = {
      {"the first points lie on it, the rest run away from it", {{0, 0}, {0.6f, 0}, {1.2f, 0}, {1.8f, 0}}},
      {"the whole stroke lies inside it", {{-0.1f, -0.1f}, {0.5f, -0.1f}, {0.5f, 0.5f}, {-0.1f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases share one snail, so its count starts again for each.
    breaker.breaks = 0;
    cursor->InputStart();
    Draw(c.stroke);
    EXPECT_EQ(breaker.breaks, 1) << "the drawn line plainly touches the critter";
    EXPECT_FALSE(cursor->canDrawLine);
    cursor->InputEnd();
  }
}

TEST_F(GameCursorTest, TheFirstFingerDrivesTheStrokeThroughTheFramePhases) {
  Step();  // Start: the cursor switches itself off until a play mode wants it
  EXPECT_FALSE(cursor->gameObject().activeSelf());
  cursor->ResetActivateCursor();
  AddCatchable("Bug", {1.0f, 0.5f});
  auto* camera = Engine::Camera::main();
  auto& touch = Engine::Input::script();
  touch.Down(1, camera->WorldToScreenPoint({0, 0}));
  Step();
  EXPECT_TRUE(cursor->canDrawLine);
  // One move a frame, so the cursor gets every corner. The last move comes down through (0, 0),
  // where the stroke began, and closes the loop.
  for (Vector2 p : Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, -1}}) {
    touch.Move(1, camera->WorldToScreenPoint(p));
    Step();
  }
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(cursor->transform().position().y, -1.0f, 1e-3f) << "the cursor follows the finger";
  touch.Up(1, camera->WorldToScreenPoint({0, -1}));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Bug caught", "Bug missed"}));
}

TEST_F(GameCursorTest, ABriskLoopReleasedWithItsClosingMoveStillCloses) {
  // The crossing that closes the loop arrives in the same frame as the release, as a loop
  // drawn in a fifth of a second and let go at once does: the cursor still sees it.
  Step();
  cursor->ResetActivateCursor();
  AddCatchable("Bug", {1.0f, 0.5f});
  auto* camera = Engine::Camera::main();
  auto& touch = Engine::Input::script();
  touch.Down(0, camera->WorldToScreenPoint({0, 0}));
  Step();
  for (Vector2 p : Points{{0, 0}, {2, 0}, {2, 2}, {0, 2}}) {
    touch.Move(0, camera->WorldToScreenPoint(p));
    Step();
  }
  EXPECT_EQ(loops, 0);
  // The first move stops at y = 0.5, short of the line at y = 0; the second crosses it. Both share
  // a frame with the lift, so the loop is lost if the cursor ends the stroke before taking in the
  // movement.
  touch.Move(0, camera->WorldToScreenPoint({0, 0.5f}));
  touch.Move(0, camera->WorldToScreenPoint({0, -1}));
  touch.Up(0, camera->WorldToScreenPoint({0, -1}));
  Step();
  EXPECT_EQ(loops, 1) << "the movement of the release frame closes the loop";
  // The lift takes effect a frame after the movement, which is why the miss follows the catch in
  // the journal.
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Bug caught", "Bug missed"}));
  EXPECT_TRUE(cursor->linePositions.empty()) << "and the lift ends the stroke after it";
}

TEST_F(GameCursorTest, AStrokeThatComesBackNearItsStartWithoutCrossingIsALoopNearlyClosed) {
  Step();
  cursor->ResetActivateCursor();
  int nearly = 0;
  auto heard = GameCursor::OnLoopNearlyClosed.Subscribe([&] { ++nearly; });
  auto* camera = Engine::Camera::main();
  auto& touch = Engine::Input::script();
  const auto stroke = [&](const Points& points) {
    // Down on the first point, which counts as where the stroke began.
    touch.Down(0, camera->WorldToScreenPoint(points.front()));
    Step();
    for (std::size_t i = 1; i < points.size(); ++i) {
      touch.Move(0, camera->WorldToScreenPoint(points[i]));
      Step();
    }
    touch.Up(0, camera->WorldToScreenPoint(points.back()));
    Step(2);
  };
  // Fifteen sixteenths of a circle of radius 2.5: back within a unit of where it began.
  Points almost;
  // The points are 22.5 degrees apart and the last stands at 337.5, so the gap to the first is 5 *
  // sin(11.25 degrees), about 0.98.
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
    almost.push_back({2.5f * std::cos(a), 2.5f * std::sin(a)});
  }
  struct Case {
    const char* what;
    Points points;
    int nearly;
  } cases[] = {
      {"a loop meant but not closed", almost, 1},
      {"a loop closed", {{-1, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.5f, -1}}, 0},
      {"a straight line", {{-4, 0}, {-2, 0}, {0, 0}, {2, 0}, {4, 0}}, 0},
      {"a short wiggle back to the start", {{0, 0}, {0.6f, 0}, {0.6f, 0.6f}, {0.1f, 0.2f}}, 0},
  };
  // Each quiet case fails in its own way: the closed loop crosses itself at x = 1/3, the straight
  // line ends 8 units from its start, and the wiggle ends 0.22 from its start but is only about
  // 1.8 long. Nearness to the start is therefore not enough by itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nearly = 0;
    stroke(c.points);
    EXPECT_EQ(nearly, c.nearly);
  }
  // The handler writes to a local counter by reference, so it must not stay subscribed to the
  // static event after this test.
  heard.Reset();
}

TEST_F(GameCursorTest, VibrationStartsOnAndToggleShowsTheMuteIcon) {
  auto& icon = world.CreateObject("VibrateOff");
  cursor->muteIconVibrate = icon.handle();
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("vibrate"));
  Step();
  // The fallback of -1 tells a missing key from a stored 0; the first frame must have written the
  // 1 itself.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("vibrate", -1), 1);
  EXPECT_TRUE(cursor->vibrate);
  EXPECT_FALSE(icon.activeSelf());
  cursor->ToggleVibrate();
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("vibrate", -1), 0);
  EXPECT_FALSE(cursor->vibrate);
  EXPECT_TRUE(icon.activeSelf());
}

TEST_F(GameCursorTest, ASecondCursorRemovesItself) {
  auto& second = world.CreateObject("Cursor2");
  second.AddComponent<GameCursor>();
  Step();
  // The cursor that was there first stays the instance, and the newcomer's whole object leaves the
  // world, not just its component.
  EXPECT_EQ(GameCursor::Instance(), cursor);
  EXPECT_EQ(world.Find("/Cursor2"), nullptr);
}

}  // namespace
