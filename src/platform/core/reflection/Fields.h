#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/LoadContext.h"
#include "platform/core/reflection/ObjectCodecs.h"

namespace Engine {

namespace detail {
/// What an operation's argument is read into for a method parameter of type T: its plain
/// value, and text for a string view (the method sees the text read for the call).
template <class T>
struct OperationArgOf {
  using type = std::decay_t<T>;
};
template <>
struct OperationArgOf<std::string_view> {
  using type = std::string;
};
template <class T>
using OperationArg = typename OperationArgOf<std::decay_t<T>>::type;
}  // namespace detail

/// The result of calling an operation by name.
struct CallOutcome {
  bool found = false;   // an operation of that name exists
  bool called = false;  // one of them took the arguments and ran
  std::string error;    // empty when the call went through
};

/// The settings list of a component, asset or record, visited in one of three ways: loading
/// settings from JSON, dumping state as JSON, or calling one operation by name. A type lists
/// its fields and operations once, in Describe(Fields&):
///   fields("lineInterval", lineInterval)("doubleDamage", doubleDamage);
///   fields("lineMaxLength", lineMaxLength, Range<int>{0, 10000});  // out of range: an error
///   fields.State("currentPoints", points.size());   // shown in dumps only
///   fields.Operation("ToggleVibrate", &GameCursor::ToggleVibrate);
class Fields {
 public:
  enum class Mode { Load, Dump, Call };

  static Fields Loader(const Json& source, LoadContext& ctx, std::string prefix = {});
  static Fields Dumper(Json& out);
  /// Calls the operation on `self`, the component whose Describe is visited (what the
  /// operations given as its methods run on).
  static Fields Caller(std::string_view operation, const Json& args, CallOutcome& outcome, Component* self = nullptr);

  Mode mode() const { return mode_; }
  bool loading() const { return mode_ == Mode::Load; }

  /// A setting: loaded when the source has it (else left at its default), always dumped.
  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    if (mode_ == Mode::Load) {
      if (const Json* j = Take(name)) FieldCodec<T>::Load(*j, value, FieldScope{*ctx_, Join(name)});
    } else if (mode_ == Mode::Dump) {
      (*out_)[std::string(name)] = FieldCodec<T>::Dump(value);
    }
    return *this;
  }

  /// A setting the source must have: a missing one is an error of the load ("expected an
  /// integer, got nothing"), as is a bad one.
  template <class T>
  Fields& Required(std::string_view name, T& value) {
    if (mode_ == Mode::Load) {
      const Json* j = Take(name);
      FieldCodec<T>::Load(j ? *j : Missing(), value, FieldScope{*ctx_, Join(name)});
    } else if (mode_ == Mode::Dump) {
      (*out_)[std::string(name)] = FieldCodec<T>::Dump(value);
    }
    return *this;
  }

  /// A number setting that must lie in [range.min, range.max]; a value outside it is an
  /// error naming the field, and the setting keeps its default.
  template <class T>
  Fields& operator()(std::string_view name, T& value, Range<T> range) {
    static_assert(std::is_arithmetic_v<T>);
    if (mode_ != Mode::Load) return (*this)(name, value);
    const auto wide = TakeWide(name, value);
    if (!wide || !wide->json) return *this;
    if (!wide->fits || wide->value < static_cast<Wide<T>>(range.min) || wide->value > static_cast<Wide<T>>(range.max)) {
      ctx_->Error(Join(name), RangeText(range.min, range.max), *wide->json);
      return *this;
    }
    value = static_cast<T>(wide->value);
    return *this;
  }

  /// A count or level setting kept within [limits.min, limits.max]: a value outside is
  /// clamped, with a warning naming the field.
  template <class T>
  Fields& operator()(std::string_view name, T& value, Clamp<T> limits) {
    static_assert(std::is_arithmetic_v<T>);
    if (mode_ != Mode::Load) return (*this)(name, value);
    const auto wide = TakeWide(name, value);
    if (!wide || !wide->json) return *this;
    // Beyond even the wide type (2^64 - 1) is beyond the top.
    const Wide<T> asked = wide->fits ? wide->value : static_cast<Wide<T>>(limits.max);
    // Compared before narrowing: 0.8 read as a double is no float, yet lies inside 0 to 1.
    const Wide<T> within = std::clamp(asked, static_cast<Wide<T>>(limits.min), static_cast<Wide<T>>(limits.max));
    const T clamped = static_cast<T>(within);
    if (!wide->fits || within != asked)
      ctx_->Warning(Join(name), "got " + DumpJson(*wide->json) + ", outside " + DumpJson(Json(limits.min)) + " to " +
                                    DumpJson(Json(limits.max)) + "; clamped to " + DumpJson(Json(clamped)));
    value = clamped;
    return *this;
  }

  /// Run-time state worth seeing in a dump; never loaded, and left out of the description a
  /// copy of a live object is made from (a copy starts afresh, with the settings alone).
  template <class T>
  Fields& State(std::string_view name, const T& value) {
    if (mode_ == Mode::Dump && !detail::DescribingForCopy())
      (*out_)[std::string(name)] = FieldCodec<std::decay_t<T>>::Dump(value);
    return *this;
  }

  /// An operation that scripts and designer-wired hooks may call by name. Its parameters are
  /// read from the call's argument list with the same codecs as settings. Several operations
  /// may share a name (`Toggle()` and `Toggle(bool)`): the first whose parameters take the
  /// arguments runs.
  template <class F>
  Fields& Operation(std::string_view name, F&& fn);
  /// An operation that is one of the described component's own methods, named by its
  /// pointer (`fields.Operation("ResetHealth", &GameManager::ResetHealth)`), so that the
  /// name and the method cannot drift apart; the argument codecs are those of the method's
  /// parameters. A lambda is for an overloaded method or one that needs an adapter.
  template <class C, class R, class... A>
  Fields& Operation(std::string_view name, R (C::*method)(A...)) {
    C* object = MethodTarget<C>(name);
    if (!object) return *this;
    return Operation(name, [object, method](detail::OperationArg<A>... args) { (object->*method)(std::move(args)...); });
  }
  template <class C, class R, class... A>
  Fields& Operation(std::string_view name, R (C::*method)(A...) const) {
    C* object = MethodTarget<C>(name);
    if (!object) return *this;
    return Operation(name, [object, method](detail::OperationArg<A>... args) { (object->*method)(std::move(args)...); });
  }

  /// Loading only: a warning for every key of the source that no field took.
  void WarnUnknownKeys(std::initializer_list<std::string_view> reserved = {});

 private:
  Fields() = default;
  std::string Join(std::string_view name) const {
    return prefix_.empty() ? std::string(name) : prefix_ + "." + std::string(name);
  }
  /// Loading: the source's value for a field (marking the key as taken), or nullptr.
  const Json* Take(std::string_view name);

  /// A number field read wide first (long long or double), so that a number beyond the
  /// field's own type (2^32 for an int) can be told the field's range, not the type's.
  template <class T>
  using Wide = std::conditional_t<std::is_integral_v<T>, long long, double>;
  template <class T>
  struct WideNumber {
    const Json* json = nullptr;  // null: the field is not in the source
    Wide<T> value{};
    bool fits = false;  // false: a number of the right kind, beyond even the wide type
  };
  /// The field as a wide number; nothing (and the codec's own error) when it is not a number
  /// of the field's kind.
  template <class T>
  std::optional<WideNumber<T>> TakeWide(std::string_view name, T& value) {
    WideNumber<T> out;
    out.json = Take(name);
    if (!out.json) return out;
    const bool rightKind = std::is_integral_v<T> ? out.json->is_number_integer() : out.json->is_number();
    if (!rightKind) {
      FieldCodec<T>::Load(*out.json, value, FieldScope{*ctx_, Join(name)});  // says what it wanted
      return std::nullopt;
    }
    LoadContext quiet;
    out.fits = FieldCodec<Wide<T>>::Load(*out.json, out.value, FieldScope{quiet, ""});
    return out;
  }
  static const Json& Missing();
  /// Calling this operation: the described component as a C, or nullptr (and the refusal
  /// said) when it is not one. Any other visit: nullptr, and nothing said.
  template <class C>
  C* MethodTarget(std::string_view name) {
    if (mode_ != Mode::Call || outcome_->called || name != operation_) return nullptr;
    if (C* object = dynamic_cast<C*>(self_)) return object;
    outcome_->found = true;
    if (outcome_->error.empty()) outcome_->error = "operation \"" + std::string(name) + "\" has no component to run on";
    return nullptr;
  }
  template <class T>
  static std::string RangeText(T lo, T hi) {
    if constexpr (std::is_integral_v<T>) {
      return "an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
    } else {
      return "a number from " + DumpJson(Json(lo)) + " to " + DumpJson(Json(hi));
    }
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
  Component* self_ = nullptr;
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

/// Binds the object references read for an operation's arguments in the current world.
void ResolveCallReferences(LoadContext& ctx);
}  // namespace detail

template <class F>
Fields& Fields::Operation(std::string_view name, F&& fn) {
  if (mode_ != Mode::Call || outcome_->called || name != operation_) return *this;
  outcome_->found = true;
  using Args = typename detail::FnTraits<F>::Args;
  constexpr std::size_t arity = std::tuple_size_v<Args>;
  const Json& raw = *args_;
  const Json list = raw.is_array() ? raw : (raw.is_null() ? Json::array() : Json::array({raw}));
  // The first refusal is the one reported when no operation of the name takes the arguments.
  auto refuse = [&](std::string why) {
    if (outcome_->error.empty()) outcome_->error = "operation \"" + std::string(name) + "\"" + std::move(why);
  };
  if (list.size() != arity) {
    refuse(" takes " + std::to_string(arity) + " argument" + (arity == 1 ? "" : "s") + ", got " +
           std::to_string(list.size()));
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
  if (ok && !ctx.refs.empty()) detail::ResolveCallReferences(ctx);
  if (!ok || !ctx.errors.empty()) {
    refuse(": " + (ctx.errors.empty() ? std::string("bad arguments") : ctx.errors.front()));
    return *this;
  }
  outcome_->called = true;
  outcome_->error.clear();
  std::apply(fn, std::move(args));
  return *this;
}

}  // namespace Engine
