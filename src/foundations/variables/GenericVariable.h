#pragma once

#include <utility>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/reflection/Fields.h"

/// One shared value in a data asset, read and written by scene objects that do not know
/// each other (the powerup switches are the game's own). Each write raises OnChangeValue.
/// Loaded assets live for the whole run; copies made by references at run time live as long
/// as the reference holding them.
template <class T>
class GenericVariable : public Engine::Asset {
 public:
  /// The handlers told about every write, with the value written.
  using ChangeValue = Engine::Event<T>;

  /// The stored value. Its content setting is the value the run starts with.
  T value{};
  /// Raised on every write of the value, also when the new value equals the old one, so a
  /// listener can treat each write as an event (a powerup used twice counts twice).
  /// Subscribe with OnChangeValue.Add and unsubscribe with OnChangeValue.Remove.
  ChangeValue OnChangeValue;

  const T& Value() const { return value; }
  /// Stores v, then tells the handlers present when the write began; a handler added while
  /// they are being told hears of the next write only.
  void SetValue(T v) {
    value = std::move(v);
    OnChangeValue.Raise(value);
  }

  void Describe(Engine::Fields& fields) override { fields("value", value); }
};
