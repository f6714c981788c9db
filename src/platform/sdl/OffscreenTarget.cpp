/*
 * Draws lists into an SDL surface in memory through a software renderer, then reads single pixels
 * back or writes the surface as a PNG. The constructor makes surface, renderer and backend in that
 * order and returns at the first failure, leaving the later pointers null. The drawing and reading
 * methods test the pointer they need and do nothing, return zeros or report failure without it.
 */
#include "platform/sdl/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/SdlRenderBackend.h"

namespace Engine {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  if (!SdlRenderBackend::StartLibraries()) return;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::Error(std::string("No offscreen picture of ") + std::to_string(width_) + "x" + std::to_string(height_) +
               ": " + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("No software renderer for the offscreen picture: ") + SDL_GetError());
    return;
  }
  backend_ = std::make_unique<SdlRenderBackend>(renderer_, width_, height_);
  backend_->SetScreen(surface_);
}

void OffscreenTarget::SetLightMapRemadeEveryFrame(bool remade) {
  if (backend_) backend_->SetLightMapRemadeEveryFrame(remade);
}

// Goes against the order of creation: the backend uses the renderer, and the renderer draws into
// the surface.
OffscreenTarget::~OffscreenTarget() {
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const DrawList& list) {
  if (!backend_) return;
  backend_->Draw(list);
  // SDL batches its drawing commands; without the flush, At and SavePng could read the pixels from
  // before this list.
  SDL_RenderFlush(renderer_);
}

void OffscreenTarget::DrawWorld(World& world) {
  DrawList list;
  SceneDrawer::Build(world, list, width_, height_);
  Draw(list);
}

OffscreenTarget::Pixel OffscreenTarget::At(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Surface rows run from the top while y counts from the bottom: in a picture 100 high, y = 0
  // reads row 99.
  const int row = height_ - 1 - y;
  const auto* line = static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch;
  std::uint32_t value = 0;
  std::memcpy(&value, line + x * 4, 4);
  Pixel p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, PngPixels pixels) const {
  if (!surface_) {
    Log::Error("Nothing to save to " + file.string() + ": the offscreen picture could not be made");
    return false;
  }
  // Rgb makes a converted copy that this method must free; for Rgba the pointer stays null and the
  // surface itself is encoded.
  SDL_Surface* rgb = pixels == PngPixels::Rgb ? SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  if (pixels == PngPixels::Rgb && !rgb) {
    Log::Error("Could not write " + file.string() + ": " + SDL_GetError());
    return false;
  }
  SDL_Surface* source = rgb ? rgb : surface_;
  SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
  if (!out) {
    if (rgb) SDL_FreeSurface(rgb);
    Log::Error("Could not write " + file.string() + ": " + SDL_GetError());
    return false;
  }
  // The encoder's writes are buffered: a full disk shows only when the file is closed, so
  // the close is checked too and a half-written picture is not left behind.
  const bool encoded = IMG_SavePNG_RW(source, out, 0) == 0;
  if (rgb) SDL_FreeSurface(rgb);
  // Kept before the close, which can set SDL's error itself.
  const std::string encodeError = encoded ? std::string() : IMG_GetError();
  const bool closed = SDL_RWclose(out) == 0;
  if (!encoded || !closed) {
    Log::Error("Could not write " + file.string() + ": " + (encoded ? std::string(SDL_GetError()) : encodeError));
    std::error_code ec;
    // Only a regular file is removed, so a device or pipe given as the path is left in place.
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return false;
  }
  return true;
}

}  // namespace Engine
