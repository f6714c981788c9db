/*
 * Builds small scenes from JSON, steps them frame by frame and checks which mood light is on and
 * how a breathing light's intensity moves. The fixture reads the active flags of four mood objects
 * back as one string, so a single comparison shows both that the right light is on and that no
 * other is. The breathing test samples the intensity after each step and works out swing lengths
 * from the frames at which its direction changes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/LightManager.h"
#include "gameflow/LightTweenScript.h"
#include "platform/render/Light2D.h"
#include "support/TestWorld.h"

namespace {

class LightTest : public TestSupport::TestWorld {
 protected:
  void BuildLights() {
    // Night and Morning start switched on beside Day, so the first step has to switch them off
    // before only "Day" can be read back.
    Build(Engine::Json::parse(R"({"name": "Lights", "components": [{"type": "LightManager",
        "light2Ds": ["/Lights/Day", "/Lights/Night", "/Lights/Evening", "/Lights/Morning"]}],
      "children": [{"name": "Day"}, {"name": "Night"}, {"name": "Evening", "active": false}, {"name": "Morning"}]})"));
    Step();
  }
  std::string Shown() {
    std::string on;
    // The order is fixed, so two lights on at once would read as "DayNight" and fail the
    // comparison.
    for (const char* mood : {"Day", "Night", "Evening", "Morning"})
      if (world.Find(std::string("/Lights/") + mood)->activeSelf()) on += mood;
    return on;
  }
};

TEST_F(LightTest, TheDayIsLitAtStartAndEachMoodIsLitAlone) {
  BuildLights();
  EXPECT_EQ(Shown(), "Day");
  auto& lights = *LightManager::Instance();
  const struct {
    LightingType mood;
    const char* shown;
  } cases[] = {{LightingType::Night, "Night"}, {LightingType::Morning, "Morning"}, {LightingType::Evening, "Evening"},
               {LightingType::Day, "Day"}};
  for (const auto& c : cases) {
    lights.SetLighting(c.mood);
    EXPECT_EQ(Shown(), c.shown);
  }
  lights.SetTerrariumLights();
  EXPECT_EQ(Shown(), "Evening");

  // A second manager takes itself away; a mood without a set-up leaves the lights alone.
  Build(Engine::Json::parse(R"({"name": "Spare", "components": [{"type": "LightManager"}]})"));
  Step();
  EXPECT_EQ(world.Find("/Spare"), nullptr);
  // Takes out the fourth entry, index 3, which is the one Morning asks for.
  lights.light2Ds.pop_back();
  Engine::LogCapture log;
  lights.SetLighting(LightingType::Morning);
  EXPECT_EQ(Shown(), "Evening");
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "has no light set-up 3"));
}

TEST_F(LightTest, ABreathingLightSwingsBetweenItsLowsAndHighsInFourToTenSeconds) {
  Build(Engine::Json::parse(R"({"name": "Glow", "components": [{"type": "Light2D", "lightType": "Point"},
      {"type": "LightTweenScript"}]})"));
  auto& light = *world.Find("/Glow")->GetComponent<Engine::Light2D>();
  auto& script = *world.Find("/Glow")->GetComponent<LightTweenScript>();
  float lowest = 100.0f, highest = -100.0f;
  std::vector<int> turns;  // frames at which the swing changes direction
  float before = light.intensity;
  int rising = 0;
  for (int frame = 1; frame <= 60 * 120; ++frame) {
    Step();
    lowest = std::min(lowest, light.intensity);
    highest = std::max(highest, light.intensity);
    // A frame without change keeps the last direction, so a flat top or bottom isn't counted as an
    // extra turn.
    const int now = light.intensity > before ? 1 : light.intensity < before ? -1 : rising;
    if (rising != 0 && now != rising) turns.push_back(frame);
    rising = now;
    before = light.intensity;
  }
  EXPECT_GE(lowest, 0.35f);
  EXPECT_LE(highest, 2.2f);
  EXPECT_LT(lowest, 0.8f) << "it goes down to a low";
  EXPECT_GT(highest, 1.5f) << "and up to a high";
  ASSERT_GE(turns.size(), 12u) << "two minutes hold at least twelve swings of at most ten seconds";
  // Two turns at frames 300 and 660 make a swing of 6 seconds. The slack of 0.05 seconds is three
  // frames.
  for (std::size_t i = 1; i < turns.size(); ++i) {
    const float seconds = static_cast<float>(turns[i] - turns[i - 1]) / 60.0f;
    EXPECT_GE(seconds, 4.0f - 0.05f) << "swing " << i;
    EXPECT_LE(seconds, 10.0f + 0.05f) << "swing " << i;
  }
  EXPECT_GE(script.previousLow, 0.35f);
  EXPECT_LE(script.previousHigh, 2.2f);
}

}  // namespace
