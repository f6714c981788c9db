#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundations/Singleton.h"
#include "foundations/utilities/ProbabilityUtils.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Text;
}

class Critter;
class LevelScriptableObject;

/// The endless mode, a race against the clock: 10 seconds to start, each catch adds its
/// species' bonus, each cut takes its penalty, and the run ends when the clock runs out.
/// Whenever the field is empty the critters of a level drawn from a window over the level
/// list walk in; every so many catches the window slides on, so runs get harder. The time
/// survived is the score, posted to the leaderboard in milliseconds.
class InfiniteModeManager : public Singleton<InfiniteModeManager> {
  ENGINE_TYPE_NAME(InfiniteModeManager)

 public:
  using OnInfiniteEnd = Engine::Event<float>;
  static constexpr float beginningTimeRemaining = 10.0f;
  /// Raised with the time survived as a run ends.
  static inline OnInfiniteEnd infiniteEnd;

  std::vector<std::shared_ptr<LevelScriptableObject>> spawnableLevels;  // setting
  int totalCrittersCaptured = 0;
  int selectionPoolSize = 10;     // setting
  int crittersCapIncrement = 10;  // setting
  int levelIncrease = 3;          // setting
  Engine::Handle<Engine::Text> timeText;           // setting: the game-over time
  Engine::Handle<Engine::Text> remainingTimeText;  // setting: the running clock
  /// Setting: the game-over panel's title, which says how the run ended.
  Engine::Handle<Engine::Text> gameOverTitle;
  Engine::Hook onGameOver;                          // setting
  float remainingTime = 0.0f;
  float playerLiveTime = 0.0f;
  Engine::Vector2 OutsideScreenDistance{10.0f, 10.0f};
  std::string leaderboardID = "leaderboard_high_scores";  // setting

  void Begin();
  void End(bool didPlayerDie);
  /// The player leaves the run: it ends now, with the time survived so far as its score,
  /// and the game-over panel says it was given up. Outside a run nothing happens.
  void GiveUp();
  /// Draws the next level and shows its ground behind the endless menu.
  void SetNextBackground();
  /// The first index of the window the level draws come from now.
  int windowStart() const { return windowStart_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SpawnNextLevel();
  /// Shows the running clock (with the time left) or hides it.
  void ShowClock(bool on);
  void BuildPicker(int start);
  void OnCritterCaptured(Critter* critter);
  void OnTakeDamage(Critter* critter);

  std::optional<ProbabilityUtils::Picker<std::shared_ptr<LevelScriptableObject>>> levelPicker_;
  int windowStart_ = 0;
  bool givingUp_ = false;  // the run ending now was given up
};

/// The endless mode's menu: the player's best time from the leaderboard, and a new ground
/// behind it each time it opens.
class InfiniteModeMenu : public Engine::Component {
  ENGINE_TYPE_NAME(InfiniteModeMenu)

 public:
  Engine::Handle<Engine::Text> ScoreText;  // setting

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
};
