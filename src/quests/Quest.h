#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"
#include "platform/core/reflection/Fields.h"

class CurrencyPurchaseObject;

namespace Vesprin::Quests {

class QuestList;

/// A small goal (catch so many bugs, beat a level without losing a life) that pays gems when
/// claimed: a shared data asset, the base of every quest kind. It owns the progress, the
/// completion, the claim and its payout, the description with its placeholders and the per-
/// quest save record; a kind only decides when progress is made, by listening to game events
/// while it is enabled.
///
/// A quest is in progress, complete (its goal reached) or claimed (its reward paid). Writing
/// Progress caps it at the goal and completes the quest when the goal is reached; a claimed
/// quest may still have its number written but is never completed again.
class Quest : public Engine::Asset {
 public:
  /// What an asset reference to any quest expects, in error lines.
  static constexpr std::string_view StaticTypeName = "Quest";
  using QuestEvent = Engine::Event<>;
  /// Raised with the quest after its own events, for the trace: any change, a completion, a
  /// claim.
  static inline Engine::Event<const Quest*> OnAnyChange;
  static inline Engine::Event<const Quest*> OnAnyComplete;
  static inline Engine::Event<const Quest*> OnAnyClaim;

  /// The quest's state in the quest-list file.
  struct SavedQuestData {
    std::string name;
    int progress = 0;
    bool claimed = false;
    std::string data;
    void Describe(Engine::Fields& fields) {
      fields("name", name)("progress", progress)("claimed", claimed)("data", data);
    }
  };

  // Settings.
  std::string icon;         // a picture's name, shown on the quest's card
  std::string description;  // may name public fields between "<" and ">": "Catch <requiredAmount> bugs"
  int requiredAmount = 0;   // the progress that completes the quest
  std::shared_ptr<CurrencyPurchaseObject> reward;  // paid on claiming; may be empty
  int rewardQuantity = 0;

  QuestEvent OnChangeEvent;
  QuestEvent OnCompleteEvent;
  QuestEvent OnClaimEvent;

  bool Initialised() const { return initialised_; }
  bool IsDirty() const { return isDirty_; }
  /// Goes up with every change that makes the quest dirty: tells a save's answer whether the
  /// quest changed again after the record it wrote was built.
  std::uint64_t ChangeCount() const { return changeCount_; }
  bool Claimed() const { return claimed_; }
  bool Completed() const { return completed_; }
  int Progress() const { return progress_; }

  /// Starts counting the game events of its kind. Counted: a quest enabled by two managers
  /// still counts each event once, and stops when the last of them disables it.
  void Enable();
  void Disable();
  bool Counting() const { return enabledCount_ > 0; }

  virtual std::string GetProgress() const;
  virtual std::string GetProgressTotal() const;
  /// progress / requiredAmount (0 to 1 in normal play; undefined for a goal of 0).
  virtual float GetProgressPercent() const;

  /// Progress = progress + amount.
  void ProgressQuest(int amount);
  void Complete();
  /// Pays the reward and marks the quest claimed: false, and nothing changed, when it is not
  /// complete or already claimed. The reward is rewardQuantity x multiplier, whole.
  bool Claim() { return Claim(1.0f); }
  bool Claim(float multiplier);
  /// Back to the state before any progress.
  void Reset();
  /// Clears IsDirty (after a successful save).
  void Clean() { isDirty_ = false; }
  /// Kind-specific set-up as the quest is chosen as a current quest.
  void Initialise();

  /// The description with every placeholder replaced by the value of the public field it
  /// names. A placeholder that names no field with a value stays as written (and is warned
  /// about once), so the player sees the authored text rather than nothing.
  std::string GetDescription() const;
  SavedQuestData GetSavedQuest() const;
  /// Restores the state a record holds; false when the kind's own data does not read (the
  /// quest is then left as the record's progress and claim made it).
  bool LoadSavedQuest(const SavedQuestData& questData);

  /// The code's callbacks on every payout (a quest without a reward too).
  Engine::Event<const Quest*>& onReward() { return onReward_; }

  /// The lists that hold the quest now (kept by the lists themselves).
  const std::vector<std::weak_ptr<QuestList>>& lists() const { return lists_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  /// The kinds: subscribe to their game events, and end the subscriptions.
  virtual void OnEnableQuest() = 0;
  virtual void OnDisableQuest() = 0;
  virtual void OnReset() {}
  virtual void OnSelectQuest() {}
  virtual std::string GetSaveData() const { return {}; }
  /// False when the data does not read.
  virtual bool LoadSaveData(const std::string& /*data*/) { return true; }
  /// The public fields a description may name: the base's settings, then the kind's own.
  virtual void PublicFields(Engine::Fields& fields);

  /// Writing Progress: capped at the goal, marks the quest dirty, raises the change and
  /// completes the quest when it reaches its goal.
  void SetProgress(int value);
  /// One more, as every kind counts: nothing once the quest is complete.
  void Count();
  void MarkDirty() {
    isDirty_ = true;
    ++changeCount_;
  }
  void CallChangeEvent();

 private:
  friend class QuestList;

  int progress_ = 0;
  bool initialised_ = false;
  bool isDirty_ = false;
  bool claimed_ = false;
  bool completed_ = false;
  std::uint64_t changeCount_ = 0;
  int enabledCount_ = 0;
  Engine::Event<const Quest*> onReward_;
  std::vector<std::weak_ptr<QuestList>> lists_;
};

}  // namespace Vesprin::Quests
