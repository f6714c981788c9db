#include "platform/sdl/SdlTexture.h"

#include <SDL.h>

namespace Engine {

void SdlTexture::Release() {
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(pixels);
}

}  // namespace Engine
