#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "terrarium/IDecorationMenu.h"

namespace Engine {
class Slider;
}
class TerrariumCritterData;

/// A critter inventory item's progress bar: the catches towards its next unit, out of the
/// catches a unit takes. Given a critter entry it switches its object on; an item of a
/// decoration leaves it as it is (an item template keeps its bar off for those).
class TerraCritterUnlockSlider : public Engine::Component, public IDecorationMenu {
  ENGINE_TYPE_NAME(TerraCritterUnlockSlider)

 public:
  std::shared_ptr<TerrariumCritterData> critterData;  // setting, or given by the item
  Engine::Handle<Engine::Slider> slider;              // the slider beside it, found as it wakes

  void SetDecorationData(const std::shared_ptr<TerrariumDecorationData>& data) override;
  void UpdateSlider();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override { UpdateSlider(); }
};
