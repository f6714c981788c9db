#include "synth/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "synth/Oscillator.h"

namespace Synth {
namespace {

double Envelope(const Layer& l, double t) {
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < l.decay) return 1.0 + (l.sustain - 1.0) * (t / l.decay);
  const double releaseAt = l.duration - l.attack - l.release;
  if (t < releaseAt || l.release <= 0.0) return l.sustain;
  return l.sustain * std::max(0.0, 1.0 - (t - releaseAt) / l.release);
}

double Frequency(const Layer& l, double progress) {
  if (l.frequencyEnd == l.frequency) return l.frequency;
  // A sweep that sounds even to the ear moves by equal ratios; from or to zero it cannot.
  if (l.curve == Curve::Exponential && l.frequency > 0.0 && l.frequencyEnd > 0.0)
    return l.frequency * std::pow(l.frequencyEnd / l.frequency, progress);
  return l.frequency + (l.frequencyEnd - l.frequency) * progress;
}

void AddLayer(const Layer& l, std::uint32_t seed, std::vector<double>& mix) {
  const auto first = static_cast<std::size_t>(std::lround(l.start * kSampleRate));
  const auto count = std::min(static_cast<std::size_t>(std::lround(l.duration * kSampleRate)),
                              mix.size() > first ? mix.size() - first : 0);
  Oscillator oscillator(l.wave, l.duty, l.lowpass, seed);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    mix[first + i] += oscillator.Next(Frequency(l, t / l.duration)) * l.volume * Envelope(l, t);
  }
}

}  // namespace

Rendered Render(const Recipe& recipe) {
  std::vector<double> mix(static_cast<std::size_t>(std::lround(recipe.duration * kSampleRate)), 0.0);
  for (std::size_t i = 0; i < recipe.layers.size(); ++i)
    AddLayer(recipe.layers[i], recipe.seed + static_cast<std::uint32_t>(i) * 7919u, mix);

  Rendered out;
  for (double& s : mix) {
    s *= recipe.volume;
    out.peak = std::max(out.peak, std::fabs(s));
  }
  // Too loud is turned down as a whole: clipping would crackle.
  const double gain = out.peak > 1.0 ? 1.0 / out.peak : 1.0;
  out.samples.reserve(mix.size());
  for (const double s : mix)
    out.samples.push_back(static_cast<std::int16_t>(std::clamp(std::lround(s * gain * 32767.0), -32767L, 32767L)));
  return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(44 + dataBytes);
  std::size_t at = 0;
  auto text = [&](const char (&s)[5]) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(s[i]);
  };
  auto u32 = [&](std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out[at++] = static_cast<std::uint8_t>(v >> (8 * b));
  };
  auto u16 = [&](std::uint16_t v) {
    out[at++] = static_cast<std::uint8_t>(v);
    out[at++] = static_cast<std::uint8_t>(v >> 8);
  };
  text("RIFF");
  u32(36 + dataBytes);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // one channel
  u32(kSampleRate);
  u32(kSampleRate * 2);  // bytes per second
  u16(2);                // bytes per frame
  u16(16);               // bits per sample
  text("data");
  u32(dataBytes);
  for (const std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace Synth
