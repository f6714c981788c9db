#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class RectTransform;
}

/// The inventory drawer: each press of its button slides it (0.5 s, easing in and out) to
/// its mirror image across its anchor, (x, y) to (-x, y), and the next press back. A press
/// while it slides turns it round towards where it came from.
class OpenInventory : public Engine::Component {
  ENGINE_TYPE_NAME(OpenInventory)

 public:
  Engine::Handle<Engine::RectTransform> rect;  // the drawer's own element, found as it starts

  void InventoryTween();
  /// Whether the drawer is (or is sliding) away from where it started.
  bool mirrored() const { return mirrored_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;

 private:
  Engine::Vector2 start_;
  bool started_ = false;
  bool mirrored_ = false;
  Engine::TweenHandle slide_;
};
