#include "platform/prefs/PlayerPrefs.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/assets/Json.h"
#include "platform/core/Log.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

namespace Engine {
namespace {

constexpr const char* kFileName = "prefs.json";

std::optional<Json>& Store() {
  static std::optional<Json> store;
  return store;
}

Json& Loaded() {
  auto& store = Store();
  if (store) return *store;
  store = Json::object();
  const auto path = AppFolders::DataDir() / kFileName;
  if (auto text = AtomicFile::Read(path)) {
    try {
      Json j = Json::parse(*text);
      if (j.is_object()) {
        store = std::move(j);
      } else {
        Log::Warning("The preference store " + path.string() + " is not an object; starting empty");
      }
    } catch (const Json::parse_error&) {
      Log::Warning("The preference store " + path.string() + " is unreadable; starting empty");
    }
  }
  return *store;
}

void Save() {
  const auto path = AppFolders::DataDir() / kFileName;
  // Text that is not UTF-8 (a name cut off mid-character) is written with the bad bytes
  // replaced: the default would throw, and keep throwing on every later change.
  const std::string text = Loaded().dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!AtomicFile::Write(path, text))
    Log::Error("The preference store " + path.string() + " could not be written");
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Json& store = Loaded();
  const auto it = store.find(key);
  if (it == store.end() || !it->is_number_integer()) return defaultValue;
  // A hand-edited or foreign store may hold whole numbers beyond int: those are not ints to
  // the game, rather than wrapping round to some other value.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    return v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : defaultValue;
  }
  const auto v = it->get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()
             ? static_cast<int>(v)
             : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Loaded()[std::string(key)] = value;
  Save();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Json& store = Loaded();
  const auto it = store.find(key);
  if (it == store.end() || !it->is_string()) return std::string(defaultValue);
  return it->get<std::string>();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Loaded()[std::string(key)] = std::string(value);
  Save();
}

bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().contains(key); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  Json& store = Loaded();
  if (store.erase(std::string(key)) > 0) Save();
}

void PlayerPrefs::DeleteAll() {
  Loaded() = Json::object();
  Save();
}

void PlayerPrefs::Reload() { Store().reset(); }

}  // namespace Engine
