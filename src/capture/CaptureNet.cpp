#include "capture/CaptureNet.h"

#include "critters/Critter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTween.h"

using Engine::Vector2;

void CaptureNet::Describe(Engine::Fields& fields) {
  fields("nets", nets)("disableUntilComplete", disableUntilComplete)("backButton", backButton);
  fields.State("netsFlying", flying_);
}

void CaptureNet::Awake() {
  Singleton<CaptureNet>::Awake();
  if (!IsInstance()) return;
  if (Engine::Camera* camera = Engine::Camera::main()) mainCamera = camera->handleAs<Engine::Camera>();
  for (const auto& net : nets) {
    if (Engine::GameObject* n = net.Get()) n->SetActive(false);
  }
}

void CaptureNet::OnDisable() {
  // Its routines stop with it: finish what they would have done.
  for (const auto& carried : carried_) {
    if (Critter* critter = carried.Get()) TakeOffField(*critter);
  }
  carried_.clear();
  for (const auto& net : nets) {
    if (Engine::GameObject* n = net.Get()) n->SetActive(false);
  }
  if (flying_ > 0) SetButtonsInteractable(true);
  flying_ = 0;
}

void CaptureNet::TakeOffField(Critter& critter) {
  critter.StopBugMovement();
  critter.DeactiveBug();
  critter.gameObject().SetLayer(critterLayer);
}

bool CaptureNet::IsCarrying(const Critter& critter) const {
  for (const auto& carried : carried_) {
    if (carried.Get() == &critter) return true;
  }
  return false;
}

Engine::GameObject* CaptureNet::GetCaptureNet() const {
  for (const auto& net : nets) {
    if (Engine::GameObject* n = net.Get(); n && !n->activeInHierarchy()) return n;
  }
  return nullptr;
}

Engine::Routine CaptureNet::NetAnimation(Critter& critter) { return Carry(critter.handleAs<Critter>()); }

void CaptureNet::ActivateNet(Critter& critter) { StartRoutine(NetAnimation(critter)); }

Vector2 CaptureNet::ToScreen(Vector2 world) const {
  const Engine::Camera* camera = mainCamera.Get();
  return camera ? camera->WorldToScreenPoint(world) : world;
}

void CaptureNet::SetButtonsInteractable(bool interactable) const {
  if (Engine::Button* b = disableUntilComplete.Get()) b->interactable = interactable;
  if (Engine::Button* b = backButton.Get()) b->interactable = interactable;
}

Engine::Routine CaptureNet::Carry(Engine::Handle<Critter> handle) {
  Critter* critter = handle.Get();
  if (!critter) co_return;
  Engine::GameObject* net = GetCaptureNet();
  if (!net) {
    // Every net is in the air: this critter leaves the field at once rather than waiting.
    TakeOffField(*critter);
    co_return;
  }
  Engine::Handle<Engine::GameObject> netHandle = net->handle();
  ++flying_;
  carried_.push_back(handle);
  SetButtonsInteractable(false);

  // Off the line's layers, so a critter being carried off no longer cuts it.
  critter->gameObject().SetLayer(0);
  const Vector2 below{critter->transform().position().x,
                      -4.75f * critter->objectHeight() - Critter::actualScreenBounds().y};
  net->SetActive(true);
  Engine::TweenSettings flight;
  flight.duration = netAnimationSpeed;
  flight.ease = Engine::EaseKind::InOut;
  // Interface elements never turn, so the net needs no rotation reset.
  if (auto* image = net->GetComponent<Engine::RectTransform>()) {
    image->SetScreenPosition(ToScreen(below));
    Engine::UiTween::ScreenPosition(*image, ToScreen(critter->transform().position()), flight);
  }
  critter->activeAI = false;
  auto up = Engine::WaitSeconds(netAnimationSpeed);
  co_await up;

  Engine::TweenSettings drag = flight;
  drag.delay = dragDelay;
  net = netHandle.Get();
  critter = handle.Get();
  if (net) {
    if (auto* image = net->GetComponent<Engine::RectTransform>()) Engine::UiTween::ScreenPosition(*image, ToScreen(below), drag);
  }
  if (critter) Engine::Tween::Move(critter->transform(), below, drag);
  auto down = Engine::WaitSeconds(netAnimationSpeed);
  co_await down;

  // Both are switched off a little before the drag reaches the bottom: by then they are
  // off the screen.
  if ((critter = handle.Get())) {
    critter->DeactiveBug();
    critter->gameObject().SetLayer(critterLayer);
  }
  std::erase(carried_, handle);
  if ((net = netHandle.Get())) net->SetActive(false);
  --flying_;
  // The buttons come back once the last net in the air is done.
  if (flying_ == 0) SetButtonsInteractable(true);
}
