#include "synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/SoundSynth.h"

namespace Synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Smooths the corner of a step in a square or saw wave so high notes do not whistle with
/// aliases; t is the phase in cycles, dt the phase step per sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Oscillator::Oscillator(const Voice& voice, std::uint32_t seed)
    : wave_(voice.wave),
      duty_(voice.duty),
      // One-pole low-pass: each sample moves this share of the way towards the input.
      smoothing_(voice.lowpass > 0.0 ? 1.0 - std::exp(-kTwoPi * voice.lowpass / kSampleRate) : 1.0),
      state_(seed * 2654435761u + 0x9e3779b9u) {
  if (state_ == 0) state_ = 1;
  held_ = NextNoise();
}

// A small, fast generator with a fixed sequence for each seed (std distributions differ between
// standard libraries, which would make the WAV files differ too).
double Oscillator::NextNoise() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double Oscillator::Next(double frequency) {
  const double dt = std::min(frequency / kSampleRate, 0.5);
  double v = 0.0;
  switch (wave_) {
    case Wave::Sine: v = std::sin(kTwoPi * phase_); break;
    case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase_ - 0.5); break;
    case Wave::Saw: v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt); break;
    case Wave::Square: {
      v = phase_ < duty_ ? 1.0 : -1.0;
      v += PolyBlep(phase_, dt);
      v -= PolyBlep(std::fmod(phase_ + 1.0 - duty_, 1.0), dt);
      break;
    }
    case Wave::Noise: v = frequency <= 0.0 ? NextNoise() : held_; break;
  }
  phase_ += dt;
  if (phase_ >= 1.0) {
    phase_ -= 1.0;
    held_ = NextNoise();
  }
  filtered_ += smoothing_ * (v - filtered_);
  return filtered_;
}

}  // namespace Synth
