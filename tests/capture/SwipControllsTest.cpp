#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/SwipControlls.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace {

using Engine::Vector2;

// A menu strip with a swipe detector on the default phone screen (1920 pixels high, so a
// swipe must travel more than 288 pixels); fingers are fed one event a frame.
class SwipControllsTest : public TestSupport::TestWorld {
 protected:
  SwipControllsTest() {
    strip = &world.CreateObject("Strip");
    strip->transform().SetPosition({0.0f, 1.0f});
    swipe = &strip->AddComponent<SwipControlls>();
    Step();
  }

  void Stroke(const std::vector<Vector2>& points, int finger = 1) {
    auto& touch = Engine::Input::script();
    touch.Down(finger, points.front());
    Step();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      touch.Move(finger, points[i]);
      Step();
    }
    touch.Up(finger, points.back());
    Step();
    // A lift away from the last point is a move there first, the lift a frame later.
    if (points.size() > 1 && points[points.size() - 2] != points.back()) Step();
  }

  // The detector's lines, in order.
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
      if (line.level == Engine::LogLevel::Info) out.push_back(line.text);
    }
    return out;
  }

  Engine::LogCapture log;
  Engine::GameObject* strip = nullptr;
  SwipControlls* swipe = nullptr;
};

TEST_F(SwipControllsTest, ASidewaysSwipeMovesTheStripOneStepAndEverythingElseIsOnlySaid) {
  EXPECT_EQ(swipe->dragDistance, 288);
  const Vector2 start{500, 900};
  struct Case {
    std::vector<Vector2> stroke;
    const char* said;
    float moved;
  } cases[] = {
      {{start, {650, 900}, {800, 900}}, "Right Swipe", +0.566f},
      {{start, {200, 910}}, "Left Swipe", -0.566f},
      {{start, {750, 900}}, "Tap", 0.0f},                   // 250 pixels
      {{start, {788, 900}}, "Tap", 0.0f},                   // exactly 288 is not further than it
      {{start, {900, 900}, {510, 900}}, "Tap", 0.0f},       // out and back: where it lifts decides
      {{start, {520, 1200}}, "Up Swipe", 0.0f},
      {{start, {480, 600}}, "Down Swipe", 0.0f},
      {{start, {800, 1200}}, "Up Swipe", 0.0f},             // as far up as sideways: not sideways
  };
  for (const Case& c : cases) {
    log.Clear();
    const float before = strip->transform().position().x;
    Stroke(c.stroke);
    EXPECT_EQ(Said(), std::vector<std::string>{c.said}) << c.said;
    EXPECT_NEAR(strip->transform().position().x - before, c.moved, 1e-5f) << c.said;
    EXPECT_EQ(strip->transform().position().y, 1.0f);
  }
}

TEST_F(SwipControllsTest, AStrokeWhoseStartWasNotSeenIsNoSwipe) {
  auto& touch = Engine::Input::script();
  Stroke({{100, 900}, {100, 900}});  // a tap: the last start seen is at x = 100
  log.Clear();

  // Two fingers go down together; one lifts, and the other swipes far to the right alone.
  touch.Down(1, {200, 900});
  touch.Down(2, {600, 300});
  Step();
  touch.Up(2, {600, 300});
  Step();
  touch.Move(1, {900, 900});
  Step();
  touch.Up(1, {900, 900});
  Step();
  EXPECT_TRUE(Said().empty()) << "its start was beside another finger, and the tap's is long gone";
  EXPECT_EQ(strip->transform().position().x, 0.0f);

  // A stroke under way when the menu comes on is not one either.
  strip->SetActive(false);
  touch.Down(1, {100, 900});
  Step();
  strip->SetActive(true);
  touch.Up(1, {900, 900});
  Step(2);  // moved to where it lifted, then lifted
  EXPECT_TRUE(Said().empty());

  // The next whole stroke is a swipe again.
  Stroke({{900, 900}, {100, 900}});
  EXPECT_EQ(Said(), std::vector<std::string>{"Left Swipe"});
}

}  // namespace
