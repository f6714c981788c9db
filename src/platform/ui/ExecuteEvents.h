#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"

namespace Engine {

/// Delivers pointer events to handler interfaces, the way the event system does, so that
/// code can pass an event on to another receiver:
///   ExecuteEvents::ExecuteHierarchy(parent, data, &IDragHandler::OnDrag);
/// Only live components (enabled, on an object switched on) receive events.
class ExecuteEvents {
 public:
  /// Calls the method on every live handler of that kind on the object itself; true when
  /// there was one. A handler switched off by an earlier one in the same call is skipped.
  template <class H>
  static bool Execute(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&)) {
    if (!target) return false;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : target->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.push_back(c->handle());
    }
    for (const auto& h : handlers) {
      Component* c = h.Get();
      if (c && c->isActiveAndEnabled()) (dynamic_cast<H*>(c)->*method)(data);
    }
    return !handlers.empty();
  }

  /// The object itself or its nearest ancestor with a live handler of that kind; nullptr if
  /// none.
  template <class H>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = ParentOf(*o)) {
      if (CanHandle<H>(*o)) return o;
    }
    return nullptr;
  }

  template <class H>
  static bool CanHandle(const GameObject& object) {
    for (const auto& c : object.components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
  }

  /// Executes on the nearest handler at or above start; returns the object that handled it.
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                      void (H::*method)(PointerEventData&)) {
    GameObject* handler = GetEventHandler<H>(start);
    Execute(handler, data, method);
    return handler;
  }

 private:
  static GameObject* ParentOf(GameObject& o) {
    Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
  }
};

}  // namespace Engine
