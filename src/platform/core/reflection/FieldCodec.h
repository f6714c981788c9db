#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Json.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/LoadContext.h"

namespace Engine {

/// Where a value is being read from: the load it belongs to and the field's full name.
struct FieldScope {
  LoadContext& ctx;
  std::string field;
  bool Fail(std::string_view expected, const Json& got) const {
    ctx.Error(field, expected, got);
    return false;
  }
};

/// How one kind of field reads from and writes to JSON. Specialise it for a type of your
/// own; records with a Describe(Fields&) member (see Fields.h) and the common types are
/// covered. Load never throws and leaves the value as it was when it returns false.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Load(const Json& j, bool& v, const FieldScope& s) {
    if (!j.is_boolean()) return s.Fail("true or false", j);
    v = j.get<bool>();
    return true;
  }
  static Json Dump(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Load(const Json& j, T& v, const FieldScope& s) {
    if (!j.is_number_integer()) return s.Fail("an integer", j);
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi)) return s.Fail(RangeText(), j);
      v = static_cast<T>(u);
      return true;
    }
    const auto i = j.get<std::int64_t>();
    if (i < static_cast<std::int64_t>(lo) || (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(hi)))
      return s.Fail(RangeText(), j);
    v = static_cast<T>(i);
    return true;
  }
  static Json Dump(T v) { return v; }
  static std::string RangeText() {
    return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Load(const Json& j, T& v, const FieldScope& s) {
    if (!j.is_number()) return s.Fail("a number", j);
    // 1e39 is a double but no float: it would turn into infinity and poison every sum.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      return s.Fail("a number of ordinary size", j);
    v = static_cast<T>(d);
    return true;
  }
  static Json Dump(T v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct FieldCodec<std::string> {
  static bool Load(const Json& j, std::string& v, const FieldScope& s) {
    if (!j.is_string()) return s.Fail("a string", j);
    v = j.get<std::string>();
    return true;
  }
  static Json Dump(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  /// [x, y] or {"x": x, "y": y}.
  static bool Load(const Json& j, Vector2& v, const FieldScope& s) {
    const Json* x = nullptr;
    const Json* y = nullptr;
    if (j.is_array() && j.size() == 2) {
      x = &j[0];
      y = &j[1];
    } else if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y")) {
      x = &j["x"];
      y = &j["y"];
    }
    LoadContext quiet;
    Vector2 out;
    if (!x || !FieldCodec<float>::Load(*x, out.x, {quiet, ""}) || !FieldCodec<float>::Load(*y, out.y, {quiet, ""}))
      return s.Fail("a point [x, y]", j);
    v = out;
    return true;
  }
  static Json Dump(Vector2 v) { return Json::array({FieldCodec<float>::Dump(v.x), FieldCodec<float>::Dump(v.y)}); }
};

template <>
struct FieldCodec<Color> {
  /// [r, g, b] or [r, g, b, a], each from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
  static bool Load(const Json& j, Color& v, const FieldScope& s) {
    const char* expected = "a colour [r, g, b, a] with channels from 0 to 1, or \"#RRGGBB\"";
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      float c[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return s.Fail(expected, j);
        const double d = j[i].get<double>();
        if (!(d >= 0.0 && d <= 1.0)) return s.Fail(expected, j);
        c[i] = static_cast<float>(d);
      }
      v = {c[0], c[1], c[2], c[3]};
      return true;
    }
    if (j.is_string()) {
      const std::string& text = j.get_ref<const std::string&>();
      if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
          text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        auto channel = [&](std::size_t at) {
          return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        v = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return true;
      }
    }
    return s.Fail(expected, j);
  }
  static Json Dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

/// Raw JSON, kept as it stands (a hook's argument).
template <>
struct FieldCodec<Json> {
  static bool Load(const Json& j, Json& v, const FieldScope&) {
    v = j;
    return true;
  }
  static Json Dump(const Json& v) { return v; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Load(const Json& j, std::vector<T>& v, const FieldScope& s) {
    if (!j.is_array()) return s.Fail("a list", j);
    std::vector<T> out(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      FieldScope item{s.ctx, s.field + "[" + std::to_string(i) + "]"};
      ok = FieldCodec<T>::Load(j[i], out[i], item) && ok;
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static Json Dump(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Dump(item));
    return out;
  }
};

/// Enumerations load from their names (or their numbers); specialise with
///   template <> struct FieldCodec<Mood> : EnumCodecBase<Mood, FieldCodec<Mood>> {
///     static constexpr std::pair<Mood, std::string_view> names[] = {...};
///   };
template <class E, class Derived>
struct EnumCodecBase {
  static bool Load(const Json& j, E& v, const FieldScope& s) {
    if (j.is_string()) {
      for (const auto& [value, name] : Derived::names) {
        if (name == j.get_ref<const std::string&>()) {
          v = value;
          return true;
        }
      }
    }
    if (j.is_number_integer()) {
      for (const auto& [value, name] : Derived::names) {
        if (static_cast<long long>(value) == j.get<long long>()) {
          v = value;
          return true;
        }
      }
    }
    return s.Fail(Expected(), j);
  }
  static Json Dump(E v) {
    for (const auto& [value, name] : Derived::names) {
      if (value == v) return std::string(name);
    }
    return static_cast<long long>(v);
  }
  static std::string Expected() {
    std::string expected = "one of";
    for (const auto& [value, name] : Derived::names) expected += " \"" + std::string(name) + "\"";
    return expected;
  }
};

/// The smallest and largest value a number setting may take (both allowed); a value outside
/// is an error and the setting keeps its default.
template <class T>
struct Range {
  T min;
  T max;
};

/// The smallest and largest value a count that allocates (particles, pool copies, line
/// points) or a level (a sound's volume) may take; a value outside is brought back inside
/// with a warning, so a typo of a few zeros costs a warning rather than all the memory there
/// is, and a volume of 1.2 plays at full.
template <class T>
struct Clamp {
  T min;
  T max;
};

}  // namespace Engine
