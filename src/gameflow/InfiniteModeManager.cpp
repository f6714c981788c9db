/*
 * Runs timed games on one manager that is switched on by Begin and off again by End. Begin resets
 * the clock and the counters and draws the first level; Update drains the clock and draws another
 * level whenever the game manager counts no active critters. Capture and damage events move the
 * same clock, and captures also rebuild the picker over a later slice of the level list. End shows
 * and submits the time survived. The menu component draws its backdrop from that same picker and
 * fills in the best time once the leaderboard answers.
 */
#include "gameflow/InfiniteModeManager.h"

#include <algorithm>
#include <cstdio>

#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "foundations/utilities/TimeText.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "services/LeaderboardManager.h"
#include "services/SocialIntegration.h"

using Engine::Vector2;

void InfiniteModeManager::Describe(Engine::Fields& fields) {
  fields("spawnableLevels", spawnableLevels)("selectionPoolSize", selectionPoolSize)(
      "crittersCapIncrement", crittersCapIncrement)("levelIncrease", levelIncrease)("timeText", timeText)(
      "remainingTimeText", remainingTimeText)("gameOverTitle", gameOverTitle)("onGameOver", onGameOver)(
      "leaderboardID", leaderboardID);
  fields.State("totalCrittersCaptured", totalCrittersCaptured);
  fields.State("remainingTime", remainingTime);
  fields.State("playerLiveTime", playerLiveTime);
  fields.State("windowStart", windowStart_);
  fields.State("running", enabled());
  fields.Operation("Begin", &InfiniteModeManager::Begin);
  fields.Operation("End", &InfiniteModeManager::End);
  fields.Operation("GiveUp", &InfiniteModeManager::GiveUp);
  fields.Operation("SetNextBackground", &InfiniteModeManager::SetNextBackground);
}

void InfiniteModeManager::Awake() {
  Singleton::Awake();
  // A duplicate that isn't the singleton instance stops here, before it can listen for catches or
  // hide the clock.
  if (!IsInstance()) return;
  // Both listeners are set up once rather than per run, so the handlers check the current mode
  // themselves.
  ListenForLife(Critter::critterCaptureDelegate, &InfiniteModeManager::OnCritterCaptured);
  ListenForLife(Critter::critterDealDamageDelegate, &InfiniteModeManager::OnTakeDamage);
  BuildPicker(0);
  ShowClock(false);
  SetEnabled(false);
}

void InfiniteModeManager::ShowClock(bool on) {
  // The clock belongs to a run: levels, and the screens after a run, never show it.
  if (Engine::Text* text = remainingTimeText.Get()) {
    if (on) text->text = TimeText::Seconds(remainingTime);
    text->gameObject().SetActive(on);
  }
}

// With 20 levels and a pool of 10, start 4 gives levels 4 to 13, and start 15 is pulled back to
// 10, giving 10 to 19. With only 6 levels the size shrinks to 6 and the start is always 0.
void InfiniteModeManager::BuildPicker(int start) {
  const int count = static_cast<int>(spawnableLevels.size());
  // An empty list leaves no picker, which the drawing methods test for. It must be handled before
  // the clamp below, because std::clamp with a low bound of 1 and a high bound of 0 is undefined.
  if (count == 0) {
    levelPicker_.reset();
    return;
  }
  // A window that would run past the end of the list stays on the last full one.
  const int size = std::clamp(selectionPoolSize, 1, count);
  start = std::clamp(start, 0, count - size);
  windowStart_ = start;
  std::vector<std::shared_ptr<LevelScriptableObject>> window(spawnableLevels.begin() + start,
                                                               spawnableLevels.begin() + start + size);
  levelPicker_.emplace(0, 5, std::move(window));
}

void InfiniteModeManager::Begin() {
  GameManager* game = GameManager::Instance();
  if (game) {
    // The field is cleared before SpawnNextLevel runs, or the critters just spawned would be
    // cleared with the old ones.
    game->ClearActiveCritters();
    game->currentMode = GameModes::Infinite;
    game->ResetHealth();
  }
  playerLiveTime = 0.0f;
  if (GameCursor* cursor = GameCursor::Instance()) cursor->ResetActivateCursor();
  // Set before ShowClock, which writes this value into the text; the other way round the clock
  // would first show what was left from the last run.
  remainingTime = beginningTimeRemaining;
  totalCrittersCaptured = 0;
  ShowClock(true);
  SpawnNextLevel();
  SetEnabled(true);
}

void InfiniteModeManager::Update() {
  playerLiveTime += Engine::Time::deltaTime();
  remainingTime -= Engine::Time::deltaTime();
  if (Engine::Text* text = remainingTimeText.Get()) text->text = TimeText::Seconds(remainingTime);
  if (GameManager* game = GameManager::Instance(); game && game->GetActiveCritterCount() == 0) SpawnNextLevel();
  // The test is strict, so a clock at exactly 0 plays on for another frame. The return keeps the
  // Space key from spawning critters into a run that has just ended.
  if (remainingTime < 0.0f) {
    End(false);
    return;
  }
  // Space brings in a further level on top of the critters already there, as nothing is cleared
  // first.
  if (Engine::Input::GetKeyDown(Engine::Key::Space)) SpawnNextLevel();
}

void InfiniteModeManager::SpawnNextLevel() {
  if (!levelPicker_) return;
  const auto level = levelPicker_->GetNext();
  // The draw itself may yield nothing, and the list entry it yields may be null.
  if (!level || !*level) return;
  const std::vector<Critter*> critters = (*level)->SpawnLevelBugs();
  if (GameManager* game = GameManager::Instance()) game->AddNewActiveCritter(critters);
  const Vector2 bounds = Critter::screenBounds();
  // A rectangle centred on the origin: bounds of (8, 5) and a distance of (10, 10) give a size of
  // (26, 20) and a corner of (-13, -10), 5 units beyond the bounds on each side.
  const Vector2 size = bounds * 2.0f + OutsideScreenDistance;
  const Vector2 corner = -(bounds + OutsideScreenDistance / 2.0f);
  for (Critter* critter : critters) {
    // Earlier movement is stopped before the jump to the edge, and the new walk is ordered last so
    // that it starts from there.
    critter->StopBugMovement();
    critter->transform().SetPosition(ShapeUtilities::PickPointOnRectangleEdge(size, corner));
    critter->MoveCritterToPoint(Vector2::zero());
  }
}

void InfiniteModeManager::OnCritterCaptured(Critter* critter) {
  GameManager* game = GameManager::Instance();
  if (!critter || !game || game->currentMode != GameModes::Infinite) return;
  // A critter without data adds no time but still counts as a catch.
  if (critter->critterData) remainingTime += critter->critterData->additionalTimeOnCapture;
  ++totalCrittersCaptured;
  // With the default settings the 10th catch gives 10 / 10 + 3 = 4, and the 20th gives 5; catches
  // in between leave the window alone. Testing for a positive increment first also avoids a
  // division by zero.
  if (crittersCapIncrement > 0 && totalCrittersCaptured % crittersCapIncrement == 0) {
    const int start = totalCrittersCaptured / crittersCapIncrement + levelIncrease;
    Engine::Log::Info("Moving level pool to " + std::to_string(start));
    BuildPicker(start);
  }
}

void InfiniteModeManager::OnTakeDamage(Critter* critter) {
  GameManager* game = GameManager::Instance();
  if (!critter || !game || game->currentMode != GameModes::Infinite) return;
  // A penalty may push the clock below zero. The run isn't ended here, inside the critter's event,
  // but by the next Update.
  if (critter->critterData) remainingTime -= critter->critterData->timeLostOnDamage;
}

// The parameter is unused: the title depends on givingUp_, which has to be set before the call.
void InfiniteModeManager::End(bool /*didPlayerDie*/) {
  GameManager* game = GameManager::Instance();
  // Leaving the mode first makes the capture and damage handlers ignore whatever is raised while
  // the run closes.
  if (game) game->currentMode = GameModes::None;
  if (GameCursor* cursor = GameCursor::Instance()) cursor->DeactivateCursor();
  ShowClock(false);
  if (Engine::Text* text = timeText.Get()) text->text = "Time: " + TimeText::Seconds(playerLiveTime);
  if (Engine::Text* title = gameOverTitle.Get()) title->text = givingUp_ ? "Run given up" : "Time's up!";
  onGameOver.Invoke();
  LeaderboardManager::SubmitScore(LeaderboardManager::MillisecondsScore(playerLiveTime), leaderboardID);
  if (game) game->StopInfiniteMode();
  SetEnabled(false);
  // Raised after the manager is switched off, so a listener that calls Begin isn't switched off
  // again by this End.
  if (!infiniteEnd.Empty()) infiniteEnd.Raise(playerLiveTime);
}

void InfiniteModeManager::GiveUp() {
  if (!enabled()) return;  // no run is on
  // The flag is up only while End runs, so a later run that times out gets the ordinary title
  // again.
  givingUp_ = true;
  End(false);
  givingUp_ = false;
}

// Each call uses up a draw from the picker that the runs share. The level drawn isn't kept for the
// run, as Begin makes its own draw, and SpawnNextLevel changes no sprites, so this ground stays
// behind the critters.
void InfiniteModeManager::SetNextBackground() {
  if (!levelPicker_) return;
  const auto level = levelPicker_->GetNext();
  GameManager* game = GameManager::Instance();
  if (!level || !*level || !game) return;
  if (Engine::SpriteRenderer* ground = game->sceneBackgroundRenderer.Get()) ground->sprite = (*level)->levelBackground;
  // The frame that goes with that ground, not the one of whatever was played last.
  if (Engine::SpriteRenderer* frame = game->sceneForegroundRenderer.Get()) frame->sprite = (*level)->levelForeground;
}

// ---- InfiniteModeMenu ------------------------------------------------------------------

void InfiniteModeMenu::Describe(Engine::Fields& fields) { fields("ScoreText", ScoreText); }

void InfiniteModeMenu::Awake() {
  // Before the first showing asks for the best time, so an answer is never written over.
  if (Engine::Text* text = ScoreText.Get()) text->text = "Not Signed In";
}

void InfiniteModeMenu::OnEnable() {
  if (InfiniteModeManager* mode = InfiniteModeManager::Instance()) mode->SetNextBackground();
  // Signed out there is no best time to ask for: the menu says so rather than "Not set".
  if (!SocialIntegration::IsSignedIn()) {
    if (Engine::Text* text = ScoreText.Get()) text->text = "Not Signed In";
    return;
  }
  // The answer may come after the menu is gone, so the callback holds a handle and looks up the
  // menu and its text again when it runs.
  auto alive = handleAs<InfiniteModeMenu>();
  LeaderboardManager::GetPlayerScore("leaderboard_high_scores", [alive](std::int64_t score) {
    InfiniteModeMenu* self = alive.Get();
    Engine::Text* text = self ? self->ScoreText.Get() : nullptr;
    if (!text) return;
    text->text = score < 1 ? std::string("Not set") : TimeText::Milliseconds(score);
  });
}
