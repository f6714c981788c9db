#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ProjectSettings.h"
#include "platform/core/Transform.h"
#include "platform/core/GameObject.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

using Engine::OffscreenTarget;

/// A 100 x 100 picture of a view 10 units high: 10 pixels per world unit, the world origin
/// at pixel (50, 50). The art folder holds one white 100 x 100 square (one unit).
class OffscreenDrawTest : public TestSupport::TestWorld {
 protected:
  void SetUp() override {
    world.projectSettings().sortingLayers = {"Back", "Default", "Front"};
    world.Service<Engine::ArtLibrary>().SetFolder(std::filesystem::path(CRITTERLOOP_TEST_DIR) / "fixtures" / "art");
    Build({{"name", "Camera"},
           {"components", {{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", "#000000"}}}}});
  }

  void Square(const std::string& name, Engine::Vector2 at, float size, const char* color, const char* layer,
              int order) {
    Build({{"name", name},
           {"position", {at.x, at.y}},
           {"scale", {size, size}},
           {"components",
            {{{"type", "SpriteRenderer"}, {"sprite", "square"}, {"color", color}, {"sortingLayer", layer},
              {"sortingOrder", order}}}}});
  }

  static void ExpectColor(const OffscreenTarget& target, int x, int y, int r, int g, int b, int tolerance = 8) {
    const auto p = target.At(x, y);
    EXPECT_NEAR(p.r, r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tolerance) << "at " << x << "," << y;
  }
};

TEST_F(OffscreenDrawTest, SortingOrderAndLayersDecideWhatCovers) {
  // Left pair on one layer: the higher order covers, whatever the creation order.
  Square("HighOrder", {-2.5f, 0}, 2, "#0000ff", "Default", 5);
  Square("LowOrder", {-2.5f, 0}, 2, "#ff0000", "Default", 0);
  // Right pair: a later layer covers an earlier one even with a much lower order.
  Square("FrontLayer", {2.5f, 0}, 2, "#00ff00", "Front", -100);
  Square("BackLayer", {2.5f, 0}, 2, "#ff0000", "Back", 100);
  OffscreenTarget target(100, 100);
  ASSERT_TRUE(target.ok());
  target.DrawWorld(world);
  ExpectColor(target, 25, 50, 0, 0, 255);
  ExpectColor(target, 75, 50, 0, 255, 0);
  ExpectColor(target, 50, 50, 0, 0, 0);  // the background between them
}

TEST_F(OffscreenDrawTest, TurnedSpritesCoverTheirTurnedShapeFrameAfterFrame) {
  // A 4 x 1 bar turned a quarter turn stands upright; turned 45 degrees it lies along the
  // diagonal. Drawn twice, so the second frame reuses what the first one turned.
  Engine::GameObject* bar = Build({{"name", "Bar"},
                                   {"rotation", 90},
                                   {"scale", {4, 1}},
                                   {"components", {{{"type", "SpriteRenderer"}, {"sprite", "square"}, {"color", "#ffff00"}}}}});
  OffscreenTarget target(100, 100);
  for (int frame = 0; frame < 2; ++frame) {
    target.DrawWorld(world);
    ExpectColor(target, 50, 68, 255, 255, 0);
    ExpectColor(target, 50, 32, 255, 255, 0);
    ExpectColor(target, 68, 50, 0, 0, 0);
  }
  bar->transform().SetLocalRotation(45);
  target.DrawWorld(world);
  ExpectColor(target, 62, 62, 255, 255, 0);
  ExpectColor(target, 37, 37, 255, 255, 0);
  ExpectColor(target, 62, 37, 0, 0, 0);
}

TEST_F(OffscreenDrawTest, ScreenSizedGroundAndFrameDrawTheirPixelsWithoutTheClear) {
  // At 1200 x 1200 pixels a 10-unit picture is drawn at its exact size: the opaque ground
  // replaces the clear and the frame (a white border a tenth of its width, clear inside) is
  // drawn as its borders alone. Each frame must still show only what this frame draws.
  Engine::GameObject* ground = Build({{"name", "Ground"},
                                      {"scale", {10, 10}},
                                      {"components",
                                       {{{"type", "SpriteRenderer"}, {"sprite", "square"}, {"color", "#0000ff"},
                                         {"sortingLayer", "Back"}}}}});
  Build({{"name", "Frame"},
         {"scale", {10, 10}},
         {"components", {{{"type", "SpriteRenderer"}, {"sprite", "frame"}, {"color", "#00ff00"}, {"sortingLayer", "Front"}}}}});
  OffscreenTarget target(1200, 1200);
  ASSERT_TRUE(target.ok());
  target.DrawWorld(world);
  ExpectColor(target, 600, 600, 0, 0, 255);    // the ground through the frame's middle
  ExpectColor(target, 60, 600, 0, 255, 0);     // the left border
  ExpectColor(target, 600, 1140, 0, 255, 0);   // the bottom border
  ExpectColor(target, 140, 140, 0, 0, 255);    // just inside the corner
  ground->GetComponent<Engine::SpriteRenderer>()->color = Engine::Color{1, 0, 0, 1};
  target.DrawWorld(world);
  ExpectColor(target, 600, 600, 255, 0, 0);
  ground->SetActive(false);  // no ground: the camera's black clear again, not the last frame
  target.DrawWorld(world);
  ExpectColor(target, 600, 600, 0, 0, 0);
  ExpectColor(target, 60, 600, 0, 255, 0);
}

TEST_F(OffscreenDrawTest, AStripThroughClosePointsIsOneEvenTranslucentBand) {
  // A trail's points lie closer than its width; every pixel of the band is covered once,
  // so a half-transparent white over black reads the same at a point as between two.
  std::vector<Engine::Vector2> points;
  for (int i = 0; i <= 8; ++i) points.push_back({10.0f + 10.0f * static_cast<float>(i), 50.0f});
  Engine::DrawList list;
  list.AddStrip(points, std::vector<float>(points.size(), 20.0f),
                std::vector<Engine::Color>(points.size(), Engine::Color{1, 1, 1, 0.5f}));
  OffscreenTarget target(100, 100);
  target.Draw(list);
  ExpectColor(target, 50, 50, 128, 128, 128);  // at a point
  ExpectColor(target, 55, 50, 128, 128, 128);  // between two
  ExpectColor(target, 55, 57, 128, 128, 128);  // near the edge
  ExpectColor(target, 55, 65, 0, 0, 0);        // beyond half the width
}

TEST_F(OffscreenDrawTest, LineRunsFromItsStartColourToItsEndColour) {
  Engine::GameObject* o = Build({{"name", "Line"},
                                 {"components",
                                  {{{"type", "LineRenderer"}, {"width", 1.0}, {"startColor", "#ff0000"},
                                    {"endColor", "#0000ff"}}}}});
  auto* line = o->GetComponent<Engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-4, 0});
  line->SetPosition(1, {4, 0});
  OffscreenTarget target(100, 100);
  target.DrawWorld(world);
  ExpectColor(target, 10, 50, 255, 0, 0, 12);
  ExpectColor(target, 90, 50, 0, 0, 255, 12);
  const auto mid = target.At(50, 50);
  EXPECT_NEAR(mid.r, 128, 20);
  EXPECT_NEAR(mid.b, 128, 20);
  ExpectColor(target, 50, 58, 0, 0, 0);  // beyond half the width: untouched
}

TEST_F(OffscreenDrawTest, RadialFillOfThreeQuartersLeavesTheTopLeftQuarterEmpty) {
  Engine::DrawList list;
  list.AddRadialFill("", {10, 10, 80, 80}, 0.75f, Engine::Color::white());
  OffscreenTarget target(100, 100);
  target.Draw(list);
  ExpectColor(target, 70, 70, 255, 255, 255);  // top right: the first quarter of the turn
  ExpectColor(target, 70, 30, 255, 255, 255);
  ExpectColor(target, 30, 30, 255, 255, 255);
  ExpectColor(target, 30, 70, 0, 0, 0);        // top left: the last quarter, left empty
  ExpectColor(target, 12, 88, 0, 0, 0);
  ExpectColor(target, 88, 88, 255, 255, 255);  // the fill reaches the corners
}

TEST_F(OffscreenDrawTest, GlobalAndPointLightsTintTheWorld) {
  Square("Lit", {0, 0}, 4, "#ffffff", "Default", 0);
  Build({{"name", "Night"},
         {"components", {{{"type", "Light2D"}, {"lightType", "Global"}, {"color", "#8080ff"}, {"intensity", 0.5}}}}});
  OffscreenTarget target(100, 100);
  target.DrawWorld(world);
  ExpectColor(target, 50, 50, 64, 64, 128, 6);

  // A point light brightens its middle and fades out by its radius.
  Build({{"name", "Lamp"},
         {"position", {1.0, 0.0}},
         {"components", {{{"type", "Light2D"}, {"lightType", "Point"}, {"radius", 0.8}, {"falloff", 0.5}}}}});
  target.DrawWorld(world);
  ExpectColor(target, 60, 50, 255, 255, 255, 6);
  ExpectColor(target, 40, 50, 64, 64, 128, 6);

  // A light that fades all the way from its centre lights every side alike.
  Build({{"name", "Candle"},
         {"position", {-1.0, 1.0}},
         {"components", {{{"type", "Light2D"}, {"lightType", "Point"}, {"radius", 1.5}, {"falloff", 1.0}}}}});
  target.DrawWorld(world);
  // Its centre is the pixel corner (40, 60): these four pixels sit at the same distance.
  const int lit = target.At(45, 65).r;
  EXPECT_GT(lit, 64 + 60);
  for (auto [x, y] : {std::pair{34, 65}, {34, 54}, {45, 54}}) EXPECT_NEAR(target.At(x, y).r, lit, 10) << x << "," << y;
}

TEST_F(OffscreenDrawTest, InterfaceRadialFillLeavesAQuarterEmptyAndIsNotLit) {
  // A dark night over the world; the interface must stay as bright as it is drawn.
  Build({{"name", "Night"},
         {"components", {{{"type", "Light2D"}, {"lightType", "Global"}, {"color", "#ffffff"}, {"intensity", 0.25}}}}});
  // A 100 x 100 canvas of reference 100 x 100: one canvas unit a pixel.
  Build({{"name", "Canvas"},
         {"components", {{{"type", "Canvas"}, {"referenceResolution", {100, 100}}}}},
         {"children",
          {{{"name", "Health"},
            {"components",
             {{{"type", "RectTransform"}, {"sizeDelta", {80, 80}}},
              {{"type", "Image"}, {"sprite", "square"}, {"color", "#00ff00"}, {"imageType", "Filled"},
               {"fillMethod", "Radial360"}, {"fillOrigin", 2}, {"fillClockwise", true}, {"fillAmount", 0.75}}}}}}}});
  OffscreenTarget target(100, 100);
  target.DrawWorld(world);
  ExpectColor(target, 70, 70, 0, 255, 0);  // the first quarter of the turn, from the top
  ExpectColor(target, 70, 30, 0, 255, 0);
  ExpectColor(target, 30, 30, 0, 255, 0);
  ExpectColor(target, 30, 70, 0, 0, 0);    // the last quarter, left empty
}

/// The game's night over a patchwork of one-unit squares in many colours, so every shade of
/// the light shows on something: the moonlight, the breathing glow and two fireflies. The
/// camera shows 20 units high.
void BuildNightScene(Engine::World& world) {
  Engine::Camera::main()->orthographicSize = 10.0f;
  for (int y = -10; y < 10; ++y) {
    for (int x = -6; x < 6; ++x) {
      Engine::GameObject& o = world.CreateObject("Tile");
      o.transform().SetPosition({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      auto& s = o.AddComponent<Engine::SpriteRenderer>();
      s.sprite = "square";
      const unsigned h = static_cast<unsigned>((x + 6) * 31 + (y + 10) * 17);
      s.color = {0.35f + 0.65f * static_cast<float>(h % 7) / 6.0f, 0.35f + 0.65f * static_cast<float>(h % 5) / 4.0f,
                 0.35f + 0.65f * static_cast<float>(h % 3) / 2.0f, 1.0f};
    }
  }
  struct L { const char* name; float x, y; int type; std::uint32_t rgb; float intensity, radius, falloff; };
  for (const L& l : {L{"Moonlight", 0, 0, 0, 0x3a4a7a, 1.0f, 0, 0}, L{"Glow", 0.0f, 1.5f, 1, 0x8fb8ff, 0.5f, 6.5f, 1.0f},
                     L{"Firefly A", -3.2f, 5.5f, 1, 0xe6ff7a, 0.8f, 1.4f, 0.8f},
                     L{"Firefly B", 3.4f, -4.8f, 1, 0xe6ff7a, 0.8f, 1.2f, 0.8f}}) {
    Engine::GameObject& o = world.CreateObject(l.name);
    o.transform().SetPosition({l.x, l.y});
    auto& light = o.AddComponent<Engine::Light2D>();
    light.lightType = l.type == 0 ? Engine::Light2D::Type::Global : Engine::Light2D::Type::Point;
    light.color = {static_cast<float>((l.rgb >> 16) & 255) / 255.0f, static_cast<float>((l.rgb >> 8) & 255) / 255.0f,
                   static_cast<float>(l.rgb & 255) / 255.0f, 1.0f};
    light.intensity = l.intensity;
    light.radius = l.radius;
    light.falloff = l.falloff;
  }
}

/// Reads a binary PPM (P6) picture, top row first; empty when it cannot.
std::vector<std::uint8_t> ReadPpm(const std::filesystem::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) return {};
  in.get();  // the one whitespace after the header
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) return {};
  return rgb;
}

TEST_F(OffscreenDrawTest, TheNightLooksAsItDidWhenItsLightsWereTriangles) {
  // night_today.ppm is this scene as the light map drew it when each light was a fan of
  // triangles blended into a texture; the map kept in memory and its pictures of each
  // light's reach must give the same picture, within a few shades (the triangles' shading
  // only came near a fade with the distance, most of all round the fireflies' small cores).
  int w = 0, h = 0;
  const std::vector<std::uint8_t> today = ReadPpm(std::filesystem::path(CRITTERLOOP_TEST_DIR) / "fixtures" / "night_today.ppm", w, h);
  ASSERT_EQ(today.size(), 180u * 320u * 3u);
  ASSERT_EQ(w, 180);
  BuildNightScene(world);
  OffscreenTarget target(180, 320);
  ASSERT_TRUE(target.ok());
  // Twice: the second frame multiplies by the map the first one made.
  for (int frame = 0; frame < 2; ++frame) {
    target.DrawWorld(world);
    int worst = 0, off = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const auto p = target.At(x, h - 1 - y);
        const std::uint8_t* t = &today[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
        const int d = std::max({std::abs(p.r - t[0]), std::abs(p.g - t[1]), std::abs(p.b - t[2])});
        worst = std::max(worst, d);
        if (d > 8) ++off;
      }
    }
    EXPECT_LE(worst, 16) << "frame " << frame;
    EXPECT_LT(off, w * h / 100) << "frame " << frame << ": pixels more than 8 shades off";
  }
}

}  // namespace
