#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Art.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SoftFrame.h"
#include "support/TestWorld.h"

namespace {

using Engine::Color;
using Engine::DrawList;
using Engine::OffscreenTarget;
using Engine::Rect;
using Engine::Vector2;

constexpr int kWidth = 240, kHeight = 640;  // tall enough for eight bands of 80 rows

/// A busy frame drawn from the game's own pictures: the meadow under everything, critters
/// turned, mirrored, faded and tinted, parts of pictures stretched and turned, sparks added
/// as light, a translucent finger line, discs and a radial fill, text, a clip across several
/// bands, and (by night) the light map with lights that straddle the bands, one of them a
/// picture, then the interface over it. Everything is placed so that it crosses the rows
/// where 2, 3 and 8 bands meet. `frame` moves the critters and one light a little.
DrawList BusyFrame(bool night, bool lightPicture, int frame) {
  DrawList list;
  list.clearColor = {0.2f, 0.3f, 0.1f, 1.0f};
  const auto sprite = [](const std::string& art, Vector2 at, Vector2 size, float degrees = 0.0f) {
    DrawList::Sprite s;
    s.art = art;
    s.center = at;
    s.size = size;
    s.rotation = degrees;
    return s;
  };
  list.Add(sprite("levels/background_meadow", {kWidth / 2.0f, kHeight / 2.0f}, {kWidth, kHeight}));
  const char* kinds[] = {"critters/ladybug_walk_0", "critters/snail_walk_0", "critters/spider_walk_0",
                         "critters/fireant_walk_0", "critters/slater_walk_0"};
  for (int i = 0; i < 40; ++i) {
    const Vector2 at{static_cast<float>((i * 53 + frame * 3) % kWidth),
                     static_cast<float>((i * 97 + frame * 5) % (kHeight + 40)) - 20.0f};
    DrawList::Sprite s = sprite(kinds[i % 5], at, {34.0f + static_cast<float>(i % 4) * 6.0f, 40.0f},
                                static_cast<float>((i * 37 + frame * 11) % 360));
    s.flipX = i % 3 == 0;
    s.flipY = i % 7 == 0;
    if (i % 4 == 1) s.tint = {1.0f, 0.6f, 0.6f, 0.7f};
    list.Add(s);
  }
  // Parts of a picture, upright and turned, and one mirrored: made for the frame alone.
  DrawList::Sprite bar = sprite("critters/ladybug_walk_0", {60, 240}, {90, 170});
  bar.source = {0.0f, 0.0f, 0.6f, 1.0f};
  list.Add(bar);
  DrawList::Sprite turnedPart = sprite("critters/spider_walk_0", {170, 400}, {70, 150}, 25.0f + static_cast<float>(frame));
  turnedPart.source = {0.2f, 0.1f, 0.7f, 0.8f};
  turnedPart.flipX = true;
  list.Add(turnedPart);
  for (int i = 0; i < 6; ++i) {
    DrawList::Sprite spark =
        sprite("fx/spark", {40.0f + 30.0f * static_cast<float>(i), 215.0f + 20.0f * static_cast<float>(i)}, {50, 50});
    spark.additive = true;
    spark.tint = {1.0f, 0.9f, 0.5f, 0.8f};
    list.Add(spark);
  }
  // The finger's line, a disc and a radial fill through the band edges.
  std::vector<Vector2> points;
  std::vector<float> widths;
  std::vector<Color> colors;
  for (int i = 0; i < 30; ++i) {
    const float t = static_cast<float>(i) / 29.0f;
    points.push_back({120.0f + 90.0f * std::sin(t * 6.0f), 40.0f + 560.0f * t});
    widths.push_back(6.0f + 10.0f * t);
    colors.push_back({1.0f, 1.0f, 1.0f, 0.4f + 0.5f * t});
  }
  list.AddStrip(points, widths, colors);
  list.AddDisc({200, 320}, 30.0f, {0.1f, 0.4f, 0.9f, 0.6f});
  list.AddRadialFill("critters/snail_walk_0", {20, 500, 100, 100}, 0.7f, Color::white());
  list.Add(DrawList::PushClip{Rect{30, 150, 150, 200}});
  list.Add(sprite("critters/fireant_walk_0", {100, 240}, {160, 200}, 60.0f));
  list.Add(DrawList::PopClip{});
  if (night) {
    DrawList::Lighting lighting;
    lighting.ambient = {0.25f, 0.3f, 0.5f, 1.0f};
    lighting.points.push_back({{120, 213}, 90.0f, 0.8f, {1.0f, 0.9f, 0.6f, 1.0f}});
    lighting.points.push_back({{30.0f + static_cast<float>(frame) * 7.0f, 480}, 60.0f, 1.0f, {0.8f, 1.0f, 0.4f, 1.0f}});
    lighting.points.push_back({{210, 80}, 40.0f, 0.0f, {0.5f, 0.5f, 1.0f, 1.0f}});
    if (lightPicture) {
      DrawList::Sprite glow;
      glow.art = "fx/spark";
      glow.center = {150, 330};
      glow.size = {160, 160};
      glow.tint = {1.0f, 0.7f, 0.7f, 1.0f};
      lighting.sprites.push_back(glow);
    }
    list.Add(lighting);
  }
  // The interface, over the light.
  DrawList::Text text;
  text.text = "Caught 17\nBest 42";
  text.pixelSize = 44.0f;
  text.bold = true;
  text.box = {10, 180, 220, 120};
  text.color = {1.0f, 1.0f, 0.8f, 0.9f};
  list.Add(text);
  list.Add(sprite("critters/ladybug_walk_0", {200, 560}, {48, 48}, 90.0f));
  return list;
}

class BandedDrawTest : public TestSupport::TestWorld {
 protected:
  void SetUp() override {
    world.Service<Engine::ArtLibrary>().SetFolder(std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "art");
  }

  /// Every pixel of each of three frames drawn in `bands` bands, frame after frame on the
  /// same target, so the caches and the light map made by the first are used by the rest.
  std::vector<std::vector<OffscreenTarget::Pixel>> Frames(int bands, bool night, bool lightPicture) {
    const Engine::World::Scope current(world);
    OffscreenTarget target(kWidth, kHeight);
    EXPECT_TRUE(target.ok());
    target.SetBands(bands);
    EXPECT_EQ(target.bands(), bands);
    std::vector<std::vector<OffscreenTarget::Pixel>> frames;
    for (int frame = 0; frame < 3; ++frame) {
      target.Draw(BusyFrame(night, lightPicture, frame));
      auto& pixels = frames.emplace_back();
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(target.At(x, y));
    }
    return frames;
  }
};

TEST_F(BandedDrawTest, ABusyFrameIsTheSameInAnyNumberOfBands) {
  struct Case {
    const char* name;
    bool night, lightPicture;
  };
  for (const Case c : {Case{"day", false, false}, Case{"night", true, false}, Case{"night with a light picture", true, true}}) {
    const auto one = Frames(1, c.night, c.lightPicture);
    // The frame is no flat colour: a fault in one band would show.
    int shades = 0;
    for (std::size_t i = 1; i < one[0].size(); ++i) shades += one[0][i].r != one[0][i - 1].r;
    ASSERT_GT(shades, kWidth * kHeight / 10) << c.name;
    for (int bands : {2, 3, 8}) {
      const auto banded = Frames(bands, c.night, c.lightPicture);
      for (std::size_t f = 0; f < one.size(); ++f) {
        int differ = 0, firstX = -1, firstY = -1;
        for (std::size_t i = 0; i < one[f].size(); ++i) {
          const auto& a = one[f][i];
          const auto& b = banded[f][i];
          if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) continue;
          if (differ++ == 0) firstX = static_cast<int>(i) % kWidth, firstY = static_cast<int>(i) / kWidth;
        }
        EXPECT_EQ(differ, 0) << c.name << ", " << bands << " bands, frame " << f << ": first at (" << firstX << ", "
                             << firstY << ")";
      }
    }
  }
}

TEST(SoftFrameBandsTest, TheBandCountComesFromTheFlagThenTheEnvironmentThenTheCores) {
  using Engine::SoftFrame;
  for (const auto& [cores, bands] : {std::pair{0u, 1}, {1u, 1}, {2u, 1}, {3u, 1}, {4u, 2}, {8u, 4}, {15u, 4}, {64u, 4}})
    EXPECT_EQ(SoftFrame::BandsForCores(cores), bands) << cores << " cores";
  const char* was = std::getenv("CRITTERLOOP_BANDS");
  const std::string saved = was ? was : "";
  const int machine = SoftFrame::BandsForCores(std::thread::hardware_concurrency());
  for (const auto& [text, bands] : {std::pair<const char*, int>{"3", 3}, {"64", 64}, {"0", machine}, {"65", machine},
                                    {"two", machine}, {"2x", machine}, {"", machine}}) {
    ::setenv("CRITTERLOOP_BANDS", text, 1);
    EXPECT_EQ(SoftFrame::DefaultBands(), bands) << "CRITTERLOOP_BANDS=\"" << text << "\"";
  }
  ::setenv("CRITTERLOOP_BANDS", "3", 1);
  SoftFrame::SetDefaultBands(5);
  EXPECT_EQ(SoftFrame::DefaultBands(), 5) << "the flag wins";
  EXPECT_EQ(SoftFrame().bands(), 5) << "a new frame takes it";
  SoftFrame::SetDefaultBands(0);
  EXPECT_EQ(SoftFrame::DefaultBands(), 3);
  if (was) ::setenv("CRITTERLOOP_BANDS", saved.c_str(), 1);
  else ::unsetenv("CRITTERLOOP_BANDS");
}

}  // namespace
