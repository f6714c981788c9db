// The tweened interface pieces, driven frame by frame as the game runs them.
#include <string>

#include <gtest/gtest.h>

#include "interface/LevelScreenTween.h"
#include "interface/TweenCurve.h"
#include "interface/TweenToPos.h"
#include "interface/UIController.h"
#include "interface/UIMenuTweenManager.h"
#include "interface/UIPanelTween.h"
#include "interface/UITweenToggle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTestWorld.h"

namespace {

using Engine::Vector2;

// Builds a canvas for each test and reads positions back by path. Time is counted in frames of a
// sixtieth of a second, so Step(30) is half a second; an extra frame, as in Step(31), leaves room
// for what happens once a slide is over.
class InterfaceTweenTest : public TestSupport::UiTestWorld {
 protected:
  /// Three panels 800 x 1200 side by side under one parent; the third starts off.
  void BuildPanels(bool bounceFirst = false) {
    // The height of 40 tells the two kinds of entry apart: a sliding panel keeps it, while a
    // bouncing one ends at 0.
    auto panel = [](const char* name, bool active, bool bounce) {
      return Engine::Json{{"name", name},
                          {"active", active},
                          {"components",
                           {{{"type", "RectTransform"}, {"sizeDelta", {800, 1200}}, {"anchoredPosition", {0, 40}}},
                            {{"type", "UIPanelTween"}, {"bounce", bounce}}}}};
    };
    Engine::Json canvas = Engine::Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panels", "components": [{"type": "RectTransform"}], "children": []}]})");
    // Only A can bounce, and only C starts switched off.
    for (auto p : {panel("A", true, bounceFirst), panel("B", true, false), panel("C", false, false)})
      canvas["children"][0]["children"].push_back(p);
    BuildUi(canvas.dump());
  }
  UIPanelTween& PanelTween(const char* name) { return Get<UIPanelTween>(std::string("/Canvas/Panels/") + name); }
  Vector2 Anchored(const std::string& path) { return Get<Engine::RectTransform>(path).anchoredPosition; }
};

TEST_F(InterfaceTweenTest, APanelSlidesInFromRightOfTheScreenToRestInHalfASecond) {
  BuildPanels();
  PanelTween("B").TweenShow();
  // 800 + 1080 + 2 = 1882, set by TweenShow() itself before any frame has run.
  EXPECT_EQ(Anchored("/Canvas/Panels/B"), (Vector2{1882, 40})) << "its width, the screen's and 2";
  Step(15);
  // Only asks that the panel is under way, so the shape of the ease can change without breaking
  // the test.
  const float midway = Anchored("/Canvas/Panels/B").x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1882.0f);
  Step(15);
  EXPECT_EQ(Anchored("/Canvas/Panels/B"), (Vector2{0, 40})) << "at rest, at its own height";
  EXPECT_FALSE(PanelTween("B").currentTween.running());

  // A bouncing panel drops from above the screen onto (0, 0).
  ClearWorld();
  // Built again in an emptied world, so the path finds the bouncing panel and not the earlier A.
  BuildPanels(/*bounceFirst=*/true);
  PanelTween("A").TweenShow();
  EXPECT_EQ(Anchored("/Canvas/Panels/A"), (Vector2{0, 1200 + 1920 + 2}));
  // 84 frames are 1.4 seconds, longer than the half second of a plain slide.
  Step(84);
  EXPECT_EQ(Anchored("/Canvas/Panels/A"), (Vector2{0, 0}));
}

TEST_F(InterfaceTweenTest, AShowDuringAHideWinsAndTheHideNeverSwitchesThePanelOff) {
  BuildPanels();
  PanelTween("B").TweenHide();
  Step(10);
  PanelTween("B").TweenShow();
  // Long enough to outlast both the 20 frames left of the hide and the 30 of the show, so a late
  // switch-off by the cancelled hide would be caught.
  Step(60);
  EXPECT_TRUE(Object("/Canvas/Panels/B").activeSelf());
  EXPECT_EQ(Anchored("/Canvas/Panels/B"), (Vector2{0, 40}));

  // A hide left alone slides out and switches the panel off; hiding it again does nothing.
  PanelTween("B").TweenHide();
  // The panel goes off only once its slide is over, so the 30 frames of travel get one more.
  Step(31);
  EXPECT_FALSE(Object("/Canvas/Panels/B").activeSelf());
  EXPECT_EQ(Anchored("/Canvas/Panels/B").x, 1882.0f);
  PanelTween("B").TweenHide();
  Step(31);
  EXPECT_FALSE(Object("/Canvas/Panels/B").activeSelf());
}

TEST_F(InterfaceTweenTest, SoloShowsOnePanelAndHidesItsSiblingsLeavingAnOffOneAlone) {
  BuildPanels();
  PanelTween("B").Solo();
  // One frame is enough to tell a panel that is sliding out, still active, from one that was
  // switched off at once.
  Step();
  EXPECT_TRUE(Object("/Canvas/Panels/A").activeSelf()) << "still sliding out";
  EXPECT_FALSE(Object("/Canvas/Panels/C").activeSelf());
  // Had C been hidden like A, it would have been moved towards 1882.
  EXPECT_EQ(Anchored("/Canvas/Panels/C"), (Vector2{0, 40})) << "an off panel is not animated";
  Step(40);
  EXPECT_FALSE(Object("/Canvas/Panels/A").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Panels/B").activeSelf());
  EXPECT_EQ(Anchored("/Canvas/Panels/B"), (Vector2{0, 40}));

  // The menu manager swaps panels, and a swap to the one shown does nothing.
  auto& manager = world.CreateObject("Menu").AddComponent<UIMenuTweenManager>();
  // The manager is told by hand that B is showing; the next call then counts as a swap to the same
  // panel.
  manager.currentPanel = PanelTween("B").handleAs<UIPanelTween>();
  manager.SwapPanel(&PanelTween("B"));
  EXPECT_FALSE(PanelTween("B").currentTween.running());
  // C is still off here, so the swap has to switch it on as well as slide it in.
  manager.SwapPanel(&PanelTween("C"));
  Step(40);
  EXPECT_FALSE(Object("/Canvas/Panels/B").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Panels/C").activeSelf());
  EXPECT_EQ(manager.currentPanel.Get(), &PanelTween("C"));
}

TEST_F(InterfaceTweenTest, ToggleTwiceCancelsTheFirstSlideAndOnlyToggleWithAValueChangesTheGraphic) {
  // With a linear curve and one second for 600 units, the drawer moves 10 units a frame, which
  // makes its position easy to work out at any frame.
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Drawer", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0]}, {"type": "Image", "sprite": "open"},
        {"type": "UITweenToggle", "closedPosition": [-600, 0], "tweenTime": 1.0, "targetGraphic": "/Canvas/Drawer",
         "openGraphic": "open", "closedGraphic": "shut", "tweenCurve": {"easeType": "Linear"}}]}]})");
  auto& toggle = Get<UITweenToggle>("/Canvas/Drawer");
  Step();  // Start: open where it is
  toggle.Toggle();
  Step(30);
  // 30 frames of 10 units each: half way to -600.
  EXPECT_NEAR(Anchored("/Canvas/Drawer").x, -300.0f, 1.0f);
  toggle.Toggle();  // back: the first slide is cancelled, the element jumps to its start
  EXPECT_EQ(Anchored("/Canvas/Drawer").x, 0.0f);
  EXPECT_FALSE(toggle.closed);
  EXPECT_EQ(Get<Engine::Image>("/Canvas/Drawer").sprite, "open") << "Toggle() leaves the graphic";
  // The drawer is open again, so this call closes it. The graphic changes at once, before the
  // slide has moved.
  toggle.Toggle(true);
  EXPECT_EQ(Get<Engine::Image>("/Canvas/Drawer").sprite, "shut");
  Step(61);
  EXPECT_EQ(Anchored("/Canvas/Drawer").x, -600.0f);
}

TEST_F(InterfaceTweenTest, InOutStrongAnimatesExactlyLikeInStrong) {
  TweenCurve inStrong, inOutStrong;
  inStrong.easeType = TweenCurve::EaseType::InStrong;
  inOutStrong.easeType = TweenCurve::EaseType::InOutStrong;
  // Both curves get the same t, so they can be compared exactly even though adding 0.05 over and
  // over gathers rounding error.
  for (float t = 0.0f; t <= 1.0f; t += 0.05f) EXPECT_EQ(inOutStrong.Curve()(t), inStrong.Curve()(t)) << t;
  // A symmetric ease-in-out is at 0.5 by half time and above it at 0.75; staying below shows that
  // the whole curve is an ease-in.
  EXPECT_LT(inOutStrong.Curve()(0.75f), 0.5f) << "a strong ease-in, not an ease-in-out";
}

TEST_F(InterfaceTweenTest, ATimedMoveHoldsThenSlidesBackAndANewOneDuringTheHoldStartsAtOnce) {
  auto& object = world.CreateObject("Popup");
  auto& mover = object.AddComponent<TweenToPos>();
  mover.duration = 0.5f;
  // Goes to the first point, holds for two seconds after arriving, then returns to the last point.
  // At half a second a move, it arrives at frame 30 and the hold ends at frame 150.
  mover.StartTimedTween({4, 0}, 2.0f, {0, 0});
  Step(30);
  EXPECT_EQ(object.transform().position(), (Vector2{4, 0}));
  Step(60);
  EXPECT_EQ(object.transform().position(), (Vector2{4, 0})) << "holding a second after arriving";
  mover.StartTimedTween({0, 6}, 2.0f, {0, 0});  // a new move during the first hold
  Step(30);
  EXPECT_EQ(object.transform().position(), (Vector2{0, 6}));
  // This reaches frame 151, just past the first hold's end at 150. A hold counted from the second
  // arrival, at frame 120, would last until 240, so the return seen here comes from the first
  // timer.
  Step(31);  // the first hold's two seconds are over: it slides back
  EXPECT_TRUE(mover.currentTween.running());
  Step(30);
  EXPECT_EQ(object.transform().position(), (Vector2{0, 0}));
}

TEST_F(InterfaceTweenTest, ALevelScreenLeavesOneWayAndWaitsOnTheOtherSide) {
  // The screen starts at its offscreen place on the right, so resting at 0 shows that it moved by
  // itself without a call from the test.
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Level", "components": [{"type": "RectTransform", "anchoredPosition": [1500, 0]},
        {"type": "LevelScreenTween", "offscreenX": 1500, "bounce": false}]}]})");
  Step(31);
  EXPECT_EQ(Anchored("/Canvas/Level"), (Vector2{0, 0})) << "slid in as it was switched on";
  Get<LevelScreenTween>("/Canvas/Level").ResetPosition();
  Step(15);
  // It leaves to the left, yet the check below finds it at +1500: after the slide it is put back
  // on the right, ready to enter from there again.
  EXPECT_LT(Anchored("/Canvas/Level").x, 0.0f);
  Step(16);
  EXPECT_EQ(Anchored("/Canvas/Level"), (Vector2{1500, 0}));
}

TEST_F(InterfaceTweenTest, TheControllerShowsTheMainMenuAloneAndSaysThereIsNoLeaderboardYet) {
  // Main starts off and Shop on, the reverse of what is expected, so the controller has to change
  // both. Title has no Panel component, which is what spares it.
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menus", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Main", "active": false, "components": [{"type": "RectTransform"}, {"type": "Panel"}]},
        {"name": "Shop", "components": [{"type": "RectTransform"}, {"type": "Panel"}]},
        {"name": "Title", "components": [{"type": "RectTransform"}]}]},
      {"name": "UI", "components": [{"type": "UIController", "MainMenuPanel": "/Canvas/Menus/Main"}]}]})");
  Step();
  EXPECT_TRUE(Object("/Canvas/Menus/Main").activeSelf());
  EXPECT_FALSE(Object("/Canvas/Menus/Shop").activeSelf());
  EXPECT_TRUE(Object("/Canvas/Menus/Title").activeSelf()) << "not a panel: left alone";
  Engine::LogCapture log;
  Get<UIController>("/Canvas/UI").ShowLeaderboard();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "No leaderboard service is available"));
}

}  // namespace
