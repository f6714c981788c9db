/*
 * Walks the chunks of a RIFF file from the front, fills a WavHeader from the format chunk, and
 * returns once the data chunk agrees with that format and with the file's size. The samples
 * themselves are not read. Each failure returns nothing and sets the problem text, which success
 * leaves untouched.
 */
#include "platform/audio/WavHeader.h"

#include <array>
#include <fstream>
#include <system_error>

namespace Engine {
namespace {

constexpr int kPcm = 1;
constexpr int kFloat = 3;
constexpr int kExtensible = 0xFFFE;

// Joins the bytes lowest first, as RIFF stores them, whatever the machine's own byte order: 44 AC
// 00 00 in hex gives 44100.
std::uint32_t U32(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
int U16(const unsigned char* b) { return b[0] | (b[1] << 8); }
bool Is(const unsigned char* b, const char (&id)[5]) {
  return b[0] == id[0] && b[1] == id[1] && b[2] == id[2] && b[3] == id[3];
}

}  // namespace

double WavHeader::seconds() const {
  if (sampleRate <= 0 || blockAlign <= 0) return 0.0;
  // Integer division drops a partial last frame: 88201 bytes at 2 bytes a frame make 44100 frames,
  // one second at 44100 Hz.
  const std::uint32_t frames = dataBytes / static_cast<std::uint32_t>(blockAlign);
  return static_cast<double>(frames) / static_cast<double>(sampleRate);
}

std::optional<WavHeader> WavHeader::Read(const std::filesystem::path& file, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    problem = "not a plain file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    problem = "cannot be read";
    return std::nullopt;
  }
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || !Is(riff.data(), "RIFF") ||
      !Is(riff.data() + 8, "WAVE")) {
    problem = "not a WAV file (it does not start with RIFF....WAVE)";
    return std::nullopt;
  }
  WavHeader h;
  bool haveFormat = false;
  std::uint64_t at = riff.size();
  // Chunks follow one another, each an id, a size and its bytes padded to an even length;
  // the format comes before the samples, and other chunks (lists, cues) are stepped over.
  while (at + 8 <= size) {
    std::array<unsigned char, 8> chunk{};
    // Seeks from the start of the file each time, because a format chunk may be longer than the 16
    // bytes read from it.
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) break;
    const std::uint32_t chunkBytes = U32(chunk.data() + 4);
    const std::uint64_t body = at + 8;
    if (Is(chunk.data(), "fmt ")) {
      std::array<unsigned char, 16> f{};
      if (chunkBytes < f.size() || !in.read(reinterpret_cast<char*>(f.data()), f.size())) {
        problem = "cut short: its format chunk is incomplete";
        return std::nullopt;
      }
      h.format = U16(f.data());
      h.channels = U16(f.data() + 2);
      // Clearing the top bit keeps the rate from turning negative as an int; a rate of 0 is
      // refused at the data chunk.
      h.sampleRate = static_cast<int>(U32(f.data() + 4) & 0x7FFFFFFFu);
      h.blockAlign = U16(f.data() + 12);
      h.bitsPerSample = U16(f.data() + 14);
      haveFormat = true;
    } else if (Is(chunk.data(), "data")) {
      if (!haveFormat) {
        problem = "its samples come before any format chunk";
        return std::nullopt;
      }
      if (h.format != kPcm && h.format != kFloat && h.format != kExtensible) {
        problem = "compressed (format " + std::to_string(h.format) + "); only uncompressed WAV is played";
        return std::nullopt;
      }
      // A frame must hold whole bytes for each channel: 2 channels of 24 bits need 2 * 3 = 6.
      if (h.channels <= 0 || h.sampleRate <= 0 || h.bitsPerSample <= 0 ||
          h.blockAlign != h.channels * ((h.bitsPerSample + 7) / 8)) {
        problem = "its format chunk makes no sense (" + std::to_string(h.channels) + " channels, " +
                  std::to_string(h.sampleRate) + " Hz, " + std::to_string(h.bitsPerSample) + " bits, " +
                  std::to_string(h.blockAlign) + " bytes a frame)";
        return std::nullopt;
      }
      // The loop condition keeps body within size, so the subtraction in the message cannot wrap.
      if (body + chunkBytes > size) {
        problem = "cut short: it promises " + std::to_string(chunkBytes) + " bytes of samples and holds " +
                  std::to_string(size - body);
        return std::nullopt;
      }
      h.dataBytes = chunkBytes;
      return h;
    }
    // Skips the pad byte of an odd chunk: 5 bytes with their body at 20 put the next chunk at 26.
    at = body + chunkBytes + (chunkBytes & 1u);
  }
  problem = haveFormat ? "no samples (no data chunk)" : "cut short: no format chunk";
  return std::nullopt;
}

}  // namespace Engine
