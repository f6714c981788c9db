#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/WorldView.h"

namespace Engine {

/// Something drawn in the world: sprites, lines, trails, particles. Renderers are drawn back
/// to front by the project's sorting layers (the order content/project.json lists them), then
/// by sorting order within a layer (higher in front), then in creation order. A disabled
/// renderer, or one on an object switched off, is not drawn.
class Renderer : public Component {
 public:
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  /// Adds this renderer's shapes to the frame's list.
  virtual void Draw(DrawList& list, const WorldView& view) = 0;

 protected:
  /// The sorting settings, for a subclass's Describe.
  void DescribeSorting(Fields& fields);
};

}  // namespace Engine
