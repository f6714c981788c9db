#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/Clock.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/reflection/FieldCodec.h"
#include "platform/core/reflection/Fields.h"
#include "quests/Quest.h"

namespace Vesprin::Quests {

/// An ordered list of quests, a shared data asset: the pool of available quests, or (as a
/// SaveableQuestList) the current ones. Adding, removing and replacing quests raise its
/// events, which the quest manager and the quest screen follow.
class QuestList : public Engine::Asset {
  ENGINE_TYPE_NAME(QuestList)

 public:
  using QuestAction = Engine::Event<Quest*>;
  using ChangeAction = Engine::Event<>;
  QuestAction OnAddQuest;
  QuestAction OnRemoveQuest;
  ChangeAction OnChange;

  int Count() const { return static_cast<int>(quests.size()); }
  /// The quest at `key`; nullptr (and a guard's error) outside the list.
  std::shared_ptr<Quest> Get(int key) const;
  /// Replaces the quest at `key`: the old one's removal and the new one's addition are
  /// raised, the hooks are not run.
  void Set(int key, std::shared_ptr<Quest> value);
  std::vector<std::shared_ptr<Quest>>::const_iterator begin() const { return quests.begin(); }
  std::vector<std::shared_ptr<Quest>>::const_iterator end() const { return quests.end(); }

  void Add(std::shared_ptr<Quest> quest);
  /// An index outside the list is a guard's error, and nothing changes.
  void RemoveAt(int index);
  /// Removes every quest (empty entries are skipped by the events); one change is raised.
  void Clear();

  /// The first quest whose asset name is `name` (exact), or nullptr.
  std::shared_ptr<Quest> Find(std::string_view name) const;
  std::shared_ptr<Quest> Find(const std::function<bool(const Quest&)>& match) const;
  int FindIndex(const std::function<bool(const Quest&)>& match) const;

  bool IsDirty() const;
  /// Completed quests not yet claimed: what the quest badge counts.
  int GetUnclaimedCompletedQuestCount() const;

  void Describe(Engine::Fields& fields) override;
  void OnLoaded(Engine::LoadContext& ctx) override;

 protected:
  virtual void OnAdd(Quest& /*quest*/) {}
  virtual void OnRemove(Quest& /*quest*/) {}

  std::vector<std::shared_ptr<Quest>> quests;  // setting: the list's quests at start-up

 private:
  /// Keeps each quest's note of the lists holding it.
  void Joined(Quest& quest);
  void Left(Quest& quest);
};

/// The current quests: a list that also keeps itself in a save-store file, written on the
/// quest events its settings choose (and whenever asked).
///
/// Saves wait for the file's first answer: a list saved before its load would write the
/// fresh list over the player's quests. During a load (LoadScope) nothing is written, so that
/// the half-rebuilt list never replaces the stored one, which after the load holds exactly
/// what was loaded. A save's answer cleans only the quests that did not change again while
/// it was on its way, so no change is ever marked saved without being written.
class SaveableQuestList : public QuestList {
  ENGINE_TYPE_NAME(SaveableQuestList)

 public:
  enum class SaveEvent : std::int32_t { None = 0, Change = 1, Complete = 2, Claim = 4 };

  /// The quest-list file's record.
  struct SavedQuestsData {
    std::vector<Quest::SavedQuestData> savedQuestData;
    std::int64_t lastQuestTime = 0;  // LastQuestUpdate in 100-ns ticks from 0001-01-01 00:00
    void Describe(Engine::Fields& fields) { fields("savedQuestData", savedQuestData)("lastQuestTime", lastQuestTime); }
  };

  /// The first moment of 0001-01-01, where tick counts start: the draw of a first run.
  static Engine::ClockTime MinimumDate();
  static std::int64_t ToTicks(Engine::ClockTime time);
  static Engine::ClockTime FromTicks(std::int64_t ticks);

  std::string saveFileName;  // setting
  /// When the current quests were last drawn (UTC).
  Engine::ClockTime LastQuestUpdate = MinimumDate();

  void SaveQuests();
  /// A save's answer: see the class comment.
  void Clean(bool success);
  void Subscribe(Quest& quest);
  void Unsubscribe(Quest& quest);
  bool Saves(SaveEvent event) const { return (static_cast<int>(saveOn) & static_cast<int>(event)) != 0; }

  /// Whether the file has given its first answer (a record, or none yet), so saves go.
  bool Loaded() const { return loaded_; }
  void MarkLoaded() { loaded_ = true; }
  /// While one lives, the list is being rebuilt from its file and nothing is written.
  class LoadScope {
   public:
    explicit LoadScope(SaveableQuestList& list) : list_(list) { ++list_.loading_; }
    ~LoadScope() { --list_.loading_; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

   private:
    SaveableQuestList& list_;
  };
  bool Loading() const { return loading_ > 0; }
  /// Every quest clean: they are what the file holds.
  void CleanAll();

  /// Raised after every record handed to the save store, for the trace: the file's name.
  static inline Engine::Event<std::string> OnSaveRequested;

  void Describe(Engine::Fields& fields) override;
  void OnLoaded(Engine::LoadContext& ctx) override;

 protected:
  void OnAdd(Quest& quest) override { Subscribe(quest); }
  void OnRemove(Quest& quest) override { Unsubscribe(quest); }

  SaveEvent saveOn = SaveEvent::None;  // setting

 private:
  struct Subscribed {
    std::weak_ptr<Quest> quest;
    std::vector<Engine::Subscription> saves;
  };
  struct InFlight {
    std::weak_ptr<Quest> quest;
    std::uint64_t changeCount;
  };
  bool loaded_ = false;
  int loading_ = 0;
  std::vector<Subscribed> subscribed_;
  /// The quests and their change counts as the latest record handed to the store had them.
  std::vector<InFlight> inFlight_;
  std::uint64_t saveNumber_ = 0;
};

/// Switches the quests of a list on (they count game events) while it is enabled: every
/// quest that joins the list starts counting, every one that leaves it stops. It also saves
/// the list after every level and endless run (at the end of that frame, once the quests
/// have counted it) and as the game quits, so progress short of a goal is kept too.
class QuestManager : public Engine::Component {
  ENGINE_TYPE_NAME(QuestManager)

 public:
  std::shared_ptr<QuestList> currentQuests;  // setting

  void AddQuest(Quest* quest);
  void RemoveQuest(Quest* quest);
  /// The list's save, for a button.
  void Save();
  /// Claims every completed, unclaimed quest (paid and saved together), then saves.
  void ClaimQuests();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void SaveThisFrame() { saveDue_ = true; }
  bool saveDue_ = false;
};

/// Claims a quest for a button: pays the reward and saves the quest's lists and the wallet
/// together, so that a claim is never paid without being kept claimed, nor kept claimed
/// without its gems. Refused (false, with a warning) while the wallet or a list holding the
/// quest has not loaded, or its stored copy is held by the save store. False also when the
/// quest cannot be claimed (not complete, or claimed already).
bool ClaimQuest(Quest& quest, float multiplier = 1.0f);

}  // namespace Vesprin::Quests

namespace Engine {
template <>
struct FieldCodec<Vesprin::Quests::SaveableQuestList::SaveEvent> {
  using SaveEvent = Vesprin::Quests::SaveableQuestList::SaveEvent;
  /// A number (the flags added up) or a list of names: ["Complete", "Claim"].
  static bool Load(const Json& j, SaveEvent& v, const FieldScope& s);
  static Json Dump(SaveEvent v);
};
}  // namespace Engine
