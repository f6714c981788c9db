#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/assets/Content.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"

/// What the window and the headless runner both set up before the first frame: the data
/// folder, the preferences, the random seed, the device identifier, the content (types,
/// assets, art) and the world with its collision library, its wall clock's start, its game
/// services and its first scene. Closing the session empties the world with every callback.
class GameSession {
 public:
  GameSession() = default;
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  /// False when the first scene could not be loaded, or when another game is playing on the
  /// same data folder (the reason is logged). Bad content files are error lines and the rest
  /// still loads.
  bool Start(const CommandLine& options, const std::string& defaultScene);

  Engine::World& world() { return *world_; }
  Engine::Content& content() { return content_; }

 private:
  void InstallNotifications(const CommandLine& options);

  Engine::Content content_;
  std::unique_ptr<Engine::AppFolders::FolderLock> folderLock_;
  std::unique_ptr<Engine::World> world_;
};

/// Says which files the world could not write in its run (each was an error when it
/// happened); true when there were none. The program then exits with a failure.
bool ReportFailedWrites(Engine::World& world);
