#pragma once

#include <vector>

#include "foundations/Singleton.h"
#include "gameflow/LightingType.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
}

/// Switches between the scene's prepared light set-ups: one per lighting mood, in the order
/// of LightingType, the evening one doubling as the terrarium's. One per scene: a second
/// removes its own object.
class LightManager : public Singleton<LightManager> {
  ENGINE_TYPE_NAME(LightManager)

 public:
  /// The set-ups, indexed by LightingType.
  std::vector<Engine::Handle<Engine::GameObject>> light2Ds;

  /// Makes the mood's set-up the only one switched on; a mood with no set-up is warned of
  /// and the lights stay as they are.
  void SetLighting(LightingType lighting);
  /// The terrarium's lights: the evening set-up.
  void SetTerrariumLights();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;

 private:
  void ShowOnly(std::size_t index);
};
