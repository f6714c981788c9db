/*
 * Plays the main scene inside the test process and checks what the player gets to see: the loop
 * hint, the red flash or its gentler form, and the switch that chooses between them. The fixture's
 * clicks, calls and steps drive the game by object path, and the helpers add a started level, a
 * finger's stroke and a stored preference. A level has to be started before a stroke or a hit
 * means anything. Helpers that use the camera, the input or the preferences first make the
 * fixture's world the current one.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "critters/Critter.h"
#include "gameflow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SystemPreferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "support/MainScene.h"

namespace {

using Engine::Vector2;
using TestSupport::MainScene;

class FeedbackTest : public MainScene {
 protected:
  // Goes from the main menu through the level select to the running level, with the tutorial and
  // the new critter's card out of the way. The menu must be showing, so a second start in one test
  // has to leave the level first. Index 0 is the first level.
  void StartLevel(int index) {
    Click("/Canvas/Panels/Menu/Card/Play");
    Call("/Canvas/Tutorial", "GameObject.SetActive", {false});
    Call("/Game", "LevelManager.SetupLevel", {index});
    Click("/Canvas/Panels/Level Select/Start");
    Call("/Canvas/Panels/Gameplay", "NewCritterCard.Dismiss");
    Seconds(3.5);
  }
  // A stroke by the finger through world points, one a frame, lifted where it ends.
  void Stroke(const std::vector<Vector2>& points) {
    // Each point is turned into screen coordinates only when it is sent, so the stroke keeps to
    // its world points even if the camera moves meanwhile. The list must not be empty. Sixteen
    // points take 18 steps: one for the touch, 15 for the moves and two after the lift.
    const Engine::World::Scope current(world());
    const Engine::Camera* camera = Engine::Camera::main();
    auto& touch = Engine::Input::script();
    touch.Down(0, camera->WorldToScreenPoint(points.front()));
    Step();
    for (std::size_t i = 1; i < points.size(); ++i) {
      touch.Move(0, camera->WorldToScreenPoint(points[i]));
      Step();
    }
    touch.Up(0, camera->WorldToScreenPoint(points.back()));
    Step(2);
  }
  // Fifteen sixteenths of a circle where no critter walks now: it comes back near its start
  // but never crosses itself, and no critter cuts it.
  std::vector<Vector2> AlmostALoop() {
    // Tries 55 centres, five across and eleven up, one unit apart, and keeps the one whose nearest
    // critter is farthest away.
    Vector2 centre{0.0f, 5.0f};
    float roomiest = -1.0f;
    for (float x = -2.0f; x <= 2.01f; x += 1.0f)
      for (float y = -5.0f; y <= 5.01f; y += 1.0f) {
        float nearest = 1e9f;
        for (const Critter* critter : world().FindObjectsOfType<Critter>()) {
          const Vector2 at = critter->transform().position();
          nearest = std::min(nearest, std::hypot(at.x - x, at.y - y));
        }
        // The first of equally roomy centres wins. Without critters each has the same distance of
        // 1e9, so the circle lies round (-2, -5).
        if (nearest > roomiest) {
          roomiest = nearest;
          centre = {x, y};
        }
      }
    std::vector<Vector2> points;
    // The points are 22.5 degrees apart and the last is at 337.5, so the ends of the stroke stay
    // about 0.59 units from each other on a radius of 1.5.
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
      points.push_back({centre.x + 1.5f * std::cos(a), centre.y + 1.5f * std::sin(a)});
    }
    return points;
  }
  void SetPref(const char* key, int value) {
    const Engine::World::Scope current(world());
    Engine::PlayerPrefs::SetInt(key, value);
  }
  // Several objects may carry the tag, so the first light that is active and enabled is taken.
  // Throwing when there is none lets callers use the reference without a check.
  Engine::Light2D& MoodLight() {
    for (Engine::GameObject* o : world().FindGameObjectsWithTag("Light"))
      if (auto* light = o->GetComponent<Engine::Light2D>(); light && light->isActiveAndEnabled()) return *light;
    throw std::runtime_error("no mood light");
  }
};

TEST_F(FeedbackTest, ALoopMeantButNotClosedIsExplainedTwiceInTheFirstLevels) {
  const std::string hint = "/Canvas/Panels/Gameplay/Loop Hint";
  StartLevel(0);
  EXPECT_FALSE(Showing(hint));
  Stroke(AlmostALoop());
  EXPECT_TRUE(Showing(hint)) << "Cross your line to close the loop";
  Seconds(3.5);
  EXPECT_FALSE(Showing(hint)) << "for a few seconds";
  Stroke(AlmostALoop());
  EXPECT_TRUE(Showing(hint)) << "a second time";
  Seconds(3.5);
  Stroke(AlmostALoop());
  EXPECT_FALSE(Showing(hint)) << "and no more";

  // With the count back at zero, the two hints already shown can no longer be why none appears in
  // the later level.
  SetPref("loopHintShown", 0);
  Call("/Game", "GameManager.GiveUp");
  Seconds(0.6);
  StartLevel(5);
  Stroke(AlmostALoop());
  EXPECT_FALSE(Showing(hint)) << "past the first levels the player knows";
}

TEST_F(FeedbackTest, ReducedFlashingTurnsTheRedFlashIntoRedEdges) {
  StartLevel(0);
  const auto centre = [](const Engine::OffscreenTarget& p) { return Mean(p, 125, 200, 20, 20); };
  const auto edge = [](const Engine::OffscreenTarget& p) { return Mean(p, 0, 200, 8, 40); };
  const auto before = Picture();
  // The flash as it was: the whole picture goes red with the mood's light.
  Call("/Game", "GameManager.TakeDamage");
  Step(12);
  {
    const auto flash = Picture();
    // Red minus green measures the shift towards red: a patch that gets brighter by the same
    // amount in both keeps its difference.
    EXPECT_GT(centre(*flash).r - centre(*flash).g, centre(*before).r - centre(*before).g + 40) << "the middle reddens";
    EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Vignette"));
  }
  // The first flash has to be over before the light's colour is read as its resting colour.
  Seconds(1.0);

  SetPref(GameManager::kReduceFlashingKey, 1);
  const Engine::Color restColour = MoodLight().color;
  Call("/Game", "GameManager.TakeDamage");
  Step(12);
  const auto gentle = Picture();
  EXPECT_EQ(MoodLight().color, restColour) << "the light keeps its colour";
  EXPECT_TRUE(Showing("/Canvas/Panels/Gameplay/Vignette"));
  // The camera still shakes, so the middle's pixels move; its colour does not redden.
  const auto was = centre(*before), now = centre(*gentle);
  EXPECT_LE(now.r - now.g, was.r - was.g + 8) << "the middle of the field keeps its colours";
  EXPECT_GT(edge(*gentle).r - edge(*gentle).g, edge(*before).r - edge(*before).g + 60) << "the edges go red";
  Seconds(1.0);
  EXPECT_FALSE(Showing("/Canvas/Panels/Gameplay/Vignette")) << "and fade out again";
}

TEST_F(FeedbackTest, TheDesktopsChoiceHoldsUntilThePlayerSetsTheSwitch) {
  const auto dir = dataDir / "desktop";
  std::filesystem::create_directories(dir / "gtk-3.0");
  // The desktop's setting is the reverse of the game's: animations off means reduced motion. The
  // spaces round the equals sign must not matter to the reader.
  std::ofstream(dir / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations = false\n";
  EXPECT_EQ(Engine::SystemPreferences::ReduceMotionIn(dir / "gtk-3.0" / "settings.ini"), true);
  // A missing file is no choice at all, which is not the same as a choice of false.
  EXPECT_EQ(Engine::SystemPreferences::ReduceMotionIn(dir / "none.ini"), std::nullopt);
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);  // the fixture puts the machine's back
  EXPECT_TRUE(GameManager::ReduceFlashing()) << "nothing chosen in the game: the desktop's choice";
  Click("/Canvas/Panels/Menu/Card/Settings");
  Seconds(0.6);
  auto& toggle = *world().Find("/Canvas/Panels/Settings/Card/Flashing/Toggle")->GetComponent<Engine::Toggle>();
  EXPECT_TRUE(toggle.isOn()) << "the switch shows it";
  toggle.SetIsOn(false);
  {
    const Engine::World::Scope current(world());
    // The default of -1 tells a stored 0 from a key that was never written. The desktop still asks
    // for less motion, so the false below shows that the player's choice goes first.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(GameManager::kReduceFlashingKey, -1), 0) << "the player's own, kept";
    EXPECT_FALSE(GameManager::ReduceFlashing());
  }
}

}  // namespace
