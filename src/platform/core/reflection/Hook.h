#pragma once

#include <string>
#include <vector>

#include "platform/core/reflection/Fields.h"

namespace Engine {

/// One designer-wired call: an object, a component type and an operation, with at most one
/// argument, exactly as a script calls one:
///   {"target": "/Game", "call": "LevelManager.Begin", "arg": 2}
struct HookCall {
  Handle<GameObject> target;
  std::string call;
  Json arg;

  void Describe(Fields& fields) { fields("target", target)("call", call)("arg", arg); }
};

/// A designer-wired event hook: the calls a button click (or any other event) makes, in order.
class Hook {
 public:
  std::vector<HookCall> calls;

  /// Makes every call; a gone target or a failed call is logged and the rest still run. A
  /// call that comes back round to this same hook while it runs (a button whose click hook
  /// clicks the button) is refused with an error, so a wiring loop never runs away.
  void Invoke() const;
  bool empty() const { return calls.empty(); }

 private:
  mutable bool invoking_ = false;
};

template <>
struct FieldCodec<Hook> {
  static bool Load(const Json& j, Hook& v, const FieldScope& s) {
    return FieldCodec<std::vector<HookCall>>::Load(j, v.calls, s);
  }
  static Json Dump(const Hook& v) { return FieldCodec<std::vector<HookCall>>::Dump(v.calls); }
};

}  // namespace Engine
