/*
 * Keeps the caught counts in a table that belongs to the current world, tells each name's
 * listeners of changes, and moves the counts to and from the save file. A catch reaches
 * StatisticsManager through the capture delegate, goes through the Increment and Increase calls
 * into the table, and is then announced by RaiseChange. Loading passes through
 * SetCritterStatistic, so listeners hear of loaded counts too, with their own cause. Without a
 * world, counting does nothing and reads give zero or an empty list.
 */
#include "persistence/Statistics.h"

#include <climits>
#include <map>
#include <unordered_map>

#include "critters/Critter.h"
#include "persistence/DataSaveLoad.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "services/SocialIntegration.h"

namespace {

/// The world's table: counts in first-counted order (found through an index, so that a
/// table of many names loads in one pass), and each name's listeners.
struct StatisticsTable final : Engine::WorldService {
  explicit StatisticsTable(Engine::World&) {}
  std::vector<std::pair<std::string, std::uint32_t>> counts;
  std::unordered_map<std::string, std::size_t> index;
  std::map<std::string, Engine::Event<std::uint32_t, ChangeCause>> changeEvents;

  // The pointer is good only until At adds a name, which may move the vector's contents.
  std::uint32_t* Find(const std::string& name) {
    const auto it = index.find(name);
    return it == index.end() ? nullptr : &counts[it->second].second;
  }
  // The index entry takes counts.size() before the push, which is the position the new count gets.
  // Entries are not removed or reordered, so stored positions stay right.
  std::uint32_t& At(const std::string& name) {
    if (std::uint32_t* c = Find(name)) return *c;
    index.emplace(name, counts.size());
    counts.emplace_back(name, 0u);
    return counts.back().second;
  }
};

// Compares against the room left because the sum itself could wrap: at 4294967290 the room is 5,
// so adding 10 gives 4294967295.
std::uint32_t Plus(std::uint32_t count, std::uint32_t amount) {
  // A count that would pass the largest one stays there instead of starting again from 0.
  return amount > UINT32_MAX - count ? UINT32_MAX : count + amount;
}

// Statistics has a member of the same name, so its methods call this one as ::Table().
StatisticsTable* Table() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? &world->Service<StatisticsTable>() : nullptr;
}

// Call it after the new count is stored, since listeners are given what the table holds now. The
// lookup uses find, so counting a name nobody listens to creates no event.
void RaiseChange(StatisticsTable& table, const std::string& name, ChangeCause cause) {
  const auto it = table.changeEvents.find(name);
  if (it == table.changeEvents.end() || it->second.Empty()) return;
  it->second.Raise(table.At(name), cause);
}

}  // namespace

void Statistics::IncrementCritterStatistic(const Critter& critter) { IncrementCritterStatistic(critter.GetStatsName()); }

void Statistics::IncrementCritterStatistic(const std::string& name) { IncreaseCritterStatistic(name, 1); }

void Statistics::IncreaseCritterStatistic(const std::string& name, std::uint32_t amount) {
  StatisticsTable* table = ::Table();
  if (!table) return;
  std::uint32_t& count = table->At(name);
  count = Plus(count, amount);
  // The reference `count` must not be used after this: a listener may count a new name and so move
  // the vector.
  RaiseChange(*table, name, ChangeCause::Update);
}

// Raises the change even when the amount equals the old count, and adds an entry for a new name
// even at 0.
void Statistics::SetCritterStatistic(const std::string& name, std::uint32_t amount, ChangeCause cause) {
  StatisticsTable* table = ::Table();
  if (!table) return;
  table->At(name) = amount;
  RaiseChange(*table, name, cause);
}

std::uint32_t Statistics::GetCaughtCritterCount(const std::string& critterName) {
  StatisticsTable* table = ::Table();
  const std::uint32_t* count = table ? table->Find(critterName) : nullptr;
  return count ? *count : 0u;
}

// Returns a copy, so a caller can loop over it while the table changes.
std::vector<std::pair<std::string, std::uint32_t>> Statistics::Table() {
  const StatisticsTable* table = ::Table();
  return table ? table->counts : std::vector<std::pair<std::string, std::uint32_t>>{};
}

void Statistics::Save() {
  SavedStatistics saved;
  for (const auto& [name, count] : Table()) saved.stats.push_back({name, count});
  DataSaveLoad::SaveObject(SAVE_FILE_NAME, saved);
}

void Statistics::Load() {
  DataSaveLoad::ReadSavedObject<SavedStatistics>(
      SAVE_FILE_NAME,
      [](SavedStatistics saved) {
        // A load merges: names counted in memory but not in the file keep their counts.
        for (const CaughtStat& stat : saved.stats) SetCritterStatistic(stat.name, stat.count, ChangeCause::Load);
        // Raised after the loop, so its listeners see the whole merged table.
        OnLoadAttempt.Raise();
      },
      [] { OnLoadAttempt.Raise(); });
}

// The first subscription to a name creates its event but no count, so the name does not appear in
// the table or the save.
Engine::Subscription Statistics::SubscribeChangeEvent(const std::string& name, ChangeEvent callback) {
  StatisticsTable* table = ::Table();
  return table ? table->changeEvents[name].Subscribe(std::move(callback)) : Engine::Subscription();
}

// ---- StatisticsManager -----------------------------------------------------------------

void StatisticsManager::Describe(Engine::Fields& fields) {
  Engine::Json table = Engine::Json::object();
  for (const auto& [name, count] : Statistics::Table()) table[name] = count;
  fields.State("caughtCritterStats", table);
  fields.Operation("Save", [] { Statistics::Save(); });
  fields.Operation("Load", [] { Statistics::Load(); });
}

void StatisticsManager::OnEnable() {
  ListenWhileEnabled(Critter::critterCaptureDelegate, &StatisticsManager::OnCaught);
  ListenWhileEnabled(SocialIntegration::OnSignInAttempt, &StatisticsManager::OnSignInAttempt);
  ListenWhileEnabled(Engine::Application::Quitting, &StatisticsManager::OnQuitting);
}

void StatisticsManager::OnCaught(Critter* critter) {
  if (critter) Statistics::IncrementCritterStatistic(*critter);
}

// The outcome is ignored by Load(bool): a failed attempt reloads as well.
void StatisticsManager::OnSignInAttempt(bool success) { Statistics::Load(success); }

// Catches since the last level end (an endless run, a level left half way) are kept when the
// game is closed in order.
void StatisticsManager::OnQuitting() { Statistics::Save(); }
