#include "synth/Pitch.h"

#include <cmath>

namespace Synth {

std::optional<double> NoteFrequency(std::string_view name) {
  if (name == "rest") return 0.0;
  if (name.size() < 2 || name.size() > 3) return std::nullopt;
  // Semitones above C in the same octave, for C D E F G A B.
  constexpr int kFromC[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kFromC[letter - 'A'];
  std::size_t at = 1;
  if (name.size() == 3) {
    if (name[1] == '#') ++semitone;
    else if (name[1] == 'b') --semitone;
    else return std::nullopt;
    at = 2;
  }
  const char octave = name[at];
  if (octave < '0' || octave > '9') return std::nullopt;
  // Counted in semitones from A4, which is 440 Hz.
  const int fromA4 = (octave - '4') * 12 + semitone - 9;
  return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace Synth
