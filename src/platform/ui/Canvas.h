#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Rect.h"
#include "platform/render/ScreenOverlay.h"

namespace Engine {

class Graphic;

/// The root of an interface: draws the graphics below it over the world, scaled from the
/// resolution the layout was authored for to the real screen. Its own rect is the whole
/// screen in canvas units (screen pixels / scaleFactor), bottom-left origin. Graphics draw
/// depth first in hierarchy order, so later siblings cover earlier ones. A canvas below
/// another canvas is part of the outer one's drawing and takes its scale; only root canvases
/// draw and take touches. The first canvas to switch on makes sure an EventSystem exists.
class Canvas : public ScreenOverlay {
  ENGINE_TYPE_NAME(Canvas)

 public:
  Canvas();
  ~Canvas() override;

  /// The screen size the layout is authored for, canvas units (pixels of that screen).
  Vector2 referenceResolution{1080.0f, 1920.0f};
  /// 0 scales by the screen's width against the reference, 1 by its height; in between the
  /// two scales are blended logarithmically, so a screen twice as wide and half as tall
  /// keeps a scale of 1 at 0.5.
  float matchWidthOrHeight = 0.5f;

  /// Canvases with a higher sorting order draw in front and take touches first (the
  /// `sortingOrder` setting; the overlay order it drives).
  int sortingOrder() const { return overlayOrder; }
  void SetSortingOrder(int order) { overlayOrder = order; }

  /// Screen pixels per canvas unit (a nested canvas answers for its root).
  float scaleFactor() const;
  /// The whole screen in canvas units, origin bottom-left.
  Rect rect() const;
  bool isRootCanvas() const;
  /// The outermost canvas at or above this one.
  const Canvas* rootCanvas() const;

  void DrawOverlay(DrawList& list) override;
  /// Appends the live raycast-target graphics under the screen point, top first, honouring
  /// masks; a nested canvas adds nothing of its own.
  void Raycast(Vector2 screenPixels, std::vector<Graphic*>& topFirst) const;

  /// The live root canvases, front first: the order touches meet them in. Good for this
  /// frame only.
  static std::vector<Canvas*> RootCanvasesFrontFirst();

  void Describe(Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawObject(GameObject& object, DrawList& list, float scale) const;
  void DrawContents(GameObject& object, DrawList& list, float scale) const;
  void RaycastObject(GameObject& object, Vector2 point, std::vector<Graphic*>& drawOrder) const;

  std::uint64_t creation_ = 0;  // ties in sorting order go to the newer canvas
};

}  // namespace Engine
