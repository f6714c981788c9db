#include "platform/sdl/SdlLightMap.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlColor.h"

namespace Engine {

SdlLightMap::SdlLightMap(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlLightMap::~SdlLightMap() {
  if (texture_) SDL_DestroyTexture(texture_);
}

void SdlLightMap::Draw(const DrawList::Lighting& lighting, int width, int height,
                       const std::function<void(const DrawList::Mesh&)>& drawMesh,
                       const std::function<void(const DrawList::Sprite&)>& drawSprite,
                       const std::function<void()>& restoreClip) {
  // Multiplying by white changes nothing (a plain day): the two full-screen passes are
  // skipped.
  const Color& a0 = lighting.ambient;
  if (a0.r >= 1.0f && a0.g >= 1.0f && a0.b >= 1.0f && lighting.meshes.empty() && lighting.sprites.empty()) return;
  if (!texture_ || width_ != width || height_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    width_ = width;
    height_ = height;
    if (!texture_) {
      Log::WarnOnce(std::string("No light map could be made (") + SDL_GetError() + "); the scene is drawn unlit");
      return;
    }
  }
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, texture_);
  const SDL_Color a = ToSdl(lighting.ambient);
  SDL_SetRenderDrawColor(renderer_, a.r, a.g, a.b, 255);
  SDL_RenderClear(renderer_);
  for (const DrawList::Mesh& mesh : lighting.meshes) drawMesh(mesh);
  for (const DrawList::Sprite& sprite : lighting.sprites) drawSprite(sprite);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  restoreClip();
}

}  // namespace Engine
