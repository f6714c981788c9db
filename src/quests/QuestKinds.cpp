/*
 * Turns game events into quest progress. Enabling a quest subscribes it to static events of the
 * game, the handler tests the event against the goal where there is one, and Count() records it.
 * Disabling resets the subscriptions. Subclasses narrow the test by overriding the virtual Accepts
 * or Counts and reuse their parent's subscription.
 */
#include "quests/QuestKinds.h"

#include <charconv>

#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "gameflow/GameManager.h"
#include "gameflow/InfiniteModeManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/PowerupManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/random/Random.h"

namespace Vesprin::Quests {

// ---- catches -----------------------------------------------------------------------------

void CatchBugsQuest::OnEnableQuest() { capture_ = Critter::critterCaptureDelegate.Subscribe(this, &CatchBugsQuest::OnCritterCapture); }

// A null critter is dropped here, so Accepts can take a reference. The derived catch quests
// override only that test and share this handler.
void CatchBugsQuest::OnCritterCapture(Critter* critter) {
  if (critter && Accepts(*critter)) Count();
}

bool CatchGoldenBugs::Accepts(const Critter& critter) const { return critter.golden(); }

// With no goalCritter set, nothing counts; the null test must stay first because name() is read
// through the pointer. The match is exact, upper and lower case included.
bool CatchSpecificBugQuest::Accepts(const Critter& critter) const {
  // A critter takes its species' asset name as it is set up.
  return goalCritter && critter.gameObject().name() == goalCritter->name();
}

void CatchSpecificBugQuest::PublicFields(Engine::Fields& fields) {
  Quest::PublicFields(fields);
  fields("goalCritter", goalCritter);
}

// ---- levels ------------------------------------------------------------------------------

void PlayLevelsQuest::OnEnableQuest() {
  levelEnd_ = LevelManager::levelEnd.Subscribe([this](int, bool) { Count(); });
}

void BeatLevelQuest::OnEnableQuest() {
  // Counts is virtual: a NoDamageQuest adds its condition there and needs no second levelEnd
  // subscription.
  levelEnd_ = LevelManager::levelEnd.Subscribe([this](int level, bool didDie) {
    if (Counts(level, didDie)) Count();
  });
}

void BeatLevelQuest::OnSelectQuest() {
  // Neither the first level nor the highest one open: a level already beaten, played again.
  LevelManager* levels = LevelManager::Instance();
  if (!levels) Engine::Log::Error("(Vesprin/BeatLevelQuest): No level manager to draw the level of \"" + name() + "\" from; it is level 2");
  // SetLevel keeps both numbers in step: level 1, counted from 0, is shown as levelDisp 2. The
  // manager may be null, and the range is then 1 to 1.
  SetLevel(Engine::Random::Range(1, levels ? levels->maxPlayableLevel : 1));
}

// Reads back what GetSaveData wrote. The whole text must be one int: "12" gives level 12, shown as
// 13, while "12x", " 12" or a number too large returns false and leaves the level as it was.
bool BeatLevelQuest::LoadSaveData(const std::string& data) {
  int value = 0;
  const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), value);
  if (data.empty() || error != std::errc() || end != data.data() + data.size()) return false;
  SetLevel(value);
  return true;
}

void BeatLevelQuest::PublicFields(Engine::Fields& fields) {
  Quest::PublicFields(fields);
  fields.State("levelDisp", levelDisp);
}

void NoDamageQuest::OnEnableQuest() {
  // Makes the levelEnd subscription that ends in Counts; without it the flag would change but no
  // win would be seen.
  BeatLevelQuest::OnEnableQuest();
  healthLostSub_ = GameManager::HealthLostDelegate.Subscribe([this] { HealthLost(); });
  // This event, not a win, clears the flag: after one lost life, wins of the target level do not
  // count until it comes.
  noHealthSub_ = GameManager::NoHealthDelegate.Subscribe([this] { AllHealthLost(); });
}

void NoDamageQuest::OnDisableQuest() {
  BeatLevelQuest::OnDisableQuest();
  healthLostSub_.Reset();
  noHealthSub_.Reset();
}

// ---- the endless mode and the powerups ----------------------------------------------------

void RushModeQuest::OnEnableQuest() {
  infiniteEnd_ = InfiniteModeManager::infiniteEnd.Subscribe([this](float timeSurvived) {
    // The goal itself is enough: with timeGoal 60, a run of 60.0 counts and one of 59.9 does not.
    if (timeSurvived >= timeGoal) Count();
  });
}

void RushModeQuest::PublicFields(Engine::Fields& fields) {
  Quest::PublicFields(fields);
  fields("timeGoal", timeGoal, Engine::Range<float>{0.0f, 100000.0f});
}

void UsePowerup::OnEnableQuest() {
  used_ = PowerupManager::OnPowerupUsed.Subscribe([this](std::string powerUp) {
    // The event's spelling starts in lower case, unlike the names in the settings. A new PowerUp
    // value needs its own pair here, or its quest never counts.
    const bool counts = (powerUpSelected == PowerUp::DoubleDamage && powerUp == "doubleDamage") ||
                        (powerUpSelected == PowerUp::ReinforcedNet && powerUp == "reinforcedNet");
    if (counts) Count();
  });
}

void UsePowerup::PublicFields(Engine::Fields& fields) {
  Quest::PublicFields(fields);
  fields("powerUpSelected", powerUpSelected);
}

}  // namespace Vesprin::Quests
