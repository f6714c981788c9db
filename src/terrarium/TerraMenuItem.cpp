/*
 * Shows one catalogue asset's picture and free count, and decides at the start of a drag what that
 * drag is for. The label follows the asset through a subscription that lasts only while the item
 * is enabled. A sideways drag takes a unit and has the manager create the object; any other drag
 * is forwarded to a receiver, which draggedObject remembers until the drag ends.
 */
#include "terrarium/TerraMenuItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "terrarium/TerrariumDecorationData.h"
#include "terrarium/TerrariumManager.h"

void TerraMenuItem::Describe(Engine::Fields& fields) {
  fields("icon", icon)("countText", countText);
  fields.State("menuData", menuData ? menuData->name() : std::string());
  fields.Operation("SetupData", &TerraMenuItem::SetupData);
}

void TerraMenuItem::SetDecorationData(const std::shared_ptr<TerrariumDecorationData>& data) {
  // The old asset's subscription goes first, also when the new data is null, so the label cannot
  // receive counts from an asset it no longer shows.
  available_.Reset();
  menuData = data;
  // A disabled item only stores the data here; OnEnable makes the subscription later.
  if (isActiveAndEnabled()) Listen();
  SetupData();
}

void TerraMenuItem::Listen() {
  if (menuData) available_ = menuData->OnAvailableChange.Subscribe([this](int value) { SetText(value); });
}

void TerraMenuItem::OnEnable() { Listen(); }

void TerraMenuItem::OnDisable() { available_.Reset(); }

void TerraMenuItem::SetupData() {
  if (!menuData) return;
  if (Engine::Image* image = icon.Get()) image->sprite = menuData->GetIcon();
  SetText(menuData->AmountAvailable());
}

void TerraMenuItem::SetText(int value) {
  if (Engine::Text* label = countText.Get()) label->text = std::to_string(value);
}

void TerraMenuItem::OnBeginDrag(Engine::PointerEventData& data) {
  draggedObject = nullptr;
  // The movement since the press: the begin of a drag carries none of its own.
  const Engine::Vector2 d = (data.position - data.pressPosition).Normalized();
  // In a unit vector an x of 0.5 lies 60 degrees from horizontal. A movement of (30, 40) gives x =
  // 0.6 and places an object; (10, 40) gives about 0.24 and scrolls.
  if (d.x <= -0.5f || d.x >= 0.5f) {
    TerrariumManager* manager = TerrariumManager::Instance();
    // Use() stands last in the condition because it changes the count: no unit is taken without a
    // manager to place it.
    if (menuData && manager && menuData->Use()) manager->InstantiateDecoration(menuData);
    return;
  }
  // Mostly up or down: the list behind the item scrolls. The first object under the finger
  // that is not this item (nor a part of it) leads to the receiver.
  Engine::GameObject* behind = nullptr;
  for (const auto& h : data.hovered) {
    Engine::GameObject* o = h.Get();
    if (o && !o->transform().IsChildOf(gameObject().transform())) {
      behind = o;
      break;
    }
  }
  Engine::GameObject* receiver = Engine::ExecuteEvents::GetEventHandler<Engine::IBeginDragHandler>(behind);
  // Passing the event to this very item would enter OnBeginDrag again with the same data, without
  // end.
  if (!receiver || receiver == &gameObject()) return;
  draggedObject = receiver->handle();
  Engine::ExecuteEvents::Execute(receiver, data, &Engine::IBeginDragHandler::OnBeginDrag);
}

void TerraMenuItem::OnDrag(Engine::PointerEventData& data) {
  Engine::GameObject* target = Engine::ExecuteEvents::GetEventHandler<Engine::IDragHandler>(draggedObject.Get());
  if (!target) return;
  Engine::ExecuteEvents::Execute(target, data, &Engine::IDragHandler::OnDrag);
  Engine::Log::Info("Dragging: " + target->name());
}

void TerraMenuItem::OnEndDrag(Engine::PointerEventData& data) {
  Engine::GameObject* target = Engine::ExecuteEvents::GetEventHandler<Engine::IEndDragHandler>(draggedObject.Get());
  if (target) Engine::ExecuteEvents::Execute(target, data, &Engine::IEndDragHandler::OnEndDrag);
  draggedObject = nullptr;
}
