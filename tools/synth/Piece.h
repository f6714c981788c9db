#pragma once

#include <vector>

#include "synth/Voice.h"

namespace Synth {

/// A piece of music: tracks of notes at one tempo, as long as a whole number of bars so that
/// the game can play it round and round.
struct Piece {
  struct Note {
    double frequency = 0.0;  // Hz; 0 is a rest. For noise, how often a new value is drawn
    double beats = 1.0;      // how long the note lasts, release included
    double volume = 1.0;
  };
  /// One instrument: a voice playing its notes one after another, all of them `repeat` times.
  struct Track {
    Voice voice;
    double bend = 0.0;  // semitones each note's pitch slides by over its length
    int repeat = 1;
    std::vector<Note> notes;

    double Beats() const {
      double beats = 0.0;
      for (const Note& n : notes) beats += n.beats;
      return beats * repeat;
    }
  };

  double tempo = 120.0;  // beats a minute
  int beatsPerBar = 4;
  int bars = 1;
  std::vector<Track> tracks;

  double Beats() const { return static_cast<double>(bars) * beatsPerBar; }
  double SecondsPerBeat() const { return 60.0 / tempo; }
  double Seconds() const { return Beats() * SecondsPerBeat(); }
};

}  // namespace Synth
