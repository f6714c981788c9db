/*
 * Keeps an overlay on the selected object and passes its button presses on. The selection belongs
 * to the mover: this component reads it afresh for each action and listens to its event to show or
 * hide the buttons. Turning while a button is held is a routine, started by StartRotate and ended
 * by StopRotate or by the loss of the selection.
 */
#include "terrarium/DecorationOptions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "terrarium/DecorationMover.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumManager.h"

void DecorationOptions::Describe(Engine::Fields& fields) {
  fields("mover", mover)("rotateSpeed", rotateSpeed)("display", display)("camera", camera);
  fields.State("turning", turning_.running());
  fields.Operation("DestroyDecoration", &DecorationOptions::DestroyDecoration);
  fields.Operation("MoveUpLayer", &DecorationOptions::MoveUpLayer);
  fields.Operation("MoveDownLayer", &DecorationOptions::MoveDownLayer);
  fields.Operation("RotateSelected", &DecorationOptions::RotateSelected);
  fields.Operation("StartRotate", &DecorationOptions::StartRotate);
  fields.Operation("StopRotate", &DecorationOptions::StopRotate);
}

TerrariumDecoration* DecorationOptions::Selected() const {
  const DecorationMover* m = mover.Get();
  return m ? m->SelectedDecoration() : nullptr;
}

void DecorationOptions::Start() {
  // A camera given as a setting is kept. Update looks for the main camera again if the handle is
  // empty or its camera has gone.
  if (!camera)
    if (Engine::Camera* main = Engine::Camera::main()) camera = main->handleAs<Engine::Camera>();
}

void DecorationOptions::OnEnable() {
  if (DecorationMover* m = mover.Get()) {
    ListenWhileEnabled(m->OnSelectedDecorationChange, &DecorationOptions::OnSelection);
    // Selections made before this component was listening raised no call here, so the current one
    // is applied by hand.
    OnSelection(m->SelectedDecoration());
  }
}

void DecorationOptions::OnSelection(TerrariumDecoration* decoration) {
  if (Engine::GameObject* shown = display.Get()) shown->SetActive(decoration != nullptr);
}

void DecorationOptions::Update() {
  const TerrariumDecoration* selected = Selected();
  const Engine::Camera* cam = camera.Get();
  if (!cam) cam = Engine::Camera::main();
  auto* rect = gameObject().GetComponent<Engine::RectTransform>();
  // This moves the component's own object, not display. With nothing selected it stays at its last
  // place.
  if (selected && cam && rect) rect->SetScreenPosition(cam->WorldToScreenPoint(selected->transform().position()));
}

void DecorationOptions::DestroyDecoration() {
  TerrariumDecoration* selected = Selected();
  if (!selected) return;
  if (TerrariumManager* manager = TerrariumManager::Instance()) manager->DestroyDecoration(selected);
  // Clearing the selection through the mover raises its event, and OnSelection then hides the
  // buttons. It comes last because the manager still needs the selected object.
  if (DecorationMover* m = mover.Get()) m->SetSelectedDecoration(nullptr);
}

void DecorationOptions::MoveUpLayer() {
  if (DecorationMover* m = mover.Get()) m->MoveUpLayer(m->SelectedDecoration());
}

void DecorationOptions::MoveDownLayer() {
  if (DecorationMover* m = mover.Get()) m->MoveDownLayer(m->SelectedDecoration());
}

void DecorationOptions::RotateSelected(float amount) {
  if (TerrariumDecoration* selected = Selected()) selected->Rotate(amount);
}

void DecorationOptions::StartRotate(float modifier) {
  // A turn still running is stopped first; otherwise two routines would run at once and their
  // speeds would add up.
  if (turning_.running()) StopRoutine(turning_);
  turning_ = {};
  if (Selected()) turning_ = StartRoutine(Turning(modifier));
}

void DecorationOptions::StopRotate() {
  // With nothing selected there is no need to stop it: Turning ends by itself when it next finds
  // no selection.
  if (turning_.running() && Selected()) StopRoutine(turning_);
}

Engine::Routine DecorationOptions::Turning(float modifier) {
  for (;;) {
    // The selection is read again on each pass, so the routine never keeps a pointer across
    // frames, and if another object gets selected the turn carries on with that one.
    TerrariumDecoration* selected = Selected();
    if (!selected) co_return;
    // Scaled by the frame time to be independent of the frame rate: speed 90, modifier -1 and a
    // frame of 0.02 seconds turn it by -1.8 degrees.
    selected->Rotate(rotateSpeed * modifier * Engine::Time::deltaTime());
    auto end = Engine::EndOfFrame();
    co_await end;
  }
}
