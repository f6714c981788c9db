/*
 * Takes a level from set-up to its end. SetupLevel spawns the critters into activeBugList and
 * sends them inwards; Begin hands over those that still exist and switches Update on. Update ends
 * the level as won when no active critter is left, and the no-health event ends it as lost. Both
 * go through End, which drops the subscription, resets the powerups, fires the hooks and saves.
 * Begin works on what SetupLevel left in the list, so SetupLevel comes first, while ContinueLevel
 * picks up the critters that a lost level left there.
 */
#include "gameflow/LevelManager.h"

#include <cstdio>
#include <string>

#include "capture/CaptureNet.h"
#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "gameflow/PowerupManager.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "foundations/variables/BoolVariable.h"
#include "gameflow/AudioManager.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "gameflow/LightManager.h"
#include "interface/UIPanelTween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"

using Engine::Vector2;

namespace {
GameCursor* Cursor() { return GameCursor::Instance(); }
}  // namespace

void LevelManager::Describe(Engine::Fields& fields) {
  fields("levels", levels)("levelSelectPanel", levelSelectPanel)("levelGameplayPanel", levelGameplayPanel)(
      "onGameWin", onGameWin)("onGameLose", onGameLose)("onGameBegin", onGameBegin)("onGameGiveUp", onGameGiveUp)(
      "doubleDamage", doubleDamage)(
      "reinforcedNet", reinforcedNet)("rnButton", rnButton)("rbActiveText", rbActiveText);
  fields.State("currentLevelNumber", currentLevelNumber);
  fields.State("maxPlayableLevel", maxPlayableLevel);
  fields.State("levelRunTime", levelRunTime);
  // Counts handles, not critters in play: a caught critter's handle stays until ClearCritters
  // drops the whole list.
  fields.State("activeBugList", activeBugList.size());
  fields.State("lastPlayedLevel", lastPlayedLevel ? lastPlayedLevel->name() : std::string());
  fields.State("playing", enabled());
  fields.Operation("SetupLevel", &LevelManager::SetupLevel);
  fields.Operation("Begin", &LevelManager::Begin);
  fields.Operation("End", &LevelManager::End);
  fields.Operation("GiveUp", &LevelManager::GiveUp);
  fields.Operation("PlayNextLevel", &LevelManager::PlayNextLevel);
  fields.Operation("RetryLevel", &LevelManager::RetryLevel);
  fields.Operation("ContinueLevel", &LevelManager::ContinueLevel);
  fields.Operation("PlayMaxLevel", &LevelManager::PlayMaxLevel);
  fields.Operation("WinLevel", &LevelManager::WinLevel);
  fields.Operation("LoseLevel", &LevelManager::LoseLevel);
}

void LevelManager::Start() {
  // The saved highest level comes with each load of the progress record; one loaded before
  // this scene started is taken at once.
  if (ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance()) {
    ListenForLife(progress->OnDataLoaded, &LevelManager::OnDataLoaded);
    if (progress->currentlyLoadedData) OnProgressLoaded(progress->currentlyLoadedData->maxPlayableLevel);
  }
  // Update must stay off until Begin, since an active count of 0 in the menus would pass for a
  // win.
  SetEnabled(false);
}

// The clearing comes before the index check, so a missing level still empties the field and raises
// ClearArtifacts, while currentLevelNumber keeps its old value.
void LevelManager::SetupLevel(int levelNumber) {
  if (GameManager* game = GameManager::Instance()) game->ClearActiveCritters();
  ClearArtifacts.Raise();
  // A negative index is as missing as one past the end: nothing outside the list is read.
  if (levelNumber < 0 || levelNumber >= static_cast<int>(levels.size()) || !levels[static_cast<std::size_t>(levelNumber)]) {
    Engine::Log::Warning("Level Doesn't exist");
    return;
  }
  SpawnLevel(*levels[static_cast<std::size_t>(levelNumber)]);
  currentLevelNumber = levelNumber;
}

void LevelManager::SpawnLevel(const LevelScriptableObject& level) {
  ClearCritters();
  // Handles are kept instead of pointers because critters can go away between set-up and Begin;
  // the loops over this list skip the null ones.
  for (Critter* critter : level.SpawnLevelBugs()) activeBugList.push_back(critter->handleAs<Critter>());

  // Just outside the roaming bounds all round, then in towards the centre.
  const Vector2 bounds = Critter::screenBounds();
  // Bounds of (8, 5) give a size of (24, 18) and a corner of (-12, -9), so the start rectangle
  // lies 4 units outside the bounds on each side.
  const Vector2 size = bounds * 2.0f + OutsideScreenDistance;
  const Vector2 corner = -(bounds + OutsideScreenDistance / 2.0f);
  for (const auto& handle : activeBugList) {
    Critter* critter = handle.Get();
    if (!critter) continue;
    critter->StopBugMovement();
    critter->transform().SetPosition(ShapeUtilities::PickPointOnRectangleEdge(size, corner));
    critter->MoveCritterToPoint(Vector2::zero());
  }

  if (GameManager* game = GameManager::Instance()) {
    if (Engine::SpriteRenderer* back = game->sceneBackgroundRenderer.Get()) back->sprite = level.levelBackground;
    if (Engine::SpriteRenderer* front = game->sceneForegroundRenderer.Get()) front->sprite = level.levelForeground;
  }
  if (LightManager* lights = LightManager::Instance()) lights->SetLighting(level.lighting);
}

void LevelManager::Begin() {
  std::vector<Critter*> critters;
  for (const auto& handle : activeBugList) {
    if (Critter* c = handle.Get()) critters.push_back(c);
  }
  // Checked before anything is changed: a level begun without critters would be won on its first
  // Update.
  if (critters.empty()) {
    Engine::Log::Error("Critters havent been set up!");
    return;
  }
  SetEnabled(true);
  if (GameCursor* cursor = Cursor()) cursor->ResetActivateCursor();
  // A Begin called again before End keeps the subscription it already has.
  if (!noHealth_.active()) noHealth_ = GameManager::NoHealthDelegate.Subscribe(this, &LevelManager::OnAllHealthLost);
  GameManager* game = GameManager::Instance();
  if (game) game->AssignBugsToCursor(critters);
  if (GameCursor* cursor = Cursor()) cursor->gameObject().SetActive(true);
  onGameBegin.Invoke();
  levelRunTime = 0.0f;
  if (game) {
    game->ResetHealth();
    game->currentMode = GameModes::levels;
  }
  // An index outside the list leaves the level noted before in place.
  if (currentLevelNumber >= 0 && currentLevelNumber < static_cast<int>(levels.size()))
    lastPlayedLevel = levels[static_cast<std::size_t>(currentLevelNumber)];
}

void LevelManager::Update() {
  levelRunTime += Engine::Time::deltaTime();
  const GameManager* game = GameManager::Instance();
  if (game && game->GetActiveCritterCount() == 0) {
    // WinLevel only asks for the advert; End does the winning and switches this component off, so
    // one win is handled once.
    WinLevel();
    End(false);
  }
}

// End drops noHealth_ while this very event is still being raised, so the event has to allow a
// listener to unsubscribe from inside its own call.
void LevelManager::OnAllHealthLost() { End(true); }

// Closes a win, a loss and a level given up. The last two both come with didPlayerDie true, and
// givingUp_ tells them apart.
void LevelManager::End(bool didPlayerDie) {
  SetEnabled(false);
  GameManager* game = GameManager::Instance();
  if (game) game->currentMode = GameModes::None;
  // Dropped so that health running out in another mode can't end a level that isn't being played.
  noHealth_.Reset();
  // Powerups last for one level at most, so their flags, the button and the label are reset
  // whichever way it ended.
  if (doubleDamage) doubleDamage->SetValue(false);
  if (reinforcedNet) reinforcedNet->SetValue(false);
  if (game) game->DisableReinfocedNet();
  if (Engine::Button* button = rnButton.Get()) button->interactable = true;
  if (Engine::GameObject* label = rbActiveText.Get()) label->SetActive(false);

  char seconds[32];
  // A win at index 2 after 12.34 seconds is logged as "Level 3 won after 12.3 s".
  std::snprintf(seconds, sizeof seconds, "%.1f", levelRunTime);
  Engine::Log::Info("Level " + std::to_string(currentLevelNumber + 1) +
                    (givingUp_ ? " given up" : didPlayerDie ? " lost" : " won") + " after " + seconds + " s");
  // Listeners run before the unlock and the saves below, so they still see the old
  // maxPlayableLevel.
  levelEnd.Raise(currentLevelNumber, didPlayerDie);
  // The level won and its catches are saved as one: a crash in between loses neither.
  DataSaveLoad::SaveTogether together;
  if (didPlayerDie) {
    if (givingUp_) onGameGiveUp.Invoke();
    else onGameLose.Invoke();
    if (GameCursor* cursor = Cursor()) cursor->DeactivateCursor();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->LevelEnd(static_cast<std::uint8_t>(currentLevelNumber), false, levelRunTime);
  } else {
    // With maxPlayableLevel at 3, winning level 3 raises it to 4, while replaying level 1 leaves
    // it at 3. Winning the last of 5 levels, index 4, makes it 5, one past the end of the list.
    if (currentLevelNumber >= maxPlayableLevel) ++maxPlayableLevel;
    onGameWin.Invoke();
    if (GameCursor* cursor = Cursor()) cursor->DeactivateCursor();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->LevelEnd(static_cast<std::uint8_t>(currentLevelNumber), true, levelRunTime);
    // The save scope opened above lasts until End returns, so it spans this save and that of the
    // statistics. A level not won skips this one, as its unlock hasn't changed.
    SaveProgress();
  }
  // The catches of the level, and of any endless run since the last level, are kept.
  Statistics::Save();
  if (GameCursor* cursor = Cursor()) cursor->DeactivateCursor();
}

// Ending it as a loss keeps the next level locked, and the flag swaps the lost hook for
// onGameGiveUp. Analytics still gets it as a level not won.
void LevelManager::GiveUp() {
  if (!enabled()) return;  // no level is being played
  givingUp_ = true;
  End(true);
  givingUp_ = false;
}

void LevelManager::SaveProgress() {
  ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance();
  if (!progress) return;  // a scene without saves (the bench, tests): the run keeps it
  // Taken by reference, so the new value lands in the progress manager's own record, which
  // SaveData then saves.
  std::optional<SaveDataClass>& record = progress->GetLoadedData();
  if (!record) return;  // still loading: the level mode never plays before the load ends
  record->maxPlayableLevel = maxPlayableLevel;
  progress->SaveData();
}

void LevelManager::PlayNextLevel() {
  // Of 5 levels, index 3 leads on to 4, but at index 4 the test 5 < 5 fails and the panels are
  // swapped instead.
  if (currentLevelNumber + 1 < static_cast<int>(levels.size())) {
    SetupLevel(currentLevelNumber + 1);
    Begin();
    return;
  }
  // The last level is behind the player: back to choosing one.
  if (UIPanelTween* select = levelSelectPanel.Get()) select->TweenShow();
  if (UIPanelTween* gameplay = levelGameplayPanel.Get()) gameplay->TweenHide();
}

// The run time isn't reset as it is in Begin: a loss at 20 seconds followed by 15 more ends at 35.
void LevelManager::ContinueLevel() {
  PowerupManager* powerups = PowerupManager::Instance();
  if (!powerups || powerups->continueCreditAmount <= 0) return;
  std::vector<Critter*> critters;
  // Critters caught before the loss still have handles in the list, so those switched off or due
  // for removal are filtered out.
  for (const auto& handle : activeBugList)
    if (Critter* c = handle.Get(); c && c->isActiveAndEnabled() && !c->ShouldRemoveFromList()) critters.push_back(c);
  if (critters.empty()) return;  // nothing left to play on with
  // Spent only once there are critters to play on with, so a call that can't resume costs no
  // credit.
  powerups->ContinueCredit();
  SetEnabled(true);
  if (GameCursor* cursor = Cursor()) {
    cursor->ResetActivateCursor();
    // The game still lists them; the finger gets them back.
    cursor->AssignCaptureObjects(std::vector<ICaptureObject*>(critters.begin(), critters.end()));
  }
  if (!noHealth_.active()) noHealth_ = GameManager::NoHealthDelegate.Subscribe(this, &LevelManager::OnAllHealthLost);
  GameManager* game = GameManager::Instance();
  if (game) {
    game->ResetHealth();
    game->currentMode = GameModes::levels;
  }
  onGameBegin.Invoke();
}

// Setting up again swaps the old critters for newly spawned ones at the edge, unlike
// ContinueLevel, which keeps them where they are.
void LevelManager::RetryLevel() {
  SetupLevel(currentLevelNumber);
  Begin();
}

void LevelManager::PlayMaxLevel() {
  SetupLevel(maxPlayableLevel);
  Begin();
}

void LevelManager::ClearCritters() {
  const CaptureNet* net = CaptureNet::Instance();
  for (const auto& handle : activeBugList) {
    Critter* critter = handle.Get();
    // A caught critter still in its net is left to the net, which switches it off once it
    // is off the screen; switched off now, the pool could hand it out while the net still
    // holds it.
    if (!critter || (net && net->IsCarrying(*critter))) continue;
    critter->gameObject().SetActive(false);
  }
  // Critters left to the net are forgotten too, so the next Begin doesn't take them for part of
  // its level.
  activeBugList = {};
}

void LevelManager::WinLevel() { AdManager::RequestInterstitial(); }

// Changes no level state and doesn't call End. Its report is separate from the one End sends, and
// level_id is the index from 0, not the number in the log.
void LevelManager::LoseLevel() {
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    Engine::Json p = Engine::Json::object();
    p["level_id"] = currentLevelNumber;
    p["time_since_startup"] = Engine::Time::realtimeSinceStartup();
    analytics->Send("level_lost", p);
  }
  AdManager::RequestInterstitial();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayFailureNoise();
}
