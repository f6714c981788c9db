#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/GameServices.h"
#include "platform/services/ServiceAnswers.h"

namespace Engine {

/// Where the folder services keep things and who signs in.
struct FolderServicesSettings {
  /// The folder (--services-dir); empty: "services" in the world's data folder. A folder a
  /// file-syncing tool keeps carries the player's saves and scores to their other machines.
  std::filesystem::path folder;
  /// The local profile's player name (--services-user); empty: the login name.
  std::string userName;
};

/// Game services kept in a folder, for the desktop: signing in takes the local profile, each
/// profile's saved games are files of their own with their description beside them, and
/// each leaderboard is one file shared by every profile in the folder:
///
///   players/<player>/saves/<game>.json           what the game is: its name, total played
///                                                time, description, last change, revision
///   players/<player>/saves/<game>.<revision>.bytes  the bytes of that revision
///   leaderboards/<leaderboard>.json              every player's best score
///
/// Names are written into file names with everything but lower-case letters, digits, "-"
/// and "_" as %XX, so names that differ only in case stay apart on a folder that ignores
/// case. Every file is written whole and renamed into place (AtomicFile); a commit writes
/// the new revision's bytes before the description that points at them, so a commit cut
/// short leaves the previous one readable. Changes hold a lock on the folder while they
/// compare with what is on disk, so two programs on one machine never interleave; when two
/// commits race the longer total played time wins (see GameServices::CommitSavedGame).
///
/// The work is done at the call, so what was committed is on disk even if the game closes
/// at once; the answer comes through answers() in a later frame.
class FolderGameServices final : public GameServices {
 public:
  explicit FolderGameServices(World& world, FolderServicesSettings settings = {});

  void Authenticate(std::function<void(bool success)> done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  std::string UserName() const override { return signedIn_ ? userName_ : std::string(); }
  void SignOut() override;
  void OpenSavedGame(const std::string& name, std::function<void(ServiceStatus, SavedGame)> done) override;
  void ReadSavedGame(const SavedGame& game, std::function<void(ServiceStatus, std::string bytes)> done) override;
  void CommitSavedGame(const SavedGame& game, std::string bytes, std::int64_t totalPlayedMs, std::string description,
                       std::function<void(ServiceStatus, SavedGame)> done) override;
  void DeleteSavedGame(const SavedGame& game, std::function<void(ServiceStatus)> done = {}) override;
  void ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool ok)> done) override;
  void LoadScores(const std::string& leaderboard, int top,
                  std::function<void(bool ok, std::vector<LeaderboardEntry> top, std::optional<LeaderboardEntry> player)>
                      done) override;
  ServiceAnswers* answers() override { return &answers_; }

  const std::filesystem::path& folder() const { return folder_; }
  /// The name the profile signs in with, signed in or not.
  const std::string& profileName() const { return userName_; }

  /// The player's login name: $USER, else the account's name, else "player".
  static std::string LoginName();

  /// Longest saved-game, leaderboard and player names, and the most bytes one saved game
  /// keeps. A name is also written into file names with its other bytes as %XX: that form
  /// must fit a file name with room for a revision number.
  static constexpr std::size_t kMaxNameBytes = 100;
  static constexpr std::size_t kMaxFileNameBytes = 220;
  /// Whether the folder can keep a player, saved game or leaderboard of this name.
  static bool NameFitsAFolder(std::string_view name);
  static constexpr std::size_t kMaxSavedGameBytes = 16u << 20;

 private:
  struct Stored;
  std::filesystem::path SavesDir() const;
  std::filesystem::path LeaderboardsDir() const;
  /// The saved game's description on disk: nothing when there is none; Failed in `status`
  /// when it cannot be read.
  std::optional<Stored> ReadStored(const std::string& name, ServiceStatus& status) const;
  bool WriteStored(const Stored& stored) const;
  void RemoveOtherRevisions(const Stored& kept) const;
  /// The checks every operation makes first, in one order: a failure the controls ask for,
  /// a signed-in player, a name the folder can keep (else `badName`).
  ServiceStatus Admit(ServiceOperation op, std::string_view name, ServiceStatus badName);
  std::int64_t NowMs() const;

  World& world_;
  std::filesystem::path folder_;
  std::string userName_;
  bool signedIn_ = false;
  int signIns_ = 0;  // goes up at every sign-out: a sign-in answer from before it fails
  ServiceAnswers answers_;
};

/// Gives the world folder services (the program's start-up does, unless --services none).
FolderGameServices& InstallFolderGameServices(World& world, FolderServicesSettings settings = {});

}  // namespace Engine
