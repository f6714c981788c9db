#include "terrarium/OpenInventory.h"

#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

void OpenInventory::Describe(Engine::Fields& fields) {
  fields.State("mirrored", mirrored_);
  fields.Operation("InventoryTween", &OpenInventory::InventoryTween);
}

void OpenInventory::Start() {
  if (started_) return;
  started_ = true;
  if (auto* own = gameObject().GetComponent<Engine::RectTransform>()) rect = own->handleAs<Engine::RectTransform>();
  if (Engine::RectTransform* r = rect.Get()) start_ = r->anchoredPosition;
}

void OpenInventory::InventoryTween() {
  Start();
  Engine::RectTransform* r = rect.Get();
  if (!r) return;
  // Measured from where it rests, not from where a slide has got to, so that two presses
  // always bring it back.
  mirrored_ = !mirrored_;
  const Engine::Vector2 to = mirrored_ ? Engine::Vector2{-start_.x, start_.y} : start_;
  Engine::TweenSettings s;
  s.duration = 0.5f;
  s.ease = Engine::EaseKind::InOut;
  slide_ = Engine::UiTween::AnchoredPosition(*r, to, s);
}
