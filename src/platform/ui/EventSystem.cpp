/*
 * Drives each finger's press, drag and release from the frame's touches. Process finds or makes a
 * Pointer for each touch, refreshes what lies under it and hands it to Press, Drag or Release,
 * which send the events through ExecuteEvents. Press picks the receivers, and later events go to
 * those even when the finger has moved over something else. The world's UiState holds the one
 * working instance, which OnEnable claims and OnDisable gives up.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
Handle<EventSystem>* Working() {
  World* world = World::TryCurrent();
  return world ? &world->Service<UiState>().eventSystem : nullptr;
}

Handle<GameObject> HandleOf(GameObject* o) { return o ? o->handle() : Handle<GameObject>{}; }
}  // namespace

EventSystem* EventSystem::current() {
  Handle<EventSystem>* working = Working();
  return working ? working->Get() : nullptr;
}

EventSystem& EventSystem::Ensure(World& world) {
  if (EventSystem* es = world.Service<UiState>().eventSystem.Get()) return *es;
  GameObject& object = world.CreateObject("EventSystem", nullptr, false);
  auto& es = object.AddComponent<EventSystem>();
  // Set while the object is still inactive, because OnEnable reads it once SetActive switches the
  // component on.
  es.madeOnDemand_ = true;
  world.KeepAcrossLoads(object);
  object.SetActive(true);
  return es;
}

void EventSystem::OnEnable() {
  if (EventSystem* other = current(); other && other != this) {
    // The newcomer takes over in one case: the working system was made on demand and the newcomer
    // was not.
    if (!other->madeOnDemand_ || madeOnDemand_) {
      Log::Warning("A second EventSystem at \"" + gameObject().Path() + "\" stays idle: \"" +
                   other->gameObject().Path() + "\" handles the interface");
      return;
    }
    GameObject& spare = other->gameObject();
    // Switched off before this one registers, so that the spare's OnDisable removes its frame
    // system and empties the slot first.
    spare.SetActive(false);
    Destroy(&spare);
  }
  World& world = gameObject().world();
  world.Service<UiState>().eventSystem = handleAs<EventSystem>();
  hooked_ = true;
  // Input-phase systems run in the order they were added, and this one reads the finished
  // record of the frame: the world's input is made first, so its own system comes before.
  world.Service<InputSystem>();
  system_ = world.AddFrameSystem(FramePhase::Input, [self = handleAs<EventSystem>()] {
    if (EventSystem* es = self.Get(); es && es->isActiveAndEnabled()) es->Process();
  });
}

void EventSystem::OnDisable() {
  World& world = gameObject().world();
  // An idle second instance added no frame system and does not own the slot, so each is given up
  // only if this instance holds it.
  if (hooked_) world.RemoveFrameSystem(system_);
  hooked_ = false;
  auto& working = world.Service<UiState>().eventSystem;
  if (working.Get() == this) working = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  const Pointer& p = *it->second;
  return p.pressSeen ? p.downOverInterface : !p.data.hovered.empty();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second->data;
}

void EventSystem::RaycastAll(Vector2 screenPixels, std::vector<Handle<GameObject>>& topFirst) {
  topFirst.clear();
  std::vector<Graphic*> hits;
  for (const Canvas* canvas : Canvas::RootCanvasesFrontFirst()) canvas->Raycast(screenPixels, hits);
  for (Graphic* g : hits) {
    GameObject& o = g->gameObject();
    // An object with several graphics under the point is listed once, at the place of its top one.
    if (std::find(topFirst.begin(), topFirst.end(), &o) == topFirst.end()) topFirst.push_back(o.handle());
  }
}

void EventSystem::Process() {
  const std::vector<Touch> touches = Input::frame().touches;
  // A lifted finger is still among the touches of its last frame, so its record is dropped on the
  // next one and queries about it work until then.
  std::erase_if(pointers_, [&](const auto& entry) {
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
  });
  for (const Touch& touch : touches) {
    auto& slot = pointers_[touch.fingerId];
    if (!slot) slot = std::make_unique<Pointer>();
    Pointer& p = *slot;
    PointerEventData& d = p.data;
    d.pointerId = touch.fingerId;
    d.position = touch.position;
    RaycastAll(touch.position, d.hovered);
    d.pointerCurrentRaycast = d.hovered.empty() ? Handle<GameObject>{} : d.hovered.front();
    switch (touch.phase) {
      case TouchPhase::Began: Press(p); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Drag(p); break;
      case TouchPhase::Ended:
        // The last movement counts before the lift: it can still start a drag, which may take the
        // click away.
        Drag(p);
        Release(p, true);
        break;
      case TouchPhase::Canceled: Release(p, false); break;
    }
  }
}

void EventSystem::Press(Pointer& p) {
  PointerEventData& d = p.data;
  // A press still open for this finger is closed first, with an up event but no click.
  if (d.pressed) Release(p, false);
  d.pressPosition = d.position;
  d.delta = {};
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.pressed = true;
  d.dragging = false;
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  p.lastEventPosition = d.position;
  p.pressSeen = true;
  GameObject* hit = d.pointerCurrentRaycast.Get();
  p.downOverInterface = hit != nullptr;
  GameObject* press = ExecuteEvents::ExecuteHierarchy(hit, d, &IPointerDownHandler::OnPointerDown);
  // A target that handles clicks but not presses must still be remembered as pressed, or Release
  // would have nothing to click.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = HandleOf(press);
  d.pointerDrag = HandleOf(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
}

void EventSystem::Drag(Pointer& p) {
  PointerEventData& d = p.data;
  if (!d.pressed || !d.pointerDrag) return;
  if (!d.dragging) {
    const Vector2 moved = d.position - d.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // With a threshold of 10, a move of (6, 8) has square 100 and starts the drag, while (6, 7)
    // gives 85 and does not. An unmoved finger starts none, even with the threshold off.
    if (moved == Vector2{} || (d.useDragThreshold && moved.SqrMagnitude() < threshold * threshold)) return;
    // A drag by a receiver other than the one pressed takes the press away: a list
    // scrolled from one of its buttons does not click that button.
    if (d.pointerPress.Get() != d.pointerDrag.Get()) {
      ExecuteEvents::Execute(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
    }
    d.delta = {};
    d.dragging = true;
    ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IBeginDragHandler::OnBeginDrag);
  }
  if (d.position == p.lastEventPosition) return;
  // At the first drag event lastEventPosition is still the press position, so that delta includes
  // the distance spent reaching the threshold.
  d.delta = d.position - p.lastEventPosition;
  p.lastEventPosition = d.position;
  ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& p, bool allowClick) {
  PointerEventData& d = p.data;
  if (!d.pressed) return;
  d.delta = {};
  GameObject* press = d.pointerPress.Get();
  ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
  // Read again because the up handler may have destroyed the object.
  press = d.pointerPress.Get();
  // The nearest click handler for what is under the finger now must be the pressed object: lifting
  // over a button's child label still clicks the button, while lifting outside it does not.
  if (allowClick && press && d.eligibleForClick &&
      ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get()) == press)
    ExecuteEvents::Execute(press, d, &IPointerClickHandler::OnPointerClick);
  if (d.dragging) ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IEndDragHandler::OnEndDrag);
  d.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
}

void EventSystem::Describe(Fields& fields) {
  fields("pixelDragThreshold", pixelDragThreshold);
  if (fields.mode() != Fields::Mode::Dump) return;
  std::vector<int> over;
  for (const auto& [id, p] : pointers_) {
    if (IsPointerOverGameObject(id)) over.push_back(id);
  }
  fields.State("pointersOverInterface", over);
}

}  // namespace Engine
