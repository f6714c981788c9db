/*
 * Lets the player browse levels through one index, `level`, while LevelManager holds the level
 * list and the unlock limit. A change made while the screen is up is followed by RenderCritters,
 * which has the manager set that level up, and by UpdateLevelText, which also refreshes the next
 * arrow. The start methods pass no level number, so they depend on what the manager was last
 * given.
 */
#include "interface/ViewSelectedLevel.h"

#include <algorithm>
#include <string>

#include "gameflow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Text.h"

void ViewSelectedLevel::Describe(Engine::Fields& fields) {
  fields("text", text)("nextButton", nextButton)("nextLock", nextLock);
  fields.State("level", level);
  fields.State("previousMaxLevel", previousMaxLevel);
  fields.Operation("IncrementLevel", &ViewSelectedLevel::IncrementLevel);
  fields.Operation("DecrementLevel", &ViewSelectedLevel::DecrementLevel);
  fields.Operation("StartSelectedLevel", &ViewSelectedLevel::StartSelectedLevel);
  fields.Operation("StartNextLevel", &ViewSelectedLevel::StartNextLevel);
  fields.Operation("ShowHighestLevel", &ViewSelectedLevel::ShowHighestLevel);
  fields.Operation("GetTouchInput", &ViewSelectedLevel::GetTouchInput);
}

int ViewSelectedLevel::LevelCount() {
  const LevelManager* lm = LevelManager::Instance();
  return lm ? static_cast<int>(lm->levels.size()) : 0;
}

void ViewSelectedLevel::Awake() {
  // The highest playable level as the progress record has it (held by the level mode).
  const LevelManager* lm = LevelManager::Instance();
  level = previousMaxLevel = lm ? lm->maxPlayableLevel : 0;
}

// For example, with level 3 just played and the limit raised from 3 to 4, 4 == 3 + 1 and 3 < 4
// both hold, so the screen opens on 4. Otherwise the level last chosen stays.
void ViewSelectedLevel::OnEnable() {
  const LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // The level just won unlocked a new one: open on it.
  if (lm->maxPlayableLevel == lm->currentLevelNumber + 1 && previousMaxLevel < lm->maxPlayableLevel)
    level = lm->maxPlayableLevel;
  if (level >= LevelCount() - 1) level = LevelCount() - 1;
  RenderCritters(level);
  UpdateLevelText(level);
  // Stored last, because the test above needs the old value. Once it equals the limit, reopening
  // the screen leaves the player's choice alone.
  previousMaxLevel = lm->maxPlayableLevel;
}

void ViewSelectedLevel::RenderCritters(int levelNo) {
  if (LevelManager* lm = LevelManager::Instance()) lm->SetupLevel(levelNo);
}

void ViewSelectedLevel::UpdateLevelText(int levelNumber) {
  if (Engine::Text* caption = text.Get()) caption->text = "Level " + std::to_string(levelNumber + 1);
  UpdateNextArrow();
}

void ViewSelectedLevel::UpdateNextArrow() {
  const LevelManager* lm = LevelManager::Instance();
  // With 10 levels and a limit of 4: at level 3 the arrow works, at 4 it is disabled and the lock
  // shows, at 9 it is disabled without a lock. This reads the member, so callers set `level`
  // first.
  const bool hasNext = level < LevelCount() - 1;
  const bool unlocked = lm && level < lm->maxPlayableLevel;
  if (Engine::Button* next = nextButton.Get()) next->interactable = hasNext && unlocked;
  if (Engine::GameObject* lock = nextLock.Get()) lock->SetActive(hasNext && !unlocked);
}

void ViewSelectedLevel::ShowHighestLevel() {
  const LevelManager* lm = LevelManager::Instance();
  if (!lm) return;
  // The outer bound turns the -1 that an empty level list gives into 0.
  level = std::max(0, std::min(lm->maxPlayableLevel, LevelCount() - 1));
  // Shown at once when the screen is up; otherwise its switching on shows it.
  if (isActiveAndEnabled()) {
    RenderCritters(level);
    UpdateLevelText(level);
  }
}

void ViewSelectedLevel::IncrementLevel() {
  const LevelManager* lm = LevelManager::Instance();
  if (!lm || level >= lm->maxPlayableLevel || level >= LevelCount() - 1) return;
  ++level;
  UpdateLevelText(level);
  RenderCritters(level);
}

void ViewSelectedLevel::DecrementLevel() {
  if (level <= 0) return;
  --level;
  UpdateLevelText(level);
  RenderCritters(level);
}

void ViewSelectedLevel::StartSelectedLevel() {
  if (LevelManager* lm = LevelManager::Instance()) lm->Begin();
}

void ViewSelectedLevel::StartNextLevel() {
  if (LevelManager* lm = LevelManager::Instance()) lm->PlayNextLevel();
}

void ViewSelectedLevel::GetTouchInput(Engine::Vector2 input) {
  Engine::Log::Info("(" + std::to_string(input.x) + ", " + std::to_string(input.y) + ")");
}
