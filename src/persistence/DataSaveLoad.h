#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "persistence/SaveDataWrapper.h"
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
/// envelope (SaveDataWrapper) and written either to a local file in the app's data folder
/// (scrambled, indented JSON) or, while the player is signed in to the game services, to the
/// cloud saved game of the same name (plain compact JSON). Reading a cloud save while a
/// local file of the same name exists settles which one to keep, uploads it, and only then
/// removes the local file, so progress made offline reaches the cloud and is never lost on
/// the way.
///
/// Answers come through callbacks: for local files before the call returns, for the cloud in
/// a later frame, when the services answer. `IsLoading()` is true while any read is under
/// way; the loading screen waits on it.
class DataSaveLoad {
 public:
  /// Chooses the record to keep from the local envelope (none when there is no local one)
  /// and the cloud one.
  template <class T>
  using ConflictResolution = std::function<T(const std::optional<SaveDataWrapper<T>>& local, const SaveDataWrapper<T>& remote)>;

  /// Reads the record saved under `filename`: exactly one of the callbacks, once.
  template <class T>
  static void ReadSavedObject(const std::string& filename, std::function<void(T)> successCallback,
                              std::function<void()> unsuccessfulCallback = {}, bool forceLocal = false,
                              ConflictResolution<T> conflictCallback = {});
  /// Saves the record under `filename`; the callback (by default one that logs) hears
  /// whether it was saved.
  template <class T>
  static void SaveObject(const std::string& filename, const T& saveObject, bool forceLocal = false,
                         std::function<void(bool)> callback = {});
  /// Removes the record saved under `filename`, locally or in the cloud.
  static void DeleteSaveData(const std::string& filename, bool forceLocal = false);

  /// True while a read has started and not yet called back.
  static bool IsLoading();

  /// Why the last read of a file found no record: nothing saved yet, a file that is there
  /// but does not read, or a cloud that could not be reached (its copy may well exist).
  enum class ReadFailure { None, Missing, Unreadable, Unreachable };
  static ReadFailure LastReadFailure(const std::string& filename);

  /// The local envelope of a file (unscrambled, or a plain JSON file), or nothing: missing,
  /// or unreadable with the error logged.
  template <class T>
  static std::optional<SaveDataWrapper<T>> ReadLocalWrapped(const std::string& filename);
  /// The default conflict rule: the later save wins, the cloud on a tie.
  template <class T>
  static T LastPlayedConflictResolution(const std::optional<SaveDataWrapper<T>>& local, const SaveDataWrapper<T>& remote);

  /// Where a local file lives: the app's data folder, then the file name.
  static std::filesystem::path LocalPath(const std::string& filename);
  /// The text of a local file as it would be written, and the inverse: the scrambled form
  /// for this device.
  static std::string Scramble(std::string_view text);

  // The pieces the templates share; the game calls the operations above.
  struct Detail {
    static void BeginRead();
    static void EndRead();
    static void SetReadFailure(const std::string& filename, ReadFailure why);
    static bool UseLocal(bool forceLocal);
    static std::function<void(bool)> DefaultSaveCallback();
    /// The local file's unscrambled text and its text as read, or nothing when missing.
    static std::optional<std::pair<std::string, std::string>> LocalTexts(const std::string& filename);
    /// Whether there is a local file of that name (read or not).
    static bool LocalExists(const std::string& filename);
    static bool WriteLocal(const std::string& filename, const std::string& json, bool existingUnreadable);
    static void LogLoadFailure(const std::string& filename, const std::string& error);
    static std::int64_t NowFileTime();
    /// The save number of the envelope in a text, or nothing when it holds none.
    static std::optional<std::uint32_t> EnvelopeSaveNumber(const std::string& text);
    static void CloudRead(const std::string& filename,
                          std::function<void(const std::string& text)> gotText, std::function<void()> failed);
    static void CloudSave(const std::string& filename, std::function<std::string(const std::string& current)> build,
                          std::function<void(bool)> callback);
    static void CloudDelete(const std::string& filename);
  };

 private:
  template <class T>
  static void SaveLocal(const std::string& filename, const T& record, const std::function<void(bool)>& callback);
  template <class T>
  static void ReadCloud(const std::string& filename, std::function<void(T)> success, std::function<void()> unsuccessful,
                        ConflictResolution<T> conflict);
};

// ---- the templates ------------------------------------------------------------------------

template <class T>
std::optional<SaveDataWrapper<T>> DataSaveLoad::ReadLocalWrapped(const std::string& filename) {
  const auto texts = Detail::LocalTexts(filename);
  if (!texts) return std::nullopt;
  const auto& [unscrambled, asRead] = *texts;
  Engine::Log::Info("(Vesprin/DataSaveLoad): Loaded JSON from Local Drive - " + unscrambled);
  std::string error;
  if (const auto json = Engine::ParseJson(unscrambled, error)) {
    if (auto envelope = SaveDataWrapper<T>::FromJson(*json, error)) return envelope;
  }
  // A plain JSON envelope, written by hand or by a tool, reads as well.
  std::string plainError;
  if (const auto json = Engine::ParseJson(asRead, plainError)) {
    if (auto envelope = SaveDataWrapper<T>::FromJson(*json, plainError)) return envelope;
  }
  Detail::LogLoadFailure(filename, error);
  return std::nullopt;
}

template <class T>
void DataSaveLoad::ReadSavedObject(const std::string& filename, std::function<void(T)> successCallback,
                                   std::function<void()> unsuccessfulCallback, bool forceLocal,
                                   ConflictResolution<T> conflictCallback) {
  if (!unsuccessfulCallback) unsuccessfulCallback = [] {};
  if (!conflictCallback) conflictCallback = &DataSaveLoad::LastPlayedConflictResolution<T>;
  Detail::BeginRead();
  if (!Detail::UseLocal(forceLocal)) {
    ReadCloud<T>(filename, std::move(successCallback), std::move(unsuccessfulCallback), std::move(conflictCallback));
    return;
  }
  std::optional<SaveDataWrapper<T>> envelope = ReadLocalWrapped<T>(filename);
  if (envelope && envelope->data) {
    Engine::Log::Info("Successfully Read Local File: " + filename);
    Detail::SetReadFailure(filename, ReadFailure::None);
    Detail::EndRead();
    successCallback(std::move(*envelope->data));
  } else {
    Detail::SetReadFailure(filename, Detail::LocalExists(filename) ? ReadFailure::Unreadable : ReadFailure::Missing);
    Detail::EndRead();
    unsuccessfulCallback();
    Engine::Log::Error("Failed to read file " + filename);
  }
}

template <class T>
void DataSaveLoad::SaveObject(const std::string& filename, const T& saveObject, bool forceLocal,
                              std::function<void(bool)> callback) {
  if (!callback) callback = Detail::DefaultSaveCallback();
  if (Detail::UseLocal(forceLocal)) {
    SaveLocal(filename, saveObject, callback);
    return;
  }
  const Engine::Json record = Engine::FieldCodec<T>::Dump(saveObject);
  Detail::CloudSave(
      filename,
      [record](const std::string& current) {
        // What is there now, if it is an envelope at all, gives the running save number; an
        // empty saved game or one holding something else starts from an empty envelope.
        const std::optional<std::uint32_t> previous = Detail::EnvelopeSaveNumber(current);
        Engine::Json out = Engine::Json::object();
        out["lastSaved"] = Detail::NowFileTime();
        out["saveNumber"] = previous.value_or(0u) + 1u;
        out["data"] = record;
        const std::string json = Engine::DumpJson(out);
        Engine::Log::Info("(Vesprin/DataSaveLoad): Saved JSON - " + json);
        return json;
      },
      callback);
}

template <class T>
void DataSaveLoad::SaveLocal(const std::string& filename, const T& record, const std::function<void(bool)>& callback) {
  SaveDataWrapper<T> envelope(record);
  const bool exists = Detail::LocalExists(filename);
  const std::optional<SaveDataWrapper<T>> previous = exists ? ReadLocalWrapped<T>(filename) : std::nullopt;
  if (previous) envelope.saveNumber = previous->saveNumber + 1;
  envelope.lastSaved = Detail::NowFileTime();
  const std::string json = Engine::DumpJson(envelope.ToJson(), 2);
  Engine::Log::Info("(Vesprin/DataSaveLoad): Saved JSON - " + json);
  if (!Detail::WriteLocal(filename, json, exists && !previous)) {
    callback(false);
    return;
  }
  Engine::Log::Info("Saved Local File: " + filename);
  callback(true);
}

template <class T>
T DataSaveLoad::LastPlayedConflictResolution(const std::optional<SaveDataWrapper<T>>& local,
                                             const SaveDataWrapper<T>& remote) {
  if (local && local->data && local->lastSaved > remote.lastSaved) {
    Engine::Log::Info("Resolving conflict with local file.");
    return *local->data;
  }
  Engine::Log::Info("Resolving conflict with remote file.");
  return remote.data ? *remote.data : T{};
}

template <class T>
void DataSaveLoad::ReadCloud(const std::string& filename, std::function<void(T)> success,
                             std::function<void()> unsuccessful, ConflictResolution<T> conflict) {
  Detail::CloudRead(
      filename,
      [filename, success, unsuccessful, conflict](const std::string& text) {
        Engine::Log::Info("(Vesprin/DataSaveLoad): Loaded JSON from Google Drive (" + filename + ") - " + text);
        // The cloud copy: an envelope, else a bare record (saved without one), else empty.
        SaveDataWrapper<T> remote;
        std::string error;
        if (const auto parsed = text.empty() ? std::nullopt : Engine::ParseJson(text, error)) {
          if (auto envelope = SaveDataWrapper<T>::FromJson(*parsed, error)) {
            remote = std::move(*envelope);
          } else if (auto bare = SaveDataWrapper<T>::RecordFromJson(*parsed, error)) {
            remote = SaveDataWrapper<T>(std::move(*bare));
          }
        }
        std::optional<T> result;
        if (Detail::LocalExists(filename)) {
          Engine::Log::Info("Conflict found between local and remote files. Resolving...");
          std::optional<SaveDataWrapper<T>> local = ReadLocalWrapped<T>(filename);
          if (!local) {
            // Neither copy is touched while the local file cannot be read.
            Engine::Log::Error("Read saved game error with exception: the local file " + filename + " cannot be read");
            Detail::SetReadFailure(filename, ReadFailure::Unreadable);
            Detail::EndRead();
            unsuccessful();
            return;
          }
          result = conflict(local, remote);
          // Upload the winner; the local file goes only once the cloud holds it.
          SaveObject<T>(filename, *result, false, [filename](bool saved) {
            if (saved) {
              std::error_code ignored;
              std::filesystem::remove(LocalPath(filename), ignored);
              Engine::Log::Info("Successfully saved");
            } else {
              Engine::Log::Info("Failed to save");
            }
          });
        } else if (remote.data) {
          result = std::move(remote.data);
        }
        Detail::SetReadFailure(filename, result ? ReadFailure::None : ReadFailure::Missing);
        Detail::EndRead();
        if (result) {
          success(std::move(*result));
        } else {
          unsuccessful();
        }
      },
      [filename, unsuccessful] {
        Detail::SetReadFailure(filename, ReadFailure::Unreachable);
        Detail::EndRead();
        unsuccessful();
      });
}
