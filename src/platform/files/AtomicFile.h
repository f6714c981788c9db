#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// Whole-file reads and writes that never leave a half-written file behind: a write goes to
/// a temporary file beside the target, is flushed to disk, and then renamed over it, so a
/// crash mid-write leaves the previous contents in place.
class AtomicFile {
 public:
  /// True when the new contents are in place.
  static bool Write(const std::filesystem::path& path, std::string_view contents);
  /// The whole file, or nothing when it does not exist, cannot be read, is not a plain file
  /// or is larger than maxBytes.
  static std::optional<std::string> Read(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = std::uintmax_t{64} << 20);
};

}  // namespace Engine
