#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

/// Pictures and text not drawn for this many frames are let go.
inline constexpr std::uint64_t kKeepFrames = 300;

/// A picture or a laid-out text as a texture, with the frame it was last drawn in. The caches
/// that hold these own the texture; a record whose texture could not be made stays cached
/// with a null texture so a failure is not retried every frame.
struct SdlTexture {
  SDL_Texture* texture = nullptr;
  std::uint64_t id = 0;        // never reused, unlike a freed texture's address
  int width = 0;               // pixels
  int height = 0;              // pixels
  std::uint64_t lastUsed = 0;  // the backend's frame count
  bool opaque = false;         // every pixel fully covers: drawn without blending
  /// With SDL's software renderer, the picture's pixels premultiplied by their alpha in the
  /// screen's byte order, for laying it over the screen with our own loop; nullptr when it
  /// is drawn by SDL (opaque pictures, other renderers).
  SDL_Surface* pixels = nullptr;
  int alphaByte = 3;  // of pixels
  /// Each row's part that is not clear, so the clear corners of a turned picture cost nothing.
  std::vector<std::pair<std::int32_t, std::int32_t>> spans;
  /// A fully transparent rectangle inside the picture (pixels, y down), empty for none: a
  /// frame around the screen is drawn as its four borders, not over the whole screen.
  int holeX = 0, holeY = 0, holeW = 0, holeH = 0;

  /// Destroys the texture; the record is not used after this.
  void Release();
};

/// Keeps `surface` (taken over; four bytes a pixel with alpha) as the record's pixels,
/// premultiplied by their alpha, with each row's part that is not clear.
void KeepPremultipliedPixels(SdlTexture& record, SDL_Surface* surface);

/// Lets go of every texture in `cache` last drawn more than kKeepFrames before `frame`.
template <class Key>
void EvictUnused(std::map<Key, SdlTexture>& cache, std::uint64_t frame) {
  for (auto it = cache.begin(); it != cache.end();) {
    if (frame - it->second.lastUsed <= kKeepFrames) {
      ++it;
      continue;
    }
    it->second.Release();
    it = cache.erase(it);
  }
}

/// Lets go of every texture in `cache`, when the cache itself goes.
template <class Key>
void ReleaseAll(std::map<Key, SdlTexture>& cache) {
  for (auto& [key, t] : cache) t.Release();
  cache.clear();
}

}  // namespace Engine
