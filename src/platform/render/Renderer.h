#pragma once

#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace Engine {

/// How the camera maps world points to screen pixels for one frame's drawing.
struct WorldView {
  Vector2 cameraPosition;
  float cameraRotation = 0.0f;  // degrees
  float pixelsPerUnit = 1.0f;   // screen pixels per world unit
  Vector2 screenCenter;         // pixels, bottom-left origin

  Vector2 ToScreen(Vector2 world) const {
    return screenCenter + (world - cameraPosition).Rotated(-cameraRotation) * pixelsPerUnit;
  }
  /// A world-space rotation (degrees) as seen on the screen.
  float ToScreenRotation(float worldDegrees) const { return worldDegrees - cameraRotation; }
};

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
  void DescribeSorting(Fields& fields) { fields("sortingLayer", sortingLayer)("sortingOrder", sortingOrder); }
};

/// Something drawn over the world, after its lights, in screen pixels: an interface canvas.
/// Overlays are drawn by `overlayOrder` (higher in front), then in creation order.
class ScreenOverlay : public Component {
 public:
  int overlayOrder = 0;

  virtual void DrawOverlay(DrawList& list) = 0;
};

}  // namespace Engine
