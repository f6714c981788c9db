#pragma once

#include <string>

#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// A sound by name: NAME.wav in the world's sound folder (WorldDef::soundFolder), the build's
/// sounds synthesised from content/sound/NAME.json ("click", "capture"). A plain value;
/// copying it copies the name only.
struct AudioClip {
  std::string name;  // empty: no clip

  explicit operator bool() const { return !name.empty(); }
  /// How long the sound plays, in seconds, from the WAV header in the current world's sound
  /// folder; 0 (warned once, naming it) when it is missing or unreadable, and 0 for no clip
  /// or without a world.
  float length() const;
};

/// Content gives a clip as its name ("click") or null for none; it dumps as its name (null
/// when there is none).
template <>
struct FieldCodec<AudioClip> {
  static bool Load(const Json& j, AudioClip& v, const FieldScope& s) {
    if (j.is_null()) {
      v.name.clear();
      return true;
    }
    if (!j.is_string()) return s.Fail("a sound's name or null", j);
    v.name = j.get<std::string>();
    return true;
  }
  static Json Dump(const AudioClip& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
};

}  // namespace Engine
