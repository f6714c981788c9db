#include "synth/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "synth/Oscillator.h"
#include "synth/Sequencer.h"

namespace Synth {
namespace {

/// A layer's loudness `t` seconds into it: the release ends with the layer.
double Envelope(const Voice& v, double t, double duration) {
  if (t < v.attack) return t / v.attack;
  t -= v.attack;
  if (t < v.decay) return 1.0 + (v.sustain - 1.0) * (t / v.decay);
  const double releaseAt = duration - v.attack - v.release;
  if (t < releaseAt || v.release <= 0.0) return v.sustain;
  return v.sustain * std::max(0.0, 1.0 - (t - releaseAt) / v.release);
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
  Oscillator oscillator(l.voice, seed);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    mix[first + i] += oscillator.Next(Frequency(l, t / l.duration)) * l.voice.volume * Envelope(l.voice, t, l.duration);
  }
}

}  // namespace

Rendered Render(const Recipe& recipe) {
  std::vector<double> mix;
  if (recipe.music) {
    // Exactly its bars long, so the file loops on a bar line.
    mix.assign(PieceSamples(*recipe.music), 0.0);
    for (std::size_t i = 0; i < recipe.music->tracks.size(); ++i)
      AddTrack(*recipe.music, recipe.music->tracks[i], recipe.seed + static_cast<std::uint32_t>(i) * 7919u, mix);
  } else {
    mix.assign(static_cast<std::size_t>(std::lround(recipe.duration * kSampleRate)), 0.0);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i)
      AddLayer(recipe.layers[i], recipe.seed + static_cast<std::uint32_t>(i) * 7919u, mix);
  }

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
