#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Text;
}

/// The loading screen: at its first frame it signs the player in; when the attempt ends it
/// calls `onLogin`, and once every read the attempt started has called back (cloud reads
/// included) it calls `onLoad`, which hands over to the game. Meanwhile "Loading" gains a
/// dot every half second.
class LoginLoadScreen : public Engine::Component {
  ENGINE_TYPE_NAME(LoginLoadScreen)

 public:
  Engine::Hook onLogin;
  Engine::Hook onLoad;
  Engine::Handle<Engine::Text> loadingTextMesh;  // setting; without it nothing animates
  std::string loadingText = "Loading";
  int maxLoadingDots = 3;
  int currentLoadingDots = 0;
  float addNewDotTime = 0.5f;
  float loadingTime = 0.0f;

  void Login();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnSignInAttempt(bool success);
  Engine::Routine WaitForReads();
  bool listening_ = false;
  bool loaded_ = false;
};

/// Scores on the game services' leaderboards.
class LeaderboardManager {
 public:
  /// Reports a score; the answer is only logged.
  static void SubmitScore(std::int64_t score, const std::string& leaderboardID);
  /// Calls back with the player's score on the leaderboard, or kNoScore when the player has
  /// none or the scores cannot be loaded.
  static void GetPlayerScore(const std::string& leaderboardID, std::function<void(std::int64_t)> callback);
  static constexpr std::int64_t kNoScore = INT64_MIN;
  /// A survival time as the leaderboard's score: whole milliseconds, the fraction dropped.
  static std::int64_t MillisecondsScore(double seconds) { return static_cast<std::int64_t>(seconds * 1000.0); }
};

/// The leaderboards' identifiers.
struct LeaderboardIDs {
  static constexpr const char* leaderboard_high_scores = "leaderboard_high_scores";
};

/// Scene components the leaderboard set-up carries without behaviour.
class HighScoreManager : public Engine::Component {
  ENGINE_TYPE_NAME(HighScoreManager)

 public:
  void SubmitNewScore(float /*score*/) {}
  float GetHighScore() const { return 0.0f; }
};
class GoogleLeaderboard : public Engine::Component {
  ENGINE_TYPE_NAME(GoogleLeaderboard)
};
class PlayGamesScript : public Engine::Component {
  ENGINE_TYPE_NAME(PlayGamesScript)
};
