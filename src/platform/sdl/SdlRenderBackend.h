#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Engine {

/// Draws draw lists with an SDL renderer: the one piece both the window and the offscreen
/// pictures share, so they cannot disagree. It keeps the pictures it has rasterised (each
/// SVG at the size the screen needs, in steps of a quarter octave so a pulsing button does
/// not rasterise every frame) and the text it has laid out, and drops what has gone unused
/// for a while. Engine-internal: the game never sees it.
class SdlRenderBackend {
 public:
  /// Draws on `renderer` (not owned; it must outlive this) onto a screen of width x height
  /// pixels, which is the renderer's viewport.
  SdlRenderBackend(SDL_Renderer* renderer, int width, int height);
  ~SdlRenderBackend();
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

  /// The screen size changed (the window was resized).
  void SetSize(int width, int height);
  /// Clears to the list's colour and draws every command in order.
  void Draw(const DrawList& list);

  /// Makes sure SDL, SDL_image and SDL_ttf are started (once per process); false and an
  /// error line when they cannot be.
  static bool StartLibraries();

 private:
  /// A picture or a laid-out text as a texture, with the frame it was last drawn in.
  struct ArtTexture {
    SDL_Texture* texture = nullptr;
    std::uint64_t id = 0;  // never reused, unlike a freed texture's address
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  void DrawSprite(const DrawList::Sprite& s);
  /// The picture turned (and flipped) at a whole degree and a drawn size, made once: SDL's
  /// software renderer turns a picture pixel by pixel on every draw, which made a field of
  /// walking critters cost three times as much as standing ones. nullptr when it cannot be
  /// made; the caller then turns it the slow way.
  const ArtTexture* Turned(const ArtTexture& art, int width, int height, int degrees, int flip);
  void DrawMesh(const DrawList::Mesh& m);
  void DrawText(const DrawList::Text& t);
  void PushClip(const Rect& r);
  void PopClip();
  void ApplyClip();
  void DrawLighting(const DrawList::Lighting& l);
  /// The picture rasterised for drawing at about w x h pixels; nullptr when it is missing.
  const ArtTexture* Picture(const std::string& name, float w, float h);
  _TTF_Font* Font(int pixelSize, bool bold);
  void Evict();

  SDL_Renderer* renderer_;
  int width_;
  int height_;
  std::uint64_t frame_ = 0;
  std::map<std::tuple<std::string, int>, ArtTexture> art_;
  std::map<std::tuple<std::uint64_t, int, int, int, int>, ArtTexture> turned_;  // by art id, size, angle, flip
  std::uint64_t nextArtId_ = 0;
  bool software_ = false;  // SDL's software renderer: pictures are turned once, then reused
  std::map<std::tuple<std::string, int, bool, int, int>, ArtTexture> text_;
  std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::vector<Rect> clips_;
  SDL_Texture* lightMap_ = nullptr;
  int lightMapWidth_ = 0;
  int lightMapHeight_ = 0;
};

}  // namespace Engine
