/*
 * Reads the part that layers and tracks have in common, the voice, from the object that also holds
 * their own keys. Each field has a fallback except the wave, which a recipe must name.
 */
#include "synth/Voice.h"

namespace Synth {

// ReadLayer and ReadTrack copy this list and append their own keys, so a key newly read below
// belongs here too.
const std::vector<std::string_view> Voice::kKeys{"wave",  "duty",   "volume",  "attack",
                                                 "decay", "sustain", "release", "lowpass"};

std::optional<Voice> ReadVoice(FieldReader& r, const Engine::Json& object, const std::string& prefix) {
  using Range = FieldReader::Range;
  const Range seconds{0.0, 30.0};
  const Range level{0.0, 1.0};
  Voice v;
  bool ok = true;
  auto take = [&ok](auto& into, const auto& read) {
    if (read) into = *read; else ok = false;
  };
  take(v.wave, r.OneOf(object, prefix, "wave", kWaveNames, std::optional<Wave>()));
  take(v.duty, r.Number(object, prefix, "duty", Range{0.0, 1.0, true, true}, 0.5));
  take(v.volume, r.Number(object, prefix, "volume", level, 1.0));
  take(v.attack, r.Number(object, prefix, "attack", seconds, 0.005));
  take(v.decay, r.Number(object, prefix, "decay", seconds, 0.0));
  take(v.sustain, r.Number(object, prefix, "sustain", level, 1.0));
  take(v.release, r.Number(object, prefix, "release", seconds, 0.01));
  take(v.lowpass, r.Number(object, prefix, "lowpass", Range{0.0, 22050.0}, 0.0));
  if (!ok) return std::nullopt;
  return v;
}

}  // namespace Synth
