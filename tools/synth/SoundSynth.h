#pragma once

#include <cstdint>
#include <vector>

#include "synth/SoundRecipe.h"

namespace Synth {

/// Every sound is written as 16-bit PCM, one channel, at this rate.
constexpr int kSampleRate = 44100;

struct Rendered {
  std::vector<std::int16_t> samples;
  /// The mix's loudest point before it was fitted into 16 bits; above 1 means the recipe was
  /// too loud and the whole sound was turned down to full scale (never clipped).
  double peak = 0.0;
};

/// The same recipe always renders the same samples: noise comes from the recipe's seed.
Rendered Render(const Recipe& recipe);

/// A complete WAV file (RIFF header and data) holding the samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples);

}  // namespace Synth
