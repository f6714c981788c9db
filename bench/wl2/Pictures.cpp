/*
 * Paints five pictures pixel by pixel and saves each as a PNG encoded by hand, without an image
 * library. MakePictures calls a painter for each file that is absent; the painter fills a buffer
 * row by row from the top and ends in WritePng, which wraps the bytes as a zlib stream inside PNG
 * chunks. The painters use no random numbers and share no state, so they can run in any order.
 * Files already there are kept as they are, so a changed painting rule shows only once the old
 * file is deleted.
 */
#include "Pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace Wl2 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 that PNG uses, a byte at a time through a table built on the first call. An earlier
// result passed as `crc` continues that sum, since the inversion on entry undoes the one on exit;
// with n of 0 it comes back unchanged.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      // Bits are taken lowest first, so the polynomial is in its reversed form and the shifts go
      // right.
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Highest byte first, as PNG wants its numbers: 1080 is written as 00 00 04 38.
void PutBe32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// `kind` has to have at least four characters. The length counts the data alone, but the checksum
// covers the kind as well, so `start` is taken after the length is written. IEND has no data: its
// length is 0 and its checksum that of the four letters.
void Chunk(Bytes& png, const char* kind, const Bytes& data) {
  PutBe32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), kind, kind + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBe32(png, Crc32(png.data() + start, png.size() - start));
}

/// A PNG of 8-bit RGB (3 channels) or RGBA (4) rows, top row first. The pixel data is kept
/// in stored (uncompressed) deflate blocks: the files only feed this benchmark, and a
/// compressor would be one more thing to get right.
bool WritePng(const std::filesystem::path& file, int w, int h, int channels, const Bytes& pixels) {
  Bytes raw;
  // `pixels` has to hold h rows of this many bytes with no padding between them.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // The zlib header: deflate with a 32 KiB window. Read as one number, 0x7801 is a multiple of 31,
  // which decoders check.
  Bytes z{0x78, 0x01};
  // A stored block's length has 16 bits, hence pieces of at most 65535 bytes. The ground's
  // 6,222,720 bytes make 94 full blocks and one of 62,430. The test for an empty `raw` lets the
  // loop run once, as a stream needs a final block even with no data.
  for (std::size_t at = 0; at < raw.size() || raw.empty();) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    // Bit 0 marks the last block and the two type bits are 0 for stored. Then come the length and
    // its complement, low byte first, unlike PNG's own numbers: 62,430 is DE F3, then 21 0C.
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;  // Adler-32 of the uncompressed data
  for (std::uint8_t byte : raw) {
    // Reducing at every byte keeps both sums under 65521, so each fits its 16-bit half of the
    // result.
    a = (a + byte) % 65521u;
    b = (b + a) % 65521u;
  }
  PutBe32(z, (b << 16) | a);

  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBe32(header, static_cast<std::uint32_t>(w));
  PutBe32(header, static_cast<std::uint32_t>(h));
  // Eight bits a channel, colour type 6 for RGBA or 2 for RGB, then the standard compression and
  // filter methods and no interlacing.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  // Written under another name and renamed when complete, because MakePictures takes any existing
  // file as finished. The inner block closes the stream before the rename.
  const std::filesystem::path part = file.string() + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "bench_wl2: could not write %s\n", part.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) std::fprintf(stderr, "bench_wl2: could not write %s: %s\n", file.c_str(), ec.message().c_str());
  return !ec;
}

// The pictures, pixel for pixel as the workload defines them. Integer divisions are floor
// divisions of non-negative numbers, so C++'s / gives the same.

bool Ground(const std::filesystem::path& file) {
  const int w = 1080, h = 1920;
  Bytes px;
  px.reserve(static_cast<std::size_t>(w * h * 3));
  for (int y = 0; y < h; ++y) {
    // Squares of 96 pixels, one world unit, in a checkerboard: odd bands shift the pattern by one.
    // Pixel (100, 100) has band 1 and column 1, so its tile is 0.
    const int band = (y / 96) % 2;
    for (int x = 0; x < w; ++x) {
      const int tile = ((x / 96) + band) % 2;
      // Green also rises by 39 from top to bottom; its largest value, 150 + 20 + 39 = 209, fits a
      // byte.
      const int g = 150 + 20 * tile + (y * 40) / h;
      px.insert(px.end(), {static_cast<std::uint8_t>(70 + 10 * tile), static_cast<std::uint8_t>(g), 60});
    }
  }
  return WritePng(file, w, h, 3, px);
}

bool Border(const std::filesystem::path& file) {
  const int w = 1080, h = 1920, b = 64;
  Bytes px;
  px.reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distance to the nearest edge, 0 on the outermost pixels. The shade grows inward from 40 at
      // d = 0 to 89 at d = 63.
      const int d = std::min({x, y, w - 1 - x, h - 1 - y});
      if (d < b) {
        const int shade = 40 + (d * 50) / b;
        px.insert(px.end(), {static_cast<std::uint8_t>(shade / 2), static_cast<std::uint8_t>(shade + 30),
                             static_cast<std::uint8_t>(shade / 3), 255});
      } else {
        // Fully transparent, so what is drawn under the frame shows through the middle.
        px.insert(px.end(), {0, 0, 0, 0});
      }
    }
  }
  return WritePng(file, w, h, 4, px);
}

bool Bug(const std::filesystem::path& file) {
  const int n = 128;
  const int spots[][2] = {{-18, 8}, {18, 8}, {-20, -22}, {20, -22}, {0, -34}};
  Bytes px;
  px.reserve(static_cast<std::size_t>(n * n * 4));
  for (int py = 0; py < n; ++py) {
    for (int qx = 0; qx < n; ++qx) {
      // Picture coordinates: x right, y up, the origin in the middle; in doubles, as the
      // generator computes them.
      const double x = qx + 0.5 - n / 2.0;
      const double y = n / 2.0 - (py + 0.5);
      // Each value is 1 on its ellipse and less inside. The body reaches up to y = 46 and the head
      // down to y = 28; the head is tested first, so it wins where they overlap.
      const double body = std::pow(x / 44.0, 2) + std::pow((y + 6) / 52.0, 2);
      const double head = std::pow(x / 24.0, 2) + std::pow((y - 44) / 16.0, 2);
      int r = 0, g = 0, bl = 0, a = 0;
      if (head <= 1.0) {
        r = 20, g = 20, bl = 20, a = 255;
      } else if (body <= 1.0) {
        r = 214, g = 40, bl = 40, a = 255;
        // Pixel centres lie on halves, so only x = -0.5 and 0.5 pass: a stripe two pixels wide.
        // The spots, of radius 8, are painted after it and cover it where they meet.
        if (std::fabs(x) < 1.5) r = 30, g = 10, bl = 10;
        for (const auto& s : spots) {
          if (std::pow(x - s[0], 2) + std::pow(y - s[1], 2) < 64) r = 25, g = 15, bl = 15;
        }
      } else {
        // A soft one-pixel rim outside the body.
        const double edge = std::min(std::sqrt(body) - 1.0, std::sqrt(head) - 1.0);
        // `edge` is relative to the ellipse's size: 0.03 is about 1.3 pixels at the body's sides.
        // Alpha falls from 255 at the outline to 0 there, and is about half at 0.015.
        if (edge < 0.03) r = 120, g = 20, bl = 20, a = static_cast<int>(255 * (1.0 - edge / 0.03));
      }
      px.insert(px.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                           static_cast<std::uint8_t>(bl), static_cast<std::uint8_t>(a)});
    }
  }
  return WritePng(file, n, n, 4, px);
}

// A grey disc, white out to `inner` and fading evenly to black at the rim. Falloff 0.8 keeps the
// inner fifth of the radius white; falloff 1.0 fades from the centre on.
bool Light(const std::filesystem::path& file, double falloff) {
  const int n = 256;
  const double inner = 1.0 - falloff;
  Bytes px;
  px.reserve(static_cast<std::size_t>(n * n * 4));
  for (int py = 0; py < n; ++py) {
    for (int qx = 0; qx < n; ++qx) {
      // In units of the radius, so the corners come out above 1 and are black.
      const double d = std::hypot(qx + 0.5 - n / 2.0, py + 0.5 - n / 2.0) / (n / 2.0);
      // With falloff 0, `inner` is 1 and one of the first two cases always applies, so the
      // division by zero is never reached. At falloff 0.8 and d = 0.6 the value is 0.4 / 0.8 =
      // 0.5.
      const double v = d <= inner ? 1.0 : d >= 1.0 ? 0.0 : (1.0 - d) / (1.0 - inner);
      // Rounded half to even, as the generator's round() does.
      const auto c = static_cast<std::uint8_t>(std::nearbyint(255 * v));
      px.insert(px.end(), {c, c, c, 255});
    }
  }
  return WritePng(file, n, n, 4, px);
}

}  // namespace

bool MakePictures(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "bench_wl2: could not make %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  const auto missing = [&](const char* name) { return !std::filesystem::exists(folder / name); };
  bool ok = true;
  // The call stands to the left of `&& ok`, so one failed picture does not keep the others from
  // being tried, yet the result stays false.
  if (missing("ground.png")) ok = Ground(folder / "ground.png") && ok;
  if (missing("border.png")) ok = Border(folder / "border.png") && ok;
  if (missing("critter.png")) ok = Bug(folder / "critter.png") && ok;
  if (missing("light_f10.png")) ok = Light(folder / "light_f10.png", 1.0) && ok;
  if (missing("light_f08.png")) ok = Light(folder / "light_f08.png", 0.8) && ok;
  return ok;
}

}  // namespace Wl2
