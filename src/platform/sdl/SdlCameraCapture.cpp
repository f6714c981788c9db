/*
 * Renders one camera's view to a PNG by building its draw list, drawing that onto an offscreen
 * target that lives for the call, and saving the pixels as RGB, without alpha.
 */
#include "platform/sdl/SdlCameraCapture.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/OffscreenTarget.h"

namespace Engine {

bool SdlCameraCapture::RenderToPng(const Camera& camera, int width, int height, const std::filesystem::path& file) {
  OffscreenTarget target(width, height);
  if (!target.ok()) return false;
  DrawList list;
  SceneDrawer::BuildCameraView(world_, list, width, height, &camera);
  target.Draw(list);
  return target.SavePng(file, OffscreenTarget::PngPixels::Rgb);
}

void InstallSdlCameraCapture(World& world) { world.InstallService<CameraCapture>(std::make_unique<SdlCameraCapture>(world)); }

}  // namespace Engine
