#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// Whole-file reads and writes that never leave a half-written file behind: a write goes to
/// a temporary file of its own beside the target (a name no other write, in this program or
/// another, uses), is flushed to disk, and then renamed over it, so a crash mid-write leaves
/// the previous contents in place and two programs writing the same file never truncate
/// each other's half-written copy.
class AtomicFile {
 public:
  /// True when the new contents are in place. The file keeps the permissions of the one it
  /// replaces (a new one is the owner's only). A failed write (a full disk, a read-only
  /// folder) leaves the old contents and is noted in the current world's FailedWrites.
  static bool Write(const std::filesystem::path& path, std::string_view contents);
  /// Moves a file that cannot be read out of the way, never over anything: to
  /// "<name>.unreadable", or "<name>.unreadable-2", "-3"... when that is taken, with its
  /// permissions as they were. The new name, or nothing when it could not be moved.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);
  /// The whole file, or nothing when it does not exist, cannot be read, is not a plain file
  /// or is larger than maxBytes.
  static std::optional<std::string> Read(const std::filesystem::path& path,
                                         std::uintmax_t maxBytes = std::uintmax_t{64} << 20);
};

/// The files a world could not write, in the order they failed: a run ends saying so rather
/// than claiming success.
struct FailedWrites final : WorldService {
  explicit FailedWrites(World&) {}
  std::vector<std::filesystem::path> files;
};

}  // namespace Engine
