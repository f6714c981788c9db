/*
 * Builds a map of light in memory and darkens the screen by it. MakeReach makes a light's round
 * stamp, Fill sets the map's starting level, Add puts stamps onto it in a colour, and Multiply,
 * which comes last, scales the screen by the result. Add and Multiply go row by row and hand each
 * row to the widest loop available, which leaves the pixels that do not fill a vector to the plain
 * loop. The vector loops must give the same bytes as AddOne and MulOne, or a row's last pixels
 * would differ from the others.
 */
#include "platform/sdl/SoftLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Engine::SoftLight {

Reach MakeReach(float radius, float falloff) {
  Reach r;
  // Rounded up so the whole radius fits: 2.5 gives a half of 3 and a square of 6. At least 1, so a
  // radius of 0 still gives a 2 x 2 square, all zeros.
  const int half = std::max(1, static_cast<int>(std::ceil(radius)));
  r.size = half * 2;
  r.values.assign(static_cast<std::size_t>(r.size) * static_cast<std::size_t>(r.size), 0);
  const double outer = radius;
  const double inner = radius * (1.0 - std::clamp(static_cast<double>(falloff), 0.0, 1.0));
  for (int y = 0; y < r.size; ++y) {
    for (int x = 0; x < r.size; ++x) {
      // Measured from the pixel's middle to the corner where the four central pixels meet, which
      // keeps the stamp symmetrical.
      const double d = std::hypot(x + 0.5 - half, y + 0.5 - half);
      double v = 0.0;
      // With radius 10 and falloff 0.5 the inner radius is 5, so a distance of 7.5 gives 0.5,
      // stored as 128. With falloff 0 both radii are equal and one of the two tests settles each
      // pixel before the division by zero could happen.
      if (d <= inner) v = 1.0;
      else if (d < outer) v = (outer - d) / (outer - inner);
      r.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.size) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(std::lround(v * 255.0));
    }
  }
  return r;
}

void Fill(std::uint8_t* map, int pitch, int width, int rows, std::uint32_t value) {
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(map + static_cast<std::ptrdiff_t>(y) * pitch);
    std::fill(row, row + width, value);
  }
}

namespace {

// One byte: a + round(reach * color / 256), capped at 255.
inline std::uint8_t AddOne(std::uint8_t a, std::uint8_t reach, std::uint16_t color) {
  // A colour of 256 gives the reach back unchanged; reach 255 with colour 128 adds 128. The sum is
  // wider than a byte, so the cap sees it before it can wrap.
  const unsigned v = a + ((static_cast<unsigned>(reach) * color + 128u) >> 8);
  return static_cast<std::uint8_t>(std::min(v, 255u));
}

// x * m / 255, rounded to the nearest, for x and m in 0..255.
inline std::uint8_t MulOne(std::uint8_t x, std::uint8_t m) {
  // For 200 and 128, t is 25728 and the result 100, where the true quotient is about 100.4. A map
  // byte of 255 leaves x as it was.
  const unsigned t = static_cast<unsigned>(x) * m + 128u;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// `from` is the first pixel still to do, so a vector loop can pass on its remainder.
void AddRowPlain(std::uint8_t* map, const std::uint8_t* reach, int from, int width, const std::uint16_t color[4]) {
  for (int x = from; x < width; ++x) {
    std::uint8_t* p = map + x * 4;
    for (int c = 0; c < 4; ++c) p[c] = AddOne(p[c], reach[x], color[c]);
  }
}

void MulRowPlain(std::uint8_t* screen, const std::uint8_t* map, int from, int width) {
  for (int i = from * 4; i < width * 4; ++i) screen[i] = MulOne(screen[i], map[i]);
}

#if defined(__SSE2__)

void AddRowSse2(std::uint8_t* map, const std::uint8_t* reach, int width, const std::uint16_t color[4]) {
  // The four channels twice over, because each half below holds two pixels.
  const __m128i col = _mm_setr_epi16(static_cast<short>(color[0]), static_cast<short>(color[1]),
                                     static_cast<short>(color[2]), static_cast<short>(color[3]),
                                     static_cast<short>(color[0]), static_cast<short>(color[1]),
                                     static_cast<short>(color[2]), static_cast<short>(color[3]));
  const __m128i half = _mm_set1_epi16(128);
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    std::uint32_t r4;
    std::memcpy(&r4, reach + x, 4);
    if (r4 == 0) continue;  // outside the light: nothing to add
    // Each reach value spread over its pixel's four bytes, as 16-bit lanes.
    __m128i g = _mm_cvtsi32_si128(static_cast<int>(r4));
    g = _mm_unpacklo_epi8(g, g);        // r0 r0 r1 r1 r2 r2 r3 r3
    g = _mm_unpacklo_epi16(g, g);       // r0 x4, r1 x4, r2 x4, r3 x4
    const __m128i glo = _mm_unpacklo_epi8(g, zero);
    const __m128i ghi = _mm_unpackhi_epi8(g, zero);
    // The largest value, 255 * 256 + 128 = 65408, still fits an unsigned 16-bit lane, so keeping
    // the low half of the product loses nothing. Colours above 256 could overflow here.
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(glo, col), half), 8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ghi, col), half), 8);
    __m128i* at = reinterpret_cast<__m128i*>(map + x * 4);
    // Each lane is at most 255 and packs unchanged; the saturating add then does the work of
    // AddOne's cap.
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), _mm_packus_epi16(lo, hi)));
  }
  AddRowPlain(map, reach, x, width, color);
}

inline __m128i Mul16(__m128i a, __m128i b) {
  // (t + (t >> 8)) >> 8 with t = a * b + 128: the exact rounded a * b / 255.
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  // The largest t is 65153, and adding its high byte gives 65407, so no lane overflows.
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

void MulRowSse2(std::uint8_t* screen, const std::uint8_t* map, int width) {
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128i* s = reinterpret_cast<__m128i*>(screen + x * 4);
    const __m128i a = _mm_loadu_si128(s);
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + x * 4));
    const __m128i lo = Mul16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(m, zero));
    const __m128i hi = Mul16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(m, zero));
    _mm_storeu_si128(s, _mm_packus_epi16(lo, hi));
  }
  MulRowPlain(screen, map, x, width);
}

// The attribute lets this one function use AVX2 in a build for plainer processors, so it may be
// called only once HasAvx2 has said yes; elsewhere its instructions would fault.
__attribute__((target("avx2"))) void MulRowAvx2(std::uint8_t* screen, const std::uint8_t* map, int width) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i half = _mm256_set1_epi16(128);
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    __m256i* s = reinterpret_cast<__m256i*>(screen + x * 4);
    const __m256i a = _mm256_loadu_si256(s);
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + x * 4));
    // Unpacking works within each 128-bit half; packing puts the halves back in order.
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(m, zero)), half);
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(m, zero)), half);
    // The same rounding steps as Mul16, eight pixels at a time.
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
    _mm256_storeu_si256(s, _mm256_packus_epi16(lo, hi));
  }
  MulRowPlain(screen, map, x, width);
}

bool HasAvx2() {
  // Asked once and remembered, so Multiply can test it on each row at little cost.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

void Add(std::uint8_t* map, int mapPitch, const std::uint8_t* reach, int reachPitch, int width, int rows,
         const std::uint16_t color[4]) {
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* m = map + static_cast<std::ptrdiff_t>(y) * mapPitch;
    const std::uint8_t* r = reach + static_cast<std::ptrdiff_t>(y) * reachPitch;
#if defined(__SSE2__)
    AddRowSse2(m, r, width, color);
#else
    AddRowPlain(m, r, 0, width, color);
#endif
  }
}

void Multiply(std::uint8_t* screen, int screenPitch, const std::uint8_t* map, int mapPitch, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* s = screen + static_cast<std::ptrdiff_t>(y) * screenPitch;
    const std::uint8_t* m = map + static_cast<std::ptrdiff_t>(y) * mapPitch;
#if defined(__SSE2__)
    if (HasAvx2()) MulRowAvx2(s, m, width);
    else MulRowSse2(s, m, width);
#else
    MulRowPlain(s, m, 0, width);
#endif
  }
}

// Follows the same test as Multiply, so a new form has to be added in both.
const char* MultiplyKind() {
#if defined(__SSE2__)
  return HasAvx2() ? "avx2" : "sse2";
#else
  return "plain";
#endif
}

}  // namespace Engine::SoftLight
