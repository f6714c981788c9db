#include "interface/BackKey.h"

#include <vector>

#include "interface/UIPanelTween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace {

/// Where an object stands in the drawing order of the interface: its canvas's order, then
/// its place in the scene (each ancestor's index among its siblings, from the root down).
/// Later is in front; a child is in front of its parent.
std::vector<int> DrawOrder(const Engine::GameObject& object) {
  std::vector<int> path;
  int canvasOrder = 0;
  bool canvasFound = false;
  for (const Engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (!canvasFound) {
      if (const auto* canvas = t->gameObject().GetComponent<Engine::Canvas>()) {
        canvasOrder = canvas->sortingOrder();
        canvasFound = true;
      }
    }
    if (t->parent()) {
      path.insert(path.begin(), t->GetSiblingIndex());
    } else {
      const auto& roots = object.world().roots();
      int index = 0;
      for (std::size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == &t->gameObject()) index = static_cast<int>(i);
      path.insert(path.begin(), index);
    }
  }
  path.insert(path.begin(), canvasOrder);
  return path;
}

}  // namespace

void BackKey::Describe(Engine::Fields& fields) {
  fields("button", button)("onBack", onBack);
  fields.Operation("Back", &BackKey::Back);
}

void BackKey::Back() {
  if (Engine::Button* pressed = button.Get()) {
    if (pressed->isActiveAndEnabled()) pressed->Click();
    return;
  }
  onBack.Invoke();
}

BackKey* BackKey::Frontmost(Engine::World& world) {
  BackKey* front = nullptr;
  std::vector<int> frontOrder;
  for (BackKey* key : world.FindObjectsOfType<BackKey>()) {
    // A screen on its way out has been left already.
    if (const auto* panel = key->gameObject().GetComponent<UIPanelTween>(); panel && panel->hiding()) continue;
    std::vector<int> order = DrawOrder(key->gameObject());
    if (!front || order > frontOrder) {
      front = key;
      frontOrder = std::move(order);
    }
  }
  return front;
}

void BackKey::Update() {
  if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
  // Every live back key sees the press; the first to look decides for all of them.
  BackKeyFrame& frame = gameObject().world().Service<BackKeyFrame>();
  if (frame.taken == Engine::Time::frameCount()) return;
  frame.taken = Engine::Time::frameCount();
  if (BackKey* front = Frontmost(gameObject().world())) front->Back();
}
