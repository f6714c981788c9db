/*
 * Holds one shared empty list, so Frames can return a reference.
 */
#include "platform/anim/RuntimeAnimatorController.h"

namespace Engine {

const std::vector<std::string>& RuntimeAnimatorController::NoFrames() {
  static const std::vector<std::string> none;
  return none;
}

}  // namespace Engine
