#pragma once

#include "platform/core/Vector2.h"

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

}  // namespace Engine
