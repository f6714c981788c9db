#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorControllerLayer.h"
#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/RuntimeAnimatorController.h"

namespace Engine {

/// A sprite critter's animation state machines, as a data asset:
///   {"type": "AnimatorController", "name": "LadyBugController",
///    "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "hp", "type": "Int", "default": 3}],
///    "layers": [{"name": "Base", "defaultState": "Walk", "states": [...], "anyStateTransitions": [...]}]}
/// When it loads it checks what one field alone cannot: that transitions lead to states of
/// their layer, conditions name parameters and test them in a way that fits their type,
/// default states exist, state and parameter names are not used twice, there is a layer at
/// all, and that each behaviour's type and settings are good. A transition with a bad part
/// never fires; a bad default state leaves the layer starting at its first state.
class AnimatorController final : public RuntimeAnimatorController {
  ENGINE_TYPE_NAME(AnimatorController)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  const AnimatorController* stateMachine() const override { return loaded_ ? this : nullptr; }
  const std::vector<std::string>& Frames(std::size_t layer, std::size_t state) const override;

  /// The place of the parameter of that name in parameters, or -1.
  int FindParameter(std::string_view name) const;
  /// Whether the behaviours' types and settings were checked as it loaded (they are when the
  /// content's type list was there to check them against). Unchecked ones are checked by
  /// each animator as it wakes, and their problems said once.
  bool behavioursChecked() const { return behavioursChecked_; }

  void Describe(Fields& fields) override;
  /// Checks and links the whole state machine; it plays only once this has run.
  void OnLoaded(LoadContext& ctx) override;

 private:
  void CheckParameters(LoadContext& ctx);
  void LinkLayer(AnimatorControllerLayer& layer, const std::string& field, LoadContext& ctx);
  void LinkTransition(AnimatorTransition& transition, const AnimatorControllerLayer& layer, const std::string& field,
                      LoadContext& ctx) const;
  bool LinkCondition(AnimatorCondition& condition, const std::string& field, LoadContext& ctx) const;
  void CheckBehaviour(const Json& entry, const std::string& field, LoadContext& ctx) const;

  bool loaded_ = false;
  bool behavioursChecked_ = false;
};

}  // namespace Engine
