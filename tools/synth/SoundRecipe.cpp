#include "synth/SoundRecipe.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "synth/FieldReader.h"

namespace Synth {
namespace {

using Json = Engine::Json;

// A sound longer than this is a typo in a duration, not a sound effect.
constexpr double kLongestSound = 30.0;
constexpr double kHighestFrequency = 22050.0;  // half of the WAV's sample rate

constexpr std::array<std::pair<std::string_view, Wave>, 5> kWaves{{
    {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}}};
constexpr std::array<std::pair<std::string_view, Curve>, 2> kCurves{{{"exponential", Curve::Exponential}, {"linear", Curve::Linear}}};

using Range = FieldReader::Range;

const Range kSeconds{0.0, kLongestSound};
const Range kLevel{0.0, 1.0};

std::optional<Layer> ReadLayer(FieldReader& r, const Json& json, const std::string& prefix, double soundDuration) {
  if (!json.is_object()) {
    r.Expected(prefix.substr(0, prefix.size() - 1), "an object", json);
    return std::nullopt;
  }
  r.OnlyKeys(json, prefix,
             {"wave", "frequency", "frequencyEnd", "curve", "duty", "start", "duration", "volume", "attack", "decay",
              "sustain", "release", "lowpass"},
             "a layer");
  Layer layer;
  bool ok = true;
  auto take = [&ok](auto& into, const auto& read) {
    if (read) into = *read; else ok = false;
  };
  const auto wave = r.OneOf(json, prefix, "wave", kWaves, std::optional<Wave>());
  take(layer.wave, wave);
  const bool noise = wave == Wave::Noise;
  // Noise needs no pitch: without one it draws a fresh value every sample.
  const Range pitch{0.0, kHighestFrequency, !noise};
  take(layer.frequency, r.Number(json, prefix, "frequency", pitch, noise ? std::optional<double>(0.0) : std::nullopt));
  take(layer.frequencyEnd, r.Number(json, prefix, "frequencyEnd", pitch, layer.frequency));
  take(layer.curve, r.OneOf(json, prefix, "curve", kCurves, std::optional<Curve>(Curve::Exponential)));
  take(layer.duty, r.Number(json, prefix, "duty", Range{0.0, 1.0, true, true}, 0.5));
  take(layer.start, r.Number(json, prefix, "start", kSeconds, 0.0));
  take(layer.duration, r.Number(json, prefix, "duration", Range{0.0, kLongestSound, true},
                                std::max(0.0, soundDuration - layer.start)));
  take(layer.volume, r.Number(json, prefix, "volume", kLevel, 1.0));
  take(layer.attack, r.Number(json, prefix, "attack", kSeconds, 0.005));
  take(layer.decay, r.Number(json, prefix, "decay", kSeconds, 0.0));
  take(layer.sustain, r.Number(json, prefix, "sustain", kLevel, 1.0));
  take(layer.release, r.Number(json, prefix, "release", kSeconds, 0.01));
  take(layer.lowpass, r.Number(json, prefix, "lowpass", Range{0.0, kHighestFrequency}, 0.0));
  if (!ok) return std::nullopt;

  constexpr double kSlack = 1e-9;
  const std::string name = prefix.substr(0, prefix.size() - 1);
  if (layer.start >= soundDuration) {
    r.Error(prefix + "start", "the layer starts at " + Seconds(layer.start) + ", when the sound (" +
                                  Seconds(soundDuration) + ") is over");
    return std::nullopt;
  }
  if (layer.start + layer.duration > soundDuration + kSlack) {
    r.Error(prefix + "duration", "the layer ends at " + Seconds(layer.start + layer.duration) +
                                     ", after the sound's " + Seconds(soundDuration));
    return std::nullopt;
  }
  if (layer.attack + layer.decay + layer.release > layer.duration + kSlack) {
    r.Error(name, "attack + decay + release (" + Seconds(layer.attack + layer.decay + layer.release) +
                      ") is longer than the layer (" + Seconds(layer.duration) + ")");
    return std::nullopt;
  }
  return layer;
}

}  // namespace

RecipeRead ReadRecipe(const Json& json, const std::string& file) {
  RecipeRead result;
  FieldReader r(file, result.errors);
  if (!json.is_object()) {
    r.Error("", "expected a recipe object, got " + Engine::DescribeJson(json));
    return result;
  }
  r.OnlyKeys(json, "", {"duration", "volume", "seed", "layers"}, "a sound");
  Recipe recipe;
  bool ok = true;
  if (const auto d = r.Number(json, "", "duration", Range{0.0, kLongestSound, true}, std::nullopt)) recipe.duration = *d; else ok = false;
  if (const auto v = r.Number(json, "", "volume", kLevel, 1.0)) recipe.volume = *v; else ok = false;
  if (const auto s = r.Whole(json, "", "seed", 0, 0xffffffffLL, 1)) recipe.seed = static_cast<std::uint32_t>(*s); else ok = false;
  const auto layers = json.find("layers");
  if (layers == json.end()) {
    r.Error("layers", "missing");
    ok = false;
  } else if (!layers->is_array() || layers->empty()) {
    r.Expected("layers", "a list of at least one layer", *layers);
    ok = false;
  } else if (ok) {
    for (std::size_t i = 0; i < layers->size(); ++i) {
      const std::string prefix = "layers[" + std::to_string(i) + "].";
      if (auto layer = ReadLayer(r, (*layers)[i], prefix, recipe.duration)) recipe.layers.push_back(*layer);
    }
  }
  if (ok && result.errors.empty()) result.recipe = std::move(recipe);
  return result;
}

RecipeRead LoadRecipe(const std::filesystem::path& path, const std::string& shownAs) {
  const std::string name = shownAs.empty() ? path.string() : shownAs;
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, {name + ": cannot be read"}};
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto json = Engine::ParseJson(text.str(), error);
  if (!json) return {std::nullopt, {name + ": " + error}};
  return ReadRecipe(*json, name);
}

}  // namespace Synth
