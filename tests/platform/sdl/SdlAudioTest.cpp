#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/SilentAudio.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/audio/AudioTestWorld.h"

namespace {

using Engine::AudioClip;
using Engine::LogLevel;

/// SDL_mixer on SDL's disk driver, which writes what the device would play to a file: 16-bit
/// stereo at 44100 Hz. The sound folder holds "flat", a quarter second of samples all 1000.
class SdlAudioTest : public TestSupport::AudioTestWorld {
 protected:
  void SetUp() override {
    WriteSound("flat", 0.25);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  }
  void TearDown() override {
    // Closing the device writes the last of the output.
    world.Service<Engine::AudioSystem>().SetBackend(std::make_unique<Engine::SilentAudio>(world));
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(output);
    AudioTestWorld::TearDown();
  }

  /// Waits (a few seconds at most) until the device has written this many bytes.
  void WaitForOutput(std::uintmax_t bytes) const {
    std::error_code ec;
    for (int i = 0; i < 500 && std::filesystem::file_size(output, ec) < bytes; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  /// The output's samples, both channels.
  std::vector<std::int16_t> Samples() const {
    std::ifstream in(output, std::ios::binary);
    std::vector<std::int16_t> out;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) out.push_back(s);
    return out;
  }

  std::filesystem::path output = soundDir.parent_path() / (soundDir.filename().string() + ".raw");
};

TEST_F(SdlAudioTest, ASourcePlaysThroughTheDeviceAtItsVolumeUntilStopped) {
  Engine::LogCapture log;
  ASSERT_TRUE(Engine::InstallSdlAudio(world));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Sound open: SDL's \"disk\" driver, 44100 Hz"));
  Engine::AudioSource& source = Source({{"clip", "flat"}, {"loop", true}, {"volume", 0.5}});
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  WaitForOutput(4 * 44100 / 2);  // half a second of output
  EXPECT_TRUE(source.isPlaying());  // looping: still sounding after more than its length
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot(AudioClip{"nosuch"});
  EXPECT_TRUE(log.Has(LogLevel::Warning, "No sound \"nosuch\""));
  world.Service<Engine::AudioSystem>().SetBackend(std::make_unique<Engine::SilentAudio>(world));

  // Every sample the device played is silence or the sound at half volume, in both channels
  // (give or take the rounding of SDL's conversion to the device's format).
  int heard = 0, other = 0;
  for (const std::int16_t s : Samples()) {
    if (std::abs(s - 500) <= 2) ++heard;
    else if (s != 0) ++other;
  }
  EXPECT_GT(heard, 2 * 44100 / 4) << "less than a quarter second of the sound was heard";
  EXPECT_EQ(other, 0);
}

TEST_F(SdlAudioTest, TheDeviceBelongsToOneWorldAtATime) {
  ASSERT_TRUE(Engine::InstallSdlAudio(world));
  Engine::World second;
  Engine::LogCapture log;
  EXPECT_FALSE(Engine::InstallSdlAudio(second));
  EXPECT_TRUE(log.Has(LogLevel::Error, "the sound device already belongs to another world"));
}

}  // namespace
