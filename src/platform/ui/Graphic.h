#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace Engine {

class RectTransform;

/// Something an interface canvas draws in its element's rect, and that touches can land on.
/// A graphic draws only inside a canvas, and only while it is live.
class Graphic : public Component {
 public:
  /// What a setting that refers to "a graphic" (an Image or a Text) names in its errors.
  static constexpr std::string_view StaticTypeName = "Graphic";

  /// Multiplies the picture's own colours (or is the colour of a plain rect).
  Color color = Color::white();
  /// Whether touches stop here (and count as over the interface). A transparent graphic
  /// still catches touches: that is how invisible hit areas are made.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

  /// What a control's pressed or disabled look multiplies into `color`; white when no
  /// control drives this graphic. Not a setting: it is worked out every frame.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  /// The colour actually drawn: color times tint.
  Color drawColor() const;

  /// Adds this graphic's shapes to the list in screen pixels; `scaleFactor` is the canvas's
  /// screen pixels per canvas unit.
  virtual void Draw(DrawList& list, float scaleFactor) = 0;
  /// Whether a touch at the screen point lands on this graphic.
  virtual bool Raycast(Vector2 screenPixels) const;

 protected:
  void Awake() override;
  void DescribeGraphic(Fields& fields);

 private:
  Color tint_ = Color::white();
};

}  // namespace Engine
