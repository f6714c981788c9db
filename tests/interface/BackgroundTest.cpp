// The menu backgrounds: a picture scaled to cover the view, and a parallax strip of tiles.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/FullScreenBackground.h"
#include "interface/ScrollingBackground.h"
#include "platform/core/Screen.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/OffscreenTarget.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::Vector2;

// The art folder holds one white square picture, one world unit a side: an object's scale is
// then the size its picture is drawn at.
class BackgroundTest : public TestSupport::TestWorld {
 protected:
  BackgroundTest() {
    world.Service<Engine::ArtLibrary>().SetFolder(std::filesystem::path(CRITTERLOOP_TEST_DIR) / "fixtures" / "art");
  }
  Engine::Camera& AddCamera(float orthographicSize) {
    auto& camera = world.CreateObject("Camera").AddComponent<Engine::Camera>();
    camera.orthographicSize = orthographicSize;
    return camera;
  }
  Engine::GameObject& Object(const std::string& path) {
    Engine::GameObject* o = world.Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
};

TEST_F(BackgroundTest, APictureIsScaledToCoverTheWholeViewAndCentredOnIt) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    Vector2 picture;  // drawn size before scaling
    const char* drawer;
    Vector2 scaled;
  } cases[] = {
      // A 5 x 10 portrait view: the 20-wide picture is wider than the view, so its height decides.
      {"portrait, wide picture", 500, 1000, {20, 8}, "SpriteRenderer", {25, 10}},
      // A 16:9 landscape view, 17.78 x 10: the width decides.
      {"landscape", 1920, 1080, {20, 12}, "SpriteRenderer", {17.7778f, 10.6667f}},
      // Fitting the width alone would leave bands above and below a very wide picture.
      {"landscape, very wide picture", 1920, 1080, {20, 5}, "SpriteRenderer", {40, 10}},
      // Fitting the width alone would leave a small picture short of the top and bottom.
      {"portrait, small picture", 500, 1000, {4, 2}, "SpriteRenderer", {20, 10}},
      {"a sprite light's picture", 500, 1000, {20, 8}, "Light2D", {25, 10}},
  };
  for (const Case& c : cases) {
    world.Clear();
    Engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    AddCamera(5);
    Json drawer = std::string(c.drawer) == "Light2D"
                      ? Json{{"type", "Light2D"}, {"lightType", "Sprite"}, {"sprite", "square"}}
                      : Json{{"type", "SpriteRenderer"}, {"sprite", "square"}};
    Build({{"name", "Backdrop"},
           {"position", {3, -2}},
           {"scale", {c.picture.x, c.picture.y}},
           {"components", {drawer, {{"type", "FullScreenBackground"}}}}});
    Step();
    auto& backdrop = Object("/Backdrop");
    const Vector2 scale = backdrop.transform().localScale();
    EXPECT_NEAR(scale.x, c.scaled.x, 1e-3f) << c.what;
    EXPECT_NEAR(scale.y, c.scaled.y, 1e-3f) << c.what;
    EXPECT_EQ(backdrop.transform().position(), (Vector2{0, 0})) << c.what;
    const Vector2 drawn = *backdrop.GetComponent<FullScreenBackground>()->PictureSize();
    EXPECT_GE(drawn.x, 10.0f * c.screenWidth / c.screenHeight - 1e-3f) << c.what << ": covers the width";
    EXPECT_GE(drawn.y, 10.0f - 1e-3f) << c.what << ": covers the height";
  }
}

TEST_F(BackgroundTest, ABackgroundWithoutAPictureIsLeftAsItIs) {
  AddCamera(5);
  Build({{"name", "Bare"}, {"scale", {2, 2}}, {"components", {{{"type", "FullScreenBackground"}}}}});
  Engine::LogCapture log;
  Step();
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "/Bare is a full-screen background without a picture to scale"));
  EXPECT_EQ(Object("/Bare").transform().localScale(), (Vector2{2, 2}));
}

// A camera of orthographic size 16 on the 1080 x 1920 phone screen sees 18 units across: the
// screen's top-right corner is at x = 9. Each layer's tile is 10 units wide and the tiles
// overlap by 0.5.
class ScrollingBackgroundTest : public BackgroundTest {
 protected:
  ScrollingBackgroundTest() { AddCamera(16); }

  void BuildStrip(float hillsSpeed, float cloudsSpeed) {
    Build(Json::parse(R"({"name": "Background", "components": [{"type": "ScrollingBackground", "choke": 0.5,
        "levels": [{"comment": "hills", "m_object": "/Background/Hills", "m_scrollMultiplier": )" +
                      std::to_string(hillsSpeed) + R"(},
                   {"comment": "clouds", "m_object": "/Background/Clouds", "m_scrollMultiplier": )" +
                      std::to_string(cloudsSpeed) + R"(}]}],
        "children": [
          {"name": "Hills", "position": [0, 3], "scale": [10, 4], "components": [{"type": "Light2D", "lightType": "Sprite", "sprite": "square"}]},
          {"name": "Clouds", "position": [0, 8], "scale": [10, 2], "components": [{"type": "Light2D", "lightType": "Sprite", "sprite": "square"}]}]})"));
  }

  struct Tile {
    std::string name;
    Vector2 at;
  };
  std::vector<Tile> Tiles(const std::string& layer) {
    std::vector<Tile> out;
    const Engine::Transform& home = Object(layer).transform();
    for (int i = 0; i < home.childCount(); ++i) {
      const Engine::Transform& t = *home.GetChild(i);
      out.push_back({t.gameObject().name(), t.position()});
    }
    return out;
  }
};

TEST_F(ScrollingBackgroundTest, EachLayerIsTiledTwiceTheViewWideAndOnlyTheTilesShowIt) {
  BuildStrip(0, 0);
  Step();
  auto& background = *Object("/Background").GetComponent<ScrollingBackground>();
  EXPECT_NEAR(background.screenBounds.x, 9.0f, 1e-4f);
  EXPECT_NEAR(background.screenBounds.y, 16.0f, 1e-4f);

  // ceil(18 / 9.5) + 1 = 3 tiles were laid at x = 0, 9.5 and 19; the view's left edge was
  // bare, so after the first frame the last one has gone round to the front.
  const auto tiles = Tiles("/Background/Hills");
  ASSERT_EQ(tiles.size(), 3u);
  const char* names[] = {"Hills2", "Hills0", "Hills1"};
  const float xs[] = {-9.5f, 0.0f, 9.5f};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tiles[i].name, names[i]);
    EXPECT_NEAR(tiles[i].at.x, xs[i], 1e-4f) << names[i];
    EXPECT_NEAR(tiles[i].at.y, 3.0f, 1e-4f) << names[i];
    const auto& tile = Object("/Background/Hills/" + tiles[i].name);
    EXPECT_NE(tile.GetComponent<Engine::Light2D>(), nullptr) << "each tile shows the picture";
    EXPECT_EQ(tile.transform().lossyScale(), (Vector2{10, 4})) << "at the layer's size";
  }
  EXPECT_EQ(Object("/Background/Hills").GetComponent<Engine::Light2D>(), nullptr) << "the layer itself shows nothing";
  EXPECT_EQ(Tiles("/Background/Clouds").size(), 3u);

  Step(10);
  EXPECT_NEAR(Tiles("/Background/Hills").front().at.x, -9.5f, 1e-4f) << "a still strip stays put";
}

TEST_F(ScrollingBackgroundTest, ScrollingEitherWayKeepsTheViewCoveredWithEvenSeams) {
  BuildStrip(6, -4);
  Step();
  int wraps = 0;  // how often a hills tile went round
  std::string front = Tiles("/Background/Hills").front().name;
  for (int frame = 0; frame < 600; ++frame) {  // ten seconds: the hills move 60 units, several wraps
    Step();
    for (const char* layer : {"/Background/Hills", "/Background/Clouds"}) {
      const auto tiles = Tiles(layer);
      ASSERT_EQ(tiles.size(), 3u);
      for (std::size_t i = 1; i < tiles.size(); ++i)
        ASSERT_NEAR(tiles[i].at.x - tiles[i - 1].at.x, 9.5f, 1e-3f) << layer << " at frame " << frame;
      ASSERT_LE(tiles.front().at.x - 5.0f, -9.0f) << layer << ": the view's left edge is covered at frame " << frame;
      ASSERT_GE(tiles.back().at.x + 5.0f, 9.0f) << layer << ": the right edge is covered at frame " << frame;
    }
    const std::string nowFront = Tiles("/Background/Hills").front().name;
    if (nowFront != front) ++wraps;
    front = nowFront;
  }
  EXPECT_EQ(wraps, 6) << "60 units of travel is six steps of 9.5";
}

TEST_F(ScrollingBackgroundTest, ADrawnStripShowsItsPictureOnceEverywhereWithNoSeam) {
  // A see-through strip drawn by a sprite drawer and lit by its own light, on a half-lit
  // field: anything drawn twice (the layer's own drawer standing still under its tiles,
  // tiles overlapping at a seam) is brighter, and a gap is darker. Tiles laid at exactly
  // their width, scrolling by a fraction of a pixel every frame.
  Build(Json::parse(R"({"name": "Sun", "components": [{"type": "Light2D", "lightType": "Global", "intensity": 0.5}]})"));
  Build(Json::parse(R"({"name": "Background", "components": [{"type": "ScrollingBackground", "choke": 0,
      "levels": [{"comment": "a strip", "m_object": "/Background/Strip", "m_scrollMultiplier": 0.37}]}],
      "children": [{"name": "Strip", "position": [0, 0], "scale": [10, 4], "components": [
        {"type": "SpriteRenderer", "sprite": "square", "color": [1, 1, 1, 0.5]},
        {"type": "Light2D", "lightType": "Sprite", "sprite": "square", "intensity": 0.25}]}]})"));
  Step();
  EXPECT_FALSE(Object("/Background/Strip").GetComponent<Engine::SpriteRenderer>()->enabled())
      << "the layer's own drawer stands still: only the tiles draw";
  for (int frames : {1, 37, 240}) {
    Step(frames);
    Engine::OffscreenTarget picture(180, 320);  // 10 pixels a unit
    ASSERT_TRUE(picture.ok());
    picture.DrawWorld(world);
    std::vector<int> row;
    for (int x = 0; x < picture.width(); ++x) row.push_back(picture.At(x, 160).r);
    std::vector<int> sorted = row;
    std::sort(sorted.begin(), sorted.end());
    const int usual = sorted[sorted.size() / 2];
    EXPECT_GT(usual, 20) << "the strip shows";
    // No stretch of the strip is drawn twice or left out. A single column at a seam may
    // still be a shade off: the software renderer cuts each copy's corner and size down to
    // whole pixels on its own, which can leave one pixel between two tiles.
    int run = 0, longest = 0;
    std::string uneven;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      run = std::abs(row[static_cast<std::size_t>(x)] - usual) > 2 ? run + 1 : 0;
      longest = std::max(longest, run);
      if (run) uneven += std::to_string(x) + ":" + std::to_string(row[static_cast<std::size_t>(x)]) + " ";
    }
    EXPECT_LE(longest, 1) << "after " << frames << " more frames, around " << usual << ": " << uneven;
  }
}

TEST_F(ScrollingBackgroundTest, ALayerThatCannotBeTiledIsSaidAndLeftAsItIs) {
  Build(Json::parse(R"({"name": "Background", "components": [{"type": "ScrollingBackground", "choke": 12,
      "levels": [{"m_object": "/Background/Wide"}, {"m_object": "/Background/Dark"}, {"m_object": "/Background"}]}],
      "children": [
        {"name": "Wide", "scale": [10, 1], "components": [{"type": "Light2D", "lightType": "Sprite", "sprite": "square"}]},
        {"name": "Dark", "components": [{"type": "Light2D", "lightType": "Point"}]}]})"));
  Engine::LogCapture log;
  Step(2);
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error,
                      "/Background: the scrolling layer /Background/Wide is 10.0 units wide, no wider than the choke of "
                      "12.0; it is not tiled"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "/Background/Dark has no sprite-shaped 2D light"));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "/Background holds the scrolling background itself"));
  EXPECT_EQ(Object("/Background/Wide").transform().childCount(), 0);
  EXPECT_NE(Object("/Background/Wide").GetComponent<Engine::Light2D>(), nullptr);
  EXPECT_EQ(Object("/Background").transform().childCount(), 2);
}

}  // namespace
