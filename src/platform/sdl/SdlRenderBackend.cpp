#include "platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/core/Log.h"
#include "platform/render/Art.h"

#ifndef CRITTERLOOP_FONT_DIR
#define CRITTERLOOP_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Engine {
namespace {

// Pictures and text not drawn for this many frames are let go.
constexpr std::uint64_t kKeepFrames = 300;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

/// The raster size for a picture drawn `pixels` across: the next quarter-octave step.
int Bucket(float pixels) {
  const float p = std::clamp(pixels, 4.0f, 4096.0f);
  const float step = std::ceil(std::log2(p) * 4.0f) / 4.0f;
  return static_cast<int>(std::ceil(std::exp2(step)));
}


}  // namespace

bool SdlRenderBackend::StartLibraries() {
  static const bool started = [] {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL could not start: ") + SDL_GetError());
      return false;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      Log::Error(std::string("SDL_image could not start: ") + IMG_GetError());
      return false;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
      Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
      return false;
    }
    return true;
  }();
  return started;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(std::max(1, width)), height_(std::max(1, height)) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name) == "software";
}

SdlRenderBackend::~SdlRenderBackend() {
  for (auto& [key, t] : art_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : turned_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : text_) SDL_DestroyTexture(t.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (lightMap_) SDL_DestroyTexture(lightMap_);
}

void SdlRenderBackend::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void SdlRenderBackend::Draw(const DrawList& list) {
  ++frame_;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color c = ToSdl(list.clearColor);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);  // the viewport only, unlike RenderClear
  for (const DrawList::Command& command : list.commands()) {
    std::visit(
        [this](const auto& cmd) {
          using T = std::decay_t<decltype(cmd)>;
          if constexpr (std::is_same_v<T, DrawList::Sprite>) DrawSprite(cmd);
          else if constexpr (std::is_same_v<T, DrawList::Mesh>) DrawMesh(cmd);
          else if constexpr (std::is_same_v<T, DrawList::Text>) DrawText(cmd);
          else if constexpr (std::is_same_v<T, DrawList::PushClip>) PushClip(cmd.rect);
          else if constexpr (std::is_same_v<T, DrawList::PopClip>) PopClip();
          else if constexpr (std::is_same_v<T, DrawList::Lighting>) DrawLighting(cmd);
        },
        command);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_ % 60 == 0) Evict();
}

const SdlRenderBackend::ArtTexture* SdlRenderBackend::Picture(const std::string& name, float w, float h) {
  const auto natural = Art::NaturalSize(name);  // warns once for a missing picture
  if (!natural) return nullptr;
  const int bucket = Bucket(std::max(std::fabs(w), std::fabs(h)));
  const auto key = std::make_tuple(name, bucket);
  if (auto it = art_.find(key); it != art_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  ArtTexture entry;
  entry.lastUsed = frame_;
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

void SdlRenderBackend::DrawSprite(const DrawList::Sprite& s) {
  if (s.tint.a <= 0.0f || s.source.width <= 0.0f || s.source.height <= 0.0f) return;
  const ArtTexture* art = Picture(s.art, s.size.x, s.size.y);
  if (!art) return;
  const Rect& src = s.source;
  // Where the shown part sits inside the whole quad, mirrored with the picture.
  Vector2 offset{(src.x + src.width * 0.5f - 0.5f) * s.size.x, (src.y + src.height * 0.5f - 0.5f) * s.size.y};
  if (s.flipX) offset.x = -offset.x;
  if (s.flipY) offset.y = -offset.y;
  const Vector2 center = s.center + offset.Rotated(s.rotation);
  const float dw = src.width * s.size.x, dh = src.height * s.size.y;
  const SDL_Rect srcRect{static_cast<int>(std::lround(src.x * static_cast<float>(art->width))),
                         static_cast<int>(std::lround((1.0f - src.y - src.height) * static_cast<float>(art->height))),
                         std::max(1, static_cast<int>(std::lround(src.width * static_cast<float>(art->width)))),
                         std::max(1, static_cast<int>(std::lround(src.height * static_cast<float>(art->height))))};
  const SDL_FRect dst{center.x - dw * 0.5f, static_cast<float>(height_) - center.y - dh * 0.5f, dw, dh};
  const SDL_Color c = ToSdl(s.tint);
  SDL_SetTextureColorMod(art->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(art->texture, c.a);
  SDL_SetTextureBlendMode(art->texture, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  const bool whole = src == Rect{0.0f, 0.0f, 1.0f, 1.0f};
  const int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  if (s.rotation == 0.0f && flip == 0) {
    SDL_RenderCopyF(renderer_, art->texture, whole ? nullptr : &srcRect, &dst);
    return;
  }
  if (software_ && whole) {
    const int degrees = static_cast<int>(std::lround(s.rotation)) % 360;
    const int w = static_cast<int>(std::lround(dw)), h = static_cast<int>(std::lround(dh));
    if (const ArtTexture* turned = w > 0 && h > 0 ? Turned(*art, w, h, (degrees + 360) % 360, flip) : nullptr) {
      SDL_SetTextureColorMod(turned->texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(turned->texture, c.a);
      SDL_SetTextureBlendMode(turned->texture, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      const float tw = static_cast<float>(turned->width), th = static_cast<float>(turned->height);
      const SDL_FRect box{center.x - tw * 0.5f, static_cast<float>(height_) - center.y - th * 0.5f, tw, th};
      SDL_RenderCopyF(renderer_, turned->texture, nullptr, &box);
      return;
    }
  }
  // SDL turns clockwise on a y-down screen; the game turns counter-clockwise with y up.
  SDL_RenderCopyExF(renderer_, art->texture, whole ? nullptr : &srcRect, &dst, -s.rotation, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

const SdlRenderBackend::ArtTexture* SdlRenderBackend::Turned(const ArtTexture& art, int width, int height,
                                                             int degrees, int flip) {
  const auto key = std::make_tuple(art.id, width, height, degrees, flip);
  if (auto it = turned_.find(key); it != turned_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  ArtTexture entry;
  entry.lastUsed = frame_;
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
    ApplyClip();
  }
  auto& stored = turned_[key] = entry;
  return stored.texture ? &stored : nullptr;
}

void SdlRenderBackend::DrawMesh(const DrawList::Mesh& m) {
  if (m.vertices.empty() || m.indices.empty()) return;
  SDL_Texture* texture = nullptr;
  if (!m.art.empty()) {
    float x0 = m.vertices[0].position.x, x1 = x0, y0 = m.vertices[0].position.y, y1 = y0;
    for (const DrawVertex& v : m.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const ArtTexture* art = Picture(m.art, x1 - x0, y1 - y0);
    if (!art) return;
    texture = art->texture;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, m.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(m.vertices.size());
  const float h = static_cast<float>(height_);
  for (const DrawVertex& v : m.vertices)
    vertices.push_back({{v.position.x, h - v.position.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}});
  SDL_SetRenderDrawBlendMode(renderer_, m.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), m.indices.data(),
                     static_cast<int>(m.indices.size()));
}

_TTF_Font* SdlRenderBackend::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string path = std::string(CRITTERLOOP_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) Log::WarnOnce("No font at " + path + " (" + TTF_GetError() + "); text is not drawn");
  fonts_[key] = font;
  return font;
}

void SdlRenderBackend::DrawText(const DrawList::Text& t) {
  if (t.text.empty() || t.color.a <= 0.0f) return;
  const int size = std::clamp(static_cast<int>(std::lround(t.pixelSize)), 4, 512);
  const int wrap = std::max(1, static_cast<int>(std::floor(t.box.width)));
  const auto key = std::make_tuple(t.text, size, t.bold, wrap, static_cast<int>(t.align));
  auto it = text_.find(key);
  if (it == text_.end()) {
    ArtTexture entry;
    if (TTF_Font* font = Font(size, t.bold)) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, t.text.c_str(), &w, &h);
      const bool oneLine = w <= wrap && t.text.find('\n') == std::string::npos;
      TTF_SetFontWrappedAlign(font, t.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                    : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
      // White text, tinted when drawn, so one texture serves every colour.
      SDL_Surface* surface = oneLine ? TTF_RenderUTF8_Blended(font, t.text.c_str(), {255, 255, 255, 255})
                                     : TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), {255, 255, 255, 255},
                                                                      static_cast<Uint32>(wrap));
      if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
      }
    }
    it = text_.emplace(key, entry).first;
  }
  ArtTexture& tex = it->second;
  tex.lastUsed = frame_;
  if (!tex.texture) return;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  float x = t.box.x;
  if (t.align == TextAlign::Center) x = t.box.x + (t.box.width - w) * 0.5f;
  else if (t.align == TextAlign::Right) x = t.box.x + t.box.width - w;
  const float top = t.middle ? t.box.y + (t.box.height + h) * 0.5f : t.box.y + t.box.height;
  const SDL_FRect dst{std::round(x), std::round(static_cast<float>(height_) - top), w, h};
  const SDL_Color c = ToSdl(t.color);
  SDL_SetTextureColorMod(tex.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex.texture, c.a);
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

void SdlRenderBackend::PushClip(const Rect& r) {
  clips_.push_back(clips_.empty() ? r : Rect::Intersect(clips_.back(), r));
  ApplyClip();
}

void SdlRenderBackend::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlRenderBackend::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.x + r.width));
  const int top = height_ - static_cast<int>(std::ceil(r.y + r.height));
  const int bottom = height_ - static_cast<int>(std::floor(r.y));
  // An empty clip must still clip everything: SDL reads a zero-sized rectangle as "no clip".
  const SDL_Rect clip{x0, top, std::max(1, x1 - x0), std::max(1, bottom - top)};
  if (r.width <= 0.0f || r.height <= 0.0f) {
    const SDL_Rect nothing{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &nothing);
  } else {
    SDL_RenderSetClipRect(renderer_, &clip);
  }
}

void SdlRenderBackend::DrawLighting(const DrawList::Lighting& l) {
  if (!lightMap_ || lightMapWidth_ != width_ || lightMapHeight_ != height_) {
    if (lightMap_) SDL_DestroyTexture(lightMap_);
    lightMap_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    lightMapWidth_ = width_;
    lightMapHeight_ = height_;
    if (!lightMap_) {
      Log::WarnOnce(std::string("No light map could be made (") + SDL_GetError() + "); the scene is drawn unlit");
      return;
    }
  }
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, lightMap_);
  const SDL_Color a = ToSdl(l.ambient);
  SDL_SetRenderDrawColor(renderer_, a.r, a.g, a.b, 255);
  SDL_RenderClear(renderer_);
  for (const DrawList::Mesh& mesh : l.meshes) DrawMesh(mesh);
  for (const DrawList::Sprite& sprite : l.sprites) DrawSprite(sprite);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetTextureBlendMode(lightMap_, SDL_BLENDMODE_MOD);
  SDL_RenderCopy(renderer_, lightMap_, nullptr, nullptr);
  ApplyClip();
}

void SdlRenderBackend::Evict() {
  auto drop = [this](auto& cache) {
    std::erase_if(cache, [this](auto& entry) {
      if (frame_ - entry.second.lastUsed <= kKeepFrames) return false;
      SDL_DestroyTexture(entry.second.texture);
      return true;
    });
  };
  drop(art_);
  drop(turned_);
  drop(text_);
}

}  // namespace Engine
