/*
 * Shows a hint for a short time when the cursor reports a nearly closed loop. OnNearMiss checks
 * the mode, the level and the stored count, then shows the text and leaves HideLater to hide it.
 */
#include "gameflow/LoopHint.h"

#include "capture/GameCursor.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {
constexpr const char* kShownKey = "loopHintShown";
}  // namespace

void LoopHint::Describe(Engine::Fields& fields) {
  fields("hint", hint)("firstLevels", firstLevels)("timesShown", timesShown)("seconds", seconds);
}

void LoopHint::OnEnable() {
  ListenWhileEnabled(GameCursor::OnLoopNearlyClosed, &LoopHint::OnNearMiss);
  if (Engine::GameObject* shown = hint.Get()) shown->SetActive(false);
}

void LoopHint::OnDisable() {
  if (Engine::GameObject* shown = hint.Get()) shown->SetActive(false);
}

void LoopHint::OnNearMiss() {
  const GameManager* game = GameManager::Instance();
  const LevelManager* levels = LevelManager::Instance();
  // With firstLevels at 3, level numbers 0, 1 and 2 pass and 3 does not.
  if (!game || !levels || game->currentMode != GameModes::levels || levels->currentLevelNumber >= firstLevels) return;
  const int shown = Engine::PlayerPrefs::GetInt(kShownKey, 0);
  // With timesShown at 2, stored counts 0 and 1 still show the hint.
  if (shown >= timesShown) return;
  Engine::PlayerPrefs::SetInt(kShownKey, shown + 1);
  if (Engine::GameObject* text = hint.Get()) text->SetActive(true);
  // A wait left from an earlier hint would hide this one too soon.
  StopRoutine(hiding_);
  hiding_ = StartRoutine(HideLater());
}

Engine::Routine LoopHint::HideLater() {
  auto wait = Engine::WaitRealSeconds(seconds);
  co_await wait;
  if (Engine::GameObject* text = hint.Get()) text->SetActive(false);
}
