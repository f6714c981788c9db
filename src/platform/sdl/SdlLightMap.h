#pragma once

#include <functional>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

/// The light over the world: a texture the size of the screen, cleared to the ambient colour,
/// with the lights added onto it and then multiplied over what is drawn, so the unlit parts
/// darken to the ambient colour and the lit ones keep theirs. Engine-internal.
class SdlLightMap {
 public:
  /// Draws with `renderer` (not owned; it must outlive this).
  explicit SdlLightMap(SDL_Renderer* renderer);
  ~SdlLightMap();
  SdlLightMap(const SdlLightMap&) = delete;
  SdlLightMap& operator=(const SdlLightMap&) = delete;

  /// Lights what is on the screen of width x height pixels with `lighting`. The caller's
  /// `drawMesh` and `drawSprite` draw each light's shape (onto the map, which is then the
  /// renderer's target), and `restoreClip` puts the caller's clip back once the screen is the
  /// target again; all three are used during the call only. Without a map (it could not be
  /// made; warned once) the scene stays unlit.
  void Draw(const DrawList::Lighting& lighting, int width, int height,
            const std::function<void(const DrawList::Mesh&)>& drawMesh,
            const std::function<void(const DrawList::Sprite&)>& drawSprite, const std::function<void()>& restoreClip);

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;   // pixels, of texture_
  int height_ = 0;  // pixels, of texture_
};

}  // namespace Engine
