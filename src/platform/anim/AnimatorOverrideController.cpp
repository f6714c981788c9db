#include "platform/anim/AnimatorOverrideController.h"

#include "platform/core/reflection/Fields.h"

namespace Engine {

const std::vector<std::string>& AnimatorOverrideController::Frames(std::size_t layer, std::size_t state) const {
  if (layer < frames_.size() && state < frames_[layer].size()) return frames_[layer][state];
  return controller ? controller->Frames(layer, state) : NoFrames();
}

void AnimatorOverrideController::Describe(Fields& fields) {
  fields("controller", controller)("overrides", overrides);
}

void AnimatorOverrideController::OnLoaded(LoadContext& ctx) {
  frames_.clear();
  if (!controller) {
    // A name that is not a controller is an error already; no name at all is one now.
    if (!ctx.HasErrorAt("controller")) ctx.Error("controller", "the name of an AnimatorController asset", Json());
    return;
  }
  if (!overrides.is_object()) {
    ctx.Error("overrides", "an object of state names and the frames each shows instead", overrides);
    return;
  }
  // Every asset's settings are read before any OnLoaded, so the controller's states are there
  // whichever file loaded first.
  for (const auto& layer : controller->layers) {
    auto& states = frames_.emplace_back();
    for (const auto& state : layer.states) states.push_back(state.frames);
  }
  for (const auto& [stateName, value] : overrides.items()) {
    const std::string field = "overrides." + stateName;
    std::vector<std::string> frames;
    if (!FieldCodec<std::vector<std::string>>::Load(value, frames, FieldScope{ctx, field})) continue;
    bool found = false;
    for (std::size_t l = 0; l < controller->layers.size(); ++l) {
      const int s = controller->layers[l].FindState(stateName);
      if (s < 0) continue;
      frames_[l][static_cast<std::size_t>(s)] = frames;
      found = true;
    }
    if (!found) ctx.Error(field, "the name of a state of \"" + controller->name() + "\"", Json(stateName));
  }
}

}  // namespace Engine
