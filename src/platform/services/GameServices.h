#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.h"

namespace Engine {

class World;
class ServiceAnswers;

/// How a saved-game operation ended.
enum class ServiceStatus { Success, Failed, NotAuthenticated, NotFound };
/// "Success", "Failed", "NotAuthenticated" or "NotFound", for log lines.
std::string_view ServiceStatusName(ServiceStatus status);

/// A saved game as the services describe it: which one, and what is kept beside its bytes.
struct SavedGame {
  std::string name;
  std::int64_t totalPlayedMs = 0;
  std::string description;
  std::int64_t lastModifiedMs = 0;  // milliseconds since 1970-01-01 UTC
};

/// One line of a leaderboard.
struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
  int rank = 0;  // 1 is the best; players on the same score share a rank
};

/// What a phone's game services give a game, as the game asks for it: signing the player
/// in, saved games kept in the player's cloud, and leaderboards. Installed in a world at
/// start-up (InstallFolderGameServices) or not at all (--services none): the game reads a
/// world without them as a player who never signed in.
///
/// Every answer comes on the main thread, in a later frame than the call (never inside it),
/// in the world's answers phase: before Start and Update, so whatever a callback changes is
/// seen in the frame it arrives. Answers still on their way when the world closes are
/// dropped without being called. A callback that touches a scene object holds its Handle:
/// the object may be gone by the time the answer comes.
class GameServices : public WorldService {
 public:
  ~GameServices() override = default;

  /// Signs the player in; done(true) once signed in.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  /// The signed-in player's name; empty when signed out.
  virtual std::string UserName() const = 0;
  /// Signs out at once; answers still on their way to a sign-in report a failure.
  virtual void SignOut() = 0;

  /// The saved game of that name, made (empty, with no time played) if there is none yet.
  virtual void OpenSavedGame(const std::string& name, std::function<void(ServiceStatus, SavedGame)> done) = 0;
  /// The bytes last committed to the saved game (empty for one never committed); NotFound
  /// when it has been deleted.
  virtual void ReadSavedGame(const SavedGame& game, std::function<void(ServiceStatus, std::string bytes)> done) = 0;
  /// Keeps new bytes and their description in the saved game. When another commit got there
  /// first with a longer total played time (another device, another handle on the same
  /// game), the longer one is kept: the answer is still Success and describes the version
  /// that was kept, so the game sees its own was set aside. Starting a saved game over with
  /// less time played therefore goes through DeleteSavedGame first.
  virtual void CommitSavedGame(const SavedGame& game, std::string bytes, std::int64_t totalPlayedMs,
                               std::string description, std::function<void(ServiceStatus, SavedGame)> done) = 0;
  virtual void DeleteSavedGame(const SavedGame& game, std::function<void(ServiceStatus)> done = {}) = 0;

  /// Posts a score on a leaderboard, which keeps each player's best (highest) one.
  virtual void ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool ok)> done) = 0;
  /// The best `top` players, ranked, and the signed-in player's own line wherever it ranks
  /// (nullopt when the player has no score there).
  virtual void LoadScores(const std::string& leaderboard, int top,
                          std::function<void(bool ok, std::vector<LeaderboardEntry> top,
                                             std::optional<LeaderboardEntry> player)>
                              done) = 0;

  /// The queue the answers go through, with the controls that make an operation fail or
  /// answer late (tests, the headless runner's script); nullptr for services without them.
  virtual ServiceAnswers* answers() { return nullptr; }

  /// The current world's services, or nullptr (no world, or none installed).
  static GameServices* Current();
};

/// The world's installed services, or nullptr when the game runs without them.
GameServices* GameServicesOf(World& world);

}  // namespace Engine
