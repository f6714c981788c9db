#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/render/Art.h"

namespace Engine {
namespace {

/// The raster size for a picture drawn `pixels` across: the next quarter-octave step.
int Bucket(float pixels) {
  const float p = std::clamp(pixels, 4.0f, 4096.0f);
  const float step = std::ceil(std::log2(p) * 4.0f) / 4.0f;
  return static_cast<int>(std::ceil(std::exp2(step)));
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTextureCache::~SdlTextureCache() {
  ReleaseAll(art_);
  ReleaseAll(turned_);
}

const SdlTexture* SdlTextureCache::Picture(const std::string& name, float w, float h, std::uint64_t frame) {
  const auto natural = Art::NaturalSize(name);  // warns once for a missing picture
  if (!natural) return nullptr;
  const int bucket = Bucket(std::max(std::fabs(w), std::fabs(h)));
  const auto key = std::make_tuple(name, bucket);
  if (auto it = art_.find(key); it != art_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture ? &it->second : nullptr;
  }
  SdlTexture entry;
  entry.lastUsed = frame;
  entry.id = ++nextArtId_;
  const auto path = Art::PathOf(name);
  SDL_Surface* surface = nullptr;
  if (path && path->extension() == ".svg") {
    // Rasterised with the picture's own aspect, its longer side at the bucket size.
    const float scale = static_cast<float>(bucket) / std::max(natural->x, natural->y);
    const int rw = std::max(1, static_cast<int>(std::lround(natural->x * scale)));
    const int rh = std::max(1, static_cast<int>(std::lround(natural->y * scale)));
    std::ifstream in(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
      surface = IMG_LoadSizedSVG_RW(stream, rw, rh);
      SDL_RWclose(stream);  // the sized loader leaves its stream open
    }
  } else if (path) {
    surface = IMG_Load(path->c_str());
  }
  if (!surface) {
    Log::WarnOnce("Picture \"" + name + "\" could not be drawn: " + IMG_GetError());
  } else {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  auto& stored = art_[key] = entry;
  return stored.texture ? &stored : nullptr;
}

const SdlTexture* SdlTextureCache::Turned(const SdlTexture& art, int width, int height, int degrees, int flip,
                                          std::uint64_t frame, const std::function<void()>& restoreClip) {
  const auto key = std::make_tuple(art.id, width, height, degrees, flip);
  if (auto it = turned_.find(key); it != turned_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture ? &it->second : nullptr;
  }
  SdlTexture entry;
  entry.lastUsed = frame;
  const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  entry.width = static_cast<int>(std::ceil(width * c + height * s)) + 2;
  entry.height = static_cast<int>(std::ceil(width * s + height * c)) + 2;
  entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, entry.width,
                                    entry.height);
  if (entry.texture) {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, entry.texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied as it is, alpha included; the tint and blending come when it is drawn.
    SDL_SetTextureColorMod(art.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(art.texture, 255);
    SDL_SetTextureBlendMode(art.texture, SDL_BLENDMODE_NONE);
    const SDL_FRect dst{(static_cast<float>(entry.width) - static_cast<float>(width)) * 0.5f,
                        (static_cast<float>(entry.height) - static_cast<float>(height)) * 0.5f,
                        static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyExF(renderer_, art.texture, nullptr, &dst, -static_cast<double>(degrees), nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, &viewport);
    restoreClip();
  }
  auto& stored = turned_[key] = entry;
  return stored.texture ? &stored : nullptr;
}

void SdlTextureCache::Evict(std::uint64_t frame) {
  EvictUnused(art_, frame);
  EvictUnused(turned_, frame);
}

}  // namespace Engine
