#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

enum class ServiceStatus { Success, Failed, NotAuthenticated, NotFound };
struct SavedGame {
  std::string name;
  std::int64_t totalPlayedMs = 0;
  std::string description;
  std::int64_t lastModifiedMs = 0;
};
struct LeaderboardEntry {
  std::string player;
  std::int64_t score = 0;
  int rank = 0;
};

class GameServices : public WorldService {
 public:
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual std::string UserName() const = 0;
  virtual void SignOut() = 0;
  virtual void OpenSavedGame(const std::string& name, std::function<void(ServiceStatus, SavedGame)> done) = 0;
  virtual void ReadSavedGame(const SavedGame& game, std::function<void(ServiceStatus, std::string bytes)> done) = 0;
  virtual void CommitSavedGame(const SavedGame& game, std::string bytes, std::int64_t totalPlayedMs, std::string description,
                               std::function<void(ServiceStatus, SavedGame)> done) = 0;
  virtual void DeleteSavedGame(const SavedGame& game, std::function<void(ServiceStatus)> done = {}) = 0;
  virtual void ReportScore(const std::string& leaderboard, std::int64_t score, std::function<void(bool ok)> done) = 0;
  virtual void LoadScores(const std::string& leaderboard, int top,
                          std::function<void(bool ok, std::vector<LeaderboardEntry> top, std::optional<LeaderboardEntry> player)> done) = 0;
};

GameServices* GameServicesOf(World& world);

}  // namespace Engine
