#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/Art.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/OffscreenTarget.h"
#include "support/TestWorld.h"
#include "support/VirtualDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Engine::OffscreenTarget;

/// The window system's own libraries (X11, D-Bus, the OpenGL driver) keep memory they never
/// free; under the leak checker a window's allocations are not counted. The same drawing is
/// checked for leaks offscreen.
struct WindowSystemAllocations {
#if defined(__SANITIZE_ADDRESS__)
  WindowSystemAllocations() { __lsan_disable(); }
  ~WindowSystemAllocations() { __lsan_enable(); }
#endif
};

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
  [[maybe_unused]] const WindowSystemAllocations notCounted;  // does its work only under the leak checker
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
  // A field of small rings as critters carry them: at odd fractions of a pixel, filled from
  // a sliver to whole, each over its dark back.
  for (int i = 0; i < 16; ++i) {
    const Engine::Vector2 at{22.0f + 45.0f * static_cast<float>(i % 4) + 0.37f * static_cast<float>(i),
                             262.0f + 14.0f * static_cast<float>(i / 4) - 0.29f * static_cast<float>(i)};
    Engine::DrawList::Sprite small;
    small.art = "ui/health_ring_back";
    small.center = at;
    small.size = {38.0f, 38.0f};
    list.Add(small);
    list.AddRadialFill("ui/health_ring", {at.x - 19.0f, at.y - 19.0f, 38.0f, 38.0f},
                       0.1f + 0.9f * static_cast<float>(i) / 15.0f, green);
  }

  OffscreenTarget offscreen(180, 320);
  ASSERT_TRUE(offscreen.ok());
  // The green of a fill in a box (pixels, bottom-left origin) of either picture.
  const auto greenIn = [](const auto& at, int x0, int y0, int size) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(320, y0 + size); ++y)
      for (int x = std::max(0, x0); x < std::min(180, x0 + size); ++x) {
        const OffscreenTarget::Pixel p = at(x, y);
        if (p.g > p.r + 60 && p.g > p.b + 60) ++n;
      }
    return n;
  };
  // Twice: the second frame draws from what the first one cached.
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<OffscreenTarget::Pixel> picture = window->DrawAndRead(list);
    ASSERT_EQ(picture.size(), 180u * 320u);
    offscreen.Draw(list);
    const auto inWindow = [&](int x, int y) { return picture[static_cast<std::size_t>(y * 180 + x)]; };
    const auto inOffscreen = [&](int x, int y) { return offscreen.At(x, y); };
    std::string first;
    // Edges may be smoothed a little differently (a graphics card samples between pixels);
    // the shapes themselves must agree.
    const int differ = Differences(picture, offscreen, 24, first);
    EXPECT_LT(differ, 180 * 320 * 5 / 100) << "frame " << frame << ", first " << first;
    // Every ring shows as much of its fill in the window as offscreen: the big one at three
    // quarters, the sliver, and each small one.
    const int big = greenIn(inWindow, 14, 34, 72);
    EXPECT_GT(big, 600) << "frame " << frame;
    EXPECT_NEAR(big, greenIn(inOffscreen, 14, 34, 72), 150) << "frame " << frame;
    EXPECT_NEAR(greenIn(inWindow, 14, 164, 72), greenIn(inOffscreen, 14, 164, 72), 40) << "frame " << frame;
    for (int i = 0; i < 16; ++i) {
      const int x = static_cast<int>(22.0f + 45.0f * static_cast<float>(i % 4) + 0.37f * static_cast<float>(i)) - 19;
      const int y = static_cast<int>(262.0f + 14.0f * static_cast<float>(i / 4) - 0.29f * static_cast<float>(i)) - 19;
      const int expected = greenIn(inOffscreen, x, y, 38);
      EXPECT_GT(expected, 10) << "ring " << i;
      EXPECT_NEAR(greenIn(inWindow, x, y, 38), expected, 12 + expected / 4) << "frame " << frame << ", ring " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WindowDrawTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
