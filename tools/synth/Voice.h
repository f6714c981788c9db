#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"
#include "synth/FieldReader.h"
#include "synth/Wave.h"

namespace Synth {

/// How a sound is played, whatever its pitch and length: the wave, its loudness over time
/// (attack, decay to sustain, release) and a softening low-pass. A sound's layers and a piece's
/// tracks both have one, read from the same keys.
struct Voice {
  Wave wave = Wave::Sine;
  double duty = 0.5;    // square waves: the share of each cycle spent high
  double volume = 1.0;
  double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;  // seconds, level, seconds
  double lowpass = 0.0; // cut-off in Hz; 0 leaves the voice as it is

  /// The keys a voice is read from, for the lists of keys an object may have.
  static const std::vector<std::string_view> kKeys;
};

/// The voice keys of a layer or track object; every field starting with `prefix`. Nothing when
/// a key is wrong (the error is in `r`); the envelope is checked against a length by the caller.
std::optional<Voice> ReadVoice(FieldReader& r, const Engine::Json& object, const std::string& prefix);

}  // namespace Synth
