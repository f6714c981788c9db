/*
 * Holds a world's preferences in memory as one JSON object, backed by a file in the data folder.
 * Reads and changes in PreferenceStore go through Loaded(), which fetches the file on the first
 * call; a change then has Save() write the whole object out again. The static PlayerPrefs calls
 * look up the current world's store through Store() and forward to it, or fall back to the
 * caller's default or to doing nothing when no world is running.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <cstdint>
#include <limits>

#include "platform/core/Guard.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("PlayerPrefs");

// Far beyond any real store (a few dozen keys); a bigger file is damaged, not preferences.
constexpr std::size_t kMaxStoreBytes = 4u * 1024u * 1024u;

}  // namespace

PreferenceStore::PreferenceStore(World& world) : world_(world) {}

std::filesystem::path PreferenceStore::Path() const { return world_.Service<AppFolders>().DataDir() / kFileName; }

nlohmann::json& PreferenceStore::Loaded() {
  if (loaded_) return store_;
  // Set before the file is tried, so a missing or damaged file is dealt with once: later calls
  // return the empty object instead of reading and warning again.
  loaded_ = true;
  store_ = nlohmann::json::object();
  const auto path = Path();
  std::error_code ec;
  // With the error code overload a failed lookup does not throw but counts as no file, which gives
  // an empty store without a warning.
  if (!std::filesystem::exists(path, ec)) return store_;
  auto text = AtomicFile::Read(path, kMaxStoreBytes);
  std::string problem;
  if (!text) {
    problem = "it is not a plain file of at most " + std::to_string(kMaxStoreBytes) + " bytes";
  } else if (auto j = ParseJson<nlohmann::json>(*text, problem)) {
    // Valid JSON may still be a list or a bare number. Only an object is accepted, because looking
    // up a string key with operator[] throws on the other kinds.
    if (j->is_object()) {
      store_ = std::move(*j);
      return store_;
    }
    problem = std::string("it holds ") + (j->is_array() ? "a list" : "a single value") + ", not an object of keys";
  }
  // Kept aside rather than overwritten by the next change: whoever looks into the fault
  // still finds the file as it was.
  const std::optional<std::filesystem::path> aside = AtomicFile::KeepAside(path);
  Log::Warning("The preference store " + path.string() + " is unreadable (" + problem + "); " +
               (aside ? "it is kept as " + aside->filename().string() : std::string("it could not be moved aside")) +
               " and the game starts with empty preferences");
  return store_;
}

void PreferenceStore::Save() {
  const auto path = Path();
  // The whole store is written for each change. When the write fails the change stays in memory,
  // so the next Save() that succeeds carries it too.
  if (!AtomicFile::Write(path, DumpJson(Loaded(), 2) + "\n"))
    Log::Error("The preference store " + path.string() + " could not be written");
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
  const auto& store = Loaded();
  const auto it = store.find(key);
  if (it == store.end() || !it->is_number_integer()) return defaultValue;
  // A hand-edited or foreign store may hold whole numbers beyond int: those are not ints to
  // the game, rather than wrapping round to some other value.
  if (it->is_number_unsigned()) {
    // The JSON parser keeps whole numbers without a minus sign as unsigned, so a 5 stored by
    // SetInt comes back here after a restart. 3000000000 is above 2147483647 and gives the
    // default.
    const auto v = it->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : defaultValue;
  }
  const auto v = it->get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                       : defaultValue;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  Loaded()[std::string(key)] = value;
  Save();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
  const auto& store = Loaded();
  const auto it = store.find(key);
  if (it == store.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Loaded()[std::string(key)] = std::string(value);
  Save();
}

bool PreferenceStore::HasKey(std::string_view key) { return Loaded().contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
  // Deleting a key that is not there leaves the file untouched.
  if (Loaded().erase(std::string(key)) > 0) Save();
}

void PreferenceStore::DeleteAll() {
  // Going through Loaded() matters: assigning store_ directly before the first read would leave
  // loaded_ false, and Save() would then load the old file and write it back.
  Loaded() = nlohmann::json::object();
  Save();
}

void PreferenceStore::Reload() {
  loaded_ = false;
  // The null is never seen by readers, since Loaded() puts an object in its place first.
  store_ = nullptr;
}

namespace {
// Null when no world is running, so callers test the result before using it.
PreferenceStore* Store() {
  World* world = World::TryCurrent();
  ENGINE_FAIL_IF_V(!world, "the preferences were used with no world running", nullptr);
  return &world->Service<PreferenceStore>();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  PreferenceStore* s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  if (PreferenceStore* s = Store()) s->SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  PreferenceStore* s = Store();
  return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (PreferenceStore* s = Store()) s->SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  PreferenceStore* s = Store();
  return s && s->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (PreferenceStore* s = Store()) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  if (PreferenceStore* s = Store()) s->DeleteAll();
}
void PlayerPrefs::Reload() {
  if (PreferenceStore* s = Store()) s->Reload();
}

}  // namespace Engine
