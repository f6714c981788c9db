/*
 * Sends scores to the current game services and fetches the player's own, looking the services up
 * again on each call and coping when there are none.
 */
#include "services/LeaderboardManager.h"

#include "platform/core/Log.h"
#include "platform/services/GameServices.h"

void LeaderboardManager::SubmitScore(std::int64_t score, const std::string& leaderboardID) {
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    Engine::Log::Info("Score uploaded with False");
    return;
  }
  services->ReportScore(leaderboardID, score, [](bool ok) { Engine::Log::Info(std::string("Score uploaded with ") + (ok ? "True" : "False")); });
}

void LeaderboardManager::GetPlayerScore(const std::string& leaderboardID, std::function<void(std::int64_t)> callback) {
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    // Called before GetPlayerScore returns, so a caller must be ready for the answer inside its
    // own call.
    callback(kNoScore);
    return;
  }
  // The lambda holds its own copy of the callback, which must outlive this call.
  services->LoadScores(leaderboardID, 1,
                       [callback](bool ok, std::vector<Engine::LeaderboardEntry>, std::optional<Engine::LeaderboardEntry> player) {
                         callback(ok && player ? player->score : kNoScore);
                       });
}
