#include "synth/Sequencer.h"

#include <algorithm>
#include <cmath>

#include "synth/Oscillator.h"
#include "synth/SoundSynth.h"

namespace Synth {
namespace {

std::size_t SampleAt(const Piece& piece, double beat) {
  return static_cast<std::size_t>(std::llround(beat * piece.SecondsPerBeat() * kSampleRate));
}

/// A note's loudness `t` seconds into it when it lasts `length` seconds. The release always
/// ends with the note, from whatever level the note has reached, so no note stops with a
/// click; a note too short for its attack and release shares its length between them.
double NoteEnvelope(const Voice& v, double t, double length) {
  double attack = v.attack, release = v.release;
  if (attack + release > length) {
    const double share = length / (attack + release);
    attack *= share;
    release *= share;
  }
  double level = v.sustain;
  if (t < attack) {
    level = t / attack;
  } else if (t - attack < v.decay) {
    level = 1.0 + (v.sustain - 1.0) * ((t - attack) / v.decay);
  }
  if (release > 0.0) level *= std::clamp((length - t) / release, 0.0, 1.0);
  return level;
}

}  // namespace

std::size_t PieceSamples(const Piece& piece) { return SampleAt(piece, piece.Beats()); }

std::vector<PlacedNote> PlaceNotes(const Piece& piece, const Piece::Track& track) {
  std::vector<PlacedNote> placed;
  double beat = 0.0;
  for (int round = 0; round < track.repeat; ++round) {
    for (const Piece::Note& note : track.notes) {
      const std::size_t first = SampleAt(piece, beat);
      beat += note.beats;
      const std::size_t end = SampleAt(piece, beat);
      if (note.frequency > 0.0 && end > first) placed.push_back({first, end - first, note.frequency, note.volume});
    }
  }
  return placed;
}

void AddTrack(const Piece& piece, const Piece::Track& track, std::uint32_t seed, std::vector<double>& mix) {
  // One oscillator for the whole track, so its low-pass runs on from note to note.
  Oscillator oscillator(track.voice, seed);
  const double bendRatio = std::pow(2.0, track.bend / 12.0);
  for (const PlacedNote& note : PlaceNotes(piece, track)) {
    oscillator.Restart();
    const double length = static_cast<double>(note.count) / kSampleRate;
    const std::size_t count = std::min(note.count, mix.size() > note.first ? mix.size() - note.first : 0);
    for (std::size_t i = 0; i < count; ++i) {
      const double progress = static_cast<double>(i) / static_cast<double>(note.count);
      const double frequency = track.bend == 0.0 ? note.frequency : note.frequency * std::pow(bendRatio, progress);
      const double t = static_cast<double>(i) / kSampleRate;
      mix[note.first + i] +=
          oscillator.Next(frequency) * track.voice.volume * note.volume * NoteEnvelope(track.voice, t, length);
    }
  }
}

}  // namespace Synth
