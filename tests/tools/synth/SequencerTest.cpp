#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "synth/Sequencer.h"
#include "synth/SoundRecipe.h"
#include "synth/SoundSynth.h"

namespace {

Synth::Recipe Read(const std::string& text) {
  const auto read = Synth::ReadRecipe(Engine::Json::parse(text), "music.json");
  EXPECT_TRUE(read.recipe) << (read.errors.empty() ? "" : read.errors.front());
  return read.recipe.value_or(Synth::Recipe{});
}

TEST(SequencerTest, NotesStartOnTheirBeatsAndLastTheirLengthAtTheTempo) {
  // 90 beats a minute is 29400 samples a beat.
  const auto recipe = Read(R"({"tempo": 90, "bars": 2, "tracks": [
      {"wave": "triangle", "repeat": 2, "notes": [["C4", 1], ["rest", 0.5], ["E4", 0.5, 0.6], ["G4", 2]]}]})");
  ASSERT_TRUE(recipe.music);
  const auto placed = Synth::PlaceNotes(*recipe.music, recipe.music->tracks[0]);

  const struct {
    std::size_t first, count;
    double hz, volume;
  } expected[] = {
      {0, 29400, 261.63, 1.0},      {44100, 14700, 329.63, 0.6},  {58800, 58800, 392.0, 1.0},
      {117600, 29400, 261.63, 1.0}, {161700, 14700, 329.63, 0.6}, {176400, 58800, 392.0, 1.0},
  };
  ASSERT_EQ(placed.size(), std::size(expected));
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].first, expected[i].first) << "note " << i;
    EXPECT_EQ(placed[i].count, expected[i].count) << "note " << i;
    EXPECT_NEAR(placed[i].frequency, expected[i].hz, 0.01) << "note " << i;
    EXPECT_DOUBLE_EQ(placed[i].volume, expected[i].volume) << "note " << i;
  }

  // The rendered piece sounds inside the notes and is silent in the rests.
  const auto sound = Synth::Render(recipe);
  ASSERT_EQ(sound.samples.size(), 235200u);
  auto loudest = [&](std::size_t from, std::size_t to) {
    int most = 0;
    for (std::size_t i = from; i < to; ++i) most = std::max(most, std::abs(int{sound.samples[i]}));
    return most;
  };
  EXPECT_GT(loudest(0, 29400), 10000);
  EXPECT_EQ(loudest(29400, 44100), 0);
  EXPECT_GT(loudest(44100, 58800), 5000);
  EXPECT_EQ(loudest(117600 + 29400, 161700), 0);
}

TEST(SequencerTest, APieceLastsExactlyItsBarsAndEndsWhereItBegins) {
  // Triplets at 96 beats a minute fall between samples; placed from the piece's start they
  // still end on the last bar line, not a few samples short.
  const struct {
    const char* recipe;
    std::size_t samples;
  } pieces[] = {
      {R"({"tempo": 120, "bars": 8, "tracks": [{"wave": "sine", "repeat": 32, "notes": [["A4", 0.5], ["E5", 0.5]]}]})",
       705600},
      {R"({"tempo": 112, "bars": 3, "tracks": [{"wave": "square", "duty": 0.3, "notes": [["C3", 12]]}]})", 283500},
      {R"({"tempo": 96, "beatsPerBar": 3, "bars": 10, "tracks": [
          {"wave": "saw", "lowpass": 2000, "repeat": 30, "notes": [["C4", 0.33333333333333], ["E4", 0.33333333333333], ["G4", 0.33333333333334]]},
          {"wave": "noise", "repeat": 10, "notes": [["C8", 0.25], ["rest", 2.75]]}]})",
       826875},
  };
  for (const auto& p : pieces) {
    const auto recipe = Read(p.recipe);
    ASSERT_TRUE(recipe.music) << p.recipe;
    EXPECT_EQ(Synth::PieceSamples(*recipe.music), p.samples) << p.recipe;
    const auto sound = Synth::Render(recipe);
    ASSERT_EQ(sound.samples.size(), p.samples) << p.recipe;
    EXPECT_NEAR(recipe.duration * Synth::kSampleRate, static_cast<double>(p.samples), 1.0) << p.recipe;
    // Played round again, the last sample runs into the first without a click.
    EXPECT_EQ(sound.samples.front(), 0) << p.recipe;
    EXPECT_LT(std::abs(int{sound.samples.back()}), 200) << p.recipe;
  }
}

TEST(SequencerTest, ATooLoudMixIsTurnedDownAsAWholeNeverClipped) {
  // Four full-volume tracks in unison add up to four times full scale.
  const std::string track = R"({"wave": "sine", "attack": 0.01, "release": 0.05, "notes": [["C4", 2], ["G3", 2]]})";
  const auto recipe = Read(R"({"tempo": 120, "bars": 1, "tracks": [)" + track + "," + track + "," + track + "," +
                           track + "]}");
  const auto sound = Synth::Render(recipe);
  EXPECT_GT(sound.peak, 3.5);
  const auto [low, high] = std::minmax_element(sound.samples.begin(), sound.samples.end());
  EXPECT_GT(*high, 30000);
  EXPECT_LT(*low, -30000);
  // Clipping flattens every crest at full scale; a mix turned down touches it only at its peaks.
  const auto atFullScale = std::count_if(sound.samples.begin(), sound.samples.end(),
                                         [](std::int16_t s) { return s >= 32767 || s <= -32767; });
  EXPECT_LT(atFullScale, static_cast<long>(sound.samples.size() / 100));
}

}  // namespace
