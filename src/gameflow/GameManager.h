#pragma once

#include <memory>
#include <vector>

#include "foundations/Singleton.h"
#include "gameflow/GameModes.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {
class GameObject;
class Light2D;
class Button;
class Image;
class SpriteRenderer;
}  // namespace Engine

class BoolPurchaseObject;
class BoolVariable;
class Critter;
class CritterData;
class GameCursor;
class LevelManager;

/// The hub of a game in progress: the play mode, the critters on the field (handed to the
/// cursor to be caught), the species caught this game, and the player's lives with their
/// health images and the feedback of a lost one (flash, shake, sound). It also dresses the
/// level's background and foreground, holds the reinforced-net powerup (five lives instead
/// of three), decides whether a new player sees the tutorial, and starts the adverts once the
/// player has accepted the terms of service. It shares its object with the level manager.
class GameManager : public Singleton<GameManager> {
  ENGINE_TYPE_NAME(GameManager)

 public:
  using OnNoHealthDelegate = Engine::Event<>;
  using OnHealthLostDelegate = Engine::Event<>;
  /// Raised when the last life is lost in a level.
  static inline OnNoHealthDelegate NoHealthDelegate;
  /// Raised on every life lost, in every mode.
  static inline OnHealthLostDelegate HealthLostDelegate;
  /// Raised when critters come into play (a level begun, an endless run's next group), once
  /// they are on the active list.
  static inline Engine::Event<> CrittersJoined;

  /// Lives without the reinforced net, and with it.
  static constexpr int totalPlayerLives = 3;
  static constexpr int reinforcedPlayerLives = 5;

  Engine::Handle<LevelManager> levelManager;
  Engine::Handle<GameCursor> gameCursor;
  Engine::Handle<Engine::GameObject> mainCamera;
  GameModes currentMode = GameModes::None;
  std::vector<Engine::Handle<Critter>> activeCritterList;
  std::vector<std::shared_ptr<CritterData>> lastCrittersCaughtList;
  bool reinforcedNetEnabled = false;
  int currentPlayerLives() const { return currentPlayerLives_; }
  /// The lives the game being played (or the last one) started with: 3, or 5 with the net.
  int startingPlayerLives() const { return startingPlayerLives_; }

  // Settings.
  /// The health images, index 0 first; five are expected.
  std::vector<Engine::Handle<Engine::GameObject>> healthImages;
  /// Shown while the reinforced net is armed.
  Engine::Handle<Engine::GameObject> rnActiveText;
  Engine::Handle<Engine::Button> reinforcedNetButton;
  std::shared_ptr<BoolVariable> reinforcedNet;
  Engine::Handle<Engine::SpriteRenderer> sceneBackgroundRenderer;
  Engine::Handle<Engine::SpriteRenderer> sceneForegroundRenderer;
  Engine::Handle<Engine::GameObject> tutScreen;
  /// The gentle damage feedback: a picture red at the screen's edges, faded in and out over
  /// the field in place of the red flash while flashing is reduced.
  Engine::Handle<Engine::Image> damageVignette;
  /// The preference that reduces flashing (1 on, 0 off); without it, the desktop's choice.
  static constexpr const char* kReduceFlashingKey = "reduceFlashing";
  static bool ReduceFlashing();
  /// The no-adverts unlock handed to the advert manager.
  std::shared_ptr<BoolPurchaseObject> noAdsObject;

  // Lives and damage.
  /// Full lives for a new level or endless run: 5 with the reinforced net armed, else 3.
  void ResetHealth();
  /// A hazard cut the line: one life gone, with its feedback.
  void TakeDamage();

  // Critters.
  /// The cursor's capture list becomes exactly these critters; they join the active list.
  void AssignBugsToCursor(const std::vector<Critter*>& bugList);
  void AddNewActiveCritter(Critter* critter);
  void AddNewActiveCritter(const std::vector<Critter*>& critters);
  /// A critter was caught: off the active list, its species onto the last-caught list.
  void RemoveFromActiveCritterList(Critter* critter);
  std::vector<Critter*> GetActiveCritterArray() const;
  int GetActiveCritterCount() const;
  /// Switches every active critter off and empties the level's and the game's lists.
  void ClearActiveCritters();
  /// A game over and left: its critters off the field and its webs and fire gone.
  void ClearField();
  const std::vector<std::shared_ptr<CritterData>>& GetLastCrittersCaught() const { return lastCrittersCaughtList; }

  // Modes.
  void StartInfiniteMode();
  void StopInfiniteMode() { currentMode = GameModes::None; }
  /// The player leaves the game being played (the pause panel's confirmed "Give up"): a
  /// level ends given up, an endless run ends with its time; in the menus nothing happens.
  void GiveUp();

  // Reinforced net.
  void ActivateReinforcedNet() { reinforcedNetEnabled = true; }
  void DisableReinfocedNet();

  /// Shows the tutorial to a player who has neither finished it nor won a level.
  void tutActive();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FlashAndShake();
  void FlashLightRed();
  void FlashVignette();
  Engine::Light2D* FlashLight();

  void StartAdverts();

  int currentPlayerLives_ = 0;
  int startingPlayerLives_ = totalPlayerLives;
  Engine::Subscription termsAccepted_;  // waits for the terms when they were not yet accepted
  // The flash of a lost life, and the light's look to return to.
  Engine::Handle<Engine::Light2D> flashLight_;
  float lightRestIntensity_ = 1.0f;
  Engine::Color lightRestColor_ = Engine::Color::white();
  Engine::TweenHandle flashIntensity_;
  Engine::TweenHandle flashColour_;
  Engine::TweenHandle cameraShake_;
  Engine::TweenHandle vignetteFade_;
};
