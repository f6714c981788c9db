#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/render/WorldView.h"

namespace Engine {

/// An orthographic 2D view of the world. The view is centred on the camera object's world
/// position and turned with its world rotation; its scale is ignored. The view spans
/// 2 * orthographicSize world units vertically and aspect() times that horizontally, and
/// fills the whole screen (Screen::width() x Screen::height() pixels).
///
/// Screen points are pixels with (0, 0) at the bottom-left corner of the screen, x right and
/// y up, the same as Touch::position. Viewport points run from (0, 0) at the bottom-left to
/// (1, 1) at the top-right.
class Camera : public Component {
  ENGINE_TYPE_NAME(Camera)

 public:
  ~Camera() override;

  /// Half the view height in world units; the game's view is 10 (about 11.25 x 20 units on a
  /// portrait phone). Must be positive; a value that is not is read as a tiny view.
  float orthographicSize = 10.0f;
  /// What the view shows where nothing is drawn.
  Color backgroundColor{0.16f, 0.2f, 0.14f, 1.0f};

  /// The view's width over its height: the screen's, since the view fills the screen.
  float aspect() const;

  /// The camera the game looks through: the first live camera tagged "MainCamera" in the
  /// current world, else the first live camera, else nullptr. "First" is the order in which
  /// cameras were awoken. The pointer is good for this frame only.
  static Camera* main();

  /// Screen pixels (bottom-left origin) to a world point.
  Vector2 ScreenToWorldPoint(Vector2 screenPixels) const;
  /// A world point to screen pixels (bottom-left origin); points outside the view land
  /// outside 0..width, 0..height.
  Vector2 WorldToScreenPoint(Vector2 world) const;
  /// Screen pixels to the viewport's 0..1 range.
  Vector2 ScreenToViewportPoint(Vector2 screenPixels) const;
  /// The viewport's 0..1 range to screen pixels.
  Vector2 ViewportToScreenPoint(Vector2 viewport) const;
  Vector2 ViewportToWorldPoint(Vector2 viewport) const;
  Vector2 WorldToViewportPoint(Vector2 world) const;
  /// This frame's world-to-screen mapping, for drawing (the same as WorldToScreenPoint).
  WorldView View() const;

  void Describe(Fields& fields) override;

 protected:
  void Awake() override;

 private:
  /// Half the view's width and height in world units.
  Vector2 HalfExtents() const;

  bool awake_ = false;  // listed among its world's cameras
};

}  // namespace Engine
