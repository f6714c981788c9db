#pragma once

#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

/// Something a drawn loop can catch (a critter). The cursor asks each listed object, for every
/// closed loop, whether its position lies inside.
class ICaptureObject {
 public:
  virtual ~ICaptureObject() = default;
  /// Once per closed loop that encloses the object's position.
  virtual void OnCaptureSuccess() = 0;
  /// Once per closed loop that does not enclose it, and once when the stroke ends.
  virtual void OnCaptureMiss() = 0;
  /// The object's scene transform, for other users; the cursor does not need it.
  virtual Engine::Transform& GetTransform() = 0;
  /// Asked right after OnCaptureSuccess: true takes the object off the cursor's list.
  virtual bool ShouldRemoveFromList() = 0;
  /// The object's position in the plane (world units), tested against the loop.
  virtual Engine::Vector2 GetVec2Position() = 0;
};
