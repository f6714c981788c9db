#pragma once

#include <memory>
#include <vector>

#include "foundations/Singleton.h"
#include "persistence/SaveDataClass.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class GameObject;
class Button;
}  // namespace Engine

class BoolVariable;
class Critter;
class LevelScriptableObject;
class ProjectPreferencesManager;
class UIPanelTween;

/// The level mode: an ordered list of authored levels. Setting a level up clears the field
/// and walks its critters in from beyond the edges (the selection screen does it as the
/// player browses, as a preview); beginning it hands them to the cursor, fills the lives and
/// starts the clock. A level is won once no uncaught critter is left and lost with the last
/// life; winning the highest unlocked level unlocks the next. Shares its object with the
/// game manager; its per-frame step runs only during a level.
class LevelManager : public Singleton<LevelManager> {
  ENGINE_TYPE_NAME(LevelManager)

 public:
  using OnLevelEnd = Engine::Event<int, bool>;
  using OnClearArtifacts = Engine::Event<>;
  /// Raised at every level end with the level's index (from 0) and whether the player died.
  static inline OnLevelEnd levelEnd;
  /// Raised at every level set-up: webs and fire left from the last game remove themselves.
  static inline OnClearArtifacts ClearArtifacts;

  /// How far outside the roaming bounds the critters of a level start, in all (half of it
  /// on each side): 4 units beyond the bounds, 2 beyond the visible edges.
  static constexpr Engine::Vector2 OutsideScreenDistance{8.0f, 8.0f};

  /// The index of the level set up last (shown to players as one more).
  int currentLevelNumber = 0;
  // Settings.
  std::vector<std::shared_ptr<LevelScriptableObject>> levels;
  Engine::Handle<UIPanelTween> levelSelectPanel;
  Engine::Handle<UIPanelTween> levelGameplayPanel;
  Engine::Hook onGameWin;
  Engine::Hook onGameLose;
  Engine::Hook onGameBegin;
  /// Raised when the player gives a level up (instead of onGameLose).
  Engine::Hook onGameGiveUp;
  std::shared_ptr<BoolVariable> doubleDamage;
  std::shared_ptr<BoolVariable> reinforcedNet;
  Engine::Handle<Engine::Button> rnButton;
  Engine::Handle<Engine::GameObject> rbActiveText;

  // State.
  std::vector<Engine::Handle<Critter>> activeBugList;
  float levelRunTime = 0.0f;
  /// The highest level index the player may choose; the number of levels once all are won.
  int maxPlayableLevel = 0;
  std::shared_ptr<LevelScriptableObject> lastPlayedLevel;

  /// Prepares level n: clears the field and the hazards, spawns its critters at the edge
  /// and walks them in, dresses the scene. An index outside the list spawns nothing.
  void SetupLevel(int levelNumber);
  /// Starts the level set up last.
  void Begin();
  void End(bool didPlayerDie);
  /// The player leaves the level being played: it ends as not won, its powerups spent, and
  /// onGameGiveUp shows that it was given up (no lost panel, no failure sound). Outside a
  /// level nothing happens.
  void GiveUp();
  void PlayNextLevel();
  void RetryLevel();
  /// Spends a continue credit to play on in the level just lost: lives back, the critters
  /// where they were, the clock running on. Without a credit nothing happens.
  void ContinueLevel();
  void PlayMaxLevel();
  /// Switches the level's critters off and forgets them.
  void ClearCritters();
  /// What a win adds before the level ends (an interstitial advert, once adverts exist).
  void WinLevel();
  /// A lost level's sound and report; the interface calls it.
  void LoseLevel();

  /// Takes the highest playable level from a loaded progress record.
  void OnProgressLoaded(int savedMaxPlayableLevel) { maxPlayableLevel = savedMaxPlayableLevel; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SpawnLevel(const LevelScriptableObject& level);
  void OnAllHealthLost();
  void OnDataLoaded(SaveDataClass record) { OnProgressLoaded(record.maxPlayableLevel); }
  /// Keeps the highest playable level for the next run.
  void SaveProgress();

  Engine::Subscription noHealth_;  // while a level is played
  bool givingUp_ = false;          // the level ending now was given up
};
