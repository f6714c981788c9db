#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/SdlLightMap.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"

struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;

namespace Engine {

/// Draws draw lists with an SDL renderer: the one piece both the window and the offscreen
/// pictures share, so they cannot disagree. It places the sprites, meshes and text and keeps
/// the clips; the pictures and text it has made textures of and the light map are held by
/// pieces of their own, which drop what has gone unused for a while. Engine-internal: the
/// game never sees it.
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
  /// The picture in memory that SDL's software renderer draws into (not owned), so that the
  /// pictures are kept in its pixel format and the light map is multiplied in by our own
  /// loop; nullptr for a renderer whose pictures are not in memory (a graphics card's).
  void SetScreen(SDL_Surface* screen);
  /// Makes the light map afresh every frame, as moving lights would (for benchmarks).
  void SetLightMapRemadeEveryFrame(bool remade) { lightMap_.SetRemadeEveryFrame(remade); }
  /// Clears to the list's colour and draws every command in order.
  void Draw(const DrawList& list);

  /// Makes sure SDL, SDL_image and SDL_ttf are started (once per process); false and an
  /// error line when they cannot be.
  static bool StartLibraries();

 private:
  /// Whether the list's first picture covers every pixel of the screen.
  bool CoversScreen(const DrawList& list);
  void DrawSprite(const DrawList::Sprite& s);
  /// Lays a picture whose pixels are kept in memory over the screen with our own loop, its
  /// top-left at (x, y) (pixels, y down), tinted by `c`; false when it is not kept so. With
  /// `part`, only that rectangle of the picture, its top-left at (x, y).
  bool LayOver(const SdlTexture& t, int x, int y, SDL_Color c, const SDL_Rect* part = nullptr);
  /// Fills a mesh into the screen in memory with our own loop, showing `art` (nullptr for
  /// none); false when the screen or the picture's pixels are not in memory.
  bool FillInMemory(const DrawList::Mesh& m, const SdlTexture* art);
  /// Whether the view lies in a screen in memory our own loops may draw into.
  bool ScreenInMemory() const;
  /// The part of the view that may be drawn on now (pixels, y down): the clip in force.
  SDL_Rect DrawableBox() const;
  /// A picture with a clear middle, drawn at its own size, as its four borders.
  void DrawAroundHole(const SdlTexture& art, const SDL_FRect& dst, SDL_Color color);
  void DrawMesh(const DrawList::Mesh& m);
  void DrawText(const DrawList::Text& t);
  void PushClip(const Rect& r);
  void PopClip();
  void ApplyClip();
  void DrawLighting(const DrawList::Lighting& l);

  SDL_Renderer* renderer_;
  int width_;
  int height_;
  std::uint64_t frame_ = 0;
  bool software_ = false;  // SDL's software renderer: pictures are turned once, then reused
  SDL_Surface* screen_ = nullptr;  // what the software renderer draws into, or nullptr
  int viewX_ = 0, viewY_ = 0;      // the viewport's corner on screen_
  std::vector<SoftBlit::Corner> corners_;  // kept to reuse its storage
  SdlTextureCache pictures_;
  SdlTextCache text_;
  SdlLightMap lightMap_;
  std::vector<Rect> clips_;
};

}  // namespace Engine
