/*
 * Keeps ordered lists of quests, writes the current one to its save file and claims completed
 * quests. A quest's events lead a SaveableQuestList to SaveQuests, which builds one record; the
 * store's answer then cleans the quests whose change count still matches. QuestManager switches
 * quests on and off as they join and leave, and asks for a save after a level or an endless run.
 * ClaimQuest checks that the wallet and the lists are loaded before it claims, then groups their
 * saves. Lists own their quests, while a quest's notes of its lists are weak.
 */
#include "quests/QuestList.h"

#include <algorithm>

#include "gameflow/InfiniteModeManager.h"
#include "gameflow/LevelManager.h"
#include "persistence/DataSaveLoad.h"
#include "platform/core/Application.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "services/Wallet.h"

ENGINE_SUBSYSTEM("Quests");

namespace Vesprin::Quests {

// ---- QuestList ---------------------------------------------------------------------------

void QuestList::Describe(Engine::Fields& fields) { fields("quests", quests); }

// Quests that come with the data do not pass through Add, so their notes of this list are made
// here. ClaimQuest finds the lists it must save through these notes.
void QuestList::OnLoaded(Engine::LoadContext& /*ctx*/) {
  for (const auto& quest : quests)
    if (quest) Joined(*quest);
}

void QuestList::Joined(Quest& quest) {
  // The lock gives null when no shared_ptr owns this list, and then nothing is noted.
  auto self = std::static_pointer_cast<QuestList>(weak_from_this().lock());
  if (self) quest.lists_.push_back(self);
}

void QuestList::Left(Quest& quest) {
  // One note per membership: a quest held twice stays noted once for the other place.
  const auto it = std::find_if(quest.lists_.begin(), quest.lists_.end(), [this](const std::weak_ptr<QuestList>& l) {
    const auto list = l.lock();
    return !list || list.get() == this;
  });
  if (it != quest.lists_.end()) quest.lists_.erase(it);
}

std::shared_ptr<Quest> QuestList::Get(int key) const {
  ENGINE_FAIL_IF_V(key < 0 || key >= Count(), "QuestList \"" + name() + "\": no quest at " + std::to_string(key), nullptr);
  return quests[static_cast<std::size_t>(key)];
}

void QuestList::Set(int key, std::shared_ptr<Quest> value) {
  ENGINE_FAIL_IF(key < 0 || key >= Count(), "QuestList \"" + name() + "\": no quest at " + std::to_string(key));
  std::shared_ptr<Quest> old = quests[static_cast<std::size_t>(key)];
  // Raised while the old quest is still in its place; OnAddQuest follows once the new one has
  // taken it. Either pointer may be null, for an empty entry.
  OnRemoveQuest.Raise(old.get());
  if (old) Left(*old);
  quests[static_cast<std::size_t>(key)] = value;
  if (value) Joined(*value);
  OnAddQuest.Raise(value.get());
  OnChange.Raise();
}

void QuestList::Add(std::shared_ptr<Quest> quest) {
  quests.push_back(quest);
  if (quest) {
    // The note and the hook come before the event: when QuestManager's listener enables the quest,
    // a SaveableQuestList already follows its changes. An empty entry is appended too, and its
    // event carries null.
    Joined(*quest);
    OnAdd(*quest);
  }
  OnAddQuest.Raise(quest.get());
  OnChange.Raise();
}

void QuestList::RemoveAt(int index) {
  ENGINE_FAIL_IF(index < 0 || index >= Count(), "QuestList \"" + name() + "\": no quest at " + std::to_string(index));
  // This copy keeps the quest alive through the event, the hook and Left, whatever a listener does
  // with its own references.
  std::shared_ptr<Quest> quest = quests[static_cast<std::size_t>(index)];
  OnRemoveQuest.Raise(quest.get());
  if (quest) {
    OnRemove(*quest);
    Left(*quest);
  }
  quests.erase(quests.begin() + index);
  OnChange.Raise();
}

void QuestList::Clear() {
  // The loop runs over a copy, so a listener that alters the list cannot invalidate it. The list
  // itself is emptied only after the removals have been raised.
  const std::vector<std::shared_ptr<Quest>> removed = quests;
  for (const auto& quest : removed) {
    if (!quest) continue;
    OnRemoveQuest.Raise(quest.get());
    OnRemove(*quest);
    Left(*quest);
  }
  quests.clear();
  OnChange.Raise();
}

std::shared_ptr<Quest> QuestList::Find(std::string_view questName) const {
  for (const auto& quest : quests)
    if (quest && quest->name() == questName) return quest;
  return nullptr;
}

std::shared_ptr<Quest> QuestList::Find(const std::function<bool(const Quest&)>& match) const {
  const int at = FindIndex(match);
  return at < 0 ? nullptr : quests[static_cast<std::size_t>(at)];
}

// Empty entries are never handed to match, but they keep their place: with an empty entry at 0, a
// match on the next quest returns 1.
int QuestList::FindIndex(const std::function<bool(const Quest&)>& match) const {
  for (std::size_t i = 0; i < quests.size(); ++i)
    if (quests[i] && match(*quests[i])) return static_cast<int>(i);
  return -1;
}

// Dirtiness is kept by the quests alone: an empty list, or one with only empty entries, is clean.
bool QuestList::IsDirty() const {
  return std::any_of(quests.begin(), quests.end(), [](const auto& q) { return q && q->IsDirty(); });
}

int QuestList::GetUnclaimedCompletedQuestCount() const {
  return static_cast<int>(
      std::count_if(quests.begin(), quests.end(), [](const auto& q) { return q && q->Completed() && !q->Claimed(); }));
}

// ---- SaveableQuestList -------------------------------------------------------------------

namespace {
// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;
}  // namespace

Engine::ClockTime SaveableQuestList::MinimumDate() { return FromTicks(0); }
// The clock counts from 1970 and the file from year 1, so the offset is added on the way out and
// taken off on the way in. 1970-01-01 becomes 621355968000000000, and FromTicks of that number
// gives clock count 0.
std::int64_t SaveableQuestList::ToTicks(Engine::ClockTime time) { return time.time_since_epoch().count() + kTicksTo1970; }
Engine::ClockTime SaveableQuestList::FromTicks(std::int64_t ticks) {
  return Engine::ClockTime(Engine::ClockTicks(ticks - kTicksTo1970));
}

void SaveableQuestList::Describe(Engine::Fields& fields) {
  QuestList::Describe(fields);
  fields("saveFileName", saveFileName)("saveOn", saveOn);
  fields.State("lastQuestTime", ToTicks(LastQuestUpdate));
  fields.State("loaded", loaded_);
}

void SaveableQuestList::OnLoaded(Engine::LoadContext& ctx) {
  QuestList::OnLoaded(ctx);
  // OnAdd does not run for quests that come with the data, so their save subscriptions are made
  // here.
  for (const auto& quest : quests)
    if (quest) Subscribe(*quest);
}

// Only the events chosen in saveOn are followed: with 6 (2 + 4), Complete and Claim ask for a save
// and Change does not. If one step raises several of them, SaveQuests drops the requests that
// would repeat the record in flight.
void SaveableQuestList::Subscribe(Quest& quest) {
  Subscribed entry;
  entry.quest = std::static_pointer_cast<Quest>(quest.weak_from_this().lock());
  const auto save = [this] { SaveQuests(); };
  if (Saves(SaveEvent::Change)) entry.saves.push_back(quest.OnChangeEvent.Subscribe(save));
  if (Saves(SaveEvent::Complete)) entry.saves.push_back(quest.OnCompleteEvent.Subscribe(save));
  if (Saves(SaveEvent::Claim)) entry.saves.push_back(quest.OnClaimEvent.Subscribe(save));
  subscribed_.push_back(std::move(entry));
}

// Erasing the entry drops its subscription handles with it. A quest added twice has two entries,
// and each call takes away one.
void SaveableQuestList::Unsubscribe(Quest& quest) {
  const auto it = std::find_if(subscribed_.begin(), subscribed_.end(),
                               [&](const Subscribed& s) { return s.quest.lock().get() == &quest; });
  if (it != subscribed_.end()) subscribed_.erase(it);
}

void SaveableQuestList::SaveQuests() {
  if (!IsDirty()) return;
  // Before the file's first answer the list is not the player's yet; during a load it is
  // half rebuilt. Either way the quests stay dirty and a later save writes them.
  if (!loaded_ || Loading()) return;
  // Nothing changed since the record on its way was built: it already holds all of it.
  const bool sameAsInFlight =
      !inFlight_.empty() && static_cast<int>(inFlight_.size()) == Count() &&
      std::equal(quests.begin(), quests.end(), inFlight_.begin(), [](const auto& q, const InFlight& f) {
        // Place, quest and change count must all agree, so a quest moved or replaced calls for a
        // new record. An empty entry fails the test too.
        return q && f.quest.lock() == q && f.changeCount == q->ChangeCount();
      });
  if (sameAsInFlight) return;
  SavedQuestsData data;
  inFlight_.clear();
  for (const auto& quest : quests) {
    if (!quest) continue;
    data.savedQuestData.push_back(quest->GetSavedQuest());
    inFlight_.push_back({quest, quest->ChangeCount()});
  }
  data.lastQuestTime = ToTicks(LastQuestUpdate);
  const std::uint64_t number = ++saveNumber_;
  // The store's answer may come after the list is gone; a weak pointer lets the callback notice
  // that without keeping the list alive.
  std::weak_ptr<SaveableQuestList> weak = std::static_pointer_cast<SaveableQuestList>(weak_from_this().lock());
  // The callback needs its own copy, because a later save refills inFlight_ before this answer may
  // have come.
  std::vector<InFlight> written = inFlight_;
  DataSaveLoad::SaveObject(saveFileName, data, false, [weak, written, number](bool success) {
    auto self = weak.lock();
    if (!self) return;
    // Only the newest record's answer clears this. With saves 1 and 2 on their way, the answer to
    // 1 leaves inFlight_ describing 2, yet still cleans quests unchanged since 1. A failure clears
    // it as well, or the test above would keep blocking a retry.
    if (number == self->saveNumber_) self->inFlight_.clear();
    if (!success) return;
    // Only what this record holds is saved: a quest changed again since stays dirty.
    for (const InFlight& w : written)
      if (auto quest = w.quest.lock(); quest && quest->ChangeCount() == w.changeCount) quest->Clean();
  });
  OnSaveRequested.Raise(saveFileName);
}

void SaveableQuestList::Clean(bool success) {
  if (!success) return;
  for (const auto& quest : quests)
    if (quest) quest->Clean();
}

// Unlike a save's answer, this compares no change counts, so call it only when the list and its
// file agree.
void SaveableQuestList::CleanAll() { Clean(true); }

// ---- QuestManager ------------------------------------------------------------------------

void QuestManager::Describe(Engine::Fields& fields) {
  fields("currentQuests", currentQuests);
  fields.Operation("Save", &QuestManager::Save);
  fields.Operation("ClaimQuests", &QuestManager::ClaimQuests);
}

void QuestManager::OnEnable() {
  if (!currentQuests) return;
  // Quests already in the list raise no OnAddQuest, so they are enabled here; later ones come
  // through the listeners below.
  for (const auto& quest : *currentQuests)
    if (quest) quest->Enable();
  ListenWhileEnabled(currentQuests->OnAddQuest, &QuestManager::AddQuest);
  ListenWhileEnabled(currentQuests->OnRemoveQuest, &QuestManager::RemoveQuest);
  // Only marks the save. The quests listen to the same event and may be called after this
  // listener, so a record built at once could miss their count.
  ListenWhileEnabled(LevelManager::levelEnd, [this](int, bool) { SaveThisFrame(); });
  ListenWhileEnabled(InfiniteModeManager::infiniteEnd, [this](float) { SaveThisFrame(); });
  ListenWhileEnabled(Engine::Application::Quitting, &QuestManager::Save);
}

void QuestManager::LateUpdate() {
  if (!saveDue_) return;
  // Several marks in one frame end in a single save.
  saveDue_ = false;
  Save();
}

void QuestManager::OnDisable() {
  if (!currentQuests) return;
  for (const auto& quest : *currentQuests)
    if (quest) quest->Disable();
}

void QuestManager::AddQuest(Quest* quest) {
  if (quest) quest->Enable();
}

void QuestManager::RemoveQuest(Quest* quest) {
  if (quest) quest->Disable();
}

void QuestManager::Save() {
  // The cast gives null for a plain QuestList or for no list at all, and nothing is saved.
  if (auto* list = dynamic_cast<SaveableQuestList*>(currentQuests.get())) list->SaveQuests();
}

void QuestManager::ClaimQuests() {
  if (!currentQuests) return;
  {
    // Every claim and its gems go in one record each for the list and the wallet.
    DataSaveLoad::SaveTogether together;
    // Claiming raises events whose listeners may change the list, so the loop goes over a copy
    // that also keeps the quests alive.
    const std::vector<std::shared_ptr<Quest>> quests(currentQuests->begin(), currentQuests->end());
    for (const auto& quest : quests)
      if (quest && quest->Completed() && !quest->Claimed()) ClaimQuest(*quest);
  }
  // Runs even when nothing was claimed, so other progress is written too. It comes after the
  // block, once the grouping has ended.
  Save();
}

// ---- claiming ----------------------------------------------------------------------------

bool ClaimQuest(Quest& quest, float multiplier) {
  if (!quest.Completed() || quest.Claimed()) return false;
  std::vector<std::shared_ptr<SaveableQuestList>> lists;
  for (const auto& held : quest.lists())
    if (auto list = std::dynamic_pointer_cast<SaveableQuestList>(held.lock())) lists.push_back(list);
  IAPPurchaser* wallet = IAPPurchaser::Instance();
  const auto refuse = [](const std::string& why) {
    Engine::Log::Warning("(Vesprin/Quest): Nothing is claimed while " + why);
    return false;
  };
  // All refusals come before Claim, so a refused quest is unchanged and can be claimed later.
  // Without a wallet its checks are skipped and the claim goes on.
  if (wallet && !wallet->Loaded()) return refuse("the wallet is not loaded");
  if (wallet && DataSaveLoad::IsHeld(wallet->saveFileName)) return refuse("the wallet could not be loaded");
  for (const auto& list : lists) {
    // A claim kept in one file and not the other would pay twice, or never.
    if (!list->Loaded() || list->Loading()) return refuse("the quests are not loaded");
    if (DataSaveLoad::IsHeld(list->saveFileName)) return refuse("the quests could not be loaded");
  }
  // Must exist before Claim, which can itself set off a save through OnClaimEvent, and must last
  // until the lists and the wallet have asked for theirs. It ends on each return below.
  DataSaveLoad::SaveTogether together;
  if (!quest.Claim(multiplier)) return false;
  for (const auto& list : lists) list->SaveQuests();
  if (wallet && wallet->saveOnChange) {
    wallet->SavePurchases();
    wallet->doSave = false;  // saved here, with the claim
  }
  return true;
}

}  // namespace Vesprin::Quests

// ---- the save flags ------------------------------------------------------------------------

namespace Engine {

// Takes the flags as a sum or as names: 6 and ["Complete", "Claim"] both give 2 | 4. A repeated
// name changes nothing, and an empty list gives None. On bad input v is left as it was.
bool FieldCodec<Vesprin::Quests::SaveableQuestList::SaveEvent>::Load(const Json& j, SaveEvent& v, const FieldScope& s) {
  constexpr std::pair<std::string_view, int> names[] = {{"None", 0}, {"Change", 1}, {"Complete", 2}, {"Claim", 4}};
  constexpr const char* expected = "a number from 0 to 7, or a list of \"Change\", \"Complete\" and \"Claim\"";
  if (j.is_number_integer()) {
    const long long n = j.get<long long>();
    if (n < 0 || n > 7) return s.Fail(expected, j);
    v = static_cast<SaveEvent>(n);
    return true;
  }
  if (!j.is_array()) return s.Fail(expected, j);
  int flags = 0;
  for (const Json& item : j) {
    // is_string must be tested before get_ref, which needs a string; an item of another type
    // matches no name and fails the whole list.
    const auto it = std::find_if(std::begin(names), std::end(names),
                                 [&](const auto& n) { return item.is_string() && item.get_ref<const std::string&>() == n.first; });
    if (it == std::end(names)) return s.Fail(expected, j);
    flags |= it->second;
  }
  v = static_cast<SaveEvent>(flags);
  return true;
}

// Writes the list form, which Load reads back: 6 becomes ["Complete", "Claim"] and None becomes an
// empty list.
Json FieldCodec<Vesprin::Quests::SaveableQuestList::SaveEvent>::Dump(SaveEvent v) {
  Json out = Json::array();
  const int flags = static_cast<int>(v);
  if (flags & 1) out.push_back("Change");
  if (flags & 2) out.push_back("Complete");
  if (flags & 4) out.push_back("Claim");
  return out;
}

}  // namespace Engine
