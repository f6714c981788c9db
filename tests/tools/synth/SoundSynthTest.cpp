/*
 * Tests the synthesiser at two levels. The first test goes through the library, from a recipe in
 * memory to samples to the bytes of a WAV file, and checks that an overloaded mix is scaled down.
 * The second runs the built tool as a separate process on a faulty recipe and checks its exit
 * status, its message and that no sound file is left.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "synth/SoundRecipe.h"
#include "synth/SoundSynth.h"

namespace {

using nlohmann::json;

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The lowest byte comes first: 44100 is stored as 44 AC 00 00 in hex. The top byte is made
  // unsigned before its shift because a value of 80 hex or more would reach the sign bit of an
  // int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(SoundSynthTest, TooLoudRecipeRendersItsLengthTurnedDownNotClipped) {
  // Three full-volume sines in step add up to three times full scale.
  const json sine = {{"wave", "sine"}, {"frequency", 440}, {"attack", 0.01}, {"release", 0.05}};
  // The JSON library turns a braced list into an object only if each element is a pair starting
  // with a string, so the three sines become an array.
  const auto read = Synth::ReadRecipe({{"duration", 0.25}, {"layers", {sine, sine, sine}}}, "loud.json");
  ASSERT_TRUE(read.recipe) << (read.errors.empty() ? "" : read.errors.front());

  const Synth::Rendered sound = Synth::Render(*read.recipe);
  ASSERT_EQ(sound.samples.size(), 11025u);  // 0.25 s at 44100 Hz
  // The peak is that of the mix before it is turned down, hence above 1.
  EXPECT_GT(sound.peak, 2.9);
  const auto [low, high] = std::minmax_element(sound.samples.begin(), sound.samples.end());
  EXPECT_GT(*high, 30000);
  EXPECT_LT(*low, -30000);
  // Clipping flattens every crest at full scale; a sound turned down touches it only at its peaks.
  const auto atFullScale = std::count_if(sound.samples.begin(), sound.samples.end(),
                                         [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  // At most about 110 of the 11025 samples may sit at full scale.
  EXPECT_LT(atFullScale, static_cast<long>(sound.samples.size() / 100));
  // Overflowing 16 bits would wrap round: a jump no 440 Hz wave makes between two samples.
  int biggestStep = 0;
  for (std::size_t i = 1; i < sound.samples.size(); ++i)
    biggestStep = std::max(biggestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
  // A full-scale 440 Hz sine moves at most 2 x pi x 440 / 44100 x 32767, about 2054, per sample,
  // while a wrap would jump by about 65535.
  EXPECT_LT(biggestStep, 4000);

  const auto wav = Synth::EncodeWav(sound.samples);
  ASSERT_EQ(wav.size(), 44 + 2 * sound.samples.size());
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(wav[22], 1);                // one channel
  EXPECT_EQ(Le32(wav, 24), 44100u);     // samples per second
  EXPECT_EQ(wav[34], 16);               // bits per sample
  EXPECT_EQ(Le32(wav, 40), 2 * sound.samples.size());
}

TEST(SoundSynthTest, BadRecipeStopsTheToolNamingFileAndField) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("critterloop-synth-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto recipe = dir / "click.json";
  const auto wav = dir / "click.wav";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(recipe) << R"({"duration": 0.1, "layers": [{"wave": "sqare", "frequency": 440}]})";

  const std::string command =
      std::string(CRITTERLOOP_SYNTH) + " " + recipe.string() + " " + wav.string() + " 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = ::pclose(pipe);

  // WEXITSTATUS means something only after a normal exit, so a tool killed by a signal fails here
  // too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << output;
  EXPECT_NE(output.find(recipe.string() + ": field \"layers[0].wave\": expected one of sine, square, triangle, saw, "
                                          "noise, got the string \"sqare\""),
            std::string::npos)
      << output;
  EXPECT_FALSE(std::filesystem::exists(wav));
  std::filesystem::remove_all(dir);
}

}  // namespace
