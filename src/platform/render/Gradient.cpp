/*
 * Keeps colour keys sorted by time, blends between the two around a given time, and converts them
 * to and from JSON. Evaluate relies on the order the constructor sets up, and Load builds its
 * result through that constructor, so a file may list keys in any order.
 */
#include "platform/render/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys with equal times keep their given order and make a hard step: with green then
  // blue at 0.5, Evaluate gives green at exactly 0.5 and blends from blue just after.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  if (keys_.empty()) return Color::white();
  if (!(time > keys_.front().time)) return keys_.front().color;  // NaN reads as the start
  if (time >= keys_.back().time) return keys_.back().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    if (time > b.time) continue;
    const float span = b.time - a.time;
    return span > 0.0f ? Color::Lerp(a.color, b.color, (time - a.time) / span) : b.color;
  }
  return keys_.back().color;
}

bool FieldCodec<Gradient>::Load(const Json& j, Gradient& v, const FieldScope& s) {
  const char* expected = "a gradient: a list of keys [time from 0 to 1, colour]";
  if (!j.is_array()) return s.Fail(expected, j);
  std::vector<Gradient::Key> keys;
  bool ok = true;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const FieldScope item{s.ctx, s.field + "[" + std::to_string(i) + "]"};
    const Json& k = j[i];
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      ok = item.Fail("a key [time from 0 to 1, colour]", k);
      continue;
    }
    const double t = k[0].get<double>();
    // Written as a negation so that NaN is refused too.
    if (!(t >= 0.0 && t <= 1.0)) {
      ok = FieldScope{s.ctx, item.field + "[0]"}.Fail("a time from 0 to 1", k[0]);
      continue;
    }
    Gradient::Key key{static_cast<float>(t), {}};
    if (!FieldCodec<Color>::Load(k[1], key.color, {s.ctx, item.field + "[1]"})) {
      ok = false;
      continue;
    }
    keys.push_back(key);
  }
  // A bad key does not stop the loop, so later ones are checked as well, but v changes only if all
  // of them loaded.
  if (ok) v = Gradient(std::move(keys));
  return ok;
}

Json FieldCodec<Gradient>::Dump(const Gradient& v) {
  Json out = Json::array();
  for (const auto& k : v.keys()) out.push_back(Json::array({k.time, FieldCodec<Color>::Dump(k.color)}));
  return out;
}

}  // namespace Engine
