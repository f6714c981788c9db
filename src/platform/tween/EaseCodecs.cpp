/*
 * Converts animation curves to and from JSON, telling the two sorts of key apart by shape: an
 * array for a smooth key, an object for one with its own tangents. Load passes the keys to the
 * AnimationCurve constructor, which sorts them and works out the smooth slopes.
 */
#include "platform/tween/EaseCodecs.h"

#include <vector>

#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {

/// One key of a curve given in full.
struct KeyRecord {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  void Describe(Fields& fields) {
    fields.Required("time", time).Required("value", value)("inTangent", inTangent)("outTangent", outTangent);
  }
};

}  // namespace

bool FieldCodec<AnimationCurve>::Load(const Json& j, AnimationCurve& v, const FieldScope& s) {
  if (!j.is_array()) return s.Fail("a curve: a list of keys [time, value]", j);
  std::vector<AnimationCurve::Key> keys;
  bool ok = true;
  // A bad key doesn't stop the loop, so later ones are still checked; v changes only if every key
  // loads.
  for (std::size_t i = 0; i < j.size(); ++i) {
    const FieldScope item{s.ctx, s.field + "[" + std::to_string(i) + "]"};
    AnimationCurve::Key key;
    if (j[i].is_array()) {
      Vector2 point;
      if (!FieldCodec<Vector2>::Load(j[i], point, item)) {
        ok = false;
        continue;
      }
      key.time = point.x;
      key.value = point.y;
    } else {
      KeyRecord record;
      if (!FieldCodec<KeyRecord>::Load(j[i], record, item)) {
        ok = false;
        continue;
      }
      // With smooth left true, the constructor would overwrite the given tangents.
      key = {record.time, record.value, record.inTangent, record.outTangent, false};
    }
    keys.push_back(key);
  }
  if (ok) v = AnimationCurve(std::move(keys));
  return ok;
}

Json FieldCodec<AnimationCurve>::Dump(const AnimationCurve& v) {
  Json out = Json::array();
  for (const auto& k : v.keys()) {
    // Smooth tangents are left out, since loading derives them again from the neighbours.
    if (k.smooth) {
      out.push_back(Json::array({k.time, k.value}));
    } else {
      out.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    }
  }
  return out;
}

}  // namespace Engine
