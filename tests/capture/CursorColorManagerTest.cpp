#include <gtest/gtest.h>

#include "capture/CursorColorManager.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/LoadContext.h"
#include "platform/render/LineRenderer.h"
#include "support/LevelField.h"

namespace {

using Engine::Color;

// A grey ramp: the colour at gradient position t is (t, t, t), so a colour reads as the
// position it came from.
class CursorColorManagerTest : public TestSupport::LevelField {
 protected:
  CursorColorManagerTest() {
    cursor->ResetActivateCursor();  // it sits on the cursor, which waits switched off
    manager = &cursor->gameObject().AddComponent<CursorColorManager>();
    manager->lineGradient = Engine::Gradient({{0.0f, {0, 0, 0, 1}}, {1.0f, {1, 1, 1, 1}}});
    line = cursor->gameObject().GetComponent<Engine::LineRenderer>();
    line->startColor = line->endColor = {0.3f, 0.6f, 0.9f, 1};
  }
  void ExpectLine(float start, float end) {
    EXPECT_NEAR(line->startColor.r, start, 1e-5f);
    EXPECT_NEAR(line->endColor.r, end, 1e-5f);
  }
  CursorColorManager* manager = nullptr;
  Engine::LineRenderer* line = nullptr;
};

TEST_F(CursorColorManagerTest, TheLinesEndsSlideDownTheGradientAsTheCrittersLoseHealth) {
  manager->UpdateLineColor();
  EXPECT_EQ(line->startColor, (Color{0.3f, 0.6f, 0.9f, 1})) << "no critters: the colours stay";

  Critter& a = Place("ToughBug", {-3, 3});
  Place("ToughBug", {3, -3});
  manager->UpdateLineColor();
  ExpectLine(1.0f, 0.5f);  // full health

  Loop({-3, 3}, 1.5f);  // one loop is also what recolours the line: 5 of 6 hit points left
  ASSERT_EQ(a.currentHealthPoints(), 2);
  ExpectLine(5.0f / 12.0f + 0.5f, 5.0f / 12.0f);
}

TEST_F(CursorColorManagerTest, HalfHealthRunsFromThreeQuartersToAQuarterAndTheLowEndStopsAtATenth) {
  Species("ToughBug")->totalHealthPoints = 10;
  Critter& bug = Place("ToughBug", {0, 0});
  const auto hitsOfOne = [&](int n) {
    for (int i = 0; i < n; ++i) {
      bug.OnCaptureSuccess();
      bug.OnCaptureMiss();
    }
  };
  hitsOfOne(5);
  manager->UpdateLineColor();
  ExpectLine(0.75f, 0.25f);

  hitsOfOne(4);  // 1 of 10 left: x = 0.05, below the floor at the low end
  manager->UpdateLineColor();
  ExpectLine(0.55f, 0.1f);
}

TEST(GradientCodec, BadKeysNameTheField) {
  Engine::LoadContext ctx;
  ctx.file = "Cursor.json";
  Engine::Gradient g;
  EXPECT_FALSE(Engine::FieldCodec<Engine::Gradient>::Load(Engine::Json::parse(R"([[0, "#000000"], [1.5, "#ffffff"]])"),
                                                          g, {ctx, "lineGradient"}));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "Cursor.json: field \"lineGradient[1][0]\": expected a time from 0 to 1, got the number 1.5");
  EXPECT_TRUE(Engine::FieldCodec<Engine::Gradient>::Load(Engine::Json::parse(R"([[1, "#ffffff"], [0, [0, 0, 0]]])"),
                                                         g, {ctx, "lineGradient"}));
  EXPECT_NEAR(g.Evaluate(0.25f).g, 0.25f, 1e-6f) << "keys are kept by time";
  EXPECT_EQ(g.Evaluate(-1.0f), (Color{0, 0, 0, 1}));
}

}  // namespace
