#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Renderer;
}
class TerrariumDecorationData;

/// A placed object of the terrarium (and the component every catalogue template carries):
/// the catalogue asset it was made from and the sprite drawers that show it, all of which
/// share one sorting layer and order. Only ever moved and turned, never scaled or mirrored.
class TerrariumDecoration : public Engine::Component {
  ENGINE_TYPE_NAME(TerrariumDecoration)

 public:
  using LayerChangeEvent = Engine::Event<int>;

  /// The asset it was made from; set by the terrarium manager as it places the object.
  std::shared_ptr<TerrariumDecorationData> data;
  /// Every drawer on the object and its switched-on children, in child order (found as it
  /// wakes).
  std::vector<Engine::Handle<Engine::Renderer>> renderers;
  /// Whether a finger holds it now (the placement's dragged object): a critter stops walking.
  bool held = false;
  /// Raised with the new sorting-layer id after SetLayer.
  LayerChangeEvent OnLayerChange;
  /// For the trace: any placed object's layer change (the object, the layer id).
  static inline Engine::Event<TerrariumDecoration*, int> OnAnyLayerChange;

  /// The first drawer's sorting-layer id (its place in the project's list) and order; 0
  /// without a drawer.
  int LayerId() const;
  int SortingOrder() const;

  /// Moves the object to the world point.
  void OnDrag(Engine::Vector2 position);
  /// Turns it by `angle` degrees, counter-clockwise for positive angles.
  void Rotate(float angle);
  /// Puts every drawer on the sorting layer of that id, then raises OnLayerChange.
  void SetLayer(int layer);
  /// Gives every drawer that sorting order; raises nothing.
  void SetLayerOrder(int order);
  /// The turn as it is saved: degrees from 0 up to 360.
  float SavedRotation() const;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
};
