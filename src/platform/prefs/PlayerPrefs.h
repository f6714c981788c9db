#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// One world's key-value preference store: integers and strings by key, kept in
/// "prefs.json" in its data folder and read on first use. Every change is written at once,
/// safely (see AtomicFile), so a crash never loses the previous store. A key holds one value;
/// setting it with the other kind replaces it. A store that cannot be read is set aside as
/// "prefs.json.unreadable" with a warning, and the game goes on with an empty one: a bad
/// file never stops the game from starting.
class PreferenceStore final : public WorldService {
 public:
  explicit PreferenceStore(World& world);

  int GetInt(std::string_view key, int defaultValue = 0);
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Forgets what is in memory; the next access reads the store from disk again.
  void Reload();

  static constexpr const char* kFileName = "prefs.json";

 private:
  nlohmann::json& Loaded();
  void Save();
  std::filesystem::path Path() const;

  World& world_;
  nlohmann::json store_;  // sorted by key: finding one costs log n, reading the file n log n
  bool loaded_ = false;
};

/// The preference store of the current world, as the game calls it. Without a world, reads
/// give the default and writes are dropped (both logged as a program error).
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Reads the store from disk again at the next access (a test's "restart").
  static void Reload();
};

}  // namespace Engine
