/*
 * Frees a texture record's SDL objects and prepares the pixel copy that the blending loops read.
 */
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
  // The surface belongs to this function: it is freed here if its layout does not suit, leaving
  // the record without pixels, or else kept in the record.
  if (SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) {
    SDL_FreeSurface(surface);
    return;
  }
  record.alphaByte = surface->format->Ashift / 8;
  SoftBlit::Premultiply(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                        record.alphaByte);
  record.pixels = surface;
  for (const SoftBlit::Span& span : SoftBlit::Spans(static_cast<const std::uint8_t*>(surface->pixels), surface->pitch,
                                                    surface->w, surface->h, record.alphaByte))
    record.spans.emplace_back(span.from, span.to);
}

}  // namespace Engine
