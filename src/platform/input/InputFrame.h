#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace Engine {

class Fields;
struct LoadContext;

/// Everything the player did in one frame: the record a run is recorded as, replayed from
/// and scripted with. Built once a frame, before any Update, and unchanged until the next.
struct InputFrame {
  /// The touches of this frame, in the order their fingers went down.
  std::vector<Touch> touches;
  /// The keys pressed down this frame, each once.
  std::vector<Key> keysDown;
  /// How far the mouse wheel turned this frame, in notches: positive rolled away from the
  /// player (up), negative towards. A desktop's stand-in for a second finger's twist.
  float wheel = 0.0f;

  bool operator==(const InputFrame&) const = default;

  /// {"touches": [{"fingerId": 0, "position": [x, y], "deltaPosition": [dx, dy],
  ///   "phase": "Began"}], "keysDown": ["Space"], "wheel": 0}; positions in screen pixels,
  /// bottom-left origin; the wheel in notches.
  Json ToJson() const;
  /// The frame a ToJson record describes, or none with the errors in the context (each
  /// naming its field, as content errors do).
  static std::optional<InputFrame> FromJson(const Json& record, LoadContext& ctx);
  /// The same, with the first error in `error`.
  static std::optional<InputFrame> FromJson(const Json& record, std::string& error);

  void Describe(Fields& fields);
};

}  // namespace Engine
