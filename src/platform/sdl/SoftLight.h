#pragma once

#include <cstdint>
#include <vector>

// The light map's pixel loops for the software renderer: the map is four bytes a pixel in the
// screen's own byte order, each colour channel 0..255 and the fourth byte (the screen's alpha
// or unused byte) always 255, so multiplying the screen by it leaves that byte as it was.
// Each loop has an SSE2 form (x86-64 always has it) and a plain one for other machines; the
// multiply also has an AVX2 form, chosen when the processor has it. Engine-internal.
namespace Engine::SoftLight {

/// A round light's reach, made once for a radius and falloff: 0..255 for each pixel of a
/// square `size` pixels wide whose middle is the light's centre (a pixel corner), full out to
/// (1 - falloff) of the radius and falling linearly with the distance to 0 at the radius.
struct Reach {
  int size = 0;  // pixels, even
  std::vector<std::uint8_t> values;  // size * size, top row first
};
Reach MakeReach(float radius, float falloff);

/// Sets `width` pixels of each of `rows` rows (`pitch` bytes apart) to `value`.
void Fill(std::uint8_t* map, int pitch, int width, int rows, std::uint32_t value);

/// Adds `color` (per byte of a pixel, 0..256 where 256 is full) times each reach value onto
/// the map, capped at 255: `width` x `rows` pixels of each, `mapPitch` and `reachPitch` bytes
/// apart (the reach one byte a pixel).
void Add(std::uint8_t* map, int mapPitch, const std::uint8_t* reach, int reachPitch, int width, int rows,
         const std::uint16_t color[4]);

/// Multiplies `width` x `rows` pixels of the screen by the map, byte by byte, rounding to the
/// nearest: screen = screen * map / 255.
void Multiply(std::uint8_t* screen, int screenPitch, const std::uint8_t* map, int mapPitch, int width, int rows);

/// Which multiply is in use: "avx2", "sse2" or "plain".
const char* MultiplyKind();

}  // namespace Engine::SoftLight
