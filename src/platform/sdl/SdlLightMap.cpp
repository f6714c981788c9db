/*
 * Darkens the drawn picture by multiplying a light map over it, in one of two ways chosen for each
 * call. The map in memory needs a screen surface and no sprite lights; when it cannot be used, the
 * map is rendered to a texture instead. Both ways take round lights from reach pictures cached by
 * rounded radius and falloff. Each remembers the lighting its map last showed, so an unchanged map
 * is multiplied again without being remade.
 */
#include "platform/sdl/SdlLightMap.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlColor.h"

namespace Engine {
namespace {

// Rounding lets nearly equal lights share one reach picture: a radius of 10.1 gives 40, which
// KeyRadius turns back into 10.0. Radii below an eighth of a pixel give 0, and both drawing paths
// skip such lights.
std::pair<int, int> ReachKey(const DrawList::PointLight& p) {
  return {static_cast<int>(std::lround(std::max(0.0f, p.radius) * 4.0f)),
          static_cast<int>(std::lround(std::clamp(p.falloff, 0.0f, 1.0f) * 1000.0f))};
}

float KeyRadius(std::pair<int, int> key) { return static_cast<float>(key.first) / 4.0f; }
float KeyFalloff(std::pair<int, int> key) { return static_cast<float>(key.second) / 1000.0f; }

bool IsWhite(const Color& c) { return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f; }

}  // namespace

SdlLightMap::SdlLightMap(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlLightMap::~SdlLightMap() {
  if (texture_) SDL_DestroyTexture(texture_);
  for (auto& [key, t] : reachTextures_) SDL_DestroyTexture(t);
}

void SdlLightMap::SetScreen(SDL_Surface* screen) {
  screen_ = screen;
  // The map's bytes follow the surface's channel order, so a map made for another surface cannot
  // be kept.
  mapValid_ = false;
}

void SdlLightMap::Draw(const DrawList::Lighting& lighting, const SDL_Rect& view,
                       const std::function<void(const DrawList::Sprite&)>& drawSprite,
                       const std::function<void()>& restoreClip) {
  // The map is capped at white, and lights only add to the ambient colour: over a white
  // ambient (a plain day, the menus with their lit cloud layers) it multiplies by white,
  // which changes nothing.
  if (IsWhite(lighting.ambient)) return;
  // Lights in a picture's shape are drawn by the renderer, onto a texture.
  if (screen_ && lighting.sprites.empty() && DrawInMemory(lighting, view)) return;
  // The map in memory is not kept up on this path, so the next frame drawn in memory starts with a
  // whole one.
  mapValid_ = false;
  DrawWithTextures(lighting, view, drawSprite, restoreClip);
}

bool SdlLightMap::DrawInMemory(const DrawList::Lighting& lighting, const SDL_Rect& view) {
  const SDL_PixelFormat* f = screen_->format;
  // Accepts only 4-byte pixels in which red, green and blue each fill one whole byte. ARGB8888
  // passes with shifts 16, 8 and 0; RGB565 loses bits and goes to the texture path.
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 || f->Gshift % 8 || f->Bshift % 8)
    return false;
  const int w = std::max(1, view.w), h = std::max(1, view.h);
  // The multiply works on raw pixels, where no clip rectangle applies, so a view reaching past the
  // surface is refused.
  if (view.x < 0 || view.y < 0 || view.x + w > screen_->w || view.y + h > screen_->h) return false;
  // Each colour channel's byte in a pixel; the fourth byte is the one left.
  const int byteOf[3] = {static_cast<int>(f->Rshift) / 8, static_cast<int>(f->Gshift) / 8,
                         static_cast<int>(f->Bshift) / 8};
  // Puts each channel at its byte's place in a pixel. Ambient uses scale 255 and lights use 256,
  // so a full light channel is 256, one more than a byte holds; hence the 16-bit elements.
  const auto bytes = [&](const Color& c, float scale, std::uint16_t out[4]) {
    const float ch[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 4; ++i) out[i] = 0;
    for (int i = 0; i < 3; ++i)
      out[byteOf[i]] = static_cast<std::uint16_t>(std::lround(std::clamp(ch[i], 0.0f, 1.0f) * scale));
  };

  std::uint16_t a16[4];
  bytes(lighting.ambient, 255.0f, a16);
  std::uint32_t ambient = 0;
  for (int i = 0; i < 4; ++i) {
    // The byte that is no colour is filled with 255: black ambient on ARGB8888 becomes 0xFF000000.
    const int b = (i == byteOf[0] || i == byteOf[1] || i == byteOf[2]) ? a16[i] : 255;
    ambient |= static_cast<std::uint32_t>(b) << (8 * i);  // bytes in memory order
  }
  std::vector<Placed> placed;
  placed.reserve(lighting.points.size());
  for (const DrawList::PointLight& p : lighting.points) {
    Placed q;
    q.reach = ReachKey(p);
    if (q.reach.first <= 0) continue;
    q.half = ReachOf(q.reach).size / 2;
    q.x = static_cast<int>(std::lround(p.center.x));
    // Light centres count y up from the view's bottom, the map down from its top: in a view 800
    // high, 300 becomes 500.
    q.y = static_cast<int>(std::lround(static_cast<float>(h) - p.center.y));
    bytes(p.color, 256.0f, q.color);
    placed.push_back(q);
  }

  // What changed since the last frame: everything, or the squares of the lights that did.
  const bool whole = !mapValid_ || remadeEveryFrame_ || mapWidth_ != w || mapHeight_ != h || ambient != ambient_ ||
                     placed.size() != placed_.size();
  std::vector<SDL_Rect> changed;
  if (whole) {
    map_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    mapWidth_ = w, mapHeight_ = h;
    changed.push_back({0, 0, w, h});
  } else {
    // Lights are compared by their place in the list, which the equal counts allow. Two lights
    // that swap places both count as changed.
    for (std::size_t i = 0; i < placed.size(); ++i) {
      if (placed[i] == placed_[i]) continue;
      // The old square must lose the light and the new one gain it: with half 20, a move from x
      // 100 to 110 marks 80 to 120 and 90 to 130.
      for (const Placed* q : {&placed_[i], &placed[i]})
        changed.push_back({q->x - q->half, q->y - q->half, 2 * q->half, 2 * q->half});
    }
  }
  // Remake reads these members, so they take the new state before any square is remade, and only
  // after the comparisons with the old one.
  ambient_ = ambient;
  placed_ = std::move(placed);
  mapValid_ = true;
  for (const SDL_Rect& r : changed)
    Remake(std::max(0, r.x), std::max(0, r.y), std::min(w, r.x + r.w), std::min(h, r.y + r.h));

  SDL_RenderFlush(renderer_);  // what the renderer has queued is in the pixels first
  if (SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) != 0) return false;
  auto* pixels = static_cast<std::uint8_t*>(screen_->pixels) + static_cast<std::ptrdiff_t>(view.y) * screen_->pitch +
                 static_cast<std::ptrdiff_t>(view.x) * 4;
  SoftLight::Multiply(pixels, screen_->pitch, map_.data(), w * 4, w, h);
  if (SDL_MUSTLOCK(screen_)) SDL_UnlockSurface(screen_);
  return true;
}

void SdlLightMap::Remake(int x0, int y0, int x1, int y1) {
  if (x1 <= x0 || y1 <= y0) return;
  const int pitch = mapWidth_ * 4;
  std::uint8_t* at = map_.data() + static_cast<std::ptrdiff_t>(y0) * pitch + static_cast<std::ptrdiff_t>(x0) * 4;
  // Starting again from ambient lets changed squares overlap: the shared part is made twice, but
  // no light is added twice.
  SoftLight::Fill(at, pitch, x1 - x0, y1 - y0, ambient_);
  // The fill wipes out every light in the rectangle, so unchanged ones that cross it are added
  // back too.
  for (const Placed& q : placed_) {
    const int lx0 = std::max(x0, q.x - q.half), lx1 = std::min(x1, q.x + q.half);
    const int ly0 = std::max(y0, q.y - q.half), ly1 = std::min(y1, q.y + q.half);
    if (lx1 <= lx0 || ly1 <= ly0) continue;
    const SoftLight::Reach& reach = ReachOf(q.reach);
    // Starts at the clipped corner within the reach picture: a light at x 5 with half 20 begins at
    // -15, so a rectangle from 0 reads from column 15.
    const std::uint8_t* from = reach.values.data() +
                               static_cast<std::ptrdiff_t>(ly0 - (q.y - q.half)) * reach.size + (lx0 - (q.x - q.half));
    SoftLight::Add(map_.data() + static_cast<std::ptrdiff_t>(ly0) * pitch + static_cast<std::ptrdiff_t>(lx0) * 4, pitch,
                   from, reach.size, lx1 - lx0, ly1 - ly0, q.color);
  }
}

// Makes the picture on first use and keeps it. References stay valid as other keys are added,
// since a std::map does not move its entries.
const SoftLight::Reach& SdlLightMap::ReachOf(std::pair<int, int> key) {
  auto it = reaches_.find(key);
  if (it == reaches_.end()) it = reaches_.emplace(key, SoftLight::MakeReach(KeyRadius(key), KeyFalloff(key))).first;
  return it->second;
}

SDL_Texture* SdlLightMap::ReachTexture(std::pair<int, int> key) {
  if (auto it = reachTextures_.find(key); it != reachTextures_.end()) return it->second;
  const SoftLight::Reach& reach = ReachOf(key);
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, reach.size, reach.size);
  if (t) {
    std::vector<std::uint32_t> pixels(reach.values.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const std::uint32_t g = reach.values[i];
      // Grey, so that the colour mod can tint it for each light; full alpha keeps the additive
      // blend at full strength.
      pixels[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    SDL_UpdateTexture(t, nullptr, pixels.data(), reach.size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // drawn at its own size
  }
  // A failed texture is stored as null too, so it is not tried again and lights with this key are
  // skipped.
  reachTextures_[key] = t;
  return t;
}

void SdlLightMap::DrawWithTextures(const DrawList::Lighting& lighting, const SDL_Rect& view,
                                   const std::function<void(const DrawList::Sprite&)>& drawSprite,
                                   const std::function<void()>& restoreClip) {
  const int width = std::max(1, view.w), height = std::max(1, view.h);
  if (!texture_ || width_ != width || height_ != height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    width_ = width;
    height_ = height;
    // A new texture shows nothing yet, so the lighting remembered for the old one must not count
    // as drawn.
    drawn_.reset();
    if (!texture_) {
      Log::WarnOnce(std::string("No light map could be made (") + SDL_GetError() + "); the scene is drawn unlit");
      return;
    }
  }
  // The caller's clip would cut the multiply short. It is lifted only after the early return
  // above, which does not call restoreClip.
  SDL_RenderSetClipRect(renderer_, nullptr);
  // One changed light remakes the entire texture here, unlike the map in memory, which remakes
  // squares.
  if (remadeEveryFrame_ || !drawn_ || !(drawn_->ambient == lighting.ambient && drawn_->points == lighting.points &&
                                        drawn_->sprites == lighting.sprites)) {
    SDL_SetRenderTarget(renderer_, texture_);
    const SDL_Color a = ToSdl(lighting.ambient);
    SDL_SetRenderDrawColor(renderer_, a.r, a.g, a.b, 255);
    SDL_RenderClear(renderer_);
    for (const DrawList::PointLight& p : lighting.points) {
      const auto key = ReachKey(p);
      SDL_Texture* reach = key.first > 0 ? ReachTexture(key) : nullptr;
      if (!reach) continue;
      const int half = ReachOf(key).size / 2;
      const int x = static_cast<int>(std::lround(p.center.x));
      const int y = static_cast<int>(std::lround(static_cast<float>(height) - p.center.y));
      const SDL_Color c = ToSdl(p.color);
      // Lights with the same key share this texture, so the tint is set before each copy.
      SDL_SetTextureColorMod(reach, c.r, c.g, c.b);
      const SDL_Rect to{x - half, y - half, 2 * half, 2 * half};
      SDL_RenderCopy(renderer_, reach, nullptr, &to);
    }
    for (const DrawList::Sprite& sprite : lighting.sprites) drawSprite(sprite);
    SDL_SetRenderTarget(renderer_, nullptr);
    // Set again after the change of target, because the copy below has no destination of its own
    // and fills the viewport.
    SDL_RenderSetViewport(renderer_, &view);
    drawn_ = lighting;
  }
  // MOD multiplies the screen's colours by the map's, which has the view's size and so covers it
  // pixel for pixel.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  restoreClip();
}

}  // namespace Engine
