#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Color.h"

namespace Engine {

/// One colour channel, 0..1, as SDL's 0..255.
inline std::uint8_t SdlChannel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

/// The game's colour as SDL's, alpha included.
inline SDL_Color ToSdl(Color c) { return {SdlChannel(c.r), SdlChannel(c.g), SdlChannel(c.b), SdlChannel(c.a)}; }

}  // namespace Engine
