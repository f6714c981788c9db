/*
 * Checks the length reported for a sound that is known only by name. Two tests build WAV bytes
 * field by field, write them into the fixture's private sound folder, then ask fresh clips for
 * their length while a log capture counts the warnings. A clip is handed no world or folder, so
 * its answer depends on the world that is current when it is asked. The last test leaves files
 * aside and takes a clip's name through the field codec in both directions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "AudioTestWorld.h"

namespace {

using Engine::AudioClip;
using Engine::LogLevel;
using TestSupport::WavBytes;

using AudioClipTest = TestSupport::AudioTestWorld;
using BuildSoundsTest = TestSupport::TestWorld;

// Cuts its own copy, so the caller's bytes stay whole. A count of 24 keeps the 20 bytes up to and
// including the format chunk's size, plus only 4 of the 16 bytes that size promises.
std::vector<std::uint8_t> First(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

TEST_F(AudioClipTest, LengthComesFromTheHeaderOfAnyUncompressedWav) {
  struct Case {
    const char* name;
    WavBytes wav;
    double seconds;
  };
  // The expected seconds are bytes / (rate * frame size): stereo24 holds 6 * 12000 bytes in frames
  // of 6, so 12000 / 48000 = 0.25.
  auto data = [](WavBytes w, std::uint32_t bytes) { return w.Text("data").U32(bytes).Zeros(bytes); };
  const std::vector<Case> cases{
      {"mono16", data(WavBytes::Start(1, 1, 44100, 16), 8820), 0.1},
      {"stereo16", data(WavBytes::Start(1, 2, 44100, 16), 4 * 22050), 0.5},
      {"mono8", data(WavBytes::Start(1, 1, 22050, 8), 2205), 0.1},
      {"stereo24", data(WavBytes::Start(1, 2, 48000, 24), 6 * 12000), 0.25},
      {"float32", data(WavBytes::Start(3, 1, 44100, 32), 4 * 44100), 1.0},
      // A list chunk of odd length (padded to even) between the format and the samples.
      {"listed", data(WavBytes::Start(1, 1, 44100, 16).Text("LIST").U32(3).Zeros(4), 4410), 0.05},
      {"empty", data(WavBytes::Start(1, 1, 44100, 16), 0), 0.0},
  };
  for (const auto& c : cases) WriteFile(std::string(c.name) + ".wav", c.wav.bytes);
  Engine::LogCapture log;
  for (const auto& c : cases) EXPECT_NEAR(AudioClip{c.name}.length(), c.seconds, 1e-6) << c.name;
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AudioClipTest, AMissingOrUnreadableSoundIsZeroLongAndWarnedOnceByName) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no file at all
    const char* why;
  };
  auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  const std::vector<Case> cases{
      {"absent", {}, "No sound \"absent\" in "},
      {"notes", text("these are not the samples you are looking for"), "not a WAV file"},
      {"cut", WavBytes::Start(1, 1, 44100, 16).Text("data").U32(8820).Zeros(100).bytes,
       "cut short: it promises 8820 bytes of samples and holds 100"},
      {"header", First(WavBytes::Start(1, 1, 44100, 16).bytes, 24), "cut short: its format chunk is incomplete"},
      {"adpcm", WavBytes::Start(2, 1, 44100, 4).Text("data").U32(100).Zeros(100).bytes, "compressed (format 2)"},
      {"nochannels", WavBytes::Start(1, 0, 44100, 16).Text("data").U32(100).Zeros(100).bytes, "makes no sense"},
      {"nodata", WavBytes::Start(1, 1, 44100, 16).Text("LIST").U32(4).Zeros(4).bytes, "no data chunk"},
  };
  for (const auto& c : cases)
    if (!c.bytes.empty()) WriteFile(std::string(c.name) + ".wav", c.bytes);
  Engine::LogCapture log;
  for (const auto& c : cases) {
    EXPECT_EQ(AudioClip{c.name}.length(), 0.0f) << c.name;
    EXPECT_EQ(AudioClip{c.name}.length(), 0.0f) << c.name;  // asked again: no second warning
    // The quotes matter: a bare cut would also match the header row's message, which says "cut
    // short" too.
    const std::string quoted = "\"" + std::string(c.name) + "\"";
    EXPECT_EQ(log.Count(LogLevel::Warning, quoted), 1) << c.name;
    EXPECT_EQ(log.Count(LogLevel::Warning, c.why), 1) << c.name;
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(cases.size()));
  // Names stay inside the sound folder, and no clip has no length.
  WriteSound("../outside", 0.1);
  // The file does exist one folder up, so zero here means the name was refused, not that nothing
  // was found.
  EXPECT_EQ(AudioClip{"../outside"}.length(), 0.0f);
  EXPECT_EQ(AudioClip{}.length(), 0.0f);
  // The fixture's destructor removes only soundDir, and this file lies beside it.
  std::filesystem::remove(soundDir.parent_path() / "outside.wav");
}

TEST_F(BuildSoundsTest, TestWorldsHaveTheBuildsSounds) {
  // content/sound/click.json asks for 0.06 seconds.
  EXPECT_NEAR(AudioClip{"click"}.length(), 0.06, 1e-4);
  // From here on the newer world answers for clips, so the name that was just found is now
  // missing.
  Engine::World none;
  Engine::LogCapture log;
  EXPECT_EQ(AudioClip{"click"}.length(), 0.0f);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "No sound \"click\" in this world (it has no sound folder)"));
}

TEST_F(AudioClipTest, ContentGivesAClipByNameOrNull) {
  Engine::LoadContext ctx;
  ctx.file = "speaker.json";
  AudioClip clip{"old"};
  const Engine::FieldScope scope{ctx, "clip"};
  EXPECT_TRUE(Engine::FieldCodec<AudioClip>::Load("click", clip, scope));
  EXPECT_EQ(clip.name, "click");
  EXPECT_EQ(Engine::FieldCodec<AudioClip>::Dump(clip), "click");
  EXPECT_TRUE(Engine::FieldCodec<AudioClip>::Load(nullptr, clip, scope));
  EXPECT_FALSE(clip);
  EXPECT_EQ(Engine::FieldCodec<AudioClip>::Dump(clip), nullptr);
  EXPECT_FALSE(Engine::FieldCodec<AudioClip>::Load(3, clip, scope));
  // Must be fatal, as the next line indexes the list. A size of one also shows that the two
  // accepted loads reported nothing.
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "speaker.json: field \"clip\": expected a sound's name or null, got the number 3");
}

}  // namespace
