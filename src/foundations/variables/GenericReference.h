#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

/// A component setting that either holds its own constant or goes through a shared variable
/// asset (U, a GenericVariable<T>), so a designer can wire a component to a shared value or
/// give it a fixed one without code changes. A plain record: it lives inside its component.
///   content: {"useConstant": false, "variable": "DoubleDamage"} or {"constantVariable": true}
template <class T, class U>
class GenericReference {
 public:
  static constexpr std::string_view NoVariableWarning =
      "A reference is not using constant but no variable is set!";

  /// True: reads and writes go to constantVariable; false: through variable.
  bool useConstant = true;
  T constantVariable{};
  /// The shared variable; may be unset, in which case reads fall back to the constant.
  std::shared_ptr<U> variable;

  /// The constant, or the variable's value. A reference told to use a variable that was
  /// never wired warns on every read and gives the constant, so a level still plays.
  T Value() const {
    if (useConstant) return constantVariable;
    if (!variable) {
      Engine::Log::Warning(NoVariableWarning);
      return constantVariable;
    }
    return variable->Value();
  }
  /// Writes the constant, or the variable (raising its change event). A write to a reference
  /// that should go through a variable but has none is refused with the same warning as a
  /// read: storing it in the constant would make the designer's missing wire look like it
  /// works, and the next read would still warn.
  void SetValue(T v) {
    if (useConstant) {
      constantVariable = std::move(v);
      return;
    }
    if (!variable) {
      Engine::Log::Warning(NoVariableWarning);
      return;
    }
    variable->SetValue(std::move(v));
  }
  operator T() const { return Value(); }

  /// A new V with the source's settings and, when the source has a variable, a private
  /// run-time variable holding its current value: the copy shares no state with the source.
  template <class V>
    requires std::derived_from<V, GenericReference>
  static V Copy(const V& source) {
    V copy;
    copy.CopyFrom(source);
    return copy;
  }
  /// Copy applied to this reference.
  template <class V>
    requires std::derived_from<V, GenericReference>
  V Copy() const {
    V copy;
    copy.CopyFrom(*this);
    return copy;
  }
  /// Takes other's settings; its variable, when set, as a private run-time copy of its value.
  /// When other has no variable, this reference keeps its own.
  template <class V>
    requires std::derived_from<V, GenericReference>
  void CopyFrom(const V& other) {
    const GenericReference& source = other;
    useConstant = source.useConstant;
    constantVariable = source.constantVariable;
    if (source.variable) variable = FreshVariable(source.variable->Value());
  }
  /// CopyFrom in the other direction: writes this reference's settings into other.
  template <class V>
    requires std::derived_from<V, GenericReference>
  void CopyTo(V& other) const {
    other.CopyFrom(*this);
  }

  void Describe(Engine::Fields& fields) {
    fields("useConstant", useConstant)("constantVariable", constantVariable)("variable", variable);
  }

 private:
  // Not an asset: nobody else can find it by name, so it stays private to the copy. Written
  // through SetValue, as any write is; nobody listens yet.
  static std::shared_ptr<U> FreshVariable(const T& value) {
    auto fresh = std::make_shared<U>();
    fresh->SetValue(value);
    return fresh;
  }
};
