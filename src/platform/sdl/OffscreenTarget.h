#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/render/DrawList.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Engine {

class SdlRenderBackend;
class World;

/// A picture in memory that draw lists are drawn onto with SDL's software renderer: no
/// display, window or graphics card needed. Screenshots, the share picture and the drawing
/// tests use it; it draws exactly what the window would.
class OffscreenTarget {
 public:
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
  };

  /// A width x height picture (each at least 1). Check ok(): without SDL it stays empty.
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Draw(const DrawList& list);
  /// Draws the world as its main camera and interface show it, at this picture's size.
  void DrawWorld(World& world);
  /// The pixel at (x, y), screen convention: (0, 0) the bottom-left. Outside: all zero.
  Pixel At(int x, int y) const;
  /// Makes the light map afresh every frame, as moving lights would (for benchmarks).
  void SetLightMapRemadeEveryFrame(bool remade);
  /// How a PNG keeps the pixels: with their alpha, or as 8-bit RGB (a photo to share).
  enum class PngPixels { Rgba, Rgb };
  /// Writes the picture as a PNG; false and an error line naming the file when it cannot.
  bool SavePng(const std::filesystem::path& file, PngPixels pixels = PngPixels::Rgba) const;

 private:
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace Engine
