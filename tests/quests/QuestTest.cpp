/*
 * Tests single quests without a list or selector: progress, claims, descriptions, saved records
 * and the events each kind counts. Make turns a test's settings into a loaded asset, and the test
 * then either calls the quest directly or plays the game around it, by catching critters on the
 * field and raising the managers' static events. Those events reach a quest only between Enable
 * and Disable, while direct calls such as ProgressQuest work without either. Rewards go to one
 * shared Gems wallet.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameflow/GameManager.h"
#include "gameflow/InfiniteModeManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/PowerupManager.h"
#include "platform/core/Log.h"
#include "quests/Quest.h"
#include "quests/QuestKinds.h"
#include "services/Wallet.h"
#include "support/LevelField.h"

namespace {

using Engine::Json;
using Vesprin::Quests::Quest;

/// The play field with quests of every kind on top: a golden species beside the field's
/// ladybugs, gems to pay with.
class QuestTest : public TestSupport::LevelField {
 protected:
  QuestTest() {
    content.LoadAssets({
        {"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems", "payoutSubtype": "gems", "count": 0})")},
        {"GoldenBug.json", Json::parse(R"({"type": "CritterData", "name": "GoldenBug", "objectName": "GoldenBug",
            "prefabBug": "LadyBugCritter", "totalHealthPoints": 1, "movementSpeed": 1, "animatorSpeed": 1, "golden": true,
            "critterAnimator": "LadyBugController"})")},
    });
  }

  /// A quest asset from its settings, as a content file gives it.
  std::shared_ptr<Quest> Make(const std::string& settings) {
    // The count runs on across the tests, so each asset gets a name of its own and the lookup
    // below cannot return an earlier quest.
    static int n = 0;
    Json j = Json::parse(settings);
    const std::string name = "Quest" + std::to_string(++n);
    j["name"] = name;
    // Only a missing key gets the default. An explicit null counts as present and stays, which is
    // how a test asks for a quest without a reward.
    if (!j.contains("reward")) j["reward"] = "Gems";
    content.LoadAssets({{name + ".json", j}});
    return content.Find<Quest>(name);
  }
  int Gems() { return content.Find<CurrencyPurchaseObject>("Gems")->Count(); }
  // Plays one successful loop on a newly placed critter. That is a catch only if a single loop
  // finishes the species; the ToughBug case below shows one that it merely hurts.
  void Catch(const std::string& species) { Place(species, {0, 0}).OnCaptureSuccess(); }
};

TEST_F(QuestTest, ProgressIsCappedAtTheGoalAndCompletesOnce) {
  auto quest = Make(R"({"type": "CatchBugsQuest", "requiredAmount": 3})");
  // Both events write to one list, so their order is checked as well as their number.
  std::vector<std::string> heard;
  auto a = quest->OnChangeEvent.Subscribe([&] { heard.push_back("change"); });
  auto b = quest->OnCompleteEvent.Subscribe([&] { heard.push_back("complete"); });
  quest->ProgressQuest(2);
  // Drops what the first step raised, to leave only the events of the step that reaches the goal.
  heard.clear();
  // 2 + 3 would be 5, but progress stops at the goal of 3.
  quest->ProgressQuest(3);
  EXPECT_EQ(quest->Progress(), 3);
  EXPECT_TRUE(quest->Completed());
  EXPECT_EQ(heard, (std::vector<std::string>{"change", "change", "complete"}));

  ASSERT_TRUE(quest->Claim());
  heard.clear();
  quest->ProgressQuest(-1);  // a claimed quest's number may still move; it never completes again
  EXPECT_EQ(quest->Progress(), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"change"}));
}

TEST_F(QuestTest, AClaimPaysTheRewardTimesItsMultiplierOnceAndOnlyWhenComplete) {
  struct Case {
    int reward;
    float multiplier;
    int paid;
  };
  // The product is cut down to whole gems: 5 x 1.5 = 7.5 pays 7, and 5 x 0.1 = 0.5 pays nothing,
  // though the quest still counts as claimed and the reward event is still raised.
  for (const Case& c : std::vector<Case>{{5, 1.0f, 5}, {5, 1.5f, 7}, {5, 2.0f, 10}, {5, 0.1f, 0}}) {
    SCOPED_TRACE(std::to_string(c.reward) + " x " + std::to_string(c.multiplier));
    auto quest = Make(R"({"type": "CatchBugsQuest", "requiredAmount": 1, "rewardQuantity": )" + std::to_string(c.reward) + "}");
    int rewards = 0;
    auto hooked = quest->onReward().Subscribe([&](const Quest*) { ++rewards; });
    // The wallet carries over from case to case, so the payment is measured as a difference.
    const int before = Gems();
    EXPECT_FALSE(quest->Claim(c.multiplier)) << "not complete yet";
    quest->Complete();
    EXPECT_TRUE(quest->Claim(c.multiplier));
    EXPECT_TRUE(quest->Claimed());
    EXPECT_FALSE(quest->Claim(c.multiplier)) << "a second claim";
    EXPECT_EQ(Gems() - before, c.paid);
    EXPECT_EQ(rewards, 1);
  }
  auto unpaid = Make(R"({"type": "CatchBugsQuest", "requiredAmount": 1, "rewardQuantity": 5, "reward": null})");
  unpaid->Complete();
  EXPECT_TRUE(unpaid->Claim()) << "a quest without a reward still claims";
}

TEST_F(QuestTest, DescriptionsFillInTheirOwnFields) {
  struct Case {
    std::string settings;
    std::string shown;
  };
  // Covers a placeholder used twice, a fraction, a name, an asset reference and a bracket that is
  // never closed, which stays in the text as it is.
  const std::vector<Case> cases = {
      {R"({"type": "CatchBugsQuest", "requiredAmount": 20, "description": "Catch <requiredAmount> bugs, <requiredAmount>!"})",
       "Catch 20 bugs, 20!"},
      {R"({"type": "RushModeQuest", "timeGoal": 59.5, "description": "Last <timeGoal> s"})", "Last 59.5 s"},
      {R"({"type": "UsePowerup", "powerUpSelected": "ReinforcedNet", "description": "Use <powerUpSelected>"})",
       "Use ReinforcedNet"},
      {R"({"type": "CatchSpecificBugQuest", "goalCritter": "LadyBug", "description": "Catch a <goalCritter>"})",
       "Catch a LadyBug"},
      {R"({"type": "CatchBugsQuest", "description": "No placeholders <here"})", "No placeholders <here"},
      // A name that is no public field (progress is private) stays as written.
      {R"({"type": "CatchBugsQuest", "description": "At <progress> of <requiredAmount>", "requiredAmount": 4})",
       "At <progress> of 4"},
  };
  // Must be in place before the descriptions are built, since the warning checked at the end is
  // logged during the loop.
  Engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    EXPECT_EQ(Make(c.settings)->GetDescription(), c.shown);
  }
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "names \"<progress>\", which is no public field with a value"));
}

TEST_F(QuestTest, ARecordAtItsGoalLoadsCompleteAndClaimableWithoutACompletion) {
  auto quest = Make(R"({"type": "BeatLevelQuest", "requiredAmount": 1, "rewardQuantity": 3})");
  int completions = 0, changes = 0;
  auto a = quest->OnCompleteEvent.Subscribe([&] { ++completions; });
  auto b = quest->OnChangeEvent.Subscribe([&] { ++changes; });
  // Reset and then load, the same order in which a list restores its quests.
  quest->Reset();
  // Progress 1 of 1, not yet claimed, with the target level 3 kept as text in the data field.
  ASSERT_TRUE(quest->LoadSavedQuest({quest->name(), 1, false, "3"}));
  EXPECT_TRUE(quest->Completed());
  EXPECT_FALSE(quest->Claimed());
  // The quest was completed before it was saved, so loading it must not announce the completion
  // again.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(changes, 2);  // the reset and the load
  EXPECT_EQ(quest->GetSavedQuest().data, "3");
  EXPECT_TRUE(quest->Claim());
  // The level has to be read back from the text, so a record whose data is a word is refused.
  EXPECT_FALSE(quest->LoadSavedQuest({quest->name(), 0, false, "three"})) << "a level that is no number";
}

// Each kind counts its own events, one at a time, and nothing once complete.
TEST_F(QuestTest, EachKindCountsItsOwnEvents) {
  struct Case {
    const char* what;
    std::string settings;
    std::function<void(Quest&)> play;
    int progress;
  };
  // The event is static and carries the level and whether the player died in it.
  const auto levelEnd = [](int level, bool died) { LevelManager::levelEnd.Raise(level, died); };
  const std::vector<Case> cases = {
      {"ten catches complete it; the eleventh changes nothing", R"({"type": "CatchBugsQuest", "requiredAmount": 10})",
       [this](Quest&) { for (int i = 0; i < 11; ++i) Catch("LadyBug"); }, 10},
      {"a loop that only hurts a critter is no catch", R"({"type": "CatchBugsQuest", "requiredAmount": 10})",
       [this](Quest&) { Place("ToughBug", {0, 0}).OnCaptureSuccess(); }, 0},
      {"golden bugs only", R"({"type": "CatchGoldenBugs", "requiredAmount": 5})",
       [this](Quest&) { Catch("LadyBug"); Catch("GoldenBug"); }, 1},
      {"ladybugs only", R"({"type": "CatchSpecificBugQuest", "requiredAmount": 5, "goalCritter": "LadyBug"})",
       [this](Quest&) { Catch("GoldenBug"); Catch("LadyBug"); Catch("LadyBug"); }, 2},
      {"levels lost count as played", R"({"type": "PlayLevelsQuest", "requiredAmount": 5})",
       [&](Quest&) { levelEnd(1, true); levelEnd(0, false); }, 2},
      {"level 3 won; lost, or level 2 won, does not count", R"({"type": "BeatLevelQuest", "requiredAmount": 2})",
       [&](Quest& q) {
         // Sets the target by hand, because Initialise would draw a random one. Of the three ends
         // below only the last is both level 3 and won, which gives 1.
         static_cast<Vesprin::Quests::BeatLevelQuest&>(q).SetLevel(3);
         levelEnd(3, true);
         levelEnd(2, false);
         levelEnd(3, false);
       },
       1},
      {"a life lost spoils the win until the lives once run out", R"({"type": "NoDamageQuest", "requiredAmount": 3})",
       [&](Quest& q) {
         // The first lost life spoils both wins after it, so a win does not clear the mark.
         // Running out of lives does, and the last win is then the only one counted.
         static_cast<Vesprin::Quests::NoDamageQuest&>(q).SetLevel(3);
         GameManager::HealthLostDelegate.Raise();
         levelEnd(3, false);
         levelEnd(3, false);
         GameManager::HealthLostDelegate.Raise();
         GameManager::NoHealthDelegate.Raise();
         levelEnd(3, true);
         levelEnd(3, false);
       },
       1},
      {"60 s survived counts, 59.9 s does not", R"({"type": "RushModeQuest", "requiredAmount": 5, "timeGoal": 60})",
       [](Quest&) { InfiniteModeManager::infiniteEnd.Raise(59.9f); InfiniteModeManager::infiniteEnd.Raise(60.0f); }, 1},
      {"reinforced nets only", R"({"type": "UsePowerup", "requiredAmount": 5, "powerUpSelected": "ReinforcedNet"})",
       [](Quest&) { PowerupManager::OnPowerupUsed.Raise("doubleDamage"); PowerupManager::OnPowerupUsed.Raise("reinforcedNet"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto quest = Make(c.settings);
    quest->Enable();
    quest->Enable();  // a second manager on the same list: still counted once
    c.play(*quest);
    EXPECT_EQ(quest->Progress(), c.progress);
    quest->Disable();
    quest->Disable();
    // The same events once more: a quest still listening would move past its earlier number,
    // unless it was already complete.
    c.play(*quest);
    EXPECT_EQ(quest->Progress(), c.progress) << "switched off, it counts nothing";
  }
}

TEST_F(QuestTest, TargetLevelsAreDrawnBetweenTheFirstAndTheHighestOpenAndShownFromOne) {
  auto quest = Make(R"({"type": "BeatLevelQuest", "requiredAmount": 1, "description": "Beat level <levelDisp>"})");
  auto& beat = static_cast<Vesprin::Quests::BeatLevelQuest&>(*quest);
  levels->maxPlayableLevel = 5;
  // The draw is random, so many of them are checked against the range and none against an exact
  // level. With 5 as the highest playable level, the results lie between 1 and 4.
  for (int i = 0; i < 40; ++i) {
    quest->Initialise();
    EXPECT_GE(beat.level(), 1);
    EXPECT_LE(beat.level(), 4);
  }
  beat.SetLevel(3);
  // Levels count from zero inside the game and from one on the screen, so level 3 is shown as 4.
  EXPECT_EQ(quest->GetDescription(), "Beat level 4");
  // With no level open beyond the first the range is empty, and the draw falls back to level 1.
  levels->maxPlayableLevel = 0;
  quest->Initialise();
  EXPECT_EQ(beat.level(), 1);
}

}  // namespace
