#pragma once

#include <filesystem>
#include <string>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// The app's private data folder (saves, preferences) and its temporary cache folder:
/// $XDG_DATA_HOME/critterloop and $XDG_CACHE_HOME/critterloop (with the usual fall-backs
/// under $HOME), or, for a world made with a data folder (--data-dir, tests), that folder
/// and its "cache" subfolder. Both are created on first use.
class AppFolders final : public WorldService {
 public:
  /// The folders of a world: its WorldDef::dataDir, or the XDG ones, and its
  /// WorldDef::deviceId when one is given.
  explicit AppFolders(World& world);
  /// The folders for a chosen data folder (empty: the XDG ones) and device identifier
  /// (empty: this machine's).
  explicit AppFolders(std::filesystem::path dataDir = {}, std::string deviceId = {});

  std::filesystem::path DataDir() const;
  std::filesystem::path CacheDir() const;

  /// The device's identifier, stable on this machine: derived from the machine id when there
  /// is one (never the machine id itself), and then the same for every data folder;
  /// otherwise made once at random and kept in the data folder, so it lives as long as the
  /// saves it scrambles. A world made with a device identifier reports that one instead.
  std::string DeviceUniqueIdentifier() const;

  /// The current world's folders; the XDG ones when no world is running.
  static const AppFolders& Current();

 private:
  std::filesystem::path dataDir_;  // empty: the XDG folders, looked up at each call
  std::string deviceId_;           // empty: the machine's
};

}  // namespace Engine
