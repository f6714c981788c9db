#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Json.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/World.h"

namespace Engine {

class Content;

/// One load of content (a file, a template instance, a script line): where errors are
/// collected, and the object references waiting for the whole tree to exist.
struct LoadContext {
  std::string file;               // names the source in every error line
  Content* content = nullptr;     // where asset names are looked up
  GameObject* treeRoot = nullptr; // what relative object paths start from
  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  struct PendingRef {
    std::string field;
    std::string path;
    GameObject* treeRoot;
    /// Binds the found object (never null); returns an error text, empty on success.
    std::function<std::string(GameObject&)> bind;
  };
  std::vector<PendingRef> refs;

  /// Records "<file>: field "<field>": expected <expected>, got <what was there>".
  void Error(std::string_view field, std::string_view expected, const Json& got);
  void Error(std::string_view field, std::string_view text);
  void Warning(std::string_view field, std::string_view text);
  /// Logs every collected error and warning; true when there was no error.
  bool Report() const;
};

/// Binds every pending object reference of a load: paths with a leading "/" from the
/// world's scene root, others from the tree root recorded with them. Missing objects become
/// errors of the load; the references stay unset.
void ResolveReferences(LoadContext& ctx, World& world);

/// Where a value is being read from: the load it belongs to and the field's full name.
struct FieldScope {
  LoadContext& ctx;
  std::string field;
  bool Fail(std::string_view expected, const Json& got) const {
    ctx.Error(field, expected, got);
    return false;
  }
};

/// How one kind of field reads from and writes to content JSON. Specialise it for a type of
/// your own; records with a Describe(Fields&) member and the common types are covered.
template <class T, class Enable = void>
struct FieldCodec;

/// The result of calling an operation by name.
struct CallOutcome {
  bool found = false;
  std::string error;  // empty when the call went through
};

/// The settings list of a component, asset or record, visited in one of three ways: loading
/// settings from content, dumping state as JSON, or calling one operation by name. A type
/// lists its fields and operations once, in Describe(Fields&):
///   fields("lineInterval", lineInterval)("doubleDamage", doubleDamage);
///   fields.State("currentPoints", points.size());   // shown in dumps only
///   fields.Operation("ToggleVibrate", [this] { ToggleVibrate(); });
class Fields {
 public:
  enum class Mode { Load, Dump, Call };

  static Fields Loader(const Json& source, LoadContext& ctx, std::string prefix = {});
  static Fields Dumper(Json& out);
  static Fields Caller(std::string_view operation, const Json& args, CallOutcome& outcome);

  Mode mode() const { return mode_; }
  bool loading() const { return mode_ == Mode::Load; }

  /// A setting: loaded when the source has it (else left at its default), always dumped.
  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    if (mode_ == Mode::Load) {
      visited_.emplace_back(name);
      const auto it = source_->find(name);
      if (it == source_->end()) return *this;
      FieldScope scope{*ctx_, Join(name)};
      FieldCodec<T>::Load(*it, value, scope);
    } else if (mode_ == Mode::Dump) {
      (*out_)[std::string(name)] = FieldCodec<T>::Dump(value);
    }
    return *this;
  }

  /// Run-time state worth seeing in a dump; never loaded.
  template <class T>
  Fields& State(std::string_view name, const T& value) {
    if (mode_ == Mode::Dump) (*out_)[std::string(name)] = FieldCodec<std::decay_t<T>>::Dump(value);
    return *this;
  }

  /// An operation that scripts and designer-wired hooks may call by name. Its parameters are
  /// read from the call's argument list with the same codecs as settings.
  template <class F>
  Fields& Operation(std::string_view name, F&& fn);

  /// Loading only: a warning for every key of the source that no field took.
  void WarnUnknownKeys(std::initializer_list<std::string_view> reserved = {});

 private:
  Fields() = default;
  std::string Join(std::string_view name) const {
    return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
  }

  Mode mode_ = Mode::Dump;
  // Load
  const Json* source_ = nullptr;
  LoadContext* ctx_ = nullptr;
  std::string prefix_;
  std::vector<std::string> visited_;
  // Dump
  Json* out_ = nullptr;
  // Call
  std::string_view operation_;
  const Json* args_ = nullptr;
  CallOutcome* outcome_ = nullptr;
};

// ---- codecs for the common field types ------------------------------------------------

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
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return s.Fail("an integer in range", j);
      v = static_cast<T>(u);
      return true;
    }
    const auto i = j.get<std::int64_t>();
    if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
      return s.Fail("an integer in range", j);
    v = static_cast<T>(i);
    return true;
  }
  static Json Dump(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Load(const Json& j, T& v, const FieldScope& s) {
    if (!j.is_number()) return s.Fail("a number", j);
    v = j.get<T>();
    return true;
  }
  static Json Dump(T v) { return v; }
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
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
      v = {j[0].get<float>(), j[1].get<float>()};
      return true;
    }
    if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") && j["x"].is_number() &&
        j["y"].is_number()) {
      v = {j["x"].get<float>(), j["y"].get<float>()};
      return true;
    }
    return s.Fail("a point [x, y]", j);
  }
  static Json Dump(Vector2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Color> {
  /// [r, g, b] or [r, g, b, a], each from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
  static bool Load(const Json& j, Color& v, const FieldScope& s) {
    const char* expected = "a colour [r, g, b, a] with channels from 0 to 1, or \"#RRGGBB\"";
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
      float c[4] = {1, 1, 1, 1};
      for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || j[i].get<float>() < 0.0f || j[i].get<float>() > 1.0f) return s.Fail(expected, j);
        c[i] = j[i].get<float>();
      }
      v = {c[0], c[1], c[2], c[3]};
      return true;
    }
    if (j.is_string()) {
      const std::string text = j.get<std::string>();
      if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
          text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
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
    v = std::move(out);
    return ok;
  }
  static Json Dump(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Dump(item));
    return out;
  }
};

/// Plain records with their own settings list load from and dump to a JSON object.
template <class T>
struct FieldCodec<T, std::void_t<decltype(std::declval<T&>().Describe(std::declval<Fields&>()))>> {
  static bool Load(const Json& j, T& v, const FieldScope& s) {
    if (!j.is_object()) return s.Fail("an object of settings", j);
    const std::size_t before = s.ctx.errors.size();
    Fields fields = Fields::Loader(j, s.ctx, s.field);
    v.Describe(fields);
    fields.WarnUnknownKeys();
    return s.ctx.errors.size() == before;
  }
  static Json Dump(const T& v) {
    Json out = Json::object();
    Fields fields = Fields::Dumper(out);
    const_cast<T&>(v).Describe(fields);
    return out;
  }
};

/// Looks an asset up by name for a field; records the error when it is missing or of
/// another type than the field expects.
std::shared_ptr<Asset> LookupAssetForField(const Json& j, std::string_view expectedType,
                                           const std::function<bool(const Asset&)>& isExpectedType,
                                           const FieldScope& s);

/// References to shared data assets are their names; null leaves the reference unset.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static bool Load(const Json& j, std::shared_ptr<T>& v, const FieldScope& s) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    auto asset = LookupAssetForField(
        j, T::StaticTypeName, [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; },
        s);
    if (!asset) return false;
    v = std::static_pointer_cast<T>(std::move(asset));
    return true;
  }
  static Json Dump(const std::shared_ptr<T>& v) { return v ? Json(v->name()) : Json(nullptr); }
};

/// References to scene objects and components are paths: "/A/B" from the scene root, "B/C"
/// from the root of the template being built ("." for the root itself). They are bound once
/// the whole tree exists; null leaves the reference unset.
template <class T>
struct FieldCodec<Handle<T>> {
  static bool Load(const Json& j, Handle<T>& v, const FieldScope& s) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return s.Fail("an object path such as \"/Canvas/Button\"", j);
    Handle<T>* target = &v;
    s.ctx.refs.push_back({s.field, j.get<std::string>(), s.ctx.treeRoot,
                          [target](GameObject& o) -> std::string {
                            if constexpr (std::is_same_v<T, GameObject>) {
                              *target = o.handle();
                              return {};
                            } else if constexpr (std::is_same_v<T, Transform>) {
                              *target = o.transform().handle();
                              return {};
                            } else {
                              T* c = o.GetComponent<T>();
                              if (!c) return "has no " + std::string(T::StaticTypeName);
                              *target = c->template handleAs<T>();
                              return {};
                            }
                          }});
    return true;
  }
  static Json Dump(const Handle<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return v->Path();
    } else if constexpr (std::is_same_v<T, Transform>) {
      return v->gameObject().Path();
    } else {
      return v->gameObject().Path();
    }
  }
};

/// Enumerations load from their names; specialise with
///   template <> struct FieldCodec<Mood> : EnumCodec<Mood> { static constexpr ... };
/// giving `static constexpr std::pair<Mood, std::string_view> names[]`.
template <class E, class Derived>
struct EnumCodecBase {
  static bool Load(const Json& j, E& v, const FieldScope& s) {
    if (j.is_string()) {
      for (const auto& [value, name] : Derived::names) {
        if (name == j.get<std::string>()) {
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
    std::string expected = "one of";
    for (const auto& [value, name] : Derived::names) expected += " \"" + std::string(name) + "\"";
    return s.Fail(expected, j);
  }
  static Json Dump(E v) {
    for (const auto& [value, name] : Derived::names) {
      if (value == v) return std::string(name);
    }
    return static_cast<long long>(v);
  }
};

// ---- operations ---------------------------------------------------------------------

namespace detail {
template <class F>
struct FnTraits : FnTraits<decltype(&std::decay_t<F>::operator())> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> {
  using Args = std::tuple<std::decay_t<A>...>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
};
}  // namespace detail

template <class F>
Fields& Fields::Operation(std::string_view name, F&& fn) {
  if (mode_ != Mode::Call || outcome_->found || name != operation_) return *this;
  outcome_->found = true;
  using Args = typename detail::FnTraits<F>::Args;
  constexpr std::size_t arity = std::tuple_size_v<Args>;
  const Json& raw = *args_;
  const Json list = raw.is_array() ? raw : (raw.is_null() ? Json::array() : Json::array({raw}));
  if (list.size() != arity) {
    outcome_->error = "operation \"" + std::string(name) + "\" takes " + std::to_string(arity) +
                      " argument" + (arity == 1 ? "" : "s") + ", got " + std::to_string(list.size());
    return *this;
  }
  Args args;
  LoadContext ctx;
  bool ok = true;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((ok = FieldCodec<std::tuple_element_t<I, Args>>::Load(
               list[I], std::get<I>(args), FieldScope{ctx, "argument " + std::to_string(I + 1)}) &&
           ok),
     ...);
  }(std::make_index_sequence<arity>{});
  if (ok && !ctx.refs.empty()) ResolveReferences(ctx, World::Current());
  if (!ok || !ctx.errors.empty()) {
    outcome_->error = "operation \"" + std::string(name) + "\": " +
                      (ctx.errors.empty() ? std::string("bad arguments") : ctx.errors.front());
    return *this;
  }
  std::apply(fn, std::move(args));
  return *this;
}

}  // namespace Engine
