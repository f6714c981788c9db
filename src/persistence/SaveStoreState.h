#pragma once

// The save store's own workings, shared by its files (DataSaveLoad.cpp, CloudSaves.cpp,
// SaveJournal.cpp); the game goes through DataSaveLoad.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "persistence/DataSaveLoad.h"
#include "platform/core/WorldService.h"

namespace SaveStore {

/// Where a record is kept: the local file, or the signed-in player's cloud saved game.
struct Route {
  bool local = true;
  std::string player;  // the cloud's signed-in player; empty for local files

  /// The key of one copy: "local/<file>" or "cloud/<player>/<file>".
  std::string Key(const std::string& filename) const;
  std::string Name() const { return local ? "local" : "cloud"; }
};
/// The route a read or save takes now: local when forced or signed out.
Route RouteNow(bool forceLocal);

/// What the store knows of one stored copy in this world.
struct Copy {
  bool held = false;  // there, but could not be read or reached: nothing is saved over it
  int reading = 0;    // reads under way
};

/// A cloud save waiting its turn: saves of one copy go one after the other, in the order
/// they were asked, so an older record never lands after a newer one.
struct QueuedSave {
  Engine::Json record;
  std::int64_t stamp = 0;  // its lastSaved, taken when it was asked
  std::function<void(bool)> callback;
};

/// A save asked for inside a SaveTogether, kept until the outermost one ends.
struct BatchedSave {
  std::string filename;
  Engine::Json record;
  SaveEnvelope::RecordCheck check;
  bool forceLocal = false;
  std::function<void(bool)> callback;
};

/// One record of the journal: a save that was to go together with others.
struct JournalEntry {
  std::string route;   // "local" or "cloud"
  std::string player;  // the cloud's player
  std::string file;
  std::int64_t at = 0;  // the stamp the journal was written with
  Engine::Json data;
};

/// A world's save store: reads under way, what is held, the cloud saves in turn, the saves
/// kept together and the journal as last read or written.
struct State final : Engine::WorldService {
  explicit State(Engine::World&) {}
  int loadingFiles = 0;
  std::map<std::string, DataSaveLoad::ReadFailure> lastFailure;  // by file name
  std::map<std::string, Copy> copies;                            // by Route::Key
  bool toldPlayer = false;
  std::int64_t lastStamp = 0;
  std::map<std::string, std::deque<QueuedSave>> cloudQueues;  // by Route::Key; front in flight
  int togetherDepth = 0;
  std::vector<BatchedSave> together;
  std::optional<std::vector<JournalEntry>> journal;  // read at first use
};
/// The current world's store; nullptr without a world.
State* CurrentState();

/// A lastSaved for a save asked for now: the wall clock's file time, and always later than
/// any stamp this world has given or seen, so saves and the journal keep their order even
/// when the clock stands still (a fixed --now within a frame) or was set back.
std::int64_t NextStamp(State& state);
/// Notes a stamp read from a stored copy or the journal.
void SeeStamp(State& state, std::int64_t stamp);

/// Marks a copy held, says why in the log and, the first time in the world, tells the
/// player through OnSavesHeld.
void Hold(State& state, const Route& route, const std::string& filename, DataSaveLoad::ReadFailure why);
/// A read of the copy succeeded (or found nothing stored): it may be saved over again.
void Release(State& state, const Route& route, const std::string& filename);
bool IsHeld(State& state, const Route& route, const std::string& filename);
/// The refusal of a save or deletion over a held copy, or one being read.
void LogRefusal(const std::string& filename, const std::string& why);

/// Whether a local file of that name is there (read or not).
bool LocalExists(const std::string& filename);
/// The local envelope: the record, Missing or Unreadable in `failure` otherwise.
std::optional<SaveEnvelope> ReadLocal(const std::string& filename, const SaveEnvelope::RecordCheck& check,
                                      DataSaveLoad::ReadFailure& failure);

/// The cloud route's steps (CloudSaves.cpp).
void CloudRead(const std::string& filename, SaveEnvelope::RecordCheck check, std::function<void(Engine::Json)> success,
               std::function<void()> unsuccessful, DataSaveLoad::JsonConflictResolution conflict);
void CloudSave(const std::string& filename, Engine::Json record, SaveEnvelope::RecordCheck check, std::int64_t stamp,
               std::function<void(bool)> callback);
void CloudDelete(const std::string& filename);

/// The journal (SaveJournal.cpp).
void JournalAdd(State& state, std::vector<JournalEntry> entries);
std::optional<JournalEntry> JournalFind(State& state, const Route& route, const std::string& file);
/// A save of the file with this stamp landed: an entry written before it is done with.
void JournalDone(State& state, const Route& route, const std::string& file, std::int64_t savedAt);
/// What a read found, with the journal's word on it: the journal's record when it is newer
/// than the stored one (or nothing is stored); the reader then saves it to finish the job.
/// An entry older than the stored copy is done with and dropped.
std::optional<Engine::Json> JournalRecover(State& state, const Route& route, const std::string& file,
                                           const std::optional<SaveEnvelope>& stored);

}  // namespace SaveStore
