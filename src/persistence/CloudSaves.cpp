// The save store's cloud route: a read and a save, each a few named steps that follow the
// game services' answers, one frame after another.
#include <climits>
#include <memory>

#include "persistence/SaveStoreState.h"
#include "platform/clock/Clock.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/GameServices.h"

using Engine::Json;
using Engine::SavedGame;
using Engine::ServiceStatus;
using ReadFailure = DataSaveLoad::ReadFailure;

namespace SaveStore {
namespace {

constexpr std::int64_t kMinuteMs = 60 * 1000;

/// A cloud read: open the saved game, read its bytes, settle it with a local file of the
/// same name (and the journal), then answer.
class CloudReadJob : public std::enable_shared_from_this<CloudReadJob> {
 public:
  CloudReadJob(std::string filename, SaveEnvelope::RecordCheck check, std::function<void(Json)> success,
               std::function<void()> unsuccessful, DataSaveLoad::JsonConflictResolution conflict)
      : filename_(std::move(filename)),
        check_(std::move(check)),
        success_(std::move(success)),
        unsuccessful_(std::move(unsuccessful)),
        conflict_(std::move(conflict)),
        route_(RouteNow(false)) {}

  void Start() {
    Engine::Log::Info("Loading object from Google Drive");
    if (State* state = CurrentState()) ++state->copies[route_.Key(filename_)].reading;
    Engine::GameServices* services = Engine::GameServices::Current();
    if (!services) return Finish(std::nullopt, ReadFailure::Unreachable);
    services->OpenSavedGame(filename_, [self = shared_from_this()](ServiceStatus status, SavedGame game) {
      self->Opened(status, std::move(game));
    });
  }

 private:
  void Opened(ServiceStatus status, SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status != ServiceStatus::Success || !services) return Finish(std::nullopt, ReadFailure::Unreachable);
    services->ReadSavedGame(game, [self = shared_from_this()](ServiceStatus status, std::string bytes) {
      self->GotBytes(status, std::move(bytes));
    });
  }

  void GotBytes(ServiceStatus status, const std::string& bytes) {
    // Deleted since it was opened: nothing is stored. Any other failure: the copy may well
    // be there, only out of reach.
    if (status == ServiceStatus::NotFound) return Settle(SaveEnvelope{});
    if (status != ServiceStatus::Success) return Finish(std::nullopt, ReadFailure::Unreachable);
    Engine::Log::Info("(Vesprin/DataSaveLoad): Loaded JSON from Google Drive (" + filename_ + ") - " + bytes);
    std::string error;
    std::optional<SaveEnvelope> remote = SaveEnvelope::FromSavedText(bytes, check_, error);
    if (!remote) {
      // Damaged bytes are a copy of the player's, not an empty saved game.
      Engine::Log::Warning("(Vesprin/DataSaveLoad): the saved game " + filename_ + " in the cloud is damaged (" + error + ")");
      return Finish(std::nullopt, ReadFailure::Unreadable);
    }
    if (State* state = CurrentState()) SeeStamp(*state, remote->lastSaved);
    Settle(*remote);
  }

  /// The remote copy read: with a local file of the same name the two are settled and the
  /// winner uploaded; the journal may know a newer record still.
  void Settle(const SaveEnvelope& remote) {
    State* state = CurrentState();
    if (!state) return Finish(std::nullopt, ReadFailure::Unreachable);
    std::optional<Json> result;
    std::optional<SaveEnvelope> kept = remote;
    bool upload = false;
    bool merged = false;
    if (LocalExists(filename_)) {
      Engine::Log::Info("Conflict found between local and remote files. Resolving...");
      ReadFailure localFailure = ReadFailure::None;
      std::optional<SaveEnvelope> local = ReadLocal(filename_, check_, localFailure);
      if (localFailure == ReadFailure::Unreadable) {
        // Neither copy is touched while the local file cannot be read.
        Engine::Log::Error("Read saved game error with exception: the local file " + filename_ + " cannot be read");
        Hold(*state, Route{}, filename_, ReadFailure::Unreadable);
        return Finish(std::nullopt, ReadFailure::Unreadable);
      }
      result = conflict_(local, remote);
      if (result->is_null()) result.reset();
      upload = merged = result.has_value();
      kept = std::nullopt;  // the winner's stamp is unknown to the journal: it is taken now
    } else if (remote.data) {
      result = remote.data;
    }
    --state->copies[route_.Key(filename_)].reading;
    reading_ = false;
    Release(*state, route_, filename_);
    if (std::optional<Json> journal = JournalRecover(*state, route_, filename_, merged ? std::nullopt : kept)) {
      result = std::move(journal);
      upload = true;
    }
    if (upload) {
      // Upload the winner; the local file goes only once the cloud holds it.
      const std::string filename = filename_;
      DataSaveLoad::SaveRecord(filename_, *result, check_, false, [filename, merged](bool saved) {
        if (saved && merged) {
          std::error_code ignored;
          std::filesystem::remove(DataSaveLoad::LocalPath(filename), ignored);
        }
        Engine::Log::Info(saved ? "Successfully saved" : "Failed to save");
      });
    }
    Finish(std::move(result), ReadFailure::Missing);
  }

  /// Answers once: the record, or the unsuccessful callback with why there is none.
  void Finish(std::optional<Json> record, ReadFailure why) {
    if (finished_) return;
    finished_ = true;
    if (State* state = CurrentState()) {
      if (reading_) --state->copies[route_.Key(filename_)].reading;
      if (!record && (why == ReadFailure::Unreachable || why == ReadFailure::Unreadable)) Hold(*state, route_, filename_, why);
      state->lastFailure[filename_] = record ? ReadFailure::None : why;
      if (state->loadingFiles > 0) --state->loadingFiles;
    }
    reading_ = false;
    if (record) {
      if (success_) success_(std::move(*record));
    } else if (unsuccessful_) {
      unsuccessful_();
    }
  }

  std::string filename_;
  SaveEnvelope::RecordCheck check_;
  std::function<void(Json)> success_;
  std::function<void()> unsuccessful_;
  DataSaveLoad::JsonConflictResolution conflict_;
  Route route_;
  bool reading_ = true;
  bool finished_ = false;
};

/// A cloud save: open the saved game, read what it holds (for the running save number, and
/// to see it is not damaged), commit the new envelope, and check the cloud kept it.
class CloudSaveJob : public std::enable_shared_from_this<CloudSaveJob> {
 public:
  CloudSaveJob(std::string filename, Route route, SaveEnvelope::RecordCheck check, QueuedSave save)
      : filename_(std::move(filename)), route_(std::move(route)), check_(std::move(check)), save_(std::move(save)) {}

  void Start() {
    Engine::Log::Info("Saving object to Google Drive");
    Engine::GameServices* services = Engine::GameServices::Current();
    State* state = CurrentState();
    if (!services || !state) return Finish(false);
    if (IsHeld(*state, route_, filename_)) {
      LogRefusal(filename_, "the copy in the cloud could not be read or reached and is kept as it is");
      return Finish(false);
    }
    services->OpenSavedGame(filename_, [self = shared_from_this()](ServiceStatus status, SavedGame game) {
      self->Opened(status, std::move(game));
    });
  }

  /// Ends the save: counts it off, tells the caller, and lets the next save of the copy go.
  void Finish(bool saved) {
    State* state = CurrentState();
    if (state && saved) JournalDone(*state, route_, filename_, save_.stamp);
    if (save_.callback) save_.callback(saved);
    if (!state) return;
    if (Engine::World* world = Engine::World::TryCurrent()) --world->Service<Engine::PendingWork>().count;
    auto& queue = state->cloudQueues[route_.Key(filename_)];
    if (!queue.empty()) queue.pop_front();
    if (!queue.empty()) StartFront(*state, filename_, route_, check_);
  }

  static void StartFront(State& state, const std::string& filename, const Route& route, const SaveEnvelope::RecordCheck& check) {
    auto& queue = state.cloudQueues[route.Key(filename)];
    if (Engine::World* world = Engine::World::TryCurrent()) ++world->Service<Engine::PendingWork>().count;
    std::make_shared<CloudSaveJob>(filename, route, check, queue.front())->Start();
  }

 private:
  void Opened(ServiceStatus status, SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status != ServiceStatus::Success || !services) return Finish(false);  // nothing to commit to
    game_ = std::move(game);
    services->ReadSavedGame(game_, [self = shared_from_this()](ServiceStatus status, std::string current) {
      self->GotCurrent(status, current);
    });
  }

  void GotCurrent(ServiceStatus status, const std::string& current) {
    Engine::GameServices* services = Engine::GameServices::Current();
    State* state = CurrentState();
    if (!services || !state) return Finish(false);
    if (status != ServiceStatus::Success) {
      // What is there could not be read, so it could be anything: nothing is committed blind.
      LogRefusal(filename_, "what the cloud holds could not be read");
      return Finish(false);
    }
    std::string error;
    const std::optional<SaveEnvelope> now = SaveEnvelope::FromSavedText(current, check_, error);
    if (!now) {
      Engine::Log::Warning("(Vesprin/DataSaveLoad): the saved game " + filename_ + " in the cloud is damaged (" + error + ")");
      Hold(*state, route_, filename_, ReadFailure::Unreadable);
      LogRefusal(filename_, "the copy in the cloud is damaged and is kept as it is");
      return Finish(false);
    }
    SaveEnvelope envelope;
    envelope.data = save_.record;
    envelope.lastSaved = save_.stamp;
    envelope.saveNumber = now->saveNumber == UINT32_MAX ? UINT32_MAX : now->saveNumber + 1;
    if (now->saveNumber == UINT32_MAX && !current.empty())
      Engine::Log::Warning("(Vesprin/DataSaveLoad): the save number of " + filename_ + " stays at 4294967295");
    const std::string json = Engine::DumpJson(envelope.ToJson());
    Engine::Log::Info("(Vesprin/DataSaveLoad): Saved JSON - " + json);
    if (game_.totalPlayedMs > INT64_MAX - kMinuteMs) {
      Engine::Log::Warning("(Vesprin/DataSaveLoad): the played time of " + filename_ + " stays at its largest");
      sentPlayedMs_ = INT64_MAX;
    } else {
      sentPlayedMs_ = game_.totalPlayedMs + kMinuteMs;
    }
    sentDescription_ = "Saved at: " + Engine::Clock::LocalText(Engine::Clock::UtcNow());
    services->CommitSavedGame(game_, json, sentPlayedMs_, sentDescription_,
                              [self = shared_from_this()](ServiceStatus status, SavedGame kept) {
                                self->Committed(status, kept);
                              });
  }

  void Committed(ServiceStatus status, const SavedGame& kept) {
    // The services keep the version with more time played: one committed meanwhile by another
    // machine or game wins over this one, and the answer describes that one.
    const bool ours = kept.totalPlayedMs == sentPlayedMs_ && kept.description == sentDescription_;
    if (status == ServiceStatus::Success && !ours)
      Engine::Log::Warning("(Vesprin/DataSaveLoad): the cloud kept another copy of " + filename_ +
                           ", one with more time played; this save was set aside");
    Finish(status == ServiceStatus::Success && ours);
  }

  std::string filename_;
  Route route_;
  SaveEnvelope::RecordCheck check_;
  QueuedSave save_;
  SavedGame game_;
  std::int64_t sentPlayedMs_ = 0;
  std::string sentDescription_;
};

}  // namespace

void CloudRead(const std::string& filename, SaveEnvelope::RecordCheck check, std::function<void(Json)> success,
               std::function<void()> unsuccessful, DataSaveLoad::JsonConflictResolution conflict) {
  std::make_shared<CloudReadJob>(filename, std::move(check), std::move(success), std::move(unsuccessful), std::move(conflict))
      ->Start();
}

void CloudSave(const std::string& filename, Json record, SaveEnvelope::RecordCheck check, std::int64_t stamp,
               std::function<void(bool)> callback) {
  State* state = CurrentState();
  const Route route = RouteNow(false);
  if (!state) {
    if (callback) callback(false);
    return;
  }
  if (IsHeld(*state, route, filename)) {
    LogRefusal(filename, "the copy in the cloud could not be read or reached and is kept as it is");
    if (callback) callback(false);
    return;
  }
  if (state->copies[route.Key(filename)].reading > 0) {
    // The record in memory is not the stored one yet: saved now it would replace it.
    LogRefusal(filename, "it is still being read");
    if (callback) callback(false);
    return;
  }
  auto& queue = state->cloudQueues[route.Key(filename)];
  queue.push_back({std::move(record), stamp, std::move(callback)});
  if (queue.size() == 1) CloudSaveJob::StartFront(*state, filename, route, check);
}

void CloudDelete(const std::string& filename) {
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) return;
  services->OpenSavedGame(filename, [](ServiceStatus status, SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status == ServiceStatus::Success && services) services->DeleteSavedGame(game);
  });
}

}  // namespace SaveStore
