#include "persistence/DataSaveLoad.h"

#include <map>
#include <memory>
#include <system_error>

#include "persistence/SaveScrambler.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/GameServices.h"

namespace {

/// The reads a world has under way.
struct SaveStoreState final : Engine::WorldService {
  explicit SaveStoreState(Engine::World&) {}
  int loadingFiles = 0;
  std::map<std::string, DataSaveLoad::ReadFailure> lastFailure;
};

SaveStoreState* State() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? &world->Service<SaveStoreState>() : nullptr;
}


std::uint16_t DeviceMask() { return SaveScrambler::MaskFor(Engine::AppFolders::Current().DeviceUniqueIdentifier()); }

constexpr std::int64_t kMinuteMs = 60 * 1000;

}  // namespace

std::filesystem::path DataSaveLoad::LocalPath(const std::string& filename) {
  return Engine::AppFolders::Current().DataDir() / filename;
}

std::string DataSaveLoad::Scramble(std::string_view text) { return SaveScrambler::EncryptDecrypt(text, DeviceMask()); }

bool DataSaveLoad::IsLoading() {
  const SaveStoreState* state = State();
  return state && state->loadingFiles > 0;
}

void DataSaveLoad::DeleteSaveData(const std::string& filename, bool forceLocal) {
  if (!Detail::UseLocal(forceLocal)) {
    Detail::CloudDelete(filename);
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(LocalPath(filename), ignored);
}

DataSaveLoad::ReadFailure DataSaveLoad::LastReadFailure(const std::string& filename) {
  const SaveStoreState* state = State();
  if (!state) return ReadFailure::None;
  const auto it = state->lastFailure.find(filename);
  return it == state->lastFailure.end() ? ReadFailure::None : it->second;
}

void DataSaveLoad::Detail::SetReadFailure(const std::string& filename, ReadFailure why) {
  if (SaveStoreState* state = State()) state->lastFailure[filename] = why;
}

void DataSaveLoad::Detail::BeginRead() {
  if (SaveStoreState* state = State()) ++state->loadingFiles;
}

void DataSaveLoad::Detail::EndRead() {
  if (SaveStoreState* state = State(); state && state->loadingFiles > 0) --state->loadingFiles;
}

bool DataSaveLoad::Detail::UseLocal(bool forceLocal) {
  if (forceLocal) return true;
  const Engine::GameServices* services = Engine::GameServices::Current();
  return !services || !services->IsAuthenticated();
}

std::function<void(bool)> DataSaveLoad::Detail::DefaultSaveCallback() {
  return [](bool saved) { Engine::Log::Info(saved ? "Successfully saved" : "Failed to save"); };
}

bool DataSaveLoad::Detail::LocalExists(const std::string& filename) {
  std::error_code ec;
  return std::filesystem::exists(LocalPath(filename), ec);
}

std::optional<std::pair<std::string, std::string>> DataSaveLoad::Detail::LocalTexts(const std::string& filename) {
  if (!LocalExists(filename)) return std::nullopt;
  const std::filesystem::path path = LocalPath(filename);
  std::optional<std::string> text = Engine::AtomicFile::Read(path);
  if (!text) return std::pair<std::string, std::string>{};  // there, but nothing could be read
  return std::pair<std::string, std::string>{SaveScrambler::EncryptDecrypt(*text, DeviceMask()), *text};
}

bool DataSaveLoad::Detail::WriteLocal(const std::string& filename, const std::string& json, bool existingUnreadable) {
  const std::filesystem::path path = LocalPath(filename);
  std::error_code ec;
  if (existingUnreadable) {
    // A file that is there but does not read may still be a player's progress that a later
    // version, or a person, can recover: it is kept aside, never written over.
    const std::filesystem::path aside = path.string() + ".unreadable";
    std::filesystem::rename(path, aside, ec);
    if (ec) {
      Engine::Log::Warning("Failed to save local file with exception: " + filename + " cannot be read and cannot be moved aside (" +
                           ec.message() + ")");
      return false;
    }
    Engine::Log::Warning("The save file " + filename + " cannot be read; kept as " + aside.filename().string());
  }
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside the old file, flushed, then renamed over it: a crash or a full disk
  // mid-save leaves the previous save whole.
  if (!Engine::AtomicFile::Write(path, SaveScrambler::EncryptDecrypt(json, DeviceMask()))) {
    Engine::Log::Warning("Failed to save local file with exception: cannot write " + path.string());
    return false;
  }
  return true;
}

void DataSaveLoad::Detail::LogLoadFailure(const std::string& filename, const std::string& error) {
  Engine::Log::Error("Failed to load file " + filename + ". Exception caught: " + error);
}

std::int64_t DataSaveLoad::Detail::NowFileTime() { return Engine::Clock::ToFileTime(Engine::Clock::UtcNow()); }

std::optional<std::uint32_t> DataSaveLoad::Detail::EnvelopeSaveNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::string error;
  const auto json = Engine::ParseJson(text, error);
  if (!json || !json->is_object()) return std::nullopt;
  const auto n = json->find("saveNumber");
  if (n == json->end() || !n->is_number_unsigned() || n->get<std::uint64_t>() > UINT32_MAX) return std::nullopt;
  if (json->find("lastSaved") == json->end() || json->find("data") == json->end()) return std::nullopt;
  return static_cast<std::uint32_t>(n->get<std::uint64_t>());
}

void DataSaveLoad::Detail::CloudRead(const std::string& filename, std::function<void(const std::string&)> gotText,
                                     std::function<void()> failed) {
  Engine::Log::Info("Loading object from Google Drive");
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    failed();
    return;
  }
  services->OpenSavedGame(filename, [gotText, failed](Engine::ServiceStatus status, Engine::SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status != Engine::ServiceStatus::Success || !services) {
      failed();
      return;
    }
    services->ReadSavedGame(game, [gotText, failed](Engine::ServiceStatus status, std::string bytes) {
      if (status != Engine::ServiceStatus::Success) {
        failed();
        return;
      }
      gotText(bytes);
    });
  });
}

void DataSaveLoad::Detail::CloudSave(const std::string& filename, std::function<std::string(const std::string&)> build,
                                     std::function<void(bool)> callback) {
  Engine::Log::Info("Saving object to Google Drive");
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    callback(false);
    return;
  }
  services->OpenSavedGame(filename, [build, callback](Engine::ServiceStatus status, Engine::SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status != Engine::ServiceStatus::Success || !services) {
      callback(false);  // nothing to commit to
      return;
    }
    services->ReadSavedGame(game, [build, callback, game](Engine::ServiceStatus status, std::string current) {
      Engine::GameServices* services = Engine::GameServices::Current();
      if (!services) {
        callback(false);
        return;
      }
      if (status != Engine::ServiceStatus::Success) current.clear();
      const std::string json = build(current);
      services->CommitSavedGame(game, json, game.totalPlayedMs + kMinuteMs,
                                "Saved at: " + Engine::Clock::LocalText(Engine::Clock::UtcNow()),
                                [callback](Engine::ServiceStatus status, Engine::SavedGame) {
                                  callback(status == Engine::ServiceStatus::Success);
                                });
    });
  });
}

void DataSaveLoad::Detail::CloudDelete(const std::string& filename) {
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) return;
  services->OpenSavedGame(filename, [](Engine::ServiceStatus status, Engine::SavedGame game) {
    Engine::GameServices* services = Engine::GameServices::Current();
    if (status == Engine::ServiceStatus::Success && services) services->DeleteSavedGame(game);
  });
}
