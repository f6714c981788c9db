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
#include "platform/sdl/SoftBlit.h"

namespace Engine {
namespace {

/// The raster size for a picture drawn `pixels` across: the next quarter-octave step.
int Bucket(float pixels) {
  const float p = std::clamp(pixels, 4.0f, 4096.0f);
  const float step = std::ceil(std::log2(p) * 4.0f) / 4.0f;
  return static_cast<int>(std::ceil(std::exp2(step)));
}

/// Whether every pixel is fully opaque.
bool Opaque(SDL_Surface* s) {
  if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
      if (a != 255) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

/// A fully transparent rectangle round the middle of a 32-bit picture, or an empty one:
/// from the middle row outwards, each row's clear run round the middle narrows the rectangle,
/// until a row would leave it less than half the picture's width.
SDL_Rect TransparentInterior(SDL_Surface* s) {
  SDL_Rect hole{0, 0, 0, 0};
  if (s->format->BytesPerPixel != 4 || !SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return hole;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return hole;
  const auto alphaAt = [s](int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
    return a;
  };
  const int cx = s->w / 2, cy = s->h / 2;
  int left = 0, right = s->w;  // the clear columns [left, right) so far
  const auto narrow = [&](int y) {
    if (alphaAt(cx, y) != 0) return false;
    int l = cx, r = cx + 1;
    while (l > left && alphaAt(l - 1, y) == 0) --l;
    while (r < right && alphaAt(r, y) == 0) ++r;
    if ((r - l) * 2 < s->w) return false;
    left = l, right = r;
    return true;
  };
  int top = cy, bottom = cy;  // the clear rows [top, bottom)
  if (narrow(cy)) {
    bottom = cy + 1;
    while (top > 0 && narrow(top - 1)) --top;
    while (bottom < s->h && narrow(bottom)) ++bottom;
    // Every row already checked stays clear as the columns narrow: a narrower run of a clear
    // run is clear.
    if ((bottom - top) * 2 >= s->h) hole = {left + 1, top + 1, right - left - 2, bottom - top - 2};
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (hole.w <= 0 || hole.h <= 0) hole = {0, 0, 0, 0};
  return hole;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), screenAlphaFormat_(SDL_PIXELFORMAT_ARGB8888) {}

SdlTextureCache::~SdlTextureCache() {
  ReleaseAll(art_);
  ReleaseAll(turned_);
}

const SdlTexture* SdlTextureCache::Picture(const std::string& name, float w, float h, std::uint64_t frame) {
  const auto natural = Art::NaturalSize(name);  // warns once for a missing picture
  if (!natural) return nullptr;
  const int drawnW = std::max(1, static_cast<int>(std::lround(std::fabs(w))));
  const int drawnH = std::max(1, static_cast<int>(std::lround(std::fabs(h))));
  // A picture drawn at one size for kSteadyFrames frames running (or drawn for the first
  // time) is made at exactly that size; one whose size changes as it moves (a pulsing
  // button, a net flying off, even where its easing lingers on a size for a frame or two)
  // comes from a quarter-octave step and is scaled, rather than made again at every size.
  const bool firstTime = seen_.insert(name).second;
  auto [asked, fresh] = asked_.try_emplace(std::make_tuple(name, drawnW, drawnH), Asked{frame, 1});
  if (!fresh && asked->second.frame != frame)
    asked->second = {frame, asked->second.frame + 1 == frame ? asked->second.streak + 1 : 1};
  const bool steady = firstTime || asked->second.streak >= kSteadyFrames;
  const bool exact = steady || std::max(std::fabs(w), std::fabs(h)) >= kExactFrom;
  const int bucket = exact ? 0 : Bucket(std::max(std::fabs(w), std::fabs(h)));
  const int exactW = exact ? drawnW : 0;
  const int exactH = exact ? drawnH : 0;
  const auto key = std::make_tuple(name, exact ? exactW : bucket, exact ? exactH : 0);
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
    // Rasterised with the picture's own aspect, its longer side at the bucket size, or at
    // exactly the size it is drawn.
    const float scale = static_cast<float>(bucket) / std::max(natural->x, natural->y);
    const int rw = exact ? exactW : std::max(1, static_cast<int>(std::lround(natural->x * scale)));
    const int rh = exact ? exactH : std::max(1, static_cast<int>(std::lround(natural->y * scale)));
    std::ifstream in(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
      surface = IMG_LoadSizedSVG_RW(stream, rw, rh);
      SDL_RWclose(stream);  // the sized loader leaves its stream open
    }
  } else if (path) {
    surface = IMG_Load(path->c_str());
  }
  {
    // Scaled once to the size it is drawn at, smoothly, rather than on every draw: a PNG of
    // another size, or an SVG drawn stretched (its rasteriser keeps its own shape).
    if (surface && exact && (surface->w != exactW || surface->h != exactH)) {
      SDL_Surface* from = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, exactW, exactH, 32, SDL_PIXELFORMAT_ARGB8888);
      if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) std::swap(surface, to);
      SDL_FreeSurface(from);
      SDL_FreeSurface(to);
    }
  }
  if (surface && screenFormat_ != SDL_PIXELFORMAT_UNKNOWN) {
    // In the screen's own pixel format, so drawing it needs no conversion of each pixel: an
    // opaque picture exactly as the screen, one with alpha with the screen's colour bytes.
    const Uint32 want = Opaque(surface) ? screenFormat_ : screenAlphaFormat_;
    if (surface->format->format != want) {
      if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, want, 0)) {
        SDL_FreeSurface(surface);
        surface = converted;
      }
    }
  }
  if (!surface) {
    Log::WarnOnce("Picture \"" + name + "\" could not be drawn: " + IMG_GetError());
  } else {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = Opaque(surface);
    if (exact && !entry.opaque) {
      const SDL_Rect hole = TransparentInterior(surface);
      entry.holeX = hole.x, entry.holeY = hole.y, entry.holeW = hole.w, entry.holeH = hole.h;
    }
    if (screenFormat_ != SDL_PIXELFORMAT_UNKNOWN) {
      // Its pixels for our own loop: with alpha as they are; an opaque one (drawn by our loop
      // only when it is tinted or faded) with its alpha filled in.
      if (!entry.opaque && surface->format->format == screenAlphaFormat_) {
        KeepPremultipliedPixels(entry, surface);
        surface = nullptr;
      } else if (entry.opaque) {
        if (SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, screenAlphaFormat_, 0)) KeepPremultipliedPixels(entry, copy);
      }
    }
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
  entry.texture = SDL_CreateTexture(renderer_, screenAlphaFormat_, SDL_TEXTUREACCESS_TARGET, entry.width,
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
    if (screenFormat_ != SDL_PIXELFORMAT_UNKNOWN) {
      // Its pixels too, for our own loop to lay it over the screen.
      SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, entry.width, entry.height, 32, screenAlphaFormat_);
      if (pixels && SDL_RenderReadPixels(renderer_, nullptr, screenAlphaFormat_, pixels->pixels, pixels->pitch) == 0)
        KeepPremultipliedPixels(entry, pixels);
      else
        SDL_FreeSurface(pixels);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, &viewport);
    restoreClip();
  }
  auto& stored = turned_[key] = entry;
  return stored.texture ? &stored : nullptr;
}

void SdlTextureCache::SetScreenFormat(std::uint32_t format) {
  if (format == screenFormat_) return;
  ReleaseAll(art_);
  ReleaseAll(turned_);
  screenFormat_ = format;
  screenAlphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (format != SDL_PIXELFORMAT_UNKNOWN && SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) && bpp == 32) {
    const Uint32 alpha = a ? a : ~(r | g | b);
    if (const Uint32 withAlpha = SDL_MasksToPixelFormatEnum(32, r, g, b, alpha); withAlpha != SDL_PIXELFORMAT_UNKNOWN)
      screenAlphaFormat_ = withAlpha;
  }
}

void SdlTextureCache::Evict(std::uint64_t frame) {
  EvictUnused(art_, frame);
  EvictUnused(turned_, frame);
  std::erase_if(asked_, [frame](const auto& entry) { return frame - entry.second.frame > kKeepFrames; });
}

}  // namespace Engine
