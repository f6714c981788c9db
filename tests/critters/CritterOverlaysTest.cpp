/*
 * Puts a critter of a species defined in JSON on the play field, changes its hit points or the
 * stored censor setting, and reads what its overlays and animator then show. The fixture's
 * constructor loads the assets, so each test can spawn by species name straight away. Hits are
 * made by calling the critter or the overlay directly, with no finger stroke, which keeps the
 * expected fractions and times exact.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "critters/CritterOverlays.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorOverrideController.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/LevelField.h"

namespace {

using Engine::Color;
using Engine::Json;

/// The play field plus a 4-hit-point "ShowBug" carrying every overlay: the bar, the ring,
/// the hit-point number and the censor switch with a milder look, "Soft".
class CritterOverlaysTest : public TestSupport::LevelField {
 protected:
  // The Number child starts inactive, so a test that finds it active after a hit knows that the
  // hit switched it on.
  CritterOverlaysTest() {
    world.projectSettings().tags.push_back("ShowBug");
    content.LoadAssets({
        {"Soft.json", Json::parse(R"({"type": "AnimatorOverrideController", "name": "Soft",
            "controller": "LadyBugController", "overrides": {"Walk": ["critters/soft_walk"]}})")},
        {"ShowBugCritter.json", Json::parse(R"({"type": "Template", "name": "ShowBugCritter", "tag": "ShowBug", "layer": 8,
            "components": [{"type": "CircleCollider2D", "radius": 0.4}, {"type": "Animator", "controller": "LadyBugController"},
                           {"type": "SpriteRenderer"}, {"type": "LadyBug"}, {"type": "CritterCensor"}],
            "children": [
              {"name": "Bar", "components": [{"type": "HealthBar", "emptyTex": "empty", "fullTex": "full"}]},
              {"name": "Ring", "components": [{"type": "SpriteRenderer", "sprite": "ring"}, {"type": "HealthBarCircle"}]},
              {"name": "Number", "active": false, "components": [{"type": "TextMesh"}, {"type": "HitPointText"}]}]})")},
        {"ShowBug.json", Json::parse(R"({"type": "CritterData", "name": "ShowBug", "objectName": "ShowBug",
            "prefabBug": "ShowBugCritter", "totalHealthPoints": 4, "movementSpeed": 1,
            "critterAnimator": "LadyBugController", "censorController": "Soft"})")},
    });
  }
  // The log capture ends with this function, so later warnings are not swallowed by it. Movement
  // is stopped before the critter is placed, which keeps it from wandering while a test steps the
  // world.
  Critter& Spawn() {
    Engine::LogCapture log;  // no pool for it: each is a fresh copy, which the game warns of
    Critter* bug = Species("ShowBug")->SpawnBug();
    bug->StopBugMovement();
    bug->transform().SetPosition({1, 2});
    return *bug;
  }
  // The child must be one of the template's and carry a T, because both lookups are dereferenced
  // unchecked.
  template <class T>
  static T& Under(Critter& bug, const std::string& child) {
    return *bug.transform().Find(child)->gameObject().GetComponent<T>();
  }
  // The controller's own name tells the looks apart: the override answers "Soft", the plain one
  // "LadyBugController".
  static std::string LookOf(Critter& bug) {
    return bug.gameObject().GetComponent<Engine::Animator>()->controller()->name();
  }
};

// One capture takes the critter from 4 hit points to 3, so both overlays must show 3 / 4 = 0.75.
TEST_F(CritterOverlaysTest, ThreeOfFourHitPointsFillThreeQuartersOfTheBarAndTheRing) {
  Critter& bug = Spawn();
  bug.OnCaptureSuccess();
  Step();
  ASSERT_EQ(bug.currentHealthPoints(), 3);

  auto& bar = Under<HealthBar>(bug, "Bar");
  EXPECT_FLOAT_EQ(bar.barDisplay, 0.75f);
  Engine::DrawList list;
  bar.DrawOverlay(list);
  std::optional<Engine::Rect> filled;
  // The second clip pushed is the one around the filled part: 60 * 0.75 = 45 pixels wide. With
  // fewer than two clips the optional stays empty and the assertion stops the test before it is
  // read.
  int clips = 0;
  for (const auto& command : list.commands()) {
    if (const auto* clip = std::get_if<Engine::DrawList::PushClip>(&command); clip && ++clips == 2) filled = clip->rect;
  }
  ASSERT_TRUE(filled);
  EXPECT_FLOAT_EQ(filled->width, 45.0f) << "of 60 pixels";
  EXPECT_FLOAT_EQ(filled->height, 20.0f);

  auto& ring = Under<Engine::SpriteRenderer>(bug, "Ring");
  EXPECT_TRUE(ring.radialFill);
  EXPECT_FLOAT_EQ(ring.fillAmount, 0.75f);
  EXPECT_EQ(ring.color, (Color{0.25f, 0.75f, 0.0f, 1.0f})) << "three quarters of the way from red to green";
}

// A hit of 3 blends white 0.6 of the way to red, giving (1, 0.4, 0.4). The checks at 0.45 s and
// 0.55 s bracket the half second.
TEST_F(CritterOverlaysTest, AHitOfThreeShowsItsNumberSixtyPercentRedForHalfASecond) {
  Critter& bug = Spawn();
  auto& number = Under<HitPointText>(bug, "Number");
  number.ShowHit(3);
  auto& label = *number.gameObject().GetComponent<Engine::TextMesh>();
  EXPECT_EQ(label.text, "3");
  EXPECT_EQ(label.color, Color::Lerp(Color::white(), Color{1, 0, 0, 1}, 0.6f));
  EXPECT_TRUE(number.gameObject().activeSelf());
  Seconds(0.45f);
  EXPECT_TRUE(number.gameObject().activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(number.gameObject().activeSelf());
}

TEST_F(CritterOverlaysTest, TheCensorSwitchChoosesTheLookAtEachSpawn) {
  struct Case {
    std::optional<int> stored;
    bool censored;
  };
  // The key is deleted for the first case, so that a setting never stored is tested apart from a
  // stored 0; both mean uncensored.
  for (const Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}}) {
    if (c.stored) Engine::PlayerPrefs::SetInt("censorCritters", *c.stored);
    else Engine::PlayerPrefs::DeleteKey("censorCritters");
    Critter& bug = Spawn();
    EXPECT_EQ(bug.gameObject().GetComponent<CritterCensor>()->IsCensored(), c.censored);
    EXPECT_EQ(LookOf(bug), c.censored ? "Soft" : "LadyBugController");
    bug.DeactiveBug();
  }

  // The setting changes while the critter is out, and a frame passes to show that it is not read
  // again before the next spawn.
  Engine::PlayerPrefs::SetInt("censorCritters", 0);
  Critter& onField = Spawn();
  Engine::PlayerPrefs::SetInt("censorCritters", 1);
  Step();
  EXPECT_EQ(LookOf(onField), "LadyBugController") << "a critter already on the field keeps its look";
  onField.DeactiveBug();
  EXPECT_EQ(LookOf(Spawn()), "Soft") << "the next spawn takes the switch";
}

}  // namespace
