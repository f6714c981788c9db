#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Engine {

class AnimatorController;

/// What an Animator's "controller" setting names: a controller of its own, or an override
/// that plays another controller's state machine with some states' frames replaced. A data
/// asset, shared by every animator that names it and alive for the whole run.
class RuntimeAnimatorController : public Asset {
  ENGINE_TYPE_NAME(RuntimeAnimatorController)

 public:
  /// The state machine played: parameters, layers, states and transitions. nullptr when
  /// there is none to play (an override whose controller did not load). Good as long as
  /// this asset is.
  virtual const AnimatorController* stateMachine() const = 0;
  /// The frames (art names) a state of the state machine shows under this controller, by
  /// its layer's and its own place in the lists; empty past the end. Good as long as this
  /// asset is.
  virtual const std::vector<std::string>& Frames(std::size_t layer, std::size_t state) const = 0;

 protected:
  static const std::vector<std::string>& NoFrames();
};

}  // namespace Engine
