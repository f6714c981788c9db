#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// Colours along a line from 0 to 1: keys at times, blended straight between neighbours and
/// held beyond the first and the last. With no key it is white everywhere.
///   [[0, "#ff4a3d"], [0.5, "#ffd23f"], [1, "#7cff6b"]]
class Gradient {
 public:
  struct Key {
    float time = 0.0f;
    Color color;
  };

  Gradient() = default;
  /// Keys in any order; they are kept by time.
  explicit Gradient(std::vector<Key> keys);

  Color Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

/// A list of keys, each [time, colour] with the time from 0 to 1 and the colour as colours
/// are written anywhere ("#RRGGBB", [r, g, b, a]).
template <>
struct FieldCodec<Gradient> {
  static bool Load(const Json& j, Gradient& v, const FieldScope& s);
  static Json Dump(const Gradient& v);
};

}  // namespace Engine
