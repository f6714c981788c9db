/*
 * Has a canvas write its draw commands into a list and checks those commands, so nothing needs to
 * be rendered to pixels. Draw starts from an empty world, while Redraw draws the present world
 * again, which is how the effect of a touch or a changed field is seen. Positions are screen
 * pixels with y upward, and centred elements sit round (540, 960) unless a test changes the screen
 * size.
 */
#include <cmath>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "UiTestWorld.h"

namespace {

using Engine::DrawList;
using Engine::Rect;
using Engine::Vector2;

class GraphicDrawTest : public TestSupport::UiTestWorld {
 protected:
  // A canvas holding the given child objects (JSON text of a list), drawn once.
  const DrawList& Draw(const std::string& children) {
    ClearWorld();
    BuildUi(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": )" + children + "}");
    return Redraw();
  }
  const DrawList& Redraw() {
    // Emptied so that the list holds one drawing only. The reference returned is to this same list
    // each time, so an earlier result changes with it.
    list.Clear();
    Get<Engine::Canvas>("/Canvas").DrawOverlay(list);
    return list;
  }
  // Picks the commands of type T in the order drawn and copies them, so the result stays valid
  // after the next Redraw empties the list.
  template <class T>
  std::vector<T> Commands() const {
    std::vector<T> out;
    for (const auto& c : list.commands()) {
      if (const T* t = std::get_if<T>(&c)) out.push_back(*t);
    }
    return out;
  }
  DrawList list;
};

// Evaluates the point once and allows 0.01 pixel on each axis. The do-while makes the two checks a
// single statement.
#define EXPECT_POINT(actual, ex, ey)          \
  do {                                        \
    const Vector2 p_ = (actual);              \
    EXPECT_NEAR(p_.x, (ex), 1e-2f) << #actual; \
    EXPECT_NEAR(p_.y, (ey), 1e-2f) << #actual; \
  } while (0)

// Adds up the triangles' areas, each half the absolute cross product of two edges, so winding does
// not matter but overlapping triangles count twice. A 200 x 100 rect in two triangles gives 10000
// + 10000 = 20000.
float MeshArea(const DrawList::Mesh& mesh) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector2 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                  c = mesh.vertices[mesh.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Area alone cannot tell the direction, as three quarters of the 200 square is 30000 whichever way
// it is swept. The second and the last vertex are therefore compared with the ends of the sweep:
// from the top, 270 degrees clockwise pass right and bottom and stop at (440, 960).
TEST_F(GraphicDrawTest, ARadialFillCoversItsShareOfTheRectFromItsOriginInItsDirection) {
  struct Case {
    int origin;
    bool clockwise;
    Vector2 from, to;  // where the fill's edge starts and stops on the 200 square round (540, 960)
  } cases[] = {
      {2, true, {540, 1060}, {440, 960}},   // from the top, clockwise: ends at the left
      {1, false, {640, 960}, {540, 860}},   // from the right, counter-clockwise: ends at the bottom
      {0, true, {540, 860}, {640, 960}},    // from the bottom, clockwise: ends at the right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("origin " + std::to_string(c.origin));
    Draw(R"([{"name": "Ring", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
      {"type": "Image", "sprite": "ring", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.75,
       "fillOrigin": )" + std::to_string(c.origin) + R"(, "fillClockwise": )" + (c.clockwise ? "true" : "false") + "}]}]");
    const auto meshes = Commands<DrawList::Mesh>();
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].art, "ring");
    EXPECT_NEAR(MeshArea(meshes[0]), 0.75f * 200 * 200, 1.0f);
    EXPECT_POINT(meshes[0].vertices[1].position, c.from.x, c.from.y);
    EXPECT_POINT(meshes[0].vertices.back().position, c.to.x, c.to.y);
  }
}

// The bar spans x 340 to 740. With a picture the fill is cut in the source rect, 0 to 0.3 or, from
// the other side, 0.7 to 1. Without one the mesh itself is cut to 0.3 * 400 = 120 pixels, so it
// ends at 460.
TEST_F(GraphicDrawTest, AHorizontalFillShowsThePartOfThePictureOnItsOriginsSide) {
  const auto image = [](const char* extra) {
    return std::string(R"([{"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [400, 50]},
      {"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.3)") + extra + "}]}]";
  };
  Draw(image(R"(, "imageType": "Filled", "sprite": "bar")"));
  auto sprites = Commands<DrawList::Sprite>();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].source, (Rect{0, 0, 0.3f, 1}));
  EXPECT_POINT(sprites[0].center, 540, 960);
  EXPECT_POINT(sprites[0].size, 400, 50);  // the quad keeps the whole picture's place

  Draw(image(R"(, "imageType": "Filled", "sprite": "bar", "fillOrigin": 1)"));
  sprites = Commands<DrawList::Sprite>();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_NEAR(sprites[0].source.x, 0.7f, 1e-5f);
  EXPECT_NEAR(sprites[0].source.width, 0.3f, 1e-5f);

  Draw(image(R"(, "imageType": "Filled")"));
  const auto meshes = Commands<DrawList::Mesh>();
  ASSERT_EQ(meshes.size(), 1u) << "no picture: a plain rect of the filled part";
  EXPECT_POINT(meshes[0].vertices[0].position, 340, 935);
  EXPECT_POINT(meshes[0].vertices[2].position, 460, 985);

  Draw(image(R"(, "sprite": "bar")"));
  sprites = Commands<DrawList::Sprite>();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].source, (Rect{0, 0, 1, 1})) << "a Simple image ignores its fill";
}

// A font size of 40 at canvas scale 0.5 is 20 pixels, and the object's own scale of 1.5 makes that
// 30. The 400 x 100 box becomes 200 x 50 round the smaller screen's middle (270, 480), hence its
// corner at (170, 455).
TEST_F(GraphicDrawTest, TextIsSizedByTheCanvasScaleAndTheElementsOwnScale) {
  Engine::Screen::SetSize(540, 960);  // a canvas scale of 0.5
  Draw(R"([
    {"name": "Score", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]},
      {"type": "Text", "text": "Score 12", "fontSize": 40, "bold": true, "alignment": "Right", "color": [1, 0.5, 0, 1]}]},
    {"name": "Pulse", "scale": 1.5, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "x2", "fontSize": 40}]},
    {"name": "Blank", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}])");
  const auto texts = Commands<DrawList::Text>();
  ASSERT_EQ(texts.size(), 2u) << "an empty label draws nothing";
  EXPECT_EQ(texts[0].text, "Score 12");
  EXPECT_FLOAT_EQ(texts[0].pixelSize, 20.0f);
  EXPECT_EQ(texts[0].box, (Rect{170, 455, 200, 50}));
  EXPECT_TRUE(texts[0].bold);
  EXPECT_EQ(texts[0].align, Engine::TextAlign::Right);
  EXPECT_EQ(texts[0].color, (Engine::Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(texts[1].pixelSize, 30.0f);
}

// Images without a sprite come out as meshes here, so meshes can be counted as images and told
// apart by colour. Off, Disabled and the fully transparent Clear must add none.
TEST_F(GraphicDrawTest, GraphicsDrawDepthFirstInSiblingOrderAndOnlyWhileLive) {
  Draw(R"([
    {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 1]}],
     "children": [{"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 1, 0, 1]}]}]},
    {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "Off", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Disabled", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"name": "Clear", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 1, 0]}]}])");
  const auto meshes = Commands<DrawList::Mesh>();
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_EQ(meshes[0].vertices[0].color, (Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(meshes[1].vertices[0].color, (Engine::Color{0, 1, 0, 1})) << "children straight after their parent";
  EXPECT_EQ(meshes[2].vertices[0].color, (Engine::Color{0, 0, 1, 1})) << "later siblings in front";

  Engine::GameObject& nested = world.CreateObject("Nested", &Object("/Canvas/Front").transform());
  auto& inner = nested.AddComponent<Engine::Canvas>();
  nested.AddComponent<Engine::Image>();
  Redraw();
  EXPECT_EQ(Commands<DrawList::Mesh>().size(), 4u) << "a nested canvas is drawn as part of its root";
  // The four meshes from Redraw are still in the list and would hide whether the nested canvas
  // adds anything.
  list.Clear();
  inner.DrawOverlay(list);
  EXPECT_TRUE(list.commands().empty()) << "and draws nothing by itself";
}

// The viewport is the 600 x 400 view less 20 each way, so the clip is 580 x 380 and begins at
// (250, 770). The content is 1000 tall and has to come between push and pop, while the background
// is drawn before the clip.
TEST_F(GraphicDrawTest, AScrollViewClipsItsContentToTheViewport) {
  Draw(R"([{"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
      {"type": "Image"}, {"type": "ScrollRect", "content": "/Canvas/Scroll/Viewport/Content", "viewport": "/Canvas/Scroll/Viewport"}],
    "children": [{"name": "Viewport", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}],
      "children": [{"name": "Content", "components": [
        {"type": "RectTransform", "sizeDelta": [580, 1000]}, {"type": "Image"}]}]}]}])");
  ASSERT_EQ(list.commands().size(), 4u);
  EXPECT_TRUE(std::holds_alternative<DrawList::Mesh>(list.commands()[0])) << "the scroll view's own background";
  const auto* clip = std::get_if<DrawList::PushClip>(&list.commands()[1]);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->rect, (Rect{250, 770, 580, 380}));
  EXPECT_TRUE(std::holds_alternative<DrawList::Mesh>(list.commands()[2]));
  EXPECT_TRUE(std::holds_alternative<DrawList::PopClip>(list.commands()[3]));
}

// At 0.9 the 200 x 100 button is drawn from (450, 915) to (630, 1005). The finger at x 635 is
// beyond that but within the full-size edge at 640, so a click shows that touches are tested
// against the unshrunk rect.
TEST_F(GraphicDrawTest, APressedButtonIsTintedAndShrunkWhereItIsDrawnButNotWhereItIsTouched) {
  Draw(R"([{"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1], "disabledColor": [1, 1, 1, 0.25], "pressedScale": 0.9,
       "onClick": )" + CountHook().dump() + "}]}]");
  const Vector2 nearEdge{635, 1005};  // inside the button, outside it drawn at 0.9
  Down(nearEdge);
  Redraw();
  auto meshes = Commands<DrawList::Mesh>();
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_EQ(meshes[0].vertices[0].color, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_POINT(meshes[0].vertices[0].position, 450, 915);
  EXPECT_POINT(meshes[0].vertices[2].position, 630, 1005);
  Up(nearEdge);
  EXPECT_EQ(counter->calls, 1) << "the shrunk drawing does not move the button from under the finger";
  Redraw();
  meshes = Commands<DrawList::Mesh>();
  EXPECT_EQ(meshes[0].vertices[0].color, Engine::Color::white());
  EXPECT_POINT(meshes[0].vertices[0].position, 440, 910);

  Get<Engine::Button>("/Canvas/Play").interactable = false;
  // The field is set directly, so a frame runs before drawing for the button to take up its
  // disabled colour.
  Step();
  Redraw();
  EXPECT_EQ(Commands<DrawList::Mesh>()[0].vertices[0].color, (Engine::Color{1, 1, 1, 0.25f}));
}

}  // namespace
