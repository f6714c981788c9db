#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class Dropdown;
}
class DecorationMover;
class TerrariumDecoration;
class TerrariumManager;

/// The layer drop-down: entry k stands for the k-th allowed layer (back to front). It shows
/// the selected object's layer, and choosing an entry puts the selected object there and
/// makes it the layer new objects go on. It follows the selection even while hidden.
class TerraLayerDropdown : public Engine::Component {
  ENGINE_TYPE_NAME(TerraLayerDropdown)

 public:
  Engine::Handle<TerrariumManager> terrariumManager;  // setting
  Engine::Handle<DecorationMover> decorationMover;    // setting

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnSelectionChange(TerrariumDecoration* decoration);
  void OnLayerChange(int layerId);
  void OnValueChanged(int value);

  Engine::Handle<TerrariumDecoration> selectedDecor;
  Engine::Handle<Engine::Dropdown> dropdown;
  Engine::Subscription moverSubscription_;  // made once, ends with the drop-down
  Engine::Subscription layerSubscription_;  // the followed object's layer changes
};
