/*
 * Turns the JSON of a piece of music into a Piece, or into a list of mistakes held by the
 * FieldReader. Tempo, bar size and bar count come first, because every track is then measured
 * against the length they give. Control runs from the piece to its tracks to their notes, and a
 * failure at one level makes the level above return nothing. Most failures only clear a local
 * `ok`, so reading goes on and one run can name several mistakes.
 */
#include "synth/PieceReader.h"

#include <sstream>
#include <string>

#include "synth/Pitch.h"

namespace Synth {

const std::vector<std::string_view> kPieceKeys{"tempo", "beatsPerBar", "bars", "volume", "seed", "tracks"};

namespace {

using Json = Engine::Json;
using Range = FieldReader::Range;

// A piece longer than this is a typo in its bars or tempo: the game loops far shorter ones.
constexpr double kLongestPiece = 180.0;

// Default stream formatting prints 4.0 as "4" and 4.5 as "4.5", where std::to_string would pad
// them to six decimals.
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

/// ["C4", 1] or ["C4", 1, 0.8]: pitch, beats and volume; the fields are `field[0]` and so on.
std::optional<Piece::Note> ReadNote(FieldReader& r, const Json& json, const std::string& field) {
  // The size has to be settled first: json[0] and json[1] are indexed below without another check.
  if (!json.is_array() || json.size() < 2 || json.size() > 3) {
    r.Expected(field, "a note: [pitch, beats] or [pitch, beats, volume]", json);
    return std::nullopt;
  }
  Piece::Note note;
  bool ok = true;
  // A pitch that is not a string and a name NoteFrequency does not know both end up empty and
  // share one message. "rest" gives 0.0, which still counts as a value, so the test below is for
  // presence and not for zero.
  const std::optional<double> frequency =
      json[0].is_string() ? NoteFrequency(json[0].get<std::string>()) : std::nullopt;
  if (frequency) {
    note.frequency = *frequency;
  } else {
    r.Expected(field + "[0]", "a note name such as \"C4\", \"F#3\" or \"Bb4\", or \"rest\"", json[0]);
    ok = false;
  }
  if (json[1].is_number() && json[1].get<double>() > 0.0) {
    note.beats = json[1].get<double>();
  } else {
    r.Expected(field + "[1]", "a number of beats above 0", json[1]);
    ok = false;
  }
  if (json.size() == 3) {
    if (json[2].is_number() && json[2].get<double>() >= 0.0 && json[2].get<double>() <= 1.0) {
      note.volume = json[2].get<double>();
    } else {
      r.Expected(field + "[2]", "a volume from 0 to 1", json[2]);
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return note;
}

std::optional<Piece::Track> ReadTrack(FieldReader& r, const Json& json, const std::string& prefix,
                                      const Piece& piece) {
  // "tracks[0]." becomes "tracks[0]", the name for errors about the track as a whole.
  const std::string name = prefix.substr(0, prefix.size() - 1);
  if (!json.is_object()) {
    r.Expected(name, "an object", json);
    return std::nullopt;
  }
  std::vector<std::string_view> keys = Voice::kKeys;
  keys.insert(keys.end(), {"bend", "repeat", "notes"});
  r.OnlyKeys(json, prefix, keys, "a track");
  Piece::Track track;
  bool ok = true;
  // The envelope is not compared with the note lengths here, as ReadLayer does for layers:
  // NoteEnvelope shrinks attack and release to fit a short note.
  if (auto voice = ReadVoice(r, json, prefix)) track.voice = *voice; else ok = false;
  if (auto bend = r.Number(json, prefix, "bend", Range{-48.0, 48.0}, 0.0)) track.bend = *bend; else ok = false;
  if (auto repeat = r.Whole(json, prefix, "repeat", 1, 1000, 1)) track.repeat = static_cast<int>(*repeat); else ok = false;
  const auto notes = json.find("notes");
  if (notes == json.end()) {
    r.Error(prefix + "notes", "missing");
    return std::nullopt;
  }
  if (!notes->is_array() || notes->empty()) {
    r.Expected(prefix + "notes", "a list of at least one note", *notes);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < notes->size(); ++i) {
    if (auto note = ReadNote(r, (*notes)[i], prefix + "notes[" + std::to_string(i) + "]")) track.notes.push_back(*note);
    else ok = false;
  }
  // Rejected notes are missing from track.notes, so Beats() would come out too short; stop before
  // comparing lengths.
  if (!ok) return std::nullopt;

  // A note cut off by the end of the piece would click every time the music goes round.
  constexpr double kSlack = 1e-9;
  // Four one-beat notes repeated 5 times last 20 beats, too long for 4 bars of 4 (16). A shorter
  // track is fine and adds nothing after its last note.
  if (track.Beats() > piece.Beats() + kSlack) {
    r.Error(name, "the track lasts " + Number(track.Beats()) + " beats (" + Number(track.Beats() / track.repeat) +
                      " beats, " + std::to_string(track.repeat) + " times), longer than the piece's " +
                      Number(piece.Beats()) + " (" + std::to_string(piece.bars) + " bars of " +
                      std::to_string(piece.beatsPerBar) + ")");
    return std::nullopt;
  }
  return track;
}

}  // namespace

std::optional<Piece> ReadPiece(FieldReader& r, const Json& json) {
  Piece piece;
  bool ok = true;
  if (auto tempo = r.Number(json, "", "tempo", Range{20.0, 300.0}, std::nullopt)) piece.tempo = *tempo; else ok = false;
  if (auto beats = r.Whole(json, "", "beatsPerBar", 1, 16, 4)) piece.beatsPerBar = static_cast<int>(*beats); else ok = false;
  if (auto bars = r.Whole(json, "", "bars", 1, 1000, std::nullopt)) piece.bars = static_cast<int>(*bars); else ok = false;
  // Checked only when all three fields were read, since a failed one leaves its default in `piece`
  // and the message would quote a length nobody wrote. 100 bars of 4 at 120 beats a minute are 400
  // beats of 0.5 s, so 200 s, and are refused.
  if (ok && piece.Seconds() > kLongestPiece) {
    r.Error("bars", "the piece lasts " + Seconds(piece.Seconds()) + " (" + std::to_string(piece.bars) + " bars of " +
                        std::to_string(piece.beatsPerBar) + " at " + Number(piece.tempo) +
                        " beats a minute), longer than " + Seconds(kLongestPiece));
    ok = false;
  }
  const auto tracks = json.find("tracks");
  if (tracks == json.end()) {
    r.Error("tracks", "missing");
    return std::nullopt;
  }
  if (!tracks->is_array() || tracks->empty()) {
    r.Expected("tracks", "a list of at least one track", *tracks);
    return std::nullopt;
  }
  // Without a sound tempo and length, every track would report the same mistake again.
  if (!ok) return std::nullopt;
  for (std::size_t i = 0; i < tracks->size(); ++i) {
    if (auto track = ReadTrack(r, (*tracks)[i], "tracks[" + std::to_string(i) + "].", piece))
      piece.tracks.push_back(std::move(*track));
    else
      ok = false;
  }
  if (!ok) return std::nullopt;
  return piece;
}

}  // namespace Synth
