#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/files/AppFolders.h"
#include "platform/ui/Text.h"
#include "platform/render/Camera.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlCameraCapture.h"
#include "platform/services/ShareSheet.h"
#include "services/ShareButton.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

/// The pixel at (x, y) from the top left of a PNG, as ImageMagick reads it: "R,G,B".
std::string PixelOf(const std::filesystem::path& png, int x, int y) {
  const std::string command = "/usr/bin/convert '" + png.string() + "' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                              std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
                              "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 128> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    ::pclose(pipe);
  }
  return out;
}

/// Width, height and colour type from a PNG's header; colour type 2 is 8-bit RGB.
struct PngHeader {
  bool png = false;
  int width = 0, height = 0, bitDepth = 0, colourType = -1;
};
PngHeader ReadHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 29> b{};
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  PngHeader h;
  h.png = in && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
  auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  h.width = be(16);
  h.height = be(20);
  h.bitDepth = b[24];
  h.colourType = b[25];
  return h;
}

class ShareTest : public TestSupport::TestWorld {
 protected:
  ShareTest() {
    Engine::InstallSdlCameraCapture(world);
    world.InstallService<Engine::ShareSheet>(std::make_unique<Engine::PicturesFolderShare>(world, pictures));
    world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
    // A camera over a field of coloured blocks, so that places in the picture differ.
    Build(Json::parse(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 10, "backgroundColor": "#203040"}]})"));
    Build(Json::parse(R"({"name": "Red", "position": [-3, 4], "scale": 3, "components": [{"type": "SpriteRenderer", "sprite": "", "color": "#d03020"}]})"));
    Build(Json::parse(R"({"name": "Button", "components": [{"type": "ShareButton", "width": 270, "height": 480,
                          "resultText": "/Button/Saved"}], "children": [{"name": "Saved", "components": [{"type": "Text"}]}]})"));
    Build(Json::parse(R"({"name": "Ladybug", "position": [2, -5], "components": [{"type": "SpriteRenderer", "sprite": "critters/ladybug_walk_0"}]})"));
  }
  std::filesystem::path pictures = dataDir / "Pictures";
};

TEST_F(ShareTest, TheSharedPictureIsAnRgbPngOfTheSetSizeShowingTheFrame) {
  Step();
  world.Find("/Button")->GetComponent<ShareButton>()->Share();
  Step();  // drawn, then taken at the end of the frame
  const std::filesystem::path shared = world.Service<Engine::AppFolders>().CacheDir() / "shared_img.png";
  const PngHeader header = ReadHeader(shared);
  ASSERT_TRUE(header.png) << shared;
  EXPECT_EQ(header.width, 270);
  EXPECT_EQ(header.height, 480);
  EXPECT_EQ(header.bitDepth, 8);
  EXPECT_EQ(header.colourType, 2) << "RGB";

  // A screenshot of the same frame at the same size: the same pixels.
  Engine::OffscreenTarget screenshot(270, 480);
  screenshot.DrawWorld(world);
  const std::filesystem::path shot = dataDir / "screenshot.png";
  ASSERT_TRUE(screenshot.SavePng(shot));
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {135, 240}, {200, 370}, {60, 140}, {260, 470}})
    EXPECT_EQ(PixelOf(shared, x, y), PixelOf(shot, x, y)) << x << "," << y;

  Step();  // the share sheet answers a frame later
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(pictures), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::exists(pictures / "critterloop-2026-12-24-100000.png")) << "dated in local time (TZ)";
  EXPECT_EQ(world.Find("/Button/Saved")->GetComponent<Engine::Text>()->text, "Saved in Pictures/critterloop-2026-12-24-100000.png");

  // Sharing again writes the same cache file over, and a second dated copy beside the first.
  world.Find("/Button")->GetComponent<ShareButton>()->Share();
  Step(2);
  EXPECT_TRUE(std::filesystem::exists(shared));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(world.Service<Engine::AppFolders>().CacheDir()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), std::filesystem::directory_iterator()), 2);
}

}  // namespace
