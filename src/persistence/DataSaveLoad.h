#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "persistence/SaveDataWrapper.h"
#include "persistence/SaveEnvelope.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

/// Something that keeps itself: a contract for saveable objects (nothing in the game takes
/// it up yet; records are saved through DataSaveLoad by their owners).
class ISaveable {
 public:
  virtual ~ISaveable() = default;
  virtual void Save() = 0;
  virtual void Load() = 0;
  virtual std::string SaveFileName() const = 0;
};

/// The one place the game keeps its records between runs. A record is wrapped in an
/// envelope (SaveEnvelope) and written either to a local file in the app's data folder
/// (scrambled, indented JSON) or, while the player is signed in to the game services, to the
/// cloud saved game of the same name (plain compact JSON). Reading a cloud save while a
/// local file of the same name exists settles which one to keep, uploads it, and removes the
/// local file only once the cloud holds that record, so progress made offline reaches the
/// cloud and is never lost on the way.
///
/// The guard, for every record alike: a stored copy (local or cloud) that is there but could
/// not be read or reached is held. Nothing is saved over it, no fresh record and no commit,
/// until a read of it succeeds; the player is told once (OnSavesHeld) that the game plays on
/// without saving it.
///
/// The store works on JSON; ReadSavedObject<T> and SaveObject<T> are the typed doors the
/// game uses. Answers come through callbacks: for local files before the call returns, for
/// the cloud in a later frame, when the services answer. `IsLoading()` is true while any
/// read is under way; the loading screen waits on it.
class DataSaveLoad {
 public:
  /// Chooses the record to keep from the local envelope (none when there is no local one)
  /// and the cloud one.
  template <class T>
  using ConflictResolution = std::function<T(const std::optional<SaveDataWrapper<T>>& local, const SaveDataWrapper<T>& remote)>;
  using JsonConflictResolution =
      std::function<Engine::Json(const std::optional<SaveEnvelope>& local, const SaveEnvelope& remote)>;

  /// Reads the record saved under `filename`: exactly one of the callbacks, once.
  template <class T>
  static void ReadSavedObject(const std::string& filename, std::function<void(T)> successCallback,
                              std::function<void()> unsuccessfulCallback = {}, bool forceLocal = false,
                              ConflictResolution<T> conflictCallback = {});
  /// Saves the record under `filename`; the callback (by default one that logs) hears
  /// whether it was saved: false also when the guard kept it from being saved, or when the
  /// cloud kept another version (one with more time played).
  template <class T>
  static void SaveObject(const std::string& filename, const T& saveObject, bool forceLocal = false,
                         std::function<void(bool)> callback = {});
  /// Removes the record saved under `filename`, locally or in the cloud (not one held).
  static void DeleteSaveData(const std::string& filename, bool forceLocal = false);

  /// True while a read has started and not yet called back.
  static bool IsLoading();

  // ---- the store on JSON: what the typed doors above call ------------------------------

  static void ReadRecord(const std::string& filename, SaveEnvelope::RecordCheck check,
                         std::function<void(Engine::Json record)> success, std::function<void()> unsuccessful = {},
                         bool forceLocal = false, JsonConflictResolution conflict = {});
  /// `check` tells what is stored now from a damaged copy; without one any JSON is taken.
  static void SaveRecord(const std::string& filename, Engine::Json record, SaveEnvelope::RecordCheck check,
                         bool forceLocal = false, std::function<void(bool saved)> callback = {});
  /// The local envelope of a file (unscrambled, or a plain JSON file), or nothing: missing,
  /// or unreadable with the error logged.
  static std::optional<SaveEnvelope> ReadLocalEnvelope(const std::string& filename, const SaveEnvelope::RecordCheck& check);
  /// The default conflict rule: the later save wins, the cloud on a tie.
  static Engine::Json LastPlayedConflictResolution(const std::optional<SaveEnvelope>& local, const SaveEnvelope& remote);

  // ---- the guard ---------------------------------------------------------------------

  /// Why the last read of a file found no record: nothing saved yet, a file that is there
  /// but does not read, or a cloud that could not be reached (its copy may well exist).
  enum class ReadFailure { None, Missing, Unreadable, Unreachable };
  static ReadFailure LastReadFailure(const std::string& filename);
  /// Whether the copy a save of `filename` would go to now is held (see above).
  static bool IsHeld(const std::string& filename);
  /// Raised once a world, with the file's name, the first time a copy is held: the game
  /// tells the player their saves could not be loaded and it plays on without saving them.
  static inline Engine::Event<std::string> OnSavesHeld;
  /// Whether OnSavesHeld has been raised in this world (a screen opened later still tells).
  static bool SavesHeldThisRun();

  /// Saves asked for while one lives go together: when the outermost one ends they are
  /// written first, as a whole, to the save journal in the data folder, then each to its
  /// place. A crash between the two places leaves the journal, and the next read of either
  /// file takes the journal's record over an older stored one and finishes the save. A
  /// purchase (the gems and what they bought) and a level end (the progress and the catches)
  /// are saved this way, so no gem, powerup or catch is made or lost by a crash.
  class SaveTogether {
   public:
    SaveTogether();
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;
  };
  /// The journal's file name in the data folder.
  static constexpr const char* kJournalFile = "saves.journal";

  // ---- local files -------------------------------------------------------------------

  /// Where a local file lives: the app's data folder, then the file name.
  static std::filesystem::path LocalPath(const std::string& filename);
  /// The text of a local file as it would be written, and the inverse: the scrambled form
  /// for this device.
  static std::string Scramble(std::string_view text);

  /// The typed local envelope of a file, or nothing (see ReadLocalEnvelope).
  template <class T>
  static std::optional<SaveDataWrapper<T>> ReadLocalWrapped(const std::string& filename) {
    std::optional<SaveEnvelope> envelope = ReadLocalEnvelope(filename, &SaveDataWrapper<T>::Check);
    if (!envelope) return std::nullopt;
    return SaveDataWrapper<T>::FromEnvelope(*envelope);
  }

  // What the older local reader shares with the store.
  struct Detail {
    /// The local file's unscrambled text and its text as read, or nothing when missing.
    static std::optional<std::pair<std::string, std::string>> LocalTexts(const std::string& filename);
    static void LogLoadFailure(const std::string& filename, const std::string& error);
  };
};

// ---- the typed doors ----------------------------------------------------------------------

template <class T>
void DataSaveLoad::ReadSavedObject(const std::string& filename, std::function<void(T)> successCallback,
                                   std::function<void()> unsuccessfulCallback, bool forceLocal,
                                   ConflictResolution<T> conflictCallback) {
  JsonConflictResolution conflict;
  if (conflictCallback) {
    conflict = [conflictCallback](const std::optional<SaveEnvelope>& local, const SaveEnvelope& remote) {
      std::optional<SaveDataWrapper<T>> typedLocal;
      if (local) typedLocal = SaveDataWrapper<T>::FromEnvelope(*local);
      return Engine::FieldCodec<T>::Dump(conflictCallback(typedLocal, SaveDataWrapper<T>::FromEnvelope(remote)));
    };
  }
  ReadRecord(
      filename, &SaveDataWrapper<T>::Check,
      [successCallback = std::move(successCallback)](Engine::Json record) {
        std::string error;
        std::optional<T> typed = SaveDataWrapper<T>::RecordFromJson(record, error);
        if (successCallback) successCallback(typed ? std::move(*typed) : T{});
      },
      std::move(unsuccessfulCallback), forceLocal, std::move(conflict));
}

template <class T>
void DataSaveLoad::SaveObject(const std::string& filename, const T& saveObject, bool forceLocal,
                              std::function<void(bool)> callback) {
  SaveRecord(filename, Engine::FieldCodec<T>::Dump(saveObject), &SaveDataWrapper<T>::Check, forceLocal, std::move(callback));
}
