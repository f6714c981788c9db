#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/sdl/SdlTexture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

/// The pictures of the current world's art library as textures, each rasterised at the size
/// the screen needs: an SVG in steps of a quarter octave so a pulsing button does not
/// rasterise every frame, a PNG as it is. Also keeps the pictures the software renderer has
/// turned once. What goes unused for kKeepFrames frames is dropped. Engine-internal.
class SdlTextureCache {
 public:
  /// Makes textures for `renderer` (not owned; it must outlive this).
  explicit SdlTextureCache(SDL_Renderer* renderer);
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  /// The picture `name` rasterised for drawing at about w x h pixels, marked used in `frame`;
  /// nullptr when it is missing or cannot be drawn. Good until the next Evict. A picture drawn
  /// at least kExactFrom pixels across (a background, a frame round the field) is rasterised
  /// at exactly its drawn size, since scaling a screenful of pixels on every draw costs the
  /// software renderer more than all the critters together; smaller ones come in quarter-
  /// octave steps, so a pulsing button does not rasterise every frame.
  const SdlTexture* Picture(const std::string& name, float w, float h, std::uint64_t frame);
  /// The picture turned (and flipped) at a whole degree and a drawn size, made once: SDL's
  /// software renderer turns a picture pixel by pixel on every draw, which made a field of
  /// walking critters cost three times as much as standing ones. `art` comes from Picture;
  /// width x height are the drawn size in pixels, `degrees` 0..359 counter-clockwise, `flip`
  /// SDL's flip bits. Making one draws onto a texture of its own, after which
  /// `restoreClip` (used during the call only) puts the caller's clip back. nullptr when it
  /// cannot be made; the caller then turns it the slow way. Good until the next Evict.
  const SdlTexture* Turned(const SdlTexture& art, int width, int height, int degrees, int flip, std::uint64_t frame,
                           const std::function<void()>& restoreClip);
  static constexpr float kExactFrom = 1024.0f;

  /// Lets go of what has not been drawn for kKeepFrames frames before `frame`.
  void Evict(std::uint64_t frame);
  /// The format pictures with alpha are kept in (SDL's format number).
  std::uint32_t alphaFormat() const { return screenAlphaFormat_; }
  /// The pixel format of the picture SDL's software renderer draws into (SDL's format
  /// number), so pictures are kept in it; 0 (unknown) leaves them as they load. Lets go of
  /// what was made for another.
  void SetScreenFormat(std::uint32_t format);

 private:
  SDL_Renderer* renderer_;
  std::map<std::tuple<std::string, int, int>, SdlTexture> art_;                 // by name, raster size
  std::map<std::tuple<std::uint64_t, int, int, int, int>, SdlTexture> turned_;  // by art id, size, angle, flip
  std::uint64_t nextArtId_ = 0;
  struct Asked {
    std::uint64_t frame;  // the last frame it was asked for
    int streak;           // frames running it was asked for
  };
  static constexpr int kSteadyFrames = 10;
  std::map<std::tuple<std::string, int, int>, Asked> asked_;  // by name and size
  std::set<std::string> seen_;                                         // every name ever asked for
  std::uint32_t screenFormat_ = 0;                       // 0: none known
  std::uint32_t screenAlphaFormat_;                      // the format of pictures with alpha
};

}  // namespace Engine
