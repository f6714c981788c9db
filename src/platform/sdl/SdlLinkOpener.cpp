/*
 * Hands a URL to SDL, logs the outcome, and returns false when SDL reports an error.
 */
#include "platform/sdl/SdlLinkOpener.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace Engine {

bool SdlLinkOpener::Open(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("Could not open " + url + ": " + SDL_GetError());
    return false;
  }
  Log::Info("Opened " + url);
  return true;
}

}  // namespace Engine
