#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/AnimatorTransition.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

/// One state of a layer: the frames it shows, how fast, whether it repeats, the behaviours
/// that run while it plays and the transitions out of it:
///   {"name": "Walk", "frames": ["critters/ladybug_walk_0", "critters/ladybug_walk_1"],
///    "frameRate": 8, "loop": true, "speed": 1, "behaviours": [...], "transitions": [...]}
struct AnimatorState {
  static constexpr float kFastestFrameRate = 1000.0f;
  static constexpr float kFastestSpeed = 100.0f;

  std::string name;
  /// Art names under content/art/; empty for a state that shows nothing of its own (the
  /// layers below then decide the picture).
  std::vector<std::string> frames;
  /// Frames per second at speed 1, above 0.
  float frameRate = 12.0f;
  /// A looping state starts its frames again after the last; one that does not holds the last.
  bool loop = true;
  /// Multiplies the animator's own speed for this state; 0 holds its frame.
  float speed = 1.0f;
  /// Each {"type": "SomeBehaviour", ...its settings}; every animator makes its own copies.
  std::vector<Json> behaviours;
  std::vector<AnimatorTransition> transitions;

  /// Seconds one play of the frames lasts at speed 1; a state without frames lasts one frame.
  float length() const { return static_cast<float>(std::max<std::size_t>(frames.size(), 1)) / frameRate; }

  void Describe(Fields& fields) {
    fields.Required("name", name)("frames", frames);
    fields("frameRate", frameRate, Range<float>{0.0f, kFastestFrameRate})("loop", loop);
    fields("speed", speed, Range<float>{0.0f, kFastestSpeed})("behaviours", behaviours)("transitions", transitions);
  }
};

}  // namespace Engine
