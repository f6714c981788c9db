#pragma once

#include "platform/core/reflection/FieldCodec.h"
#include "platform/input/Key.h"

namespace Engine {

/// A key in records and scripts: its name ("Escape").
template <>
struct FieldCodec<Key> : EnumCodecBase<Key, FieldCodec<Key>> {
  static constexpr const auto& names = kKeyNames;
};

}  // namespace Engine
