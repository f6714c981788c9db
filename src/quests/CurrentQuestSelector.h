#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundations/Singleton.h"
#include "platform/core/Event.h"
#include "quests/QuestList.h"

namespace Vesprin::Quests {

/// The daily quests: after every sign-in attempt it restores the current quests from their
/// file, and on the first check of a new day (in UTC, by the time server's clock) it drops
/// the claimed ones and draws new ones from the pool until the list is full again. Kept
/// quests keep their progress; a draw happens at most once a day.
///
/// A new day is decided once the time server's first answer is in: a check asked for before
/// then waits for it (without holding a frame), the restored quests counting meanwhile, and
/// goes by the device clock only if no answer comes at all. A phone clock set forward thus
/// draws nothing while the server answers, however late its first answer comes; and a draw
/// made offline under a clock set ahead (dated after the server's today) is drawn anew once
/// the server answers, rather than holding the quests until that date.
class CurrentQuestSelector : public Singleton<CurrentQuestSelector> {
  ENGINE_TYPE_NAME(CurrentQuestSelector)

 public:
  /// Raised after every draw with the quests kept and the quests drawn, by name.
  static inline Engine::Event<std::vector<std::string>, std::vector<std::string>> OnQuestsDrawn;

  std::shared_ptr<SaveableQuestList> currentQuests;  // setting
  std::shared_ptr<QuestList> availableQuests;        // setting: the pool, names unique
  int maxQuests = 3;                                 // setting

  void LoadCurrentQuests();
  void LoadQuests(const SaveableQuestList::SavedQuestsData& data);
  /// Draws if the day has changed since the last draw; waits for the time server's first
  /// answer if it is not in yet.
  void TryGenerateNewQuests();
  /// Draws now, whatever the date.
  void GenerateNewQuests();
  /// Whether a date check waits for the time server.
  bool CheckPending() const { return checkPending_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void OnSignInAttempt(bool success);
  void LoadFailed();
  void CheckDate();

  bool checkPending_ = false;
};

}  // namespace Vesprin::Quests
