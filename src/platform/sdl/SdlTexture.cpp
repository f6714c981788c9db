#include "platform/sdl/SdlTexture.h"

#include <SDL.h>

#include "platform/sdl/SoftBlit.h"

namespace Engine {

void SdlTexture::Release() {
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(pixels);
}

void KeepPremultipliedPixels(SdlTexture& record, SDL_Surface* surface) {
  if (!surface) return;
  if (SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
    SDL_FreeSurface(surface);
    return;
  }
  const int alphaByte = surface->format->Ashift / 8;
  SoftBlit::Premultiply(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h, alphaByte);
  KeepPixels(record, surface, alphaByte);
}

void KeepPixels(SdlTexture& record, SDL_Surface* surface, int alphaByte) {
  record.alphaByte = alphaByte;
  record.pixels = surface;
  record.spans = SoftBlit::Spans(static_cast<const std::uint8_t*>(surface->pixels), surface->pitch, surface->w,
                                 surface->h, alphaByte);
}

}  // namespace Engine
