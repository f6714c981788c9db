#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/RuntimeAnimatorController.h"
#include "platform/core/Json.h"

namespace Engine {

/// Another controller's state machine with some states' frames replaced, by state name (in
/// every layer that has a state of that name): a gentler-looking critter that moves exactly
/// like the original. A data asset:
///   {"type": "AnimatorOverrideController", "name": "LadyBugCensored",
///    "controller": "LadyBugController", "overrides": {"Walk": ["critters/ladybug_soft_0"]}}
/// The states keep the controller's timing (a play lasts as long as the controller's own
/// frames take), and the replacement frames share that time out evenly. An override naming
/// a state the controller does not have is an error of this file.
class AnimatorOverrideController final : public RuntimeAnimatorController {
  ENGINE_TYPE_NAME(AnimatorOverrideController)

 public:
  /// The controller whose state machine is played.
  std::shared_ptr<AnimatorController> controller;
  /// State name -> the frames shown instead; read when every asset has loaded.
  Json overrides = Json::object();

  const AnimatorController* stateMachine() const override { return controller ? controller->stateMachine() : nullptr; }
  const std::vector<std::string>& Frames(std::size_t layer, std::size_t state) const override;

  void Describe(Fields& fields) override;
  /// Reads the overrides against the controller's states, now that it has loaded.
  void OnLoaded(LoadContext& ctx) override;

 private:
  // Every state's frames by layer, the controller's where no override replaces them; empty
  // until loaded.
  std::vector<std::vector<std::vector<std::string>>> frames_;
};

}  // namespace Engine
