#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// Where one layer of an Animator is: what its state machine behaviours are told in every
/// callback, and what Animator::GetCurrentAnimatorStateInfo answers. A copy: it does not
/// change as the animator plays on.
struct AnimatorStateInfo {
  std::string name;  // the state's name; empty when the layer plays nothing
  int layer = 0;     // the layer's place in the controller's list
  /// Plays of the state's frames since it was entered: 0 at entry, 1 at the end of the first
  /// play; it keeps growing while a looping state repeats, and past 1 in one that holds its
  /// last frame.
  float normalizedTime = 0.0f;
  /// Seconds one play of the frames lasts at speed 1 (frame count over frame rate).
  float length = 0.0f;
  bool loop = false;
  /// The frame shown, from 0; -1 when the state has no frames.
  int frame = -1;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace Engine
