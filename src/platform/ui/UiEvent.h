#pragma once

#include <functional>

#include "platform/core/reflection/Hook.h"
#include "platform/core/Event.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// An interface event (a click, a changed value) with two kinds of listener: the calls a
/// designer wired in the scene file, and handlers added in code. In a scene file it is
/// written as a hook: "onClick": [{"target": "/Game", "call": "LevelManager.Begin"}].
/// Hooked calls take their argument from the file, not the event's value; code handlers get
/// the value.
template <class... Args>
class UiEvent {
 public:
  /// The designer-wired calls, made first, in order.
  Hook hook;
  /// The code handlers, raised after the hook.
  Event<Args...> listeners;

  /// A code handler, after the ones already there, for as long as the subscription lives.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
    return listeners.Subscribe(std::move(handler));
  }
  /// Removes the code handlers; the designer's calls stay.
  void RemoveAllListeners() { listeners.Clear(); }

  void Invoke(Args... args) const {
    hook.Invoke();
    listeners.Raise(args...);
  }
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static bool Load(const Json& j, UiEvent<Args...>& v, const FieldScope& s) {
    return FieldCodec<Hook>::Load(j, v.hook, s);
  }
  static Json Dump(const UiEvent<Args...>& v) { return FieldCodec<Hook>::Dump(v.hook); }
};

}  // namespace Engine
