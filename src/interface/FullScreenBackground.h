#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

/// Scales a background picture, once it starts, so that it covers the main camera's whole
/// view, and centres it there. The picture is the object's sprite drawer's, or, without one,
/// that of its sprite-shaped 2D light.
class FullScreenBackground : public Engine::Component {
  ENGINE_TYPE_NAME(FullScreenBackground)

 public:
  /// The picture's size in world units as it is drawn now (its natural size times the
  /// object's scale), or nothing when the object has no picture.
  std::optional<Engine::Vector2> PictureSize() const;

 protected:
  void Start() override;
};
