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

  /// One running game to a data folder: a lock on its ".lock" file, held while this lives.
  /// Two games on one folder would each keep their own progress in memory and save it over
  /// the other's, so the second one is told the folder is busy instead.
  class FolderLock {
   public:
    enum class State { Held, Busy, Unavailable };
    explicit FolderLock(const std::filesystem::path& dataDir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    /// Held; Busy when another program holds it; Unavailable when the folder takes no lock
    /// file (read-only): the game then runs without one, as it could save nothing anyway.
    State state() const { return state_; }

   private:
    int fd_ = -1;
    State state_ = State::Unavailable;
  };

 private:
  std::filesystem::path dataDir_;  // empty: the XDG folders, looked up at each call
  std::string deviceId_;           // empty: the machine's
};

}  // namespace Engine
