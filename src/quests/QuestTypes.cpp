/*
 * Makes the quest assets, components and events known to the engine's type registry, and defines
 * how a quest is written as an event argument. RegisterQuestTypes is the single entry point and
 * works only on the registry it is given.
 */
#include "quests/QuestTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "quests/CurrentQuestSelector.h"
#include "quests/Quest.h"
#include "quests/QuestDisplays.h"
#include "quests/QuestKinds.h"
#include "quests/QuestList.h"

/// A quest in the trace: its name and where it stands.
template <>
struct Engine::EventArgumentWriter<const Vesprin::Quests::Quest*> {
  // A null quest becomes a JSON null, which list events can carry for an empty entry. The quest is
  // only read, and no pointer to it is kept.
  static Json Write(const Vesprin::Quests::Quest* quest) {
    if (!quest) return nullptr;
    return Json{{"name", quest->name()},
                {"progress", quest->Progress()},
                {"requiredAmount", quest->requiredAmount},
                {"completed", quest->Completed()},
                {"claimed", quest->Claimed()}};
  }
};

void RegisterQuestTypes(Engine::TypeRegistry& types) {
  using namespace Vesprin::Quests;
  types.AddAsset<CatchBugsQuest>();
  types.AddAsset<CatchGoldenBugs>();
  types.AddAsset<CatchSpecificBugQuest>();
  types.AddAsset<PlayLevelsQuest>();
  types.AddAsset<BeatLevelQuest>();
  types.AddAsset<NoDamageQuest>();
  types.AddAsset<RushModeQuest>();
  types.AddAsset<UsePowerup>();
  types.AddAsset<QuestList>();
  types.AddAsset<SaveableQuestList>();
  types.AddComponent<QuestManager>();
  types.AddComponent<CurrentQuestSelector>();
  types.AddComponent<QuestDisplay>();
  types.AddComponent<QuestRewardDisplay>();
  types.AddComponent<QuestListDisplay>();
  types.AddComponent<QuestIndicator>();
  // These events are static, so one registration each covers the quests of all lists. The name in
  // quotes is separate from the member's name: OnAnyChange is registered as QuestChange.
  types.AddEvent("QuestChange", Quest::OnAnyChange);
  types.AddEvent("QuestComplete", Quest::OnAnyComplete);
  types.AddEvent("QuestClaim", Quest::OnAnyClaim);
  types.AddEvent("QuestsDrawn", CurrentQuestSelector::OnQuestsDrawn);
  types.AddEvent("QuestsSaveRequested", SaveableQuestList::OnSaveRequested);
}
