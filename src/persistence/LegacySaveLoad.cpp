#include "persistence/LegacySaveLoad.h"

#include "platform/services/GameServices.h"

void LegacySaveLoad::AddScoreToLeaderboard(const std::string& leaderboardID, std::int64_t score) {
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    Engine::Log::Info("Uploaded with False");
    return;
  }
  services->ReportScore(leaderboardID, score, [](bool ok) { Engine::Log::Info(std::string("Uploaded with ") + (ok ? "True" : "False")); });
}

void LegacySaveLoad::ShowLeaderboardUI() {
  // The game's own leaderboard panel is opened by the interface; nothing calls this older
  // entry point.
}
