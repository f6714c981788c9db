/*
 * Turns touches and the mouse wheel into picking up, dragging and turning terrarium objects. Each
 * Update runs Move first, so an object picked up in a frame is already active when Rotate and
 * TurnByWheel look for one. Two handles carry the state: the active object is the one held and is
 * dropped when the touch ends, while the selected one outlasts the touch for the layer operations
 * and the wheel. The manager's events set the starting layer order and hand over newly placed
 * objects.
 */
#include "terrarium/DecorationMover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumManager.h"

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;

void DecorationMover::Describe(Engine::Fields& fields) {
  fields("terrariumManager", terrariumManager)("wheelDegrees", wheelDegrees);
  // These values are only reported in a dump; in the other modes Describe handles just the two
  // settings and the operation.
  if (fields.mode() == Engine::Fields::Mode::Dump) {
    const TerrariumDecoration* active = activeDecoration.Get();
    const TerrariumDecoration* selected = selectedDecoration.Get();
    fields.State("ActiveDecoration", active ? active->gameObject().Path() : std::string());
    fields.State("SelectedDecoration", selected ? selected->gameObject().Path() : std::string());
    fields.State("layerOrder", layerOrder_);
  }
  fields.Operation("SetLayer", &DecorationMover::SetLayer);
}

TerrariumManager* DecorationMover::Manager() const {
  // The manager set on this component wins; the shared instance is the fallback.
  if (TerrariumManager* m = terrariumManager.Get()) return m;
  return TerrariumManager::Instance();
}

void DecorationMover::OnEnable() {
  ListenWhileEnabled(TerrariumManager::OnTerrariumLoad, &DecorationMover::OnTerrariumLoad);
  ListenWhileEnabled(TerrariumManager::OnDecorationInstantiate, &DecorationMover::OnDecorationInstantiate);
}

void DecorationMover::Update() {
  Move();
  Rotate();
  TurnByWheel();
}

// ---- touches -----------------------------------------------------------------------------

bool DecorationMover::GetTouchDown(int index) {
  // The count is tested first, so GetTouch is only asked for an index that exists in this frame.
  return Input::touchCount() > index && Input::GetTouch(index).phase == TouchPhase::Began;
}

bool DecorationMover::GetTouchUp(int index) {
  return Input::touchCount() > index && Input::GetTouch(index).phase == TouchPhase::Ended;
}

bool DecorationMover::IsPointerOverUI(int index) {
  const Engine::EventSystem* events = Engine::EventSystem::current();
  return events && Input::touchCount() > index && events->IsPointerOverGameObject(Input::GetTouch(index).fingerId);
}

Vector2 DecorationMover::GetTouchPosition() const {
  const Engine::Camera* camera = Engine::Camera::main();
  if (!camera || Input::touchCount() == 0) return {};
  return camera->ScreenToWorldPoint(Input::GetTouch(0).position);
}

TerrariumDecoration* DecorationMover::GetTouchedTerrariumDecoration() const {
  Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint(GetTouchPosition());
  // Only the object that carries the collider is searched. A collider without a
  // TerrariumDecoration beside it gives null, which SelectDecoration treats like bare ground.
  return hit ? hit->gameObject().GetComponent<TerrariumDecoration>() : nullptr;
}

// ---- picking up, dragging, twisting ------------------------------------------------------

void DecorationMover::Move() {
  // A touch on bare ground passes null and so clears the selection. One over the interface skips
  // the call, which keeps the selection for the button being pressed.
  if (GetTouchDown(0) && !IsPointerOverUI(0)) SelectDecoration(GetTouchedTerrariumDecoration(), GetTouchPosition());
  if (TerrariumDecoration* active = activeDecoration.Get(); active && Input::touchCount() > 0)
    active->OnDrag(GetTouchPosition() + touchOffset);
  // The release comes after the drag, so the finger's last position still reaches the object. Only
  // the active object is dropped here; the selection stays.
  if (GetTouchUp(0)) {
    SetActiveDecoration(nullptr);
    if (TerrariumManager* manager = TerrariumManager::Instance()) manager->BeginSaveTimer();
  }
}

void DecorationMover::SelectDecoration(TerrariumDecoration* decoration, Vector2 touchPos) {
  SetActiveDecoration(decoration);
  // Keeps the touched point under the finger: an object at (5, 3) touched at (4, 3) gets the
  // offset (1, 0), and a finger moved to (6, 3) drags it to (7, 3).
  if (decoration) touchOffset = decoration->transform().position() - touchPos;
  TerrariumDecoration* active = activeDecoration.Get();
  // This must run before the selection is written below, because it compares with the previous
  // one. A newly selected object takes the next order, 5 after 4, while touching the selected one
  // again uses up no number.
  if (active && active != selectedDecoration.Get()) active->SetLayerOrder(++layerOrder_);
  SetSelectedDecoration(active);
}

void DecorationMover::SetActiveDecoration(TerrariumDecoration* decoration) {
  // The old object is let go before the new one is marked. In the other order, picking up the same
  // object again would leave it with held false.
  if (TerrariumDecoration* before = activeDecoration.Get()) before->held = false;
  if (decoration) decoration->held = true;
  activeDecoration = decoration ? decoration->handleAs<TerrariumDecoration>() : Engine::Handle<TerrariumDecoration>{};
  OnActiveDecorationChange.Raise(decoration);
}

void DecorationMover::SetSelectedDecoration(TerrariumDecoration* decoration) {
  // The handle is written before the events are raised, so a listener that calls
  // SelectedDecoration already gets the new value.
  selectedDecoration = decoration ? decoration->handleAs<TerrariumDecoration>() : Engine::Handle<TerrariumDecoration>{};
  OnSelectedDecorationChange.Raise(decoration);
  OnAnySelection.Raise(decoration);
}

void DecorationMover::Rotate() {
  TerrariumDecoration* active = activeDecoration.Get();
  if (!active || Input::touchCount() <= 1) {
    // With fewer than two fingers or nothing held, the reference direction is cleared. The next
    // twist then only records its first direction and turns nothing in that frame.
    rotationVector = {};
    return;
  }
  const Engine::Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
  // The direction is normalized, so spreading or pinching the fingers along the same line does not
  // turn the object.
  const Vector2 d = (second.position - first.position).Normalized();
  if (d == Vector2{}) return;  // two fingers on one point point nowhere
  // A finger put down again (or another pair of fingers) starts a new twist: the line
  // between them jumps, and turning by that jump would spin the object at the touch.
  const bool samePair = first.fingerId == twistFingers_[0] && second.fingerId == twistFingers_[1] &&
                        first.phase != TouchPhase::Began && second.phase != TouchPhase::Began;
  // Written only after samePair has been worked out, since that compares with the fingers of the
  // previous twist frame.
  twistFingers_ = {first.fingerId, second.fingerId};
  if (rotationVector != Vector2{} && samePair) {
    // Cross and dot give the signed angle from the last direction to this one. From (1, 0) to (0,
    // 1) the cross is 1 and the dot is 0, so atan2 gives a quarter turn, +90 degrees; the reverse
    // gives -90.
    const float cross = rotationVector.x * d.y - rotationVector.y * d.x;
    const float dot = Vector2::Dot(rotationVector, d);
    active->Rotate(std::atan2(cross, dot) * 180.0f / std::numbers::pi_v<float>);
  }
  // Stored even when nothing was turned, so that the next frame measures from this direction and
  // each step is applied once.
  rotationVector = d;
}

void DecorationMover::TurnByWheel() {
  const float notches = Input::mouseWheel();
  if (notches == 0.0f) return;
  TerrariumDecoration* target = activeDecoration.Get();
  if (!target) target = selectedDecoration.Get();
  if (target) target->Rotate(notches * wheelDegrees);
}

// ---- the manager's events ----------------------------------------------------------------

void DecorationMover::OnTerrariumLoad() {
  // Counting goes on from the number of placed objects: after a load with 8 of them, the next
  // object selected gets order 9.
  if (TerrariumManager* manager = Manager()) layerOrder_ = manager->Count();
}

void DecorationMover::OnDecorationInstantiate(TerrariumDecoration* decoration) {
  // The object's own position stands in for the touch point, which makes the offset zero: while
  // dragged, its position is exactly the finger's.
  if (decoration) SelectDecoration(decoration, decoration->transform().position());
}

// ---- layers ------------------------------------------------------------------------------

bool DecorationMover::CanGoUpLayer(const TerrariumDecoration& decoration) const {
  const TerrariumManager* manager = Manager();
  return manager && manager->CanGoUpLayer(decoration);
}

bool DecorationMover::CanGoDownLayer(const TerrariumDecoration& decoration) const {
  const TerrariumManager* manager = Manager();
  return manager && manager->CanGoDownLayer(decoration);
}

void DecorationMover::MoveUpLayer(TerrariumDecoration* decoration) {
  Engine::Log::Info("Going up layer");
  const TerrariumManager* manager = Manager();
  // The index used below has no range check of its own, so a yes from CanGoUpLayer must mean that
  // a next layer exists. With the ids 10, 20, 30 an object on 20 is at index 1 and moves to 30.
  if (!decoration || !manager || !manager->CanGoUpLayer(*decoration)) return;
  const std::vector<int> ids = manager->layers.LayerIDs();
  const int at = manager->layers.FindIdIndex(decoration->LayerId());
  // One on no allowed layer goes to the back-most: index -1 + 1.
  decoration->SetLayer(ids[static_cast<std::size_t>(at + 1)]);
}

void DecorationMover::MoveDownLayer(TerrariumDecoration* decoration) {
  Engine::Log::Info("Going down layer");
  const TerrariumManager* manager = Manager();
  if (!decoration || !manager || !manager->CanGoDownLayer(*decoration)) return;
  const int at = manager->layers.FindIdIndex(decoration->LayerId());
  if (at < 1) return;  // on no allowed layer: it cannot go down
  decoration->SetLayer(manager->layers.LayerIDs()[static_cast<std::size_t>(at - 1)]);
}

void DecorationMover::SetLayer(int index) {
  TerrariumDecoration* selected = selectedDecoration.Get();
  const TerrariumManager* manager = Manager();
  if (!selected || !manager) return;
  const std::vector<int> ids = manager->layers.LayerIDs();
  // With no layers the upper bound below would be -1, under the lower bound 0, which std::clamp
  // does not allow. With three layers, index 7 becomes 2 and -1 becomes 0.
  if (ids.empty()) return;
  selected->SetLayer(ids[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(ids.size()) - 1))]);
}
