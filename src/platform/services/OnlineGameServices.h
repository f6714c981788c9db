#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpTransfers.h"
#include "platform/services/ServiceAnswers.h"

namespace Engine {

/// Which server and who signs in.
struct OnlineServicesSettings {
  /// The server: http://HOST:PORT or https://HOST:PORT (--services).
  std::string url;
  /// The player name (--services-user); empty: the login name.
  std::string userName;
  /// The player's secret (CRITTERLOOP_SERVICES_PASSWORD or --services-password-file). Empty:
  /// the one kept in the folder, made at the first sign-in when there is none yet.
  std::string password;
  /// Where the kept secret and the scores not yet posted live; empty: "online/SERVER/PLAYER"
  /// in the world's data folder.
  std::filesystem::path folder;
};

/// The game services of a critterloop-services server, so that players on many machines share
/// its leaderboards and a player's saved games follow them from machine to machine.
///
/// Every call sends one HTTP request (libcurl's multi interface, moved on once a frame in the
/// answers phase, so no frame ever waits for the network); its answer reaches the game in
/// the frame after the server's answer came, through answers() as the folder services'
/// answers do, and answers() makes operations fail or answer late in the same way. A request
/// whose server could not be reached, or answered that it is busy (502, 503, 504), is sent
/// again, up to twice, a little later; a commit and a score post carry an identifier of their
/// own, so the server takes each once however often it arrives.
///
/// Signing in sends the player's name and secret; the server answers with a session token
/// that every later request carries. Neither the secret nor the token is ever written to the
/// log. A secret made here is kept in the folder, readable by its owner only; another
/// machine signs in as the same player by being given it.
///
/// Every score is first added to a queue in the folder, and leaves it once the server has
/// taken it (or refused it for good): a score made signed out or while the server is out of
/// reach is posted once when a later sign-in as its player succeeds. Failure is never hidden:
/// the score's own answer says it was not posted.
class OnlineGameServices final : public GameServices {
 public:
  OnlineGameServices(World& world, OnlineServicesSettings settings);
  /// Gives requests that change something (commits, deletions, scores) still under way a
  /// moment to end; the rest, and every answer not yet given, are dropped.
  ~OnlineGameServices() override;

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

  const std::string& url() const { return url_; }
  const std::string& profileName() const { return userName_; }
  const std::filesystem::path& folder() const { return folder_; }
  /// Requests sent and not yet answered, retries waiting included.
  std::size_t underWay() const;
  /// Waits up to `limit` for every request under way to be answered and its answer queued
  /// (delivered in the next frames as usual); true when none is left. For a closing program,
  /// and for tests that want the network to be quicker than a frame.
  bool Flush(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

  /// Whether text is a server address the game can use: http:// or https://, a host, an
  /// optional port, nothing after it (no user name or password in it either).
  static bool IsServerUrl(const std::string& text);
  /// The most bytes one saved game keeps, as in the folder services.
  static constexpr std::size_t kMaxSavedGameBytes = 16u << 20;
  static constexpr std::size_t kMaxNameBytes = 100;

 private:
  struct Call;
  struct Answer;
  struct QueuedScore {
    std::string leaderboard;
    std::int64_t score = 0;
    std::string post;
  };

  /// Sends a request for `op`; `done` gets its end, from a later frame's poll.
  void Ask(ServiceOperation op, std::string path, Json body, std::function<void(const Answer&)> done);
  void Begin(std::shared_ptr<Call> call);
  void Ended(std::shared_ptr<Call> call, HttpResult result);
  void Poll();
  /// After a request answered 401: the session is gone, the player signed out.
  void SessionLost(const Answer& answer);
  std::optional<std::string> Secret();
  std::vector<QueuedScore> ReadQueue() const;
  bool WriteQueue(const std::vector<QueuedScore>& queue) const;
  void Unqueue(const std::string& post);
  void PostQueued();
  void PostScore(const QueuedScore& score, std::function<void(bool ok)> done);
  std::int64_t NowMs() const;

  World& world_;
  std::string url_;
  std::string userName_;
  std::string password_;
  std::filesystem::path folder_;
  std::string token_;  // the session's; never logged
  bool signedIn_ = false;
  int signIns_ = 0;    // goes up at every sign-out: a sign-in answer from before it fails
  bool closing_ = false;
  int changesUnderWay_ = 0;
  ServiceAnswers answers_;
  HttpTransfers http_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::shared_ptr<Call>>> retries_;
  int system_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // gone with the services
};

/// Gives the world online services (the program's start-up does for --services URL).
OnlineGameServices& InstallOnlineGameServices(World& world, OnlineServicesSettings settings);

}  // namespace Engine
