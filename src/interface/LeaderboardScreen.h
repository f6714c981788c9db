#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class Text;
}

/// The endless mode's leaderboard in the game: the top ten survival times and the player's
/// own rank, read from the game services each time it is shown. Signed out it says so.
class LeaderboardScreen : public Engine::Component {
  ENGINE_TYPE_NAME(LeaderboardScreen)

 public:
  std::string leaderboardID = "leaderboard_high_scores";  // setting
  std::vector<Engine::Handle<Engine::Text>> rows;          // setting: the top ten's lines
  Engine::Handle<Engine::Text> playerRow;                  // setting
  Engine::Handle<Engine::Text> statusText;                 // setting: signed out, loading, empty

  /// Reads the scores and fills the lines (the panel's showing is the caller's).
  void ShowLeaderboard();
  /// A survival time score (milliseconds) as it is shown: "12.5 s".
  static std::string ScoreText(std::int64_t milliseconds);

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override { ShowLeaderboard(); }

 private:
  void Fill(const std::vector<std::string>& lines, const std::string& player, const std::string& status);
  int request_ = 0;  // answers to an older request are ignored
};
