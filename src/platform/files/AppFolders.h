#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

/// The app's private data folder (saves, preferences) and its temporary cache folder:
/// $XDG_DATA_HOME/critterloop and $XDG_CACHE_HOME/critterloop (with the usual fall-backs
/// under $HOME), or, when overridden (--data-dir), that folder and its "cache" subfolder.
/// Both are created on first use.
class AppFolders {
 public:
  static std::filesystem::path DataDir();
  static std::filesystem::path CacheDir();
  /// Points both folders at one place (tests and --data-dir); an empty path undoes it.
  static void SetOverride(const std::filesystem::path& dataDir);

  /// The device's identifier, stable on this machine: derived from the machine id when there
  /// is one (never the machine id itself), and then the same for every data folder;
  /// otherwise made once at random and kept in the data folder, so it lives as long as the
  /// saves it scrambles.
  static std::string DeviceUniqueIdentifier();
};

}  // namespace Engine
