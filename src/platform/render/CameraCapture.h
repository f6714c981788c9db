#pragma once

#include <filesystem>

#include "platform/core/WorldService.h"

namespace Engine {

class Camera;

/// Renders a camera into an image and writes it as a PNG: what a drawing backend gives the
/// game (the share picture). Installed by the program that has one; a world without it
/// cannot take pictures.
class CameraCapture : public WorldService {
 public:
  /// The camera's view (the world, not the interface) at width x height pixels, written as
  /// an 8-bit RGB PNG to `file` in place of any earlier one; false (logged) when it could
  /// not be written.
  virtual bool RenderToPng(const Camera& camera, int width, int height, const std::filesystem::path& file) = 0;
};

}  // namespace Engine
