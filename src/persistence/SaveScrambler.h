#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The light scrambling of local save files, so that a save file is not plain text a player
/// edits by hand, and reads back only on the device that wrote it (one whose identifier
/// begins with the same two characters).
///
/// Every UTF-16 code unit of the text is XORed with a 16-bit mask made from the device
/// identifier; the scrambling is its own inverse. Scrambled code units may fall in the
/// surrogate range, where no valid UTF-8 exists for a lone one: they are written with the
/// same three-byte pattern as any other code unit of the plane and read back as such, so
/// every text survives the round trip instead of being replaced by U+FFFD.
namespace SaveScrambler {

/// The mask for a device identifier: its first two characters as ASCII (anything above 127
/// becomes '?'), the first the low byte. A shorter identifier counts as padded with zero
/// bytes.
std::uint16_t MaskFor(std::string_view deviceId);

/// The text (UTF-8, or the scrambled form) with every UTF-16 code unit XORed with the mask.
/// Bytes that are no character at all are kept as code units of their own, so nothing is
/// lost.
std::string EncryptDecrypt(std::string_view text, std::uint16_t mask);

}  // namespace SaveScrambler
