/*
 * Checks how anchors, pivot, size, offset and scale turn into a rect on the screen, and how points
 * map back. One test turns each row of the layout table into canvas JSON, builds it and compares
 * the element's screenRect; the other follows a single scaled element both ways. Rects are given
 * by their lower left corner with y upward, and the expected numbers fit a canvas designed for
 * 1080 x 1920.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "UiTestWorld.h"

namespace {

using Engine::Rect;

// To read the top-left row: the anchor (0, 1) is the screen corner (0, 1920), and the offset (10,
// -20) puts the pivot at (10, 1900). The pivot is the element's own top-left corner, so its 200 x
// 50 rect begins at (10, 1850).
struct LayoutCase {
  const char* name;
  int screenWidth, screenHeight;
  // 0 scales the canvas by the width ratio, 1 by the height ratio. At 0.5 on 1920 x 1080 the
  // ratios 16/9 and 9/16 must give 1, their geometric mean, where a plain average would give about
  // 1.17.
  float match;
  const char* parent;   // the parent's RectTransform settings; empty: the element sits on the canvas
  const char* element;  // the element's object keys (its scale) and RectTransform settings
  Rect expected;        // screen pixels
};

// Element objects are {"scale": ..., RectTransform settings...}; "scale" is pulled out to the object.
const LayoutCase kLayouts[] = {
    {"the default 100 square sits in the middle", 1080, 1920, 0.5f, "", R"({})", {490, 910, 100, 100}},
    {"stretched anchors with an inset", 1080, 1920, 0.5f, "",
     R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]})", {20, 20, 1040, 1880}},
    {"pinned to the top-left corner", 1080, 1920, 0.5f, "",
     R"({"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [200, 50]})",
     {10, 1850, 200, 50}},
    {"pinned to the bottom-right corner", 1080, 1920, 0.5f, "",
     R"({"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [300, 100]})",
     {770, 10, 300, 100}},
    {"a strip across the top", 1080, 1920, 0.5f, "",
     R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 150]})", {0, 1770, 1080, 150}},
    {"scaled up about a corner pivot", 1080, 1920, 0.5f, "", R"({"scale": 2, "pivot": [0, 0]})", {540, 960, 200, 200}},
    {"scaled down about the centre", 1080, 1920, 0.5f, "", R"({"scale": 0.5})", {515, 935, 50, 50}},
    {"anchored to the top of a parent filling the bottom half", 1080, 1920, 0.5f,
     R"({"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]})",
     R"({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -10], "sizeDelta": [200, 100]})",
     {440, 850, 200, 100}},
    {"a parent's scale shrinks its children's offsets too", 1080, 1920, 0.5f,
     R"({"sizeDelta": [400, 400], "scale": 0.5})",
     R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [100, 0]})",
     {490, 860, 200, 200}},
    {"a half-size screen halves the canvas scale", 540, 960, 0.5f, "", R"({})", {245, 455, 50, 50}},
    {"a landscape screen blended half and half keeps a scale of 1", 1920, 1080, 0.5f, "",
     R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]})", {20, 20, 1880, 1040}},
    {"matching width on a landscape screen", 1920, 1080, 0.0f, "",
     R"({"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [200, 50]})",
     {10 * 16 / 9.0f, 1080 - 70 * 16 / 9.0f, 200 * 16 / 9.0f, 50 * 16 / 9.0f}},
    {"matching height on a double-size screen", 2160, 3840, 1.0f, "",
     R"({"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [300, 100]})",
     {1540, 20, 600, 200}},
};

// Splits {"scale": s, ...settings} into an object with that scale and a RectTransform.
Engine::Json UiObject(const std::string& name, const char* settings) {
  Engine::Json rt = Engine::Json::parse(settings);
  rt["type"] = "RectTransform";
  Engine::Json object = {{"name", name}};
  if (rt.contains("scale")) {
    object["scale"] = rt["scale"];
    // Removed so that it is not passed on as a RectTransform setting as well. When the key is
    // absent, the object is given no scale and keeps its default.
    rt.erase("scale");
  }
  object["components"] = Engine::Json::array({rt});
  return object;
}

class RectTransformTest : public TestSupport::UiTestWorld {};

TEST_F(RectTransformTest, AnchorsPivotSizeAndScaleGiveTheScreenRect) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    ClearWorld();
    // Set for each row, since the row before may have left another size, and ahead of the build
    // that uses it.
    Engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    Engine::Json element = UiObject("E", c.element);
    Engine::Json canvas = {{"name", "Canvas"},
                           {"components", {{{"type", "Canvas"}, {"matchWidthOrHeight", c.match}}}}};
    if (*c.parent) {
      Engine::Json parent = UiObject("P", c.parent);
      // Putting a JSON value into a list copies it, so the parent needs its child before the
      // canvas takes the parent.
      parent["children"] = Engine::Json::array({element});
      canvas["children"] = Engine::Json::array({parent});
    } else {
      canvas["children"] = Engine::Json::array({element});
    }
    BuildUi(canvas.dump());
    const std::string path = *c.parent ? "/Canvas/P/E" : "/Canvas/E";
    const Rect r = Get<Engine::RectTransform>(path).screenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(r.width, c.expected.width, 1e-2f);
    EXPECT_NEAR(r.height, c.expected.height, 1e-2f);
  }
}

// The pivot is a quarter along the width, so rect() starts at -0.25 * 100 = -25, and at scale 2
// canvasRect() starts at 540 - 50 = 490. Going back, (590, 1000) is (50, 40) from the pivot at
// (540, 960), which halves to (25, 20).
TEST_F(RectTransformTest, LocalRectsSitAroundThePivotAndScreenPointsMapBack) {
  BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "E", "scale": 2, "components": [{"type": "RectTransform", "pivot": [0.25, 0], "sizeDelta": [100, 40]}]}]})");
  const auto& rt = Get<Engine::RectTransform>("/Canvas/E");
  EXPECT_EQ(rt.rect(), (Rect{-25, 0, 100, 40})) << "canvas units before scaling, pivot at the origin";
  EXPECT_EQ(rt.canvasRect(), (Rect{490, 960, 200, 80}));
  const auto local = rt.ScreenToLocalPoint({590, 1000});
  ASSERT_TRUE(local);
  EXPECT_FLOAT_EQ(local->x, 25.0f);
  EXPECT_FLOAT_EQ(local->y, 20.0f);
  EXPECT_EQ(rt.LocalToScreenPoint(*local), (Engine::Vector2{590, 1000}));

  // A zero scale in x cannot be divided out again, so the mapping has to report no result.
  Get<Engine::RectTransform>("/Canvas/E").transform().SetLocalScale({0, 1});
  EXPECT_FALSE(rt.ScreenToLocalPoint({590, 1000})) << "a flattened element has no points to map to";
}

}  // namespace
