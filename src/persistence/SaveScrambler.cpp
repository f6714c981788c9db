/*
 * Scrambles and unscrambles text by turning it into UTF-16 code units, XORing each with one mask,
 * and writing the result in UTF-8's byte patterns. EncryptDecrypt chains Decode, the XOR and
 * Encode; MaskFor makes the mask, which must be the same for writing and reading. The round trip
 * depends on Decode accepting whatever Encode writes, lone surrogates included.
 */
#include "persistence/SaveScrambler.h"

#include <vector>

namespace SaveScrambler {
namespace {

// The text as UTF-16 code units. Lone surrogates written by Encode come back as themselves;
// a byte that starts no character is taken as the code unit of its own value.
std::vector<std::uint16_t> Decode(std::string_view s) {
  std::vector<std::uint16_t> units;
  units.reserve(s.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Checks the bound as well as the bits, so a sequence cut off by the end of the text falls
  // through to the single-byte case.
  const auto continuation = [&](std::size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      units.push_back(b);
      i += 1;
    } else if ((b & 0xE0) == 0xC0 && continuation(i + 1)) {
      units.push_back(static_cast<std::uint16_t>(((b & 0x1F) << 6) | (byte(i + 1) & 0x3F)));
      i += 2;
    } else if ((b & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      units.push_back(static_cast<std::uint16_t>(((b & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)));
      i += 3;
    } else if ((b & 0xF8) == 0xF0 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
      const std::uint32_t cp = ((b & 0x07u) << 18) | ((byte(i + 1) & 0x3Fu) << 12) | ((byte(i + 2) & 0x3Fu) << 6) |
                               (byte(i + 3) & 0x3Fu);
      // Splits a character above U+FFFF into its pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      const std::uint32_t v = cp - 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (v >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
      i += 4;
    } else {
      units.push_back(b);
      i += 1;
    }
  }
  return units;
}

// Does not refuse surrogates: 0xD800 takes the three-byte branch and becomes ED A0 80, which
// Decode reads back as 0xD800.
void Put(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code units as UTF-8; a surrogate pair becomes its character, a lone surrogate the
// three bytes of its own value.
std::string Encode(const std::vector<std::uint16_t>& units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint16_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      Put(out, 0x10000 + ((static_cast<std::uint32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      Put(out, u);
    }
  }
  return out;
}

}  // namespace

// Works on bytes, not characters: "ab..." gives 0x6261, while an identifier starting with a
// two-byte UTF-8 letter gives 0x3F3F, a '?' for each byte.
std::uint16_t MaskFor(std::string_view deviceId) {
  const auto ascii = [&](std::size_t i) -> std::uint16_t {
    if (i >= deviceId.size()) return 0;
    const auto c = static_cast<unsigned char>(deviceId[i]);
    return c > 127 ? static_cast<std::uint16_t>('?') : c;
  };
  return static_cast<std::uint16_t>(ascii(0) | (ascii(1) << 8));
}

// With mask 0x6261, "{" (0x7B) becomes 0x621A, written as E6 88 9A; a second call with that mask
// gives "{" again.
std::string EncryptDecrypt(std::string_view text, std::uint16_t mask) {
  std::vector<std::uint16_t> units = Decode(text);
  for (std::uint16_t& u : units) u ^= mask;
  return Encode(units);
}

}  // namespace SaveScrambler
