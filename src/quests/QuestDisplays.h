#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/core/reflection/Hook.h"
#include "quests/Quest.h"
#include "quests/QuestList.h"

namespace Engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace Engine

namespace Vesprin::Quests {

/// What the quest list hands each card its quest through.
class IQuestDataDisplay {
 public:
  virtual ~IQuestDataDisplay() = default;
  virtual void SetQuest(std::shared_ptr<Quest> quest) = 0;
  virtual void UpdateDisplay() = 0;
};

/// One quest's card: its description, progress (as text, "3/10", and a bar), reward,
/// completed and claimed marks and claim buttons. Every widget is optional. It follows its
/// quest's changes while enabled.
class QuestDisplay : public Engine::Component, public IQuestDataDisplay {
  ENGINE_TYPE_NAME(QuestDisplay)

 public:
  Engine::Handle<Engine::Text> descriptionText;
  Engine::Handle<Engine::Text> progressText;
  Engine::Handle<Engine::Text> progressTotalText;
  Engine::Handle<Engine::Text> concatenatedProgressText;
  Engine::Handle<Engine::Image> icon;
  Engine::Handle<Engine::Slider> progressSlider;
  Engine::Handle<Engine::Text> rewardCountText;
  Engine::Handle<Engine::GameObject> completedMarker;  // on exactly while the quest is complete
  Engine::Handle<Engine::GameObject> claimedMarker;    // on exactly while it is claimed
  Engine::Handle<Engine::GameObject> claimableMarker;  // on exactly while complete and not claimed: the claim button
  Engine::Hook onClaimEvent;                           // after a successful claim

  void SetQuest(std::shared_ptr<Quest> quest) override;
  void UpdateDisplay() override;
  /// The claim buttons: pays (saved with the quest), refreshes the gem and powerup labels,
  /// then calls onClaimEvent. Nothing when the claim is refused.
  void ClaimQuest();
  void ClaimQuest(float multiplier);
  const std::shared_ptr<Quest>& shownQuest() const { return quest; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override { follow_.Reset(); }

  std::shared_ptr<Quest> quest;  // setting, or given by the list

 private:
  void Follow();
  Engine::Subscription follow_;
};

/// A quest's reward count alone.
class QuestRewardDisplay : public Engine::Component, public IQuestDataDisplay {
  ENGINE_TYPE_NAME(QuestRewardDisplay)

 public:
  std::shared_ptr<Quest> quest;                     // setting, or given by the list
  Engine::Handle<Engine::Text> rewardCountDisplay;  // optional

  void SetQuest(std::shared_ptr<Quest> quest) override;
  void UpdateDisplay() override;

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override { follow_.Reset(); }

 private:
  Engine::Subscription follow_;
};

/// The column of quest cards: one card (a copy of a template) per quest of its list, in
/// order, rebuilt whenever quests join or leave the list. Cards stack downwards from the
/// top of this object, `cardSpacing` apart.
class QuestListDisplay : public Engine::Component {
  ENGINE_TYPE_NAME(QuestListDisplay)

 public:
  std::shared_ptr<QuestList> questList;  // setting
  std::string cardTemplate;              // setting: a template with IQuestDataDisplay components
  bool displayClaimedQuests = true;      // setting
  float cardSpacing = 300.0f;            // setting: canvas units from one card's top to the next
  std::vector<Engine::Handle<Engine::GameObject>> instancedDisplays;

  void CreateDisplays();
  void QuestList_OnChange() { CreateDisplays(); }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};

/// The badge on the Quests button: on when a quest waits to be claimed, as its screen is
/// enabled (not while it stays on).
class QuestIndicator : public Engine::Component {
  ENGINE_TYPE_NAME(QuestIndicator)

 public:
  std::shared_ptr<QuestList> currentQuests;    // setting
  Engine::Handle<Engine::GameObject> indicator;  // setting

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};

}  // namespace Vesprin::Quests
