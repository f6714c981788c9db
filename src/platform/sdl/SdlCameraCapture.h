#pragma once

#include "platform/render/CameraCapture.h"

namespace Engine {

class World;

/// Camera pictures drawn offscreen by the SDL backend: the same pixels the window shows.
class SdlCameraCapture final : public CameraCapture {
 public:
  explicit SdlCameraCapture(World& world) : world_(world) {}
  bool RenderToPng(const Camera& camera, int width, int height, const std::filesystem::path& file) override;

 private:
  World& world_;
};

/// Installs the SDL backend's camera pictures in the world.
void InstallSdlCameraCapture(World& world);

}  // namespace Engine
