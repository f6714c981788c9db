/*
 * Keeps a drop-down and the selected terrarium object in step on their layer. A selection change
 * from the mover moves the layer subscription to the new object and shows that object's layer. A
 * choice in the control goes the other way, to the manager's default layer and to the mover.
 * Updates coming from the object are written without notifying, so they do not return through
 * OnValueChanged.
 */
#include "terrarium/TerraLayerDropdown.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Dropdown.h"
#include "terrarium/DecorationMover.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumManager.h"

void TerraLayerDropdown::Describe(Engine::Fields& fields) {
  fields("terrariumManager", terrariumManager)("decorationMover", decorationMover);
  const TerrariumDecoration* followed = selectedDecor.Get();
  fields.State("selectedDecor", followed ? followed->gameObject().Path() : std::string());
}

void TerraLayerDropdown::Awake() {
  if (auto* control = gameObject().GetComponent<Engine::Dropdown>()) dropdown = control->handleAs<Engine::Dropdown>();
  else Engine::Log::Error("TerraLayerDropdown at \"" + gameObject().Path() + "\" needs a Dropdown beside it");
}

void TerraLayerDropdown::OnEnable() {
  if (Engine::Dropdown* control = dropdown.Get())
    ListenWhileEnabled(control->onValueChanged, &TerraLayerDropdown::OnValueChanged);
  DecorationMover* mover = decorationMover.Get();
  // OnEnable runs again at each switching on, so the active() test keeps the handler from being
  // subscribed twice. Nothing here ends it on disabling, which is why selections made while the
  // control is hidden still arrive.
  if (mover && !moverSubscription_.active())
    moverSubscription_ =
        mover->OnSelectedDecorationChange.Subscribe([this](TerrariumDecoration* d) { OnSelectionChange(d); });
}

void TerraLayerDropdown::OnSelectionChange(TerrariumDecoration* decoration) {
  // Dropped before the null check, so neither a deselection nor a switch to another object leaves
  // the previous one reporting here.
  layerSubscription_.Reset();
  selectedDecor = decoration ? decoration->handleAs<TerrariumDecoration>() : Engine::Handle<TerrariumDecoration>{};
  if (!decoration) return;
  TerrariumManager* manager = terrariumManager.Get();
  const int k = manager ? manager->layers.FindIdIndex(decoration->LayerId()) : -1;
  if (Engine::Dropdown* control = dropdown.Get(); control && k >= 0) control->SetValueWithoutNotify(k);
  if (manager) manager->SetDefaultLayer(k);
  layerSubscription_ = decoration->OnLayerChange.Subscribe([this](int id) { OnLayerChange(id); });
}

void TerraLayerDropdown::OnLayerChange(int layerId) {
  const TerrariumManager* manager = terrariumManager.Get();
  const int k = manager ? manager->layers.FindIdIndex(layerId) : -1;
  if (Engine::Dropdown* control = dropdown.Get(); control && k >= 0) control->SetValueWithoutNotify(k);
}

void TerraLayerDropdown::OnValueChanged(int value) {
  if (TerrariumManager* manager = terrariumManager.Get()) manager->SetDefaultLayer(value);
  if (DecorationMover* mover = decorationMover.Get()) mover->SetLayer(value);
}
