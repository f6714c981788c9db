#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// The key-value preference store: integers and strings by key, kept in "prefs.json" in the
/// app data folder. Every change is written at once, safely (see AtomicFile), so a crash
/// never loses the previous store. A key holds one value; setting it with the other kind
/// replaces it. An unreadable store is logged and the game goes on with an empty one.
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Forgets what is in memory; the next access reads the store from the (current) data
  /// folder again. For a changed data folder and for tests.
  static void Reload();
};

}  // namespace Engine
