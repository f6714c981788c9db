/*
 * Reads a recipe file into a Recipe, or into error lines that say why not. LoadRecipe gets the
 * text and parses it, then ReadRecipe tells music from sound effects and passes the rest to
 * ReadPiece or, layer by layer, to ReadLayer. The sound's duration has to be read before its
 * layers, which take their default length and their limits from it. Errors gather in the result
 * while reading goes on, and the recipe is filled in only if that list stays empty.
 */
#include "synth/SoundRecipe.h"

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

#include "synth/FieldReader.h"
#include "synth/PieceReader.h"

namespace Synth {
namespace {

using Json = Engine::Json;

// A sound longer than this is a typo in a duration, not a sound effect.
constexpr double kLongestSound = 30.0;
// Has to follow kSampleRate: at 44100 samples a second this is half a cycle per sample, the
// largest step Oscillator::Next takes.
constexpr double kHighestFrequency = 22050.0;  // half of the WAV's sample rate

constexpr std::array<std::pair<std::string_view, Curve>, 2> kCurves{{{"exponential", Curve::Exponential}, {"linear", Curve::Linear}}};

using Range = FieldReader::Range;

const Range kSeconds{0.0, kLongestSound};
const Range kLevel{0.0, 1.0};

// Works in two stages: first each field on its own, then, once all are valid, how they fit
// together and into `soundDuration`.
std::optional<Layer> ReadLayer(FieldReader& r, const Json& json, const std::string& prefix, double soundDuration) {
  if (!json.is_object()) {
    r.Expected(prefix.substr(0, prefix.size() - 1), "an object", json);
    return std::nullopt;
  }
  std::vector<std::string_view> keys = Voice::kKeys;
  keys.insert(keys.end(), {"frequency", "frequencyEnd", "curve", "start", "duration"});
  r.OnlyKeys(json, prefix, keys, "a layer");
  Layer layer;
  bool ok = true;
  auto take = [&ok](auto& into, const auto& read) {
    if (read) into = *read; else ok = false;
  };
  take(layer.voice, ReadVoice(r, json, prefix));
  const Voice& v = layer.voice;
  // Looked up in the JSON and not in v.wave, which is still Sine when ReadVoice failed; a noise
  // layer with a bad volume would otherwise be treated as a pitched one.
  const auto wave = json.find("wave");
  const bool noise = wave != json.end() && *wave == "noise";
  // Noise needs no pitch: without one it draws a fresh value every sample.
  const Range pitch{0.0, kHighestFrequency, !noise};
  take(layer.frequency, r.Number(json, prefix, "frequency", pitch, noise ? std::optional<double>(0.0) : std::nullopt));
  // Falls back to the frequency just read, so it must come after it; a layer without frequencyEnd
  // then holds one pitch.
  take(layer.frequencyEnd, r.Number(json, prefix, "frequencyEnd", pitch, layer.frequency));
  take(layer.curve, r.OneOf(json, prefix, "curve", kCurves, std::optional<Curve>(Curve::Exponential)));
  take(layer.start, r.Number(json, prefix, "start", kSeconds, 0.0));
  // By default a layer lasts until the sound ends: starting at 0.5 s in a 2 s sound, it gets 1.5
  // s. The max keeps a start beyond the end from giving a negative length; that start is reported
  // below.
  take(layer.duration, r.Number(json, prefix, "duration", Range{0.0, kLongestSound, true},
                                std::max(0.0, soundDuration - layer.start)));
  if (!ok) return std::nullopt;

  constexpr double kSlack = 1e-9;
  const std::string name = prefix.substr(0, prefix.size() - 1);
  if (layer.start >= soundDuration) {
    r.Error(prefix + "start", "the layer starts at " + Seconds(layer.start) + ", when the sound (" +
                                  Seconds(soundDuration) + ") is over");
    return std::nullopt;
  }
  // The slack absorbs rounding: 0.1 + 0.2 is slightly more than 0.3 in doubles, and such a layer
  // still fits a 0.3 s sound.
  if (layer.start + layer.duration > soundDuration + kSlack) {
    r.Error(prefix + "duration", "the layer ends at " + Seconds(layer.start + layer.duration) +
                                     ", after the sound's " + Seconds(soundDuration));
    return std::nullopt;
  }
  // Envelope() does not shorten its stages, so they must fit. The default attack and release alone
  // take 0.015 s, so a shorter layer has to set its own.
  if (v.attack + v.decay + v.release > layer.duration + kSlack) {
    r.Error(name, "attack + decay + release (" + Seconds(v.attack + v.decay + v.release) +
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
  // Music is told apart by its tracks, or its tempo or bars when the tracks are missing.
  const bool music = json.contains("tracks") || json.contains("tempo") || json.contains("bars");
  if (music) r.OnlyKeys(json, "", kPieceKeys, "a piece of music");
  else r.OnlyKeys(json, "", {"duration", "volume", "seed", "layers"}, "a sound");
  Recipe recipe;
  bool ok = true;
  if (const auto v = r.Number(json, "", "volume", kLevel, 1.0)) recipe.volume = *v; else ok = false;
  if (const auto s = r.Whole(json, "", "seed", 0, 0xffffffffLL, 1)) recipe.seed = static_cast<std::uint32_t>(*s); else ok = false;
  if (music) {
    recipe.music = ReadPiece(r, json);
    if (recipe.music) recipe.duration = recipe.music->Seconds();
    // Errors from OnlyKeys do not touch `ok`, so the list itself must be empty too.
    if (ok && recipe.music && result.errors.empty()) result.recipe = std::move(recipe);
    return result;
  }
  if (const auto d = r.Number(json, "", "duration", Range{0.0, kLongestSound, true}, std::nullopt)) recipe.duration = *d; else ok = false;
  const auto layers = json.find("layers");
  if (layers == json.end()) {
    r.Error("layers", "missing");
    ok = false;
  } else if (!layers->is_array() || layers->empty()) {
    r.Expected("layers", "a list of at least one layer", *layers);
    ok = false;
  } else if (ok) {
    // Reached only with a valid duration, as layers would otherwise be measured against 0 s.
    for (std::size_t i = 0; i < layers->size(); ++i) {
      const std::string prefix = "layers[" + std::to_string(i) + "].";
      // A failed layer does not clear `ok`; the error it left in the list is what holds the recipe
      // back below.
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
