/*
 * Composes pictures and triangles into four-byte pixels on the CPU. Premultiply readies a picture
 * and Spans finds the part of each row worth drawing; Over and Add then lay it on the screen row
 * by row, four pixels at a time with SSE2 and singly for the rest. Place works out how made pixels
 * map back onto a picture, and Resample follows that mapping to make a turned, flipped or scaled
 * copy. FillTriangles is separate: it rasterises indexed triangles with exact integer edges and
 * float colours. Over and Resample count on premultiplied colour, so Premultiply has to come first
 * for pixels with plain alpha.
 */
#include "platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Engine::SoftBlit {
namespace {

// x * m / 255, rounded to the nearest, for x and m in 0..255.
inline unsigned Mul255(unsigned x, unsigned m) {
  // Exact rounding without a division: 200 * 128 + 128 = 25728, plus 25728 >> 8 = 100 makes 25828,
  // and >> 8 gives 100 (200 * 128 / 255 is 100.4). The largest sum, for 255 * 255, is 65407, so
  // the same steps fit the unsigned 16-bit lanes in Over.
  const unsigned t = x * m + 128u;
  return (t + (t >> 8)) >> 8;
}

// Lays one premultiplied pixel over another: the source plus what its alpha leaves of the screen.
// Colour 128 with alpha 128 over 200 keeps 127 / 255 of the 200, which is 100, and gives 228. The
// sum stays within a byte as long as no colour byte, once tinted, exceeds the alpha.
inline void OverPlain(std::uint8_t* d, const std::uint8_t* s, int alphaByte, const std::uint16_t tint[4], bool tinted) {
  std::uint8_t p[4];
  // The tint scales alpha along with colour, in 256ths, so a fade has to lower all four channels
  // together to stay premultiplied.
  for (int c = 0; c < 4; ++c) p[c] = tinted ? static_cast<std::uint8_t>((s[c] * tint[c] + 128u) >> 8) : s[c];
  const unsigned keep = 255u - p[alphaByte];
  for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(p[c] + Mul255(d[c], keep));
}

// A tint of 256 in every channel leaves the picture as it is.
inline bool Tinted(const std::uint16_t tint[4]) {
  return tint[0] != 256 || tint[1] != 256 || tint[2] != 256 || tint[3] != 256;
}

#if defined(__SSE2__)
// The tint's four channels for two pixels at once, as 16-bit lanes.
inline __m128i TintLanes(const std::uint16_t tint[4]) {
  return _mm_setr_epi16(static_cast<short>(tint[0]), static_cast<short>(tint[1]), static_cast<short>(tint[2]),
                        static_cast<short>(tint[3]), static_cast<short>(tint[0]), static_cast<short>(tint[1]),
                        static_cast<short>(tint[2]), static_cast<short>(tint[3]));
}
#endif

}  // namespace

// Works in place and leaves the alpha byte alone. Run it once per picture: a second pass would
// multiply by alpha again and darken every partly clear pixel. Clear pixels end with zero colour.
void Premultiply(std::uint8_t* pixels, int pitch, int width, int rows, int alphaByte) {
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = row + x * 4;
      const unsigned a = p[alphaByte];
      for (int c = 0; c < 4; ++c)
        if (c != alphaByte) p[c] = static_cast<std::uint8_t>(Mul255(p[c], a));
    }
  }
}

// Trims clear pixels from both ends of each row; clear gaps between remain in the span. Alphas 0,
// 0, 9, 0, 5, 0 give [2, 5). A wholly clear row gets a default Span, and the result has one entry
// for each row, so it can be indexed by y.
std::vector<Span> Spans(const std::uint8_t* pixels, int pitch, int width, int rows, int alphaByte) {
  std::vector<Span> spans(static_cast<std::size_t>(std::max(0, rows)));
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    int from = 0, to = width;
    while (from < width && row[from * 4 + alphaByte] == 0) ++from;
    while (to > from && row[(to - 1) * 4 + alphaByte] == 0) --to;
    spans[static_cast<std::size_t>(y)] = from < to ? Span{from, to} : Span{};
  }
  return spans;
}

// The picture must be premultiplied and both images must share one byte order, since bytes are
// combined by position. Tint entries run 0..256 in that same byte order, not by colour name.
void Over(std::uint8_t* screen, int screenPitch, const std::uint8_t* picture, int picturePitch, int width, int rows,
          int alphaByte, const std::uint16_t tint[4]) {
  const bool tinted = Tinted(tint);
  // Selects the alpha byte of a pixel loaded as a whole word; byte alphaByte in memory is bits 8 *
  // alphaByte upward on a little-endian machine.
  const std::uint32_t alphaMask = 0xFFu << (8 * alphaByte);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i mask = _mm_set1_epi32(static_cast<int>(alphaMask));
  const __m128i tint16 = TintLanes(tint);
  const int shift = 8 * alphaByte;
#endif
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* d = screen + static_cast<std::ptrdiff_t>(y) * screenPitch;
    const std::uint8_t* s = picture + static_cast<std::ptrdiff_t>(y) * picturePitch;
    int x = 0;
#if defined(__SSE2__)
    // Unaligned loads and stores are used, so neither image needs 16-byte rows. The width left
    // over, up to three pixels, goes to the plain loop below.
    for (; x + 4 <= width; x += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
      const __m128i alphas = _mm_and_si128(p, mask);
      // Four clear pixels leave the screen as it is; four solid untinted ones replace it.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
      __m128i* at = reinterpret_cast<__m128i*>(d + x * 4);
      if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, mask)) == 0xFFFF) {
        _mm_storeu_si128(at, p);
        continue;
      }
      __m128i plo = _mm_unpacklo_epi8(p, zero), phi = _mm_unpackhi_epi8(p, zero);
      if (tinted) {
        // The largest lane is 255 * 256 + 128 = 65408, which still fits 16 unsigned bits; a tint
        // above 256 could overflow it. The shift must be the logical one, as lanes above 32767
        // would count as negative.
        plo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(plo, tint16), half), 8);
        phi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(phi, tint16), half), 8);
        p = _mm_packus_epi16(plo, phi);
      }
      // 255 - alpha of each pixel, spread over its four bytes.
      __m128i a = _mm_srli_epi32(_mm_and_si128(p, mask), shift);
      // Copies the alpha byte upward by doubling: 0x000000AA becomes 0x0000AAAA, then 0xAAAAAAAA.
      // Flipping the bits then gives 255 - alpha in every byte.
      a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
      a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
      const __m128i keep = _mm_xor_si128(a, _mm_set1_epi8(static_cast<char>(0xFF)));
      const __m128i dv = _mm_loadu_si128(at);
      // The same arithmetic as Mul255, eight channels at a time, so a pixel comes out alike
      // whether this loop or the plain one draws it.
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(keep, zero)), half);
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(keep, zero)), half);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
      _mm_storeu_si128(at, _mm_adds_epu8(p, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; x < width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, s + x * 4, 4);
      // A clear premultiplied pixel has no colour either, so blending it would only write the
      // screen's own value back.
      if ((v & alphaMask) == 0) continue;
      OverPlain(d + x * 4, s + x * 4, alphaByte, tint, tinted);
    }
  }
}

// Adds the picture's colour to the screen and stops at 255, leaving the screen's alpha byte as it
// was. The alpha entry of the tint has no effect on the result here, so a fade must be carried by
// the colour entries.
void Add(std::uint8_t* screen, int screenPitch, const std::uint8_t* picture, int picturePitch, int width, int rows,
         int alphaByte, const std::uint16_t tint[4]) {
  const bool tinted = Tinted(tint);
  const std::uint32_t alphaMask = 0xFFu << (8 * alphaByte);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i mask = _mm_set1_epi32(static_cast<int>(alphaMask));
  const __m128i tint16 = TintLanes(tint);
#endif
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* d = screen + static_cast<std::ptrdiff_t>(y) * screenPitch;
    const std::uint8_t* s = picture + static_cast<std::ptrdiff_t>(y) * picturePitch;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, mask), zero)) == 0xFFFF) continue;
      if (tinted) {
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), tint16), half), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), tint16), half), 8);
        p = _mm_packus_epi16(lo, hi);
      }
      __m128i* at = reinterpret_cast<__m128i*>(d + x * 4);
      // Zeroing the picture's alpha before the saturating add is what preserves the screen's
      // alpha.
      _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), _mm_andnot_si128(mask, p)));
    }
#endif
    for (; x < width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, s + x * 4, 4);
      if ((v & alphaMask) == 0) continue;
      for (int c = 0; c < 4; ++c) {
        if (c == alphaByte) continue;
        const unsigned p = tinted ? (s[x * 4 + c] * tint[c] + 128u) >> 8 : s[x * 4 + c];
        d[x * 4 + c] = static_cast<std::uint8_t>(std::min(255u, d[x * 4 + c] + p));
      }
    }
  }
}

namespace {

// a and b mixed by f / 256 (0..256), each byte of the two packed pixels.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
  // Handles two bytes in one multiplication, with 8 empty bits above each. The weights add up to
  // 256, so a lane reaches at most 255 * 256 = 65280 and cannot carry into its neighbour. Bytes
  // 100 and 200 at f = 64 give (100 * 192 + 200 * 64) >> 8 = 125.
  constexpr std::uint32_t m = 0x00FF00FFu;
  const std::uint32_t g = 256u - f;
  const std::uint32_t rb = (((a & m) * g + (b & m) * f) >> 8) & m;
  const std::uint32_t ag = (((a >> 8) & m) * g + ((b >> 8) & m) * f) & ~m;
  return rb | ag;
}

// The pixels of one row of `out` whose sample falls where the picture has pixels round it:
// [from, to) of 0..width, along the line p + k * step, with p in (-1, limit) wanted.
void Inside(double p, double step, double limit, int width, int& from, int& to) {
  if (step == 0.0) {
    // With no movement along the row, all its pixels are in or all are out; out is reported as an
    // empty run.
    if (!(p > -1.0 && p < limit)) to = from;
    return;
  }
  double a = (-1.0 - p) / step, b = (limit - p) / step;  // where it crosses the two edges
  if (a > b) std::swap(a, b);
  // A pixel or two more each way: the exact test is made again for each pixel.
  const double last = static_cast<double>(width);
  // Clamped while still a double, because a tiny step gives quotients too large to convert to int.
  // Only ever narrows from and to, so calls for u and then v leave the overlap. With p = -3, step
  // = 0.5 and limit = 10 the crossings are 4 and 26, giving [4, 27) before the width cuts it.
  from = std::max(from, static_cast<int>(std::clamp(std::floor(a), -1.0, last)));
  to = std::min(to, static_cast<int>(std::clamp(std::ceil(b) + 1.0, -1.0, last)));
}

}  // namespace

// Describes the mapping backwards, from made pixel to picture, so that Resample finds one sample
// for each pixel and leaves no holes. `part` is x, y, width and height in texels. The drawn sizes
// are divisors and must not be zero.
Mapping Place(double centreX, double centreY, double degrees, double drawnW, double drawnH, bool flipX, bool flipY,
              const double part[4]) {
  // A made pixel's centre, taken back round the quad's centre (the inverse of the turn as
  // seen on a screen whose y points down), lands at (qx, qy) of the quad, then on the part.
  const double rad = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  // Texels per drawn pixel, negative when mirrored: a part 64 wide drawn 32 across gives 2, or -2
  // flipped.
  const double kx = (flipX ? -1.0 : 1.0) * part[2] / drawnW, ky = (flipY ? -1.0 : 1.0) * part[3] / drawnH;
  const double ox = -centreX, oy = -centreY;  // the made picture's (0, 0) from the centre
  Mapping m;
  m.dudx = kx * c, m.dudy = -kx * s;
  m.dvdx = ky * s, m.dvdy = ky * c;
  // The mapping starts at the centre of made pixel (0, 0), hence the halves. A 4-wide part at 0,
  // unturned at its own size with centreX 2, gives u0 = 2 + (-2 + 0.5) = 0.5, the middle of the
  // first texel.
  m.u0 = part[0] + part[2] * 0.5 + kx * ((ox + 0.5) * c - (oy + 0.5) * s);
  m.v0 = part[1] + part[3] * 0.5 + ky * ((ox + 0.5) * s + (oy + 0.5) * c);
  return m;
}

// Bilinear sampling of the picture into `rows` rows. `out` points at row firstRow of the made
// picture, not at its top, so a picture can be made in separate bands that agree with each other.
// Every pixel of the band is written, so `out` need not be cleared first.
void Resample(const Picture& from, const Mapping& map, std::uint8_t* out, int outPitch, int width, int rows,
              int firstRow) {
  const int w = from.width, h = from.height;
  if (w <= 0 || h <= 0) {
    for (int y = 0; y < rows; ++y) std::memset(out + static_cast<std::ptrdiff_t>(y) * outPitch, 0, static_cast<std::size_t>(width) * 4);
    return;
  }
  // Fixed point, 16 bits of fraction: the sample point (texel centres at whole numbers).
  constexpr double kOne = 65536.0;
  const auto fixed = [](double v) { return static_cast<std::int64_t>(std::llround(v * kOne)); };
  const std::int64_t sux = fixed(map.dudx), svx = fixed(map.dvdx);
  // The texels a sample may take: the part drawn when held, else the whole picture.
  const int lx0 = map.held ? std::clamp(map.heldX0, 0, w - 1) : 0, lx1 = map.held ? std::clamp(map.heldX1, lx0 + 1, w) : w;
  const int ly0 = map.held ? std::clamp(map.heldY0, 0, h - 1) : 0, ly1 = map.held ? std::clamp(map.heldY1, ly0 + 1, h) : h;
  const auto texel = [&](int x, int y) -> std::uint32_t {
    // Outside counts as clear, which fades an unheld edge smoothly and also covers the spare
    // pixels that Inside lets through.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    std::uint32_t v;
    std::memcpy(&v, from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch + x * 4, 4);
    return v;
  };
  for (int y = firstRow; y < firstRow + rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y - firstRow) * outPitch);
    // The sample point at this row's first pixel, a texel centre at whole numbers.
    const double pu = map.u0 + y * map.dudy - 0.5, pv = map.v0 + y * map.dvdy - 0.5;
    int a = 0, b = width;
    // A held sample is pulled back to the nearest edge texel, so the whole row has something to
    // show and is not trimmed.
    if (!map.held) {
      Inside(pu, map.dudx, w, width, a, b);
      Inside(pv, map.dvdx, h, width, a, b);
    }
    // Inside can return an end before the start, or one below zero. This restores 0 <= a <= b <=
    // width, which both fills rely on.
    a = std::clamp(a, 0, width), b = std::clamp(b, a, width);
    std::fill(row, row + a, 0u);
    std::fill(row + b, row + width, 0u);
    // Each row starts afresh from doubles, so the rounding of the fixed-point step builds up along
    // one row only: about 1/32 of a texel after 4096 pixels.
    std::int64_t u = fixed(pu + a * map.dudx), v = fixed(pv + a * map.dvdx);
    for (int x = a; x < b; ++x, u += sux, v += svx) {
      const int iu = static_cast<int>(u >> 16), iv = static_cast<int>(v >> 16);  // floor, for negatives too
      // The top 8 bits of the fraction weigh the right and lower texels. At -0.25 the whole part
      // is -1 and the fraction 192, so texel 0 gets 192 / 256 and texel -1 the other 64.
      const std::uint32_t fu = static_cast<std::uint32_t>((u >> 8) & 0xFF), fv = static_cast<std::uint32_t>((v >> 8) & 0xFF);
      std::uint32_t t00, t10, t01, t11;
      // With all four neighbours in range they are read directly; the two slower branches serve
      // the borders.
      if (iu >= lx0 && iv >= ly0 && iu + 1 < lx1 && iv + 1 < ly1) {
        const std::uint8_t* p = from.pixels + static_cast<std::ptrdiff_t>(iv) * from.pitch + iu * 4;
        std::memcpy(&t00, p, 4);
        std::memcpy(&t10, p + 4, 4);
        std::memcpy(&t01, p + from.pitch, 4);
        std::memcpy(&t11, p + from.pitch + 4, 4);
      } else if (map.held) {
        const int u0 = std::clamp(iu, lx0, lx1 - 1), u1 = std::clamp(iu + 1, lx0, lx1 - 1);
        const int v0 = std::clamp(iv, ly0, ly1 - 1), v1 = std::clamp(iv + 1, ly0, ly1 - 1);
        t00 = texel(u0, v0), t10 = texel(u1, v0), t01 = texel(u0, v1), t11 = texel(u1, v1);
      } else {
        t00 = texel(iu, iv), t10 = texel(iu + 1, iv), t01 = texel(iu, iv + 1), t11 = texel(iu + 1, iv + 1);
      }
      row[x] = Mix(Mix(t00, t10, fu), Mix(t01, t11, fu), fv);
    }
  }
}

namespace {

constexpr int kSub = 16;  // sub-pixel steps a pixel

struct Fixed {
  std::int64_t x, y;
};

// Twice the signed area of (a, b, p), in sub-pixel units squared.
inline std::int64_t Edge(Fixed a, Fixed b, Fixed p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Whether the edge a -> b owns the pixel centres lying exactly on it: of the two triangles
// that share an edge, which run along it in opposite directions, exactly one does.
inline bool Owns(Fixed a, Fixed b) {
  // With the corners ordered as FillOne leaves them and y pointing down, these are the left and
  // top edges. Without such a rule, translucent triangles would blend twice, or not at all, along
  // a shared edge.
  const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
  return dy < 0 || (dy == 0 && dx > 0);
}

inline std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Takes the corners by value because it may reorder them. Finds each row's covered run from the
// edge functions, then blends the pixels of that run.
void FillOne(const Target& t, Corner c0, Corner c1, Corner c2, bool additive, const Picture* picture) {
  // Corners snap to sixteenths of a pixel, so triangles with a common corner get the same integers
  // and their shared edge matches exactly.
  Fixed p0{std::llround(c0.x * kSub), std::llround(c0.y * kSub)};
  Fixed p1{std::llround(c1.x * kSub), std::llround(c1.y * kSub)};
  Fixed p2{std::llround(c2.x * kSub), std::llround(c2.y * kSub)};
  std::int64_t area = Edge(p0, p1, p2);
  // Corners in a line cover nothing, and the area is a divisor below.
  if (area == 0) return;
  // Makes the inside the positive side of all three edges whichever way round the triangle came.
  // Positions and colours must swap together.
  if (area < 0) {
    std::swap(p1, p2);
    std::swap(c1, c2);
    area = -area;
  }
  const auto lo = [](std::int64_t a, std::int64_t b, std::int64_t c) { return std::min({a, b, c}); };
  const auto hi = [](std::int64_t a, std::int64_t b, std::int64_t c) { return std::max({a, b, c}); };
  // Integer division rounds towards zero, so the box is widened to cover negative coordinates as
  // well; the edge tests decide the real cover. The clip is the only guard on writes and must lie
  // within the target's pixels.
  const int x0 = std::max(t.clipX0, static_cast<int>(lo(p0.x, p1.x, p2.x) / kSub) - 1);
  const int x1 = std::min(t.clipX1, static_cast<int>(hi(p0.x, p1.x, p2.x) / kSub) + 2);
  const int y0 = std::max(t.clipY0, static_cast<int>(lo(p0.y, p1.y, p2.y) / kSub) - 1);
  const int y1 = std::min(t.clipY1, static_cast<int>(hi(p0.y, p1.y, p2.y) / kSub) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  // The weight of each corner is the edge function of the edge facing it.
  const std::int64_t bias0 = Owns(p1, p2) ? 0 : -1, bias1 = Owns(p2, p0) ? 0 : -1, bias2 = Owns(p0, p1) ? 0 : -1;
  const float inv = 1.0f / static_cast<float>(area);
  const bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g && c0.b == c1.b && c0.b == c2.b &&
                    c0.a == c1.a && c0.a == c2.a;
  for (int y = y0; y < y1; ++y) {
    const Fixed start{static_cast<std::int64_t>(x0) * kSub + kSub / 2, static_cast<std::int64_t>(y) * kSub + kSub / 2};
    std::int64_t w0 = Edge(p1, p2, start), w1 = Edge(p2, p0, start), w2 = Edge(p0, p1, start);
    // Moving one pixel right changes each edge function by -(dy) * kSub.
    const std::int64_t s0 = -(p2.y - p1.y) * kSub, s1 = -(p0.y - p2.y) * kSub, s2 = -(p1.y - p0.y) * kSub;
    // The run of pixels k = 0.. along the row inside all three edges: w + k * step + bias >= 0.
    std::int64_t from = 0, to = x1 - x0 - 1;
    // Solves for the run directly instead of testing each pixel. With v = -20 and step 16 the
    // first pixel inside is (20 + 15) / 16 = 2; with v = 40 and step -16 the last is 40 / 16 = 2.
    // A bias of -1 shuts out centres exactly on an edge not owned. Setting `to` to -1 empties the
    // run, as `from` starts at 0.
    const auto limit = [&](std::int64_t w, std::int64_t step, std::int64_t bias) {
      const std::int64_t v = w + bias;
      if (step == 0) {
        if (v < 0) to = -1;
      } else if (step > 0) {
        if (v < 0) from = std::max(from, (-v + step - 1) / step);
      } else {
        if (v < 0) to = -1;
        else to = std::min(to, v / -step);
      }
    };
    limit(w0, s0, bias0);
    limit(w1, s1, bias1);
    limit(w2, s2, bias2);
    if (from > to) continue;
    w0 += from * s0, w1 += from * s1, w2 += from * s2;
    std::uint8_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
    for (int x = x0 + static_cast<int>(from); x <= x0 + static_cast<int>(to); ++x, w0 += s0, w1 += s1, w2 += s2) {
      float r = c0.r, g = c0.g, b = c0.b, a = c0.a;
      // The three edge values add up to the area, so the last weight follows from the other two.
      const float l0 = static_cast<float>(w0) * inv, l1 = static_cast<float>(w1) * inv, l2 = 1.0f - l0 - l1;
      if (!flat) {
        r = c0.r * l0 + c1.r * l1 + c2.r * l2;
        g = c0.g * l0 + c1.g * l1 + c2.g * l2;
        b = c0.b * l0 + c1.b * l1 + c2.b * l2;
        a = c0.a * l0 + c1.a * l1 + c2.a * l2;
      }
      // Premultiplied colour and its cover.
      float pr = r * a, pg = g * a, pb = b * a, pa = a;
      if (picture) {
        const float u = c0.u * l0 + c1.u * l1 + c2.u * l2, v = c0.v * l0 + c1.v * l1 + c2.v * l2;
        // Takes the nearest texel, with u and v in texels and held to the picture's edge. The
        // picture must not be empty, and its bytes must be in the target's order, as the target's
        // offsets read it.
        const int tx = std::clamp(static_cast<int>(std::floor(u)), 0, picture->width - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, picture->height - 1);
        const std::uint8_t* texel = picture->pixels + static_cast<std::ptrdiff_t>(ty) * picture->pitch + tx * 4;
        pr *= static_cast<float>(texel[t.rByte]) / 255.0f;
        pg *= static_cast<float>(texel[t.gByte]) / 255.0f;
        pb *= static_cast<float>(texel[t.bByte]) / 255.0f;
        pa *= static_cast<float>(texel[t.aByte]) / 255.0f;
        if (pa <= 0.0f && !additive) continue;
      }
      std::uint8_t* px = row + x * 4;
      // Additive drawing keeps all of the screen and leaves its alpha alone. Otherwise red 1 at
      // alpha 0.25 over 200 gives 63.75 + 150, stored as 214.
      const float keep = additive ? 1.0f : 1.0f - pa;
      px[t.rByte] = Byte(pr + static_cast<float>(px[t.rByte]) / 255.0f * keep);
      px[t.gByte] = Byte(pg + static_cast<float>(px[t.gByte]) / 255.0f * keep);
      px[t.bByte] = Byte(pb + static_cast<float>(px[t.bByte]) / 255.0f * keep);
      if (!additive) px[t.aByte] = Byte(pa + static_cast<float>(px[t.aByte]) / 255.0f * keep);
    }
  }
}

}  // namespace

// Draws in index order, so later triangles land on top of earlier ones. One or two indices left at
// the end are ignored, and a triangle with an index outside the corners is skipped while the rest
// are still drawn.
void FillTriangles(const Target& target, const Corner* corners, std::size_t cornerCount, const int* indices,
                   std::size_t indexCount, bool additive, const Picture* picture) {
  const int n = static_cast<int>(cornerCount);
  for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    FillOne(target, corners[a], corners[b], corners[c], additive, picture);
  }
}

}  // namespace Engine::SoftBlit
