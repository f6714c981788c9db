#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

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
