#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}

/// The level-selection screen: the player browses the levels up to the highest unlocked one
/// with previous and next, and starts the one shown. Browsing sets the level up at once, so
/// its critters walk onto the field behind the screen as a preview. Right after a win that
/// unlocked a new level, the screen opens on that level.
class ViewSelectedLevel : public Engine::Component {
  ENGINE_TYPE_NAME(ViewSelectedLevel)

 public:
  /// The level shown, from 0.
  int level = 0;
  Engine::Handle<Engine::Text> text;  // setting: the caption
  /// Settings: the next arrow, and the lock shown on it while the next level is not yet won
  /// into (the arrow then does nothing). At the last level there is no next at all.
  Engine::Handle<Engine::Button> nextButton;
  Engine::Handle<Engine::GameObject> nextLock;
  /// The highest playable level when the screen was last shown.
  int previousMaxLevel = 0;

  void IncrementLevel();
  void DecrementLevel();
  void StartSelectedLevel();
  void StartNextLevel();
  /// The screen opens on the highest unlocked level (the main menu's Play asks for it).
  void ShowHighestLevel();
  /// Logs the swipe it is given; browsing is by the buttons.
  void GetTouchInput(Engine::Vector2 input);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void UpdateLevelText(int levelNumber);
  void UpdateNextArrow();
  void RenderCritters(int levelNo);
  static int LevelCount();
};
