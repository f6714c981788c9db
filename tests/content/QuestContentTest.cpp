#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "quests/QuestKinds.h"
#include "quests/QuestList.h"

namespace {

using Vesprin::Quests::Quest;
using Vesprin::Quests::QuestList;

// The quests the game ships: a pool covering every kind, each paying gems, each description
// filled in whole, and a current list that keeps itself in a file.
TEST(QuestContentTest, TheShippedPoolCoversEveryKindAndReadsWhole) {
  Engine::Content content;
  RegisterGameTypes(content.types());
  Engine::LogCapture log;
  ASSERT_TRUE(content.Load(CRITTERLOOP_CONTENT_DIR));
  const auto pool = content.Find<QuestList>("AvailableQuests");
  ASSERT_TRUE(pool);
  EXPECT_GE(pool->Count(), 15);
  std::set<std::string> kinds, names;
  for (const auto& quest : *pool) {
    ASSERT_TRUE(quest);
    SCOPED_TRACE(quest->name());
    kinds.insert(std::string(quest->TypeName()));
    names.insert(quest->name());
    EXPECT_TRUE(quest->reward);
    EXPECT_GT(quest->rewardQuantity, 0);
    EXPECT_GT(quest->requiredAmount, 0);
    EXPECT_FALSE(quest->icon.empty());
    const std::string shown = quest->GetDescription();
    EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
    // Never a gem fountain: a powerup's quest pays back less than the powerup costs.
    if (auto* use = dynamic_cast<Vesprin::Quests::UsePowerup*>(quest.get())) EXPECT_LT(use->rewardQuantity, 50);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(pool->Count())) << "names are unique in the pool";
  EXPECT_EQ(kinds, (std::set<std::string>{"CatchBugsQuest", "CatchGoldenBugs", "CatchSpecificBugQuest", "PlayLevelsQuest",
                                          "BeatLevelQuest", "NoDamageQuest", "RushModeQuest", "UsePowerup"}));
  const auto current = content.Find<Vesprin::Quests::SaveableQuestList>("CurrentQuests");
  ASSERT_TRUE(current);
  EXPECT_FALSE(current->saveFileName.empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "(Vesprin/Quest)"), 0);
}

}  // namespace
