/*
 * Draws loops around critters on a test field and follows the nets that carry them off. A loop
 * sends a free net to each caught critter; the net flies up to it, then drags it down, and at the
 * end both are switched off. The Back and Next buttons stay disabled while nets fly. The tests
 * step time by hand, so their waits are chosen to fall just before or after the end of a leg.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "support/LevelField.h"

namespace {

using Engine::Vector2;

class CaptureNetTest : public TestSupport::LevelField {};

TEST_F(CaptureNetTest, TwoCrittersInOneLoopGetTwoNetsAndLeaveTheFieldTogether) {
  Critter& left = Place("LadyBug", {-0.5f, 0.0f});
  Critter& right = Place("LadyBug", {0.5f, 0.0f});
  Engine::GameObject& netA = Object("/Canvas/Net A");
  Engine::GameObject& netB = Object("/Canvas/Net B");
  EXPECT_FALSE(netA.activeSelf()) << "nets wait switched off";

  Loop({0, 0}, 2.0f);
  EXPECT_EQ(net->netsFlying(), 2);
  EXPECT_TRUE(netA.activeSelf());
  EXPECT_TRUE(netB.activeSelf());
  EXPECT_EQ(left.gameObject().layer(), 0) << "a caught critter no longer cuts the line";
  EXPECT_FALSE(left.activeAI);
  EXPECT_FALSE(Button("/Canvas/Back").interactable);
  EXPECT_FALSE(Button("/Canvas/Next").interactable);

  // The net starts below the screen, straight under its critter, and reaches it in 0.75 s.
  const auto* image = netA.GetComponent<Engine::RectTransform>();
  EXPECT_LT(image->screenPosition().y, 0.0f);
  Seconds(0.75f);
  const Vector2 onCritter = Engine::Camera::main()->WorldToScreenPoint(left.transform().position());
  EXPECT_NEAR(image->screenPosition().x, onCritter.x, 1.0f);
  EXPECT_NEAR(image->screenPosition().y, onCritter.y, 1.0f);
  EXPECT_FALSE(Button("/Canvas/Back").interactable) << "still disabled between the two flights";

  // This makes 1.45 s since the loop, just short of the 1.5 s that two legs of 0.75 s take, so the
  // critter is still there. The next 0.1 s passes the end.
  Seconds(0.7f);
  EXPECT_TRUE(left.gameObject().activeSelf());
  EXPECT_LT(left.transform().position().y, -1.0f) << "dragged down off the field";
  Seconds(0.1f);
  // The layer was 0 during the flight and must be back on the critter layer even though the object
  // is now off.
  for (Critter* c : {&left, &right}) {
    EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_EQ(c->gameObject().layer(), CaptureNet::critterLayer);
  }
  EXPECT_FALSE(netA.activeSelf());
  EXPECT_FALSE(netB.activeSelf());
  EXPECT_TRUE(Button("/Canvas/Back").interactable);
  EXPECT_TRUE(Button("/Canvas/Next").interactable);
}

TEST_F(CaptureNetTest, WithEveryNetInTheAirACaughtCritterLeavesAtOnce) {
  Critter& a = Place("LadyBug", {-3, 4});
  Critter& b = Place("LadyBug", {3, 4});
  Critter& c = Place("LadyBug", {0, -4});
  Loop({-3, 4}, 1.5f);
  Loop({3, 4}, 1.5f);
  // Both nets of the field are taken, so the third catch below has to manage with a null net.
  ASSERT_EQ(net->GetCaptureNet(), nullptr);
  Loop({0, -4}, 1.5f);
  EXPECT_FALSE(c.gameObject().activeSelf()) << "no net left: switched off at once";
  EXPECT_EQ(c.gameObject().layer(), CaptureNet::critterLayer);
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_TRUE(b.gameObject().activeSelf());
  EXPECT_EQ(net->netsFlying(), 2);
}

TEST_F(CaptureNetTest, TheButtonsComeBackOnlyWhenTheLastNetLands) {
  Place("LadyBug", {-3, 4});
  Place("LadyBug", {3, 4});
  Loop({-3, 4}, 1.5f);
  // The half second sets the flights apart: after the 1.1 s below the first net has had 1.6 s and
  // the second 1.1 s, and a flight lasts 1.5 s.
  Seconds(0.5f);
  Loop({3, 4}, 1.5f);
  Seconds(1.1f);  // the first net is done, the second is still in the air
  EXPECT_EQ(net->netsFlying(), 1);
  EXPECT_FALSE(Button("/Canvas/Back").interactable);
  Seconds(0.5f);
  EXPECT_TRUE(Button("/Canvas/Back").interactable);
}

TEST_F(CaptureNetTest, ANetSwitchedOffMidFlightDropsItsCritterOffTheField) {
  Critter& bug = Place("LadyBug", {0, 0});
  Loop({0, 0}, 1.5f);
  Seconds(0.5f);
  // At 0.5 s the net is still on its way up and has not reached the critter, which must leave the
  // field all the same.
  net->SetEnabled(false);
  EXPECT_FALSE(bug.gameObject().activeSelf());
  EXPECT_EQ(bug.gameObject().layer(), CaptureNet::critterLayer);
  EXPECT_FALSE(Object("/Canvas/Net A").activeSelf());
  EXPECT_TRUE(Button("/Canvas/Back").interactable);
}

}  // namespace
