#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "synth/Piece.h"
#include "synth/Voice.h"

/// Sound recipes: the game's sound effects and music written as JSON (content/sound/NAME.json)
/// and synthesised into WAV files at build time. content/README.md documents the format.
namespace Synth {

enum class Curve { Exponential, Linear };

/// One part of a sound effect: a voice whose pitch slides from frequency to frequencyEnd.
struct Layer {
  Voice voice;
  double frequency = 0.0;     // Hz at the layer's start; for noise, how often a new value is drawn (0: every sample)
  double frequencyEnd = 0.0;  // Hz at the layer's end
  Curve curve = Curve::Exponential;
  double start = 0.0;         // seconds after the sound begins
  double duration = 0.0;      // seconds
};

/// A sound effect made of layers, or a piece of music made of tracks of notes.
struct Recipe {
  double duration = 0.0;  // seconds: the length of the WAV file
  double volume = 1.0;
  std::uint32_t seed = 1; // noise is drawn from this, so a recipe always sounds the same
  std::vector<Layer> layers;
  std::optional<Piece> music;  // when set, the recipe has no layers
};

/// A recipe read from JSON, or the reasons it could not be: each error names the file and the
/// field ("content/sound/click.json: field "layers[0].wave": expected one of ...").
struct RecipeRead {
  std::optional<Recipe> recipe;
  std::vector<std::string> errors;
};

/// `file` only names the source in error lines.
RecipeRead ReadRecipe(const Engine::Json& json, const std::string& file);
/// Reads and parses a recipe file; `shownAs` names it in error lines (the path by default).
RecipeRead LoadRecipe(const std::filesystem::path& path, const std::string& shownAs = {});

}  // namespace Synth
