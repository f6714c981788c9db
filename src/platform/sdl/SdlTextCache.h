#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/DrawList.h"
#include "platform/sdl/SdlTexture.h"

struct SDL_Renderer;
struct _TTF_Font;

namespace Engine {

/// The game's fonts (DejaVu Sans, plain and bold, from the font folder the build names) by
/// size, and the text laid out with them as textures, in white so one texture serves every
/// colour. Text not drawn for kKeepFrames frames is dropped; fonts stay. Engine-internal.
class SdlTextCache {
 public:
  /// Makes textures for `renderer` (not owned; it must outlive this).
  explicit SdlTextCache(SDL_Renderer* renderer);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  /// `text` laid out in white at its pixel size (4..512), wrapped at its box's width in pixels
  /// and aligned within it, marked used in `frame`; nullptr when there is no font or it
  /// cannot be laid out. Where it goes on the screen is the caller's. Good until the next
  /// Evict.
  const SdlTexture* LaidOut(const DrawList::Text& text, std::uint64_t frame);
  /// Lets go of the text not drawn for kKeepFrames frames before `frame`.
  void Evict(std::uint64_t frame);
  /// With SDL's software renderer, text is also kept as pixels in this format (SDL's format
  /// number) for our own loop to lay over the screen; 0, not. Lets go of what was laid out.
  void SetPixelFormat(std::uint32_t format);

 private:
  /// The font at `pixelSize`, opened once; nullptr (warned once) when it is missing.
  _TTF_Font* Font(int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, int, bool, int, int>, SdlTexture> text_;  // by text, size, bold, wrap, align
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;                         // by size, bold
  std::uint32_t pixelFormat_ = 0;
};

}  // namespace Engine
