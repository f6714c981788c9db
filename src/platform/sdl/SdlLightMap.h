#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/SoftLight.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace Engine {

/// The light over the world: a map the size of the screen, the ambient colour everywhere with
/// the lights added onto it, multiplied over what is drawn, so the unlit parts darken to the
/// ambient colour and the lit ones keep theirs. The map is made again only where a light, the
/// ambient colour or the screen size changed since the last frame (a light that moved: its
/// old and new squares); a round light is a picture of its reach made once for its radius
/// and falloff and added in its colour. With SDL's software renderer the map lives in memory
/// and the multiply is a loop of our own over the screen's pixels; with a graphics card's
/// renderer it is a texture drawn over the screen. Engine-internal.
class SdlLightMap {
 public:
  /// Draws with `renderer` (not owned; it must outlive this).
  explicit SdlLightMap(SDL_Renderer* renderer);
  ~SdlLightMap();
  SdlLightMap(const SdlLightMap&) = delete;
  SdlLightMap& operator=(const SdlLightMap&) = delete;

  /// The picture SDL's software renderer draws into (not owned), or nullptr for a renderer
  /// whose pictures are not in memory.
  void SetScreen(SDL_Surface* screen);
  /// Makes the whole map again every frame, changed or not: for benchmarks whose lights must
  /// cost what moving ones would.
  void SetRemadeEveryFrame(bool remade) { remadeEveryFrame_ = remade; }

  /// Lights what is drawn in `view` (the renderer's viewport, pixels) with `lighting`. The
  /// caller's `drawSprite` draws a light in a picture's shape (onto the map, which is then
  /// the renderer's target), and `restoreClip` puts the caller's clip back once the screen
  /// is the target again; both are used during the call only. Without a map (it could not be
  /// made; warned once) the scene stays unlit.
  void Draw(const DrawList::Lighting& lighting, const SDL_Rect& view,
            const std::function<void(const DrawList::Sprite&)>& drawSprite, const std::function<void()>& restoreClip);

 private:
  /// A round light as the map in memory places it: its centre on a whole pixel of the view
  /// (y down), its reach picture's key and its colour per byte of a pixel.
  struct Placed {
    int x = 0, y = 0, half = 0;
    std::pair<int, int> reach;  // radius in quarter pixels, falloff in thousandths
    std::uint16_t color[4] = {0, 0, 0, 0};
    bool operator==(const Placed& o) const {
      return x == o.x && y == o.y && half == o.half && reach == o.reach && color[0] == o.color[0] &&
             color[1] == o.color[1] && color[2] == o.color[2] && color[3] == o.color[3];
    }
  };

  /// In memory: true when done, false when the screen's pixels are not in a form it knows.
  bool DrawInMemory(const DrawList::Lighting& lighting, const SDL_Rect& view);
  /// Makes the map again inside [x0, x1) x [y0, y1).
  void Remake(int x0, int y0, int x1, int y1);
  const SoftLight::Reach& ReachOf(std::pair<int, int> key);
  void DrawWithTextures(const DrawList::Lighting& lighting, const SDL_Rect& view,
                        const std::function<void(const DrawList::Sprite&)>& drawSprite,
                        const std::function<void()>& restoreClip);
  SDL_Texture* ReachTexture(std::pair<int, int> key);

  SDL_Renderer* renderer_;
  SDL_Surface* screen_ = nullptr;
  bool remadeEveryFrame_ = false;
  std::map<std::pair<int, int>, SoftLight::Reach> reaches_;

  // The map in memory and what it shows.
  std::vector<std::uint8_t> map_;
  int mapWidth_ = 0, mapHeight_ = 0;
  bool mapValid_ = false;
  std::uint32_t ambient_ = 0;
  std::vector<Placed> placed_;

  // The map as a texture and what it shows.
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;   // pixels, of texture_
  int height_ = 0;  // pixels, of texture_
  std::optional<DrawList::Lighting> drawn_;
  std::map<std::pair<int, int>, SDL_Texture*> reachTextures_;
};

}  // namespace Engine
