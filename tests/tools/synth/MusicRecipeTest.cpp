/*
 * Tests the reading of music recipes: a well-formed piece must give a recipe with its length
 * worked out, and each text in a table of faulty ones must give no recipe but an error that starts
 * with the file and the field. Most of the faulty texts are the same small piece with one fragment
 * spliced in, so a row shows little more than its fault. Rows that drop or alter something the
 * template fixes, such as the tempo, the bars or the wave, are written out whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "synth/SoundRecipe.h"

namespace {

// A piece that reads: each bad recipe below breaks one thing in it.
std::string Piece(const std::string& top, const std::string& track, const std::string& notes) {
  // `top` and `track` land behind an existing member, so a fragment that isn't empty must begin
  // with its own comma. `notes` fills the inside of the list and must not. With all three empty
  // the text is still valid JSON, with an empty note list.
  return R"({"tempo": 100, "bars": 2)" + top + R"(, "tracks": [{"wave": "triangle")" + track + R"(, "notes": [)" +
         notes + "]}]}";
}

TEST(MusicRecipeTest, AGoodPieceReads) {
  // The notes fill 4 + 2 + 2 = 8 beats, exactly two bars of four, and cover a plain note, a note
  // with a volume and a rest.
  const auto read = Synth::ReadRecipe(Engine::Json::parse(Piece("", "", R"(["C4", 4], ["Bb3", 2, 0.5], ["rest", 2])")),
                                      "content/sound/music.json");
  // Fatal, since the lines below dereference the recipe. The errors are tested for emptiness first
  // because front() on an empty vector is undefined.
  ASSERT_TRUE(read.recipe) << (read.errors.empty() ? "" : read.errors.front());
  ASSERT_TRUE(read.recipe->music);
  // A piece may not state a duration (the table below has it refused), so the value is derived: 2
  // bars x 4 beats x 60 / 100 s.
  EXPECT_DOUBLE_EQ(read.recipe->duration, 4.8);  // 8 beats at 100 a minute
  EXPECT_TRUE(read.recipe->layers.empty());
}

TEST(MusicRecipeTest, BadPiecesAreRefusedNamingFileAndField) {
  const std::string notes = R"(["C4", 4])";
  // Some rows pass the range check of a field and fail a later one: 60 bars is within 1 to 1000,
  // but at one beat a second it makes 240 s. Likewise a repeat of 3 is allowed by itself, and only
  // (1 + 2) x 3 = 9 beats against the piece's 8 is too long.
  const struct {
    std::string recipe;
    // The start of the wanted line after the file name. It may stop early, as the rows for unknown
    // settings do before the list of allowed keys.
    std::string error;
  } bad[] = {
      {R"({"bars": 2, "tracks": [{"wave": "sine", "notes": [["C4", 1]]}]})", R"(field "tempo": missing)"},
      {R"({"tempo": "fast", "bars": 2, "tracks": [{"wave": "sine", "notes": [["C4", 1]]}]})",
       R"(field "tempo": expected a number from 20 to 300, got the string "fast")"},
      {R"({"tempo": 100, "tracks": [{"wave": "sine", "notes": [["C4", 1]]}]})", R"(field "bars": missing)"},
      {R"({"tempo": 100, "bars": 2.5, "tracks": [{"wave": "sine", "notes": [["C4", 1]]}]})",
       R"(field "bars": expected a whole number from 1 to 1000, got the number 2.5)"},
      {R"({"tempo": 60, "bars": 60, "tracks": [{"wave": "sine", "notes": [["C4", 1]]}]})",
       R"(field "bars": the piece lasts 240 s (60 bars of 4 at 60 beats a minute), longer than 180 s)"},
      {Piece(R"(, "beatsPerBar": 0)", "", notes), R"(field "beatsPerBar": expected a whole number from 1 to 16, got the number 0)"},
      {Piece(R"(, "duration": 4)", "", notes), R"(field "duration": not a setting of a piece of music)"},
      {Piece(R"(, "layers": [])", "", notes), R"(field "layers": not a setting of a piece of music)"},
      {R"({"tempo": 100, "bars": 2, "tracks": []})", R"(field "tracks": expected a list of at least one track, got a list)"},
      {R"({"tempo": 100, "bars": 2, "tracks": ["piano"]})", R"(field "tracks[0]": expected an object, got the string "piano")"},
      {Piece("", R"(, "volum": 0.5)", notes), R"(field "tracks[0].volum": not a setting of a track)"},
      {Piece("", R"(, "duration": 1)", notes), R"(field "tracks[0].duration": not a setting of a track)"},
      {R"({"tempo": 100, "bars": 2, "tracks": [{"wave": "sqare", "notes": [["C4", 1]]}]})",
       R"(field "tracks[0].wave": expected one of sine, square, triangle, saw, noise, got the string "sqare")"},
      {Piece("", R"(, "release": -1)", notes), R"(field "tracks[0].release": expected a number from 0 to 30, got the number -1)"},
      {Piece("", R"(, "repeat": 0)", notes), R"(field "tracks[0].repeat": expected a whole number from 1 to 1000, got the number 0)"},
      {Piece("", R"(, "bend": 60)", notes), R"(field "tracks[0].bend": expected a number from -48 to 48, got the number 60)"},
      {Piece("", R"(, "repeat": 3)", R"(["C4", 1], ["D4", 2])"),
       R"(field "tracks[0]": the track lasts 9 beats (3 beats, 3 times), longer than the piece's 8 (2 bars of 4))"},
      {R"({"tempo": 100, "bars": 2, "tracks": [{"wave": "sine"}]})", R"(field "tracks[0].notes": missing)"},
      {Piece("", "", ""), R"(field "tracks[0].notes": expected a list of at least one note, got a list)"},
      {Piece("", "", R"("C4")"),
       R"(field "tracks[0].notes[0]": expected a note: [pitch, beats] or [pitch, beats, volume], got the string "C4")"},
      {Piece("", "", R"(["C4"])"),
       R"(field "tracks[0].notes[0]": expected a note: [pitch, beats] or [pitch, beats, volume], got a list)"},
      {Piece("", "", R"(["C4", 1], ["H4", 1])"),
       R"(field "tracks[0].notes[1][0]": expected a note name such as "C4", "F#3" or "Bb4", or "rest", got the string "H4")"},
      {Piece("", "", R"(["c4", 1])"), R"(field "tracks[0].notes[0][0]": expected a note name)"},
      {Piece("", "", R"([60, 1])"), R"(field "tracks[0].notes[0][0]": expected a note name such as "C4", "F#3" or "Bb4", or "rest", got the number 60)"},
      {Piece("", "", R"(["C4", 0])"), R"(field "tracks[0].notes[0][1]": expected a number of beats above 0, got the number 0)"},
      {Piece("", "", R"(["C4", "1"])"), R"(field "tracks[0].notes[0][1]": expected a number of beats above 0, got the string "1")"},
      {Piece("", "", R"(["C4", 1, 1.5])"), R"(field "tracks[0].notes[0][2]": expected a volume from 0 to 1, got the number 1.5)"},
  };
  for (const auto& b : bad) {
    const auto read = Synth::ReadRecipe(Engine::Json::parse(b.recipe), "content/sound/music.json");
    EXPECT_FALSE(read.recipe) << b.recipe;
    bool named = false;
    // Comparing with 0 ties the match to the start of the line, so the file name must come first.
    // Further errors for the same recipe are tolerated.
    for (const auto& e : read.errors) named = named || e.find("content/sound/music.json: " + b.error) == 0;
    EXPECT_TRUE(named) << b.recipe << "\nwanted: " << b.error << "\ngot: " << ::testing::PrintToString(read.errors);
  }
}

}  // namespace
