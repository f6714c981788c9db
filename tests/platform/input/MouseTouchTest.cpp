#include <string>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/core/Screen.h"
#include "support/TestWorld.h"

namespace {

using Engine::Input;
using Engine::PointerKind;
using Engine::TouchPhase;
using Engine::Vector2;

class MouseTouchTest : public TestSupport::TestWorld {
 protected:
  void ExpectTouches(std::initializer_list<std::pair<int, TouchPhase>> expected) {
    ASSERT_EQ(Input::touchCount(), static_cast<int>(expected.size()));
    int i = 0;
    for (const auto& [finger, phase] : expected) {
      EXPECT_EQ(Input::GetTouch(i).fingerId, finger) << "touch " << i;
      EXPECT_EQ(Input::GetTouch(i).phase, phase) << "touch " << i;
      ++i;
    }
  }
};

TEST_F(MouseTouchTest, TheLeftButtonIsFingerZeroWithTheOriginAtTheBottomLeft) {
  Input::mouse().OnMouseMove(300, 300);  // hovering is no touch
  Step();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::mouse().OnMouseButton(true, 100, 1900);  // window pixels: 20 above the bottom edge
  Step();
  ExpectTouches({{0, TouchPhase::Began}});
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 20}));

  Input::mouse().OnMouseMove(160, 1800);
  Step();
  ExpectTouches({{0, TouchPhase::Moved}});
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{60, 100}));

  Input::mouse().OnMouseButton(true, 160, 1800);  // a repeated press changes nothing
  Step();
  ExpectTouches({{0, TouchPhase::Stationary}});

  // Released 10 pixels on from where it was: moved there first, lifted the frame after.
  Input::mouse().OnMouseButton(false, 170, 1800);
  Input::mouse().OnMouseMove(400, 400);
  Step();
  ExpectTouches({{0, TouchPhase::Moved}});
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{170, 120}));
  Step();
  ExpectTouches({{0, TouchPhase::Ended}});
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{170, 120}));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);

  Engine::Screen::SetSize(800, 600);  // the flip follows the screen size
  Input::mouse().OnMouseButton(true, 0, 0);
  Step();
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0, 600}));
}

TEST_F(MouseTouchTest, OnlyTheChosenPointerStreamBecomesTouches) {
  // A window with the mouse-touch hint sends a stroke on both streams; reading both would
  // count it twice. Each stream here carries its own gesture, so a leak shows.
  const auto feedBoth = [] {
    Input::mouse().OnMouseButton(true, 50, 60);
    Input::fingers().OnFingerDown(11, 300, 400);
    Input::fingers().OnFingerDown(12, 310, 410);
  };
  feedBoth();
  Step();
  ExpectTouches({{0, TouchPhase::Began}});
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 1860}));

  Input::Reset();
  Input::SetPointerKind(PointerKind::Touch);
  feedBoth();
  Step();
  ExpectTouches({{0, TouchPhase::Began}, {1, TouchPhase::Began}});
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{300, 1520}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{310, 1510}));
}

TEST_F(MouseTouchTest, RealFingersGetTheSmallestFreeIds) {
  Input::SetPointerKind(PointerKind::Touch);
  Input::fingers().OnFingerDown(9001, 10, 10);
  Input::fingers().OnFingerDown(42, 20, 20);
  Step();
  ExpectTouches({{0, TouchPhase::Began}, {1, TouchPhase::Began}});

  Input::fingers().OnFingerUp(9001, 10, 10);
  Input::fingers().OnFingerMove(42, 25, 20);
  Step();
  ExpectTouches({{0, TouchPhase::Ended}, {1, TouchPhase::Moved}});

  Input::fingers().OnFingerDown(7, 30, 30);  // takes the id finger 9001 gave up
  Input::fingers().OnFingerCancel(42);
  Step();
  ExpectTouches({{1, TouchPhase::Canceled}, {0, TouchPhase::Began}});
  Step();
  ExpectTouches({{0, TouchPhase::Stationary}});
}

TEST_F(MouseTouchTest, SwitchingThePointerMidStrokeCancelsItsFinger) {
  Input::mouse().OnMouseButton(true, 10, 10);
  Step();
  Input::SetPointerKind(PointerKind::Touch);
  Input::mouse().OnMouseMove(30, 30);  // no longer read
  Step();
  ExpectTouches({{0, TouchPhase::Canceled}});
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::mouse().pressed());
}

}  // namespace
