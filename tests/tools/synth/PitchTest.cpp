/*
 * Tests turning note names into frequencies in hertz, and that malformed names yield no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "synth/Pitch.h"

namespace {

TEST(PitchTest, NoteNamesGiveEqualTemperedFrequencies) {
  // A semitone is a factor of 2^(1/12): C4, nine below A4, is 440 / 2^(9/12) = 261.63.
  const struct {
    const char* name;
    double hz;
  } notes[] = {
      {"A4", 440.0},     {"C4", 261.6256}, {"Bb3", 233.0819}, {"F#5", 739.9888}, {"A0", 27.5},
      {"C0", 16.3516},   {"B9", 15804.27}, {"E#4", 349.2282}, {"Cb4", 246.9417}, {"G#2", 103.8262},
      {"rest", 0.0},
  };
  for (const auto& n : notes) {
    const std::optional<double> hz = Synth::NoteFrequency(n.name);
    // Tests for presence, not for zero: a rest holds the value 0.0.
    ASSERT_TRUE(hz) << n.name;
    EXPECT_NEAR(*hz, n.hz, 0.01) << n.name;
  }
}

TEST(PitchTest, NamesThatAreNotNotesAreRefused) {
  for (const char* name : {"", "A", "H4", "c4", "a4", "A10", "A-1", "A#", "Ax4", "A#b4", "A4 ", " A4", "Rest", "B#"})
    EXPECT_FALSE(Synth::NoteFrequency(name)) << '"' << name << '"';
}

}  // namespace
