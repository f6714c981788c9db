#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"

namespace Engine {

class Canvas;

/// Where an interface element sits, relative to its parent's rect: the nearest ancestor
/// with a RectTransform, else the canvas (the whole screen in canvas units). Anchors and
/// pivot are fractions (0..1) of the parent's rect and of this rect; positions and sizes are
/// canvas units, which the canvas scales to screen pixels. The object's Transform localScale
/// scales the element and its children about the pivot (interface tweens pulse buttons with
/// it); its position and rotation play no part in interface layout. On a root canvas's own
/// object the rect is always the canvas's.
class RectTransform : public Component {
  ENGINE_TYPE_NAME(RectTransform)

 public:
  /// How an element's own space maps into canvas units: canvas = origin + scale * local,
  /// axis by axis (interface elements never turn).
  struct Space {
    Vector2 origin;
    Vector2 scale{1.0f, 1.0f};
    Vector2 ToCanvas(Vector2 local) const { return origin + Vector2::Scale(scale, local); }
    /// Nothing when a scale of zero flattens the element.
    std::optional<Vector2> FromCanvas(Vector2 canvas) const;
  };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchors' reference point, canvas units.
  Vector2 anchoredPosition;
  /// The size beyond the distance between the anchors, canvas units: the whole size when
  /// the anchors meet, an inset (negative) or outset when they stretch.
  Vector2 sizeDelta{100.0f, 100.0f};

  /// This element's rect in its own space: canvas units before scaling, the pivot at (0, 0).
  Rect rect() const;
  /// The rect in its canvas's units, every scale on the way applied.
  Rect canvasRect() const;
  /// The rect on the screen in pixels, bottom-left origin: where it is drawn and touched.
  Rect screenRect() const;
  Space space() const;
  /// The space of the parent's rect, in which anchoredPosition is measured.
  Space parentSpace() const;

  /// The root canvas this element belongs to, or nullptr outside any canvas (it is then
  /// laid out against the whole screen at a scale of 1).
  Canvas* canvas() const;
  /// Screen pixels per canvas unit.
  float scaleFactor() const;

  /// Where the pivot is on the screen, pixels, bottom-left origin.
  Vector2 screenPosition() const;
  /// Moves the element (its anchored position) so that its pivot lies on the screen point;
  /// an element in a flattened parent stays where it is.
  void SetScreenPosition(Vector2 screenPixels);

  /// A screen point in this element's own space; nothing when the element is flattened.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPixels) const;
  Vector2 LocalToScreenPoint(Vector2 local) const;

  /// The object's RectTransform, added with its defaults when it has none (what graphics and
  /// controls do as they wake, so a scene may leave it out).
  static RectTransform& Require(GameObject& object);

  void Describe(Fields& fields) override;

 private:
  struct Frame {
    Rect rect;
    Space space;
  };
  Frame ComputeFrame() const;
  Frame ParentFrame() const;
};

}  // namespace Engine
