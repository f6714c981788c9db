/*
 * Routes reads and saves of records either to a scrambled file in the data folder or to the cloud,
 * and refuses to write over a copy known to be unreadable. ReadRecord and SaveRecord pick the
 * route through RouteNow; the local route answers before it returns, while the cloud route can
 * answer in a later callback. Both work on the State of the current world, which keeps the holds,
 * the last stamp, the read counts and the batch gathered by SaveTogether. A read sets or lifts the
 * hold on a copy, and later saves and deletes obey it.
 */
#include "persistence/DataSaveLoad.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "persistence/SaveScrambler.h"
#include "persistence/SaveStoreState.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/GameServices.h"

using Engine::Json;
using ReadFailure = DataSaveLoad::ReadFailure;

namespace SaveStore {
namespace {

// The mask follows from the device identifier, and the same one serves reading and writing, so a
// scrambled file reads back only under the mask it was written with.
std::uint16_t DeviceMask() { return SaveScrambler::MaskFor(Engine::AppFolders::Current().DeviceUniqueIdentifier()); }

void Answer(const std::function<void(bool)>& callback, bool saved) {
  if (callback) callback(saved);
}

/// The next save number after `previous`; the largest one stays, with a warning, rather
/// than starting again from 0.
std::uint32_t NextSaveNumber(const std::string& filename, std::uint32_t previous) {
  if (previous == UINT32_MAX) {
    Engine::Log::Warning("(Vesprin/DataSaveLoad): the save number of " + filename + " stays at 4294967295");
    return previous;
  }
  return previous + 1;
}

// Declared early because a local read may itself have to save a record recovered from the journal.
void SaveNow(State& state, const std::string& filename, Json record, const SaveEnvelope::RecordCheck& check, bool forceLocal,
             std::function<void(bool)> callback);

void ReadLocalRoute(State& state, const std::string& filename, const SaveEnvelope::RecordCheck& check,
                    const std::function<void(Json)>& success, const std::function<void()>& unsuccessful) {
  const Route route = RouteNow(true);
  ReadFailure failure = ReadFailure::None;
  std::optional<SaveEnvelope> stored = ReadLocal(filename, check, failure);
  std::optional<Json> record = stored ? stored->data : std::nullopt;
  if (failure == ReadFailure::Unreadable) {
    Hold(state, route, filename, failure);
  } else {
    // A missing file lifts the hold too, since there is nothing left to protect. This must come
    // before the save below, which would be refused while the copy is held.
    Release(state, route, filename);
    // A save that was to go together with another and may not have landed: it is the
    // record now, and is saved to finish the job.
    if (std::optional<Json> journal = JournalRecover(state, route, filename, stored)) {
      record = std::move(journal);
      SaveNow(state, filename, *record, check, true, {});
    }
  }
  // The failure and the read count are settled before the callbacks run, so a callback that asks
  // LastReadFailure or IsLoading finds this read already finished.
  state.lastFailure[filename] = record ? ReadFailure::None : (failure == ReadFailure::None ? ReadFailure::Missing : failure);
  if (state.loadingFiles > 0) --state.loadingFiles;
  if (record) {
    Engine::Log::Info("Successfully Read Local File: " + filename);
    if (success) success(std::move(*record));
  } else {
    if (unsuccessful) unsuccessful();
    Engine::Log::Error("Failed to read file " + filename);
  }
}

void SaveLocalRoute(State& state, const std::string& filename, const Json& record, const SaveEnvelope::RecordCheck& check,
                    std::int64_t stamp, const std::function<void(bool)>& callback) {
  const Route route = RouteNow(true);
  if (IsHeld(state, route, filename)) {
    LogRefusal(filename, "the copy there could not be read and is kept as it is");
    Answer(callback, false);
    return;
  }
  ReadFailure failure = ReadFailure::None;
  // Read again at each save, both to continue the save number and to catch a file that has become
  // unreadable since it was last loaded.
  const std::optional<SaveEnvelope> previous = ReadLocal(filename, check, failure);
  if (failure == ReadFailure::Unreadable) {
    // A file that is there but does not read may still be a player's progress that a later
    // version, or a person, can recover: it is never written over.
    Hold(state, route, filename, failure);
    LogRefusal(filename, "the copy there could not be read and is kept as it is");
    Answer(callback, false);
    return;
  }
  SaveEnvelope envelope;
  envelope.data = record;
  envelope.lastSaved = stamp;
  // A first save gets 0, and a save over number 7 gets 8. An envelope without a record still
  // passes its number on.
  envelope.saveNumber = previous ? NextSaveNumber(filename, previous->saveNumber) : 0;
  const std::string json = Engine::DumpJson(envelope.ToJson(), 2);
  Engine::Log::Info("(Vesprin/DataSaveLoad): Saved JSON - " + json);
  // Written beside the old file, flushed, then renamed over it: a crash or a full disk
  // mid-save leaves the previous save whole.
  const std::filesystem::path path = DataSaveLoad::LocalPath(filename);
  if (!Engine::AtomicFile::Write(path, SaveScrambler::EncryptDecrypt(json, DeviceMask()))) {
    Engine::Log::Warning("Failed to save local file with exception: cannot write " + path.string());
    Answer(callback, false);
    return;
  }
  Engine::Log::Info("Saved Local File: " + filename);
  // Reached only after the write succeeded; a failed write returns earlier and leaves the journal
  // as it was.
  JournalDone(state, route, filename, stamp);
  Answer(callback, true);
}

void SaveNow(State& state, const std::string& filename, Json record, const SaveEnvelope::RecordCheck& check, bool forceLocal,
             std::function<void(bool)> callback) {
  // Gives a save without a callback one that logs the outcome, so it does not pass unnoticed.
  if (!callback) callback = [](bool saved) { Engine::Log::Info(saved ? "Successfully saved" : "Failed to save"); };
  // Taken when the save is asked for: the record is the game's state of this moment, however
  // long the cloud takes to open and read what is there.
  const std::int64_t stamp = NextStamp(state);
  if (RouteNow(forceLocal).local) {
    SaveLocalRoute(state, filename, record, check, stamp, callback);
  } else {
    CloudSave(filename, std::move(record), check, stamp, std::move(callback));
  }
}

std::int64_t NowFileTime() { return Engine::Clock::ToFileTime(Engine::Clock::UtcNow()); }

}  // namespace

// Null when there is no world. Cloud steps ask for it again in each answer instead of keeping the
// pointer, because the world may have gone in the meantime.
State* CurrentState() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? &world->Service<State>() : nullptr;
}

// Player P1's file a gives "cloud/P1/a", and the local one gives "local/a". A hold on one copy
// therefore does not block the other, nor the same file of another player.
std::string Route::Key(const std::string& filename) const {
  return local ? "local/" + filename : "cloud/" + player + "/" + filename;
}

// Worked out anew on each call, so the route can change between two calls when the player signs in
// or out. Without services or a signed-in player it falls back to the local route.
Route RouteNow(bool forceLocal) {
  const Engine::GameServices* services = forceLocal ? nullptr : Engine::GameServices::Current();
  if (!services || !services->IsAuthenticated()) return Route{};
  return Route{false, services->UserName()};
}

// Makes each stamp larger than the last even if the clock stands still or goes back: after 1000, a
// clock at 990 gives 1001 and a clock at 1200 gives 1200. At the largest value it stays there
// instead of overflowing.
std::int64_t NextStamp(State& state) {
  const std::int64_t now = NowFileTime();
  state.lastStamp = std::max(now, state.lastStamp == INT64_MAX ? INT64_MAX : state.lastStamp + 1);
  return state.lastStamp;
}

// Takes account of stamps found in stored copies, which may come from a machine whose clock runs
// ahead. After a copy stamped 5000 is seen, the next save gets at least 5001 and so counts as
// newer.
void SeeStamp(State& state, std::int64_t stamp) { state.lastStamp = std::max(state.lastStamp, stamp); }

void Hold(State& state, const Route& route, const std::string& filename, ReadFailure why) {
  Copy& copy = state.copies[route.Key(filename)];
  // Repeated failures of a held copy are silent, so the log gets one warning for each time a hold
  // begins.
  if (copy.held) return;
  copy.held = true;
  Engine::Log::Warning("(Vesprin/DataSaveLoad): " + filename + (route.local ? " in the data folder" : " in the cloud") +
                       (why == ReadFailure::Unreachable ? " could not be reached" : " could not be read") +
                       "; nothing is saved over it until it reads again");
  if (state.toldPlayer) return;
  // Set before the event is raised, so a listener that causes another hold does not raise it
  // again. Release leaves this flag set, so the player is told once, however many copies are held.
  state.toldPlayer = true;
  DataSaveLoad::OnSavesHeld.Raise(filename);
}

void Release(State& state, const Route& route, const std::string& filename) {
  // Looked up without creating an entry: a copy that was never recorded counts as not held.
  const auto it = state.copies.find(route.Key(filename));
  if (it != state.copies.end()) it->second.held = false;
}

bool IsHeld(State& state, const Route& route, const std::string& filename) {
  const auto it = state.copies.find(route.Key(filename));
  return it != state.copies.end() && it->second.held;
}

void LogRefusal(const std::string& filename, const std::string& why) {
  Engine::Log::Warning("(Vesprin/DataSaveLoad): " + filename + " is not saved: " + why);
}

bool LocalExists(const std::string& filename) {
  std::error_code ec;
  return std::filesystem::exists(DataSaveLoad::LocalPath(filename), ec);
}

// The caller has to look at both results. No envelope comes with Missing or Unreadable; an
// envelope with a record comes with None; an envelope without a record comes with Missing, and its
// stamp and save number can still be used.
std::optional<SaveEnvelope> ReadLocal(const std::string& filename, const SaveEnvelope::RecordCheck& check,
                                      ReadFailure& failure) {
  failure = ReadFailure::None;
  const auto texts = DataSaveLoad::Detail::LocalTexts(filename);
  if (!texts) {
    failure = ReadFailure::Missing;
    return std::nullopt;
  }
  const auto& [unscrambled, asRead] = *texts;
  Engine::Log::Info("(Vesprin/DataSaveLoad): Loaded JSON from Local Drive - " + unscrambled);
  std::string error;
  std::optional<SaveEnvelope> envelope;
  if (const auto json = Engine::ParseJson(unscrambled, error)) envelope = SaveEnvelope::FromJson(*json, check, error);
  if (!envelope) {
    // A plain JSON envelope, written by hand or by a tool, reads as well.
    std::string plainError;
    if (const auto json = Engine::ParseJson(asRead, plainError)) envelope = SaveEnvelope::FromJson(*json, check, plainError);
  }
  if (!envelope) {
    // Logs the error of the unscrambled attempt; the one from the plain attempt is dropped, as the
    // game's own files are scrambled.
    DataSaveLoad::Detail::LogLoadFailure(filename, error);
    failure = ReadFailure::Unreadable;
    return std::nullopt;
  }
  if (State* state = CurrentState()) SeeStamp(*state, envelope->lastSaved);
  // An envelope without a record (never written by the game) holds nothing to keep.
  if (!envelope->data) failure = ReadFailure::Missing;
  return envelope;
}

}  // namespace SaveStore

using namespace SaveStore;

std::filesystem::path DataSaveLoad::LocalPath(const std::string& filename) {
  return Engine::AppFolders::Current().DataDir() / filename;
}

// Scrambling and unscrambling are the same operation, so this also turns a stored text back into
// plain JSON.
std::string DataSaveLoad::Scramble(std::string_view text) { return SaveScrambler::EncryptDecrypt(text, DeviceMask()); }

bool DataSaveLoad::IsLoading() {
  const State* state = CurrentState();
  return state && state->loadingFiles > 0;
}

// Kept by file name alone, so the latest read counts whichever route it took. None also stands for
// a file that has not been read yet.
DataSaveLoad::ReadFailure DataSaveLoad::LastReadFailure(const std::string& filename) {
  const State* state = CurrentState();
  if (!state) return ReadFailure::None;
  const auto it = state->lastFailure.find(filename);
  return it == state->lastFailure.end() ? ReadFailure::None : it->second;
}

bool DataSaveLoad::SavesHeldThisRun() {
  const State* state = CurrentState();
  return state && state->toldPlayer;
}

// Asks about the route in use now: while the player is signed in, a held local copy is not
// reported here.
bool DataSaveLoad::IsHeld(const std::string& filename) {
  State* state = CurrentState();
  return state && SaveStore::IsHeld(*state, RouteNow(false), filename);
}

// Keeps "absent" and "there but unreadable" apart. An absent file gives no pair; a failed read
// gives two empty texts, which are not valid JSON, so ReadLocal reports Unreadable and the file is
// not written over.
std::optional<std::pair<std::string, std::string>> DataSaveLoad::Detail::LocalTexts(const std::string& filename) {
  if (!LocalExists(filename)) return std::nullopt;
  std::optional<std::string> text = Engine::AtomicFile::Read(LocalPath(filename));
  if (!text) return std::pair<std::string, std::string>{};  // there, but nothing could be read
  return std::pair<std::string, std::string>{SaveScrambler::EncryptDecrypt(*text, DeviceMask()), *text};
}

void DataSaveLoad::Detail::LogLoadFailure(const std::string& filename, const std::string& error) {
  Engine::Log::Error("Failed to load file " + filename + ". Exception caught: " + error);
}

// Drops the reason for a failure, and neither sets nor lifts a hold.
std::optional<SaveEnvelope> DataSaveLoad::ReadLocalEnvelope(const std::string& filename,
                                                           const SaveEnvelope::RecordCheck& check) {
  ReadFailure failure = ReadFailure::None;
  return ReadLocal(filename, check, failure);
}

// The local copy must be strictly newer: 200 against 100 wins, while equal stamps go to the remote
// copy. A null result means there is no record to keep, and the cloud read treats it so.
Json DataSaveLoad::LastPlayedConflictResolution(const std::optional<SaveEnvelope>& local, const SaveEnvelope& remote) {
  if (local && local->data && local->lastSaved > remote.lastSaved) {
    Engine::Log::Info("Resolving conflict with local file.");
    return *local->data;
  }
  Engine::Log::Info("Resolving conflict with remote file.");
  return remote.data ? *remote.data : Json();
}

void DataSaveLoad::ReadRecord(const std::string& filename, SaveEnvelope::RecordCheck check,
                              std::function<void(Json)> success, std::function<void()> unsuccessful, bool forceLocal,
                              JsonConflictResolution conflict) {
  State* state = CurrentState();
  if (!state) {
    if (unsuccessful) unsuccessful();
    return;
  }
  if (!conflict) conflict = &DataSaveLoad::LastPlayedConflictResolution;
  // Counted only once the read is certain to start; the local route or the cloud job's Finish
  // counts it down again.
  ++state->loadingFiles;
  if (RouteNow(forceLocal).local) {
    ReadLocalRoute(*state, filename, check, success, unsuccessful);
  } else {
    CloudRead(filename, std::move(check), std::move(success), std::move(unsuccessful), std::move(conflict));
  }
}

void DataSaveLoad::SaveRecord(const std::string& filename, Json record, SaveEnvelope::RecordCheck check, bool forceLocal,
                              std::function<void(bool)> callback) {
  State* state = CurrentState();
  if (!state) {
    Answer(callback, false);
    return;
  }
  // Inside a SaveTogether nothing is written yet and the callback waits as well; the record is
  // kept as it was at this call.
  if (state->togetherDepth > 0) {
    state->together.push_back({filename, std::move(record), std::move(check), forceLocal, std::move(callback)});
    return;
  }
  SaveNow(*state, filename, std::move(record), check, forceLocal, std::move(callback));
}

// The hold is checked first because deleting an unreadable copy would lose it just as surely as
// saving over it. Failures to remove the file are ignored, and so is a file that is not there.
void DataSaveLoad::DeleteSaveData(const std::string& filename, bool forceLocal) {
  State* state = CurrentState();
  const Route route = RouteNow(forceLocal);
  if (state && SaveStore::IsHeld(*state, route, filename)) {
    Engine::Log::Warning("(Vesprin/DataSaveLoad): " + filename + " is not deleted: it could not be read and is kept as it is");
    return;
  }
  if (!route.local) {
    CloudDelete(filename);
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(LocalPath(filename), ignored);
}

DataSaveLoad::SaveTogether::SaveTogether() {
  if (State* state = CurrentState()) ++state->togetherDepth;
}

// Scopes may nest, and only the outermost one writes. The depth is already 0 by then, so a save
// asked for from one of the callbacks below goes out directly instead of joining the batch.
DataSaveLoad::SaveTogether::~SaveTogether() {
  State* state = CurrentState();
  if (!state || state->togetherDepth <= 0 || --state->togetherDepth > 0) return;
  // Moved out first, so that a callback which opens a new batch cannot change the list being
  // walked.
  std::vector<BatchedSave> saves = std::move(state->together);
  state->together.clear();
  // The journal has a record only for copies a save may go to: a held one is refused, and
  // its record must not come back from the journal over the real one later either.
  const std::int64_t at = NextStamp(*state);
  // The entries carry a stamp taken before those of the saves: with 1000 here, two saves get at
  // least 1001 and 1002. Records are copied, not moved, because the loop at the end still needs
  // them.
  std::vector<JournalEntry> entries;
  for (const BatchedSave& save : saves) {
    const Route route = RouteNow(save.forceLocal);
    if (SaveStore::IsHeld(*state, route, save.filename)) continue;
    entries.push_back({route.Name(), route.player, save.filename, at, save.record});
  }
  // Written before the first save, so an interruption between two saves leaves the whole set on
  // record. A single save cannot be left half done and needs no journal.
  if (entries.size() > 1) JournalAdd(*state, std::move(entries));
  // Held copies go through here too: SaveNow refuses them, and their callbacks hear false.
  for (BatchedSave& save : saves)
    SaveNow(*state, save.filename, std::move(save.record), save.check, save.forceLocal, std::move(save.callback));
}
