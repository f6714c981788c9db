/*
 * Describes a material's tint and shader, with a strict JSON form for the tint. The codec stands
 * above Describe because a specialisation must be declared before its first use.
 */
#include "platform/render/Material.h"

#include "platform/core/reflection/Fields.h"

namespace Engine {

template <>
struct FieldCodec<Material::Tint> {
  static bool Load(const Json& j, Material::Tint& v, const FieldScope& s) {
    constexpr const char* expected = "a colour [r, g, b, a] with each channel from 0 to 1";
    if (!j.is_array() || j.size() != 4) return s.Fail(expected, j);
    // Channels are gathered here first, so a bad one leaves v untouched.
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i) {
      if (!j[i].is_number()) return s.Fail(expected, j);
      channels[i] = j[i].get<float>();
      if (!(channels[i] >= 0.0f && channels[i] <= 1.0f)) return s.Fail(expected, j);
    }
    v = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  static Json Dump(const Material::Tint& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

void Material::Describe(Fields& fields) { fields("tint", tint)("shader", shader); }

}  // namespace Engine
