#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {

/// What the event system knows of one finger on the interface, handed to every pointer
/// handler. It lives from the frame the finger goes down to the frame it lifts; positions
/// are screen pixels with the bottom-left origin, like Touch. Handlers may change
/// `pointerDrag` in OnBeginDrag to pass the rest of the drag to another receiver, and may
/// clear `useDragThreshold` in OnPointerDown to be dragged from the first movement.
struct PointerEventData {
  int pointerId = 0;  // the Touch's fingerId
  Vector2 position;
  /// Movement since the last event delivered to this finger: the drag events of one press
  /// add up to its whole movement (begin and end drag carry none of it).
  Vector2 delta;
  Vector2 pressPosition;

  /// Every object with a raycast target under the finger this frame, top first.
  std::vector<Handle<GameObject>> hovered;
  /// The top object under the finger this frame, and at the moment it went down.
  Handle<GameObject> pointerCurrentRaycast;
  Handle<GameObject> pointerPressRaycast;

  /// Who took the press (the nearest pointer-down handler, else click handler), until it
  /// is released or a drag by someone else takes over.
  Handle<GameObject> pointerPress;
  /// Who receives this press's drag events: the nearest drag handler at the press.
  Handle<GameObject> pointerDrag;

  bool pressed = false;
  bool dragging = false;
  /// A release over the object that took the press clicks it, unless a drag took over.
  bool eligibleForClick = false;
  bool useDragThreshold = true;

  /// True when the object is among those under the finger, or is an ancestor of one.
  bool IsOver(const GameObject& object) const {
    for (const auto& h : hovered) {
      if (const GameObject* o = h.Get(); o && o->transform().IsChildOf(object.transform())) return true;
    }
    return false;
  }
};

}  // namespace Engine
