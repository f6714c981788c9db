#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// Where the game's analytics events go: one custom event at a time, its name and its
/// parameters in order. Nothing is answered or checked.
class AnalyticsService : public WorldService {
 public:
  virtual void CustomEvent(const std::string& name, const Json& parameters) = 0;

  /// The current world's, or nullptr when the game runs without analytics.
  static AnalyticsService* Current();
};

/// Analytics on the desktop: each event appended as one JSON line (its name, its parameters
/// in order, the UTC time) to analytics/events.jsonl in the app data folder. At
/// kRotateBytes the file becomes events.1.jsonl, replacing the one before, so the folder
/// never holds more than two files' worth.
class FileAnalytics final : public AnalyticsService {
 public:
  static constexpr std::uintmax_t kRotateBytes = 1u << 20;

  explicit FileAnalytics(std::filesystem::path folder);
  void CustomEvent(const std::string& name, const Json& parameters) override;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

/// Installs the desktop analytics, writing into the world's data folder.
FileAnalytics& InstallFileAnalytics(World& world);

}  // namespace Engine
