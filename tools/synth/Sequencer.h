#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "synth/Piece.h"

namespace Synth {

/// One note of a track, placed in the piece's samples.
struct PlacedNote {
  std::size_t first = 0;   // the sample it starts on
  std::size_t count = 0;   // how many samples it lasts, release included
  double frequency = 0.0;  // Hz at its start
  double volume = 1.0;     // the note's own, before the track's
};

/// How many samples the whole piece lasts: its bars at its tempo.
std::size_t PieceSamples(const Piece& piece);

/// The track's sounding notes, repeats laid end to end and rests left out. Each note starts on
/// the sample nearest its beat, counted from the piece's start, so long pieces do not drift.
std::vector<PlacedNote> PlaceNotes(const Piece& piece, const Piece::Track& track);

/// Plays the track into `mix` (the piece's length); noise is drawn from `seed`.
void AddTrack(const Piece& piece, const Piece::Track& track, std::uint32_t seed, std::vector<double>& mix);

}  // namespace Synth
