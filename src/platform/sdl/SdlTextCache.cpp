/*
 * Lays out strings as white textures and keeps them under everything that shapes them, so a
 * repeated label costs one map lookup. On a miss LaidOut cuts overlong text, fetches the font and
 * renders; with a pixel format set it also keeps a copy in memory. Failures are stored like
 * successes, so they are not retried each frame.
 */
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

#ifndef CRITTERLOOP_FONT_DIR
#define CRITTERLOOP_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Engine {
namespace {

// More text than a screen holds, in bytes: laying out a whole book (a runaway label) takes
// the font library seconds a frame, so what lies beyond is left out, with a warning.
constexpr std::size_t kMostTextBytes = 4096;

/// The text cut to at most kMostTextBytes, at a character's start so UTF-8 stays whole.
std::string Shortened(const std::string& text) {
  if (text.size() <= kMostTextBytes) return text;
  // Bytes of the form 10xxxxxx continue a character, so the cut steps back over them: if a
  // three-byte character starts at 4095, the end moves from 4096 to 4095.
  std::size_t end = kMostTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
  Log::WarnOnce("A text of " + std::to_string(text.size()) + " bytes is drawn as its first " + std::to_string(end) +
                " only (it begins \"" + text.substr(0, std::min<std::size_t>(end, 40)) + "\")");
  return text.substr(0, end);
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTextCache::~SdlTextCache() {
  ReleaseAll(text_);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

_TTF_Font* SdlTextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string path = std::string(CRITTERLOOP_FONT_DIR) + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) Log::WarnOnce("No font at " + path + " (" + TTF_GetError() + "); text is not drawn");
  // A null font is remembered too, so a missing file is not opened again for each new text.
  fonts_[key] = font;
  return font;
}

const SdlTexture* SdlTextCache::LaidOut(const DrawList::Text& t, std::uint64_t frame) {
  // A size of 15.6 becomes 16 and a box 120.9 wide wraps at 120. Both are rounded before the key
  // is made, so tiny differences share a texture.
  const int size = std::clamp(static_cast<int>(std::lround(t.pixelSize)), 4, 512);
  const int wrap = std::max(1, static_cast<int>(std::floor(t.box.width)));
  const auto key = std::make_tuple(t.text, size, t.bold, wrap, static_cast<int>(t.align));
  auto it = text_.find(key);
  if (it == text_.end()) {
    SdlTexture entry;
    if (TTF_Font* font = Font(size, t.bold)) {
      const std::string text = Shortened(t.text);
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      // A single line is rendered without wrapping and is only as wide as its glyphs.
      const bool oneLine = w <= wrap && text.find('\n') == std::string::npos;
      // The alignment is a setting of the font, which texts of that size share, so it is set
      // before each rendering.
      TTF_SetFontWrappedAlign(font, t.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                    : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
      // White text, tinted when drawn, so one texture serves every colour.
      SDL_Surface* surface = oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})
                                     : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                                      static_cast<Uint32>(wrap));
      if (surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        // The converted copy is handed over for good; the original is still freed here.
        if (pixelFormat_ != 0) KeepPremultipliedPixels(entry, SDL_ConvertSurfaceFormat(surface, pixelFormat_, 0));
        SDL_FreeSurface(surface);
      }
    }
    // Stored even without a texture; the null result below then comes from the cache until the
    // entry is evicted.
    it = text_.emplace(key, entry).first;
  }
  SdlTexture& tex = it->second;
  tex.lastUsed = frame;
  return tex.texture ? &tex : nullptr;
}

void SdlTextCache::SetPixelFormat(std::uint32_t format) {
  // Setting the same format again must not throw away the laid-out text.
  if (format == pixelFormat_) return;
  ReleaseAll(text_);
  pixelFormat_ = format;
}

void SdlTextCache::Evict(std::uint64_t frame) { EvictUnused(text_, frame); }

}  // namespace Engine
