// The save journal: saves that go together (a purchase's gems and what they bought), written
// as one file before each goes to its place, so that a crash between the two places can be
// finished at the next read. The journal is a local file of the data folder, scrambled like
// the saves:
//   {"entries": [{"route": "local"|"cloud", "player": "...", "file": "...", "at": <stamp>,
//                 "data": {...the record...}}, ...]}
#include <algorithm>
#include <climits>
#include <system_error>

#include "persistence/SaveScrambler.h"
#include "persistence/SaveStoreState.h"
#include "platform/core/Log.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

using Engine::Json;

namespace SaveStore {
namespace {

std::filesystem::path JournalPath() { return DataSaveLoad::LocalPath(DataSaveLoad::kJournalFile); }
std::uint16_t Mask() { return SaveScrambler::MaskFor(Engine::AppFolders::Current().DeviceUniqueIdentifier()); }

bool Same(const JournalEntry& e, const Route& route, const std::string& file) {
  return e.route == route.Name() && e.player == route.player && e.file == file;
}

std::vector<JournalEntry> ReadJournal() {
  std::vector<JournalEntry> out;
  std::error_code ec;
  if (!std::filesystem::exists(JournalPath(), ec)) return out;
  const std::optional<std::string> text = Engine::AtomicFile::Read(JournalPath());
  std::string error = "it is not a plain file";
  std::optional<Json> j;
  if (text) j = Engine::ParseJson(SaveScrambler::EncryptDecrypt(*text, Mask()), error);
  const Json* entries = j && j->is_object() && j->contains("entries") ? &(*j)["entries"] : nullptr;
  if (entries && entries->is_array()) {
    for (const Json& e : *entries) {
      if (!e.is_object() || !e.contains("route") || !e["route"].is_string() || !e.contains("player") ||
          !e["player"].is_string() || !e.contains("file") || !e["file"].is_string() || !e.contains("at") ||
          !e["at"].is_number_integer() || !e.contains("data"))
        continue;  // an entry that does not read finishes nothing
      out.push_back({e["route"].get<std::string>(), e["player"].get<std::string>(), e["file"].get<std::string>(),
                     e["at"].get<std::int64_t>(), e["data"]});
    }
    return out;
  }
  // Not ours to judge further: kept for whoever looks into it, and the saves go on.
  const auto aside = Engine::AtomicFile::KeepAside(JournalPath());
  Engine::Log::Warning("(Vesprin/DataSaveLoad): the save journal cannot be read" + (error.empty() ? "" : " (" + error + ")") +
                       (aside ? "; it is kept as " + aside->filename().string() : std::string()));
  return out;
}

std::vector<JournalEntry>& Journal(State& state) {
  if (!state.journal) {
    state.journal = ReadJournal();
    for (const JournalEntry& e : *state.journal) SeeStamp(state, e.at);
  }
  return *state.journal;
}

void WriteJournal(State& state) {
  const std::vector<JournalEntry>& entries = Journal(state);
  std::error_code ec;
  if (entries.empty()) {
    std::filesystem::remove(JournalPath(), ec);
    return;
  }
  Json j = Json::object();
  j["entries"] = Json::array();
  for (const JournalEntry& e : entries)
    j["entries"].push_back({{"route", e.route}, {"player", e.player}, {"file", e.file}, {"at", e.at}, {"data", e.data}});
  if (!Engine::AtomicFile::Write(JournalPath(), SaveScrambler::EncryptDecrypt(Engine::DumpJson(j, 2), Mask())))
    Engine::Log::Error("(Vesprin/DataSaveLoad): the save journal " + JournalPath().string() +
                       " could not be written; saves that go together are written one by one");
}

}  // namespace

void JournalAdd(State& state, std::vector<JournalEntry> entries) {
  std::vector<JournalEntry>& journal = Journal(state);
  for (JournalEntry& entry : entries) {
    std::erase_if(journal, [&](const JournalEntry& e) {
      return e.route == entry.route && e.player == entry.player && e.file == entry.file;
    });
    journal.push_back(std::move(entry));
  }
  WriteJournal(state);
}

std::optional<JournalEntry> JournalFind(State& state, const Route& route, const std::string& file) {
  for (const JournalEntry& e : Journal(state))
    if (Same(e, route, file)) return e;
  return std::nullopt;
}

void JournalDone(State& state, const Route& route, const std::string& file, std::int64_t savedAt) {
  std::vector<JournalEntry>& journal = Journal(state);
  const std::size_t before = journal.size();
  std::erase_if(journal, [&](const JournalEntry& e) { return Same(e, route, file) && e.at < savedAt; });
  if (journal.size() != before) WriteJournal(state);
}

std::optional<Json> JournalRecover(State& state, const Route& route, const std::string& file,
                                   const std::optional<SaveEnvelope>& stored) {
  const std::optional<JournalEntry> entry = JournalFind(state, route, file);
  if (!entry) return std::nullopt;
  if (stored && stored->data && stored->lastSaved >= entry->at) {
    // The stored copy was saved after the journal: the journal's part is done.
    JournalDone(state, route, file, stored->lastSaved == INT64_MAX ? INT64_MAX : stored->lastSaved + 1);
    return std::nullopt;
  }
  Engine::Log::Info("(Vesprin/DataSaveLoad): " + file + " is finished from the save journal");
  return entry->data;
}

}  // namespace SaveStore
