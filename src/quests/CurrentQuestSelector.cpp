#include "quests/CurrentQuestSelector.h"

#include <algorithm>
#include <chrono>

#include "persistence/DataSaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/random/Random.h"
#include "services/RecieveDateTime.h"
#include "services/SocialIntegration.h"

namespace Vesprin::Quests {

void CurrentQuestSelector::Describe(Engine::Fields& fields) {
  fields("currentQuests", currentQuests)("availableQuests", availableQuests)("maxQuests", maxQuests, Engine::Range<int>{0, 100});
  fields.State("checkPending", checkPending_);
  fields.Operation("LoadCurrentQuests", &CurrentQuestSelector::LoadCurrentQuests);
  fields.Operation("TryGenerateNewQuests", &CurrentQuestSelector::TryGenerateNewQuests);
  fields.Operation("GenerateNewQuests", &CurrentQuestSelector::GenerateNewQuests);
}

void CurrentQuestSelector::OnEnable() {
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &CurrentQuestSelector::OnSignInAttempt);
}

void CurrentQuestSelector::OnSignInAttempt(bool /*success*/) {
  // A second selector (a scene's own, opened after the loading screen) is on its way out.
  if (!IsInstance()) return;
  LoadCurrentQuests();
}

void CurrentQuestSelector::LoadCurrentQuests() {
  if (!currentQuests) return;
  auto alive = handleAs<CurrentQuestSelector>();
  DataSaveLoad::ReadSavedObject<SaveableQuestList::SavedQuestsData>(
      currentQuests->saveFileName,
      [alive](SaveableQuestList::SavedQuestsData data) {
        if (CurrentQuestSelector* self = alive.Get()) self->LoadQuests(data);
      },
      [alive] {
        if (CurrentQuestSelector* self = alive.Get()) self->LoadFailed();
      });
}

void CurrentQuestSelector::LoadFailed() {
  // No file yet: the list in memory is the player's, and may be saved. One that could not be
  // read or reached is held by the store; the quests drawn now are played but not saved.
  if (DataSaveLoad::LastReadFailure(currentQuests->saveFileName) == DataSaveLoad::ReadFailure::Missing)
    currentQuests->MarkLoaded();
  TryGenerateNewQuests();
}

void CurrentQuestSelector::LoadQuests(const SaveableQuestList::SavedQuestsData& data) {
  if (!currentQuests || !availableQuests) return;
  {
    // Nothing is written while the list is rebuilt: the file keeps what it holds, which is
    // exactly what is loaded.
    SaveableQuestList::LoadScope loading(*currentQuests);
    currentQuests->Clear();
    for (std::size_t i = 0; i < data.savedQuestData.size(); ++i) {
      const Quest::SavedQuestData& record = data.savedQuestData[i];
      std::shared_ptr<Quest> quest = availableQuests->Find(record.name);
      if (!quest) continue;  // no longer in the pool: the next draw fills its place
      if (currentQuests->Find(record.name)) continue;  // listed twice, it would count twice
      currentQuests->Add(quest);
      quest->Reset();
      if (!quest->LoadSavedQuest(record)) {
        Engine::Log::Warning("(Vesprin/CurrentQuestSelector): " + currentQuests->saveFileName + ": field \"savedQuestData[" +
                             std::to_string(i) + "].data\": expected a level number, got the string \"" + record.data +
                             "\"; the quest \"" + record.name + "\" keeps its progress with a new level");
        quest->Initialise();
      }
    }
    currentQuests->LastQuestUpdate = SaveableQuestList::FromTicks(data.lastQuestTime);
  }
  currentQuests->CleanAll();
  currentQuests->MarkLoaded();
  TryGenerateNewQuests();
}

void CurrentQuestSelector::TryGenerateNewQuests() {
  if (!currentQuests) return;
  if (!LiveOps::RecieveDateTime::IsSettled()) {
    checkPending_ = true;  // decided as soon as the time server has answered, or given up
    return;
  }
  CheckDate();
}

void CurrentQuestSelector::Update() {
  if (checkPending_ && LiveOps::RecieveDateTime::IsSettled()) CheckDate();
}

void CurrentQuestSelector::CheckDate() {
  checkPending_ = false;
  const auto today = std::chrono::floor<std::chrono::days>(LiveOps::RecieveDateTime::GetNetworkTime());
  const auto lastDraw = std::chrono::floor<std::chrono::days>(currentQuests->LastQuestUpdate);
  // A draw dated after the server's today was stamped by a device clock set ahead while the
  // server was out of reach; waiting for that date would leave the player without a draw
  // for as long, so the server's day draws anew.
  const bool stampedAhead = lastDraw > today && LiveOps::RecieveDateTime::HasServerTime();
  if (today > lastDraw || stampedAhead) GenerateNewQuests();
}

void CurrentQuestSelector::GenerateNewQuests() {
  if (!currentQuests || !availableQuests) return;
  const Engine::ClockTime now = LiveOps::RecieveDateTime::GetNetworkTime();
  std::vector<int> kept;  // pool positions of the quests kept
  std::vector<std::string> keptNames;
  for (int i = currentQuests->Count() - 1; i >= 0; --i) {
    const std::shared_ptr<Quest> quest = currentQuests->Get(i);
    if (!quest || quest->Claimed()) {
      currentQuests->RemoveAt(i);
      continue;
    }
    kept.push_back(availableQuests->FindIndex([&](const Quest& q) { return q.name() == quest->name(); }));
    keptNames.insert(keptNames.begin(), quest->name());
  }
  std::vector<int> candidates;
  for (int i = 0; i < availableQuests->Count(); ++i)
    if (std::find(kept.begin(), kept.end(), i) == kept.end()) candidates.push_back(i);
  const int target = std::min(maxQuests, availableQuests->Count());
  std::vector<std::string> drawn;
  for (int n = target - currentQuests->Count(); n > 0 && !candidates.empty(); --n) {
    const int r = Engine::Random::Range(0, static_cast<int>(candidates.size()));
    const std::shared_ptr<Quest> quest = availableQuests->Get(candidates[static_cast<std::size_t>(r)]);
    candidates.erase(candidates.begin() + r);
    if (!quest) continue;
    quest->Reset();
    quest->Initialise();
    currentQuests->Add(quest);
    drawn.push_back(quest->name());
  }
  currentQuests->LastQuestUpdate = now;
  currentQuests->SaveQuests();
  OnQuestsDrawn.Raise(keptNames, drawn);
}

}  // namespace Vesprin::Quests
