#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/Art.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/OffscreenTarget.h"
#include "support/TestWorld.h"
#include "support/VirtualDisplay.h"

namespace {

using Engine::OffscreenTarget;

/// The window's renderers draw what the offscreen picture draws: the same list through a
/// real window (on a virtual display) and through the offscreen target, compared pixel by
/// pixel. The game's own pictures, so what is compared is what a player sees.
class WindowDrawTest : public TestSupport::TestWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    world.Service<Engine::ArtLibrary>().SetFolder(std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "art");
  }

  /// How many pixels of the window's picture differ from the offscreen one's by more than
  /// `tolerance` in a channel; with the first one that does.
  static int Differences(const std::vector<OffscreenTarget::Pixel>& window, const OffscreenTarget& offscreen,
                         int tolerance, std::string& first) {
    int n = 0;
    for (int y = 0; y < offscreen.height(); ++y) {
      for (int x = 0; x < offscreen.width(); ++x) {
        const auto a = window[static_cast<std::size_t>(y * offscreen.width() + x)];
        const auto b = offscreen.At(x, y);
        if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance) {
          if (n++ == 0)
            first = "at " + std::to_string(x) + "," + std::to_string(y) + ": window " + std::to_string(a.r) + "," +
                    std::to_string(a.g) + "," + std::to_string(a.b) + ", offscreen " + std::to_string(b.r) + "," +
                    std::to_string(b.g) + "," + std::to_string(b.b);
        }
      }
    }
    return n;
  }
};

TEST_P(WindowDrawTest, RadialFillsLookAsTheyDoOffscreen) {
  TestSupport::VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << display.error();
  // 180 x 320: the window's whole drawable is the game's view, with no bars.
  auto window = Engine::GameWindow::Open("critterloop test", 180, 320, /*paced=*/false, GetParam());
  ASSERT_TRUE(window) << "no window with the " << GetParam() << " renderer";
  ASSERT_EQ(window->viewWidth(), 180);
  ASSERT_EQ(window->viewHeight(), 320);

  // A golden critter's health ring, its back and its green fill at three quarters and at
  // a sliver, a plain radial fill, and a ring drawn whole, over a dark ground.
  Engine::DrawList list;
  list.clearColor = {0.1f, 0.12f, 0.1f, 1.0f};
  const Engine::Color green{0.2f, 1.0f, 0.2f, 1.0f};
  for (const float y : {70.0f, 200.0f}) {
    Engine::DrawList::Sprite back;
    back.art = "ui/health_ring_back";
    back.center = {50.0f, y};
    back.size = {72.0f, 72.0f};
    list.Add(back);
  }
  list.AddRadialFill("ui/health_ring", {14.0f, 34.0f, 72.0f, 72.0f}, 0.75f, green);
  list.AddRadialFill("ui/health_ring", {14.0f, 164.0f, 72.0f, 72.0f}, 0.1f, green);
  list.AddRadialFill("", {110.0f, 40.0f, 60.0f, 60.0f}, 0.6f, Engine::Color{1.0f, 0.5f, 0.0f, 1.0f});
  Engine::DrawList::Sprite ring;
  ring.art = "ui/health_ring";
  ring.center = {140.0f, 200.0f};
  ring.size = {72.0f, 72.0f};
  ring.tint = green;
  list.Add(ring);

  OffscreenTarget offscreen(180, 320);
  ASSERT_TRUE(offscreen.ok());
  // Twice: the second frame draws from what the first one cached.
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<OffscreenTarget::Pixel> picture = window->DrawAndRead(list);
    ASSERT_EQ(picture.size(), 180u * 320u);
    offscreen.Draw(list);
    std::string first;
    // Edges may be smoothed a little differently; the fills themselves must agree.
    const int differ = Differences(picture, offscreen, 24, first);
    EXPECT_LT(differ, 180 * 320 / 100) << "frame " << frame << ", first " << first;
    // The fill's green is there at all: three quarters of a 72-pixel ring.
    int green = 0;
    for (int y = 34; y < 106; ++y)
      for (int x = 14; x < 86; ++x) {
        const auto p = picture[static_cast<std::size_t>(y * 180 + x)];
        if (p.g > 200 && p.r < 120) ++green;
      }
    EXPECT_GT(green, 600) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowDrawTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
