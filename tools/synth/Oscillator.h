#pragma once

#include <cstdint>

#include "synth/Voice.h"

namespace Synth {

/// One voice's sound source: a wave (or noise) whose pitch may change every sample, through an
/// optional gentle low-pass. Layers and music tracks both play through it.
class Oscillator {
 public:
  /// Plays the voice's wave, duty and low-pass; noise is drawn from `seed`.
  Oscillator(const Voice& voice, std::uint32_t seed);

  /// The next sample at `frequency` Hz. For noise, the frequency is how often a new value is
  /// drawn; at 0 one is drawn every sample.
  double Next(double frequency);

  /// Starts the wave's cycle over, so a new note begins the same way every time.
  void Restart() { phase_ = 0.0; }

 private:
  double NextNoise();  // uniform in [-1, 1)

  Wave wave_;
  double duty_;
  double smoothing_;      // the share of the way each sample moves towards the input
  std::uint32_t state_;   // the noise generator's
  double phase_ = 0.0;    // in cycles
  double held_ = 0.0;     // the noise value drawn at the start of this cycle
  double filtered_ = 0.0;
};

}  // namespace Synth
