/*
 * Shows the best times and the player's own rank, using text elements that are set up in the
 * scene. Each time the screen is enabled, ShowLeaderboard writes a status, asks the game services
 * for scores and leaves the rest to a callback. Every outcome goes through Fill, which rewrites
 * all the lines together, so no text from an earlier state remains beside a new one.
 */
#include "interface/LeaderboardScreen.h"

#include "foundations/utilities/TimeText.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"

void LeaderboardScreen::Describe(Engine::Fields& fields) {
  fields("leaderboardID", leaderboardID)("rows", rows)("playerRow", playerRow)("statusText", statusText);
  fields.Operation("ShowLeaderboard", &LeaderboardScreen::ShowLeaderboard);
}

std::string LeaderboardScreen::ScoreText(std::int64_t milliseconds) { return TimeText::Milliseconds(milliseconds); }

void LeaderboardScreen::Fill(const std::vector<std::string>& lines, const std::string& player, const std::string& status) {
  // Runs over the rows, not the lines: with ten rows and three lines, rows 3 to 9 are blanked, and
  // lines beyond the last row are dropped.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (Engine::Text* row = rows[i].Get()) row->text = i < lines.size() ? lines[i] : std::string();
  }
  if (Engine::Text* row = playerRow.Get()) row->text = player;
  if (Engine::Text* row = statusText.Get()) row->text = status;
}

void LeaderboardScreen::ShowLeaderboard() {
  // Counted before the sign-in check, so a late answer to an earlier request cannot overwrite "Not
  // Signed In" either.
  const int request = ++request_;
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services || !services->IsAuthenticated()) {
    Fill({}, {}, "Not Signed In");
    return;
  }
  Fill({}, {}, "Loading...");
  auto alive = handleAs<LeaderboardScreen>();
  // Asks for as many entries as there are rows to show them in.
  const int shown = static_cast<int>(rows.size());
  services->LoadScores(leaderboardID, shown,
                       [alive, request](bool ok, std::vector<Engine::LeaderboardEntry> top,
                                        std::optional<Engine::LeaderboardEntry> player) {
                         LeaderboardScreen* self = alive.Get();
                         // If the screen is shown twice quickly, request_ is 2 when the answer to
                         // request 1 arrives, and that answer is dropped.
                         if (!self || request != self->request_) return;
                         if (!ok) {
                           self->Fill({}, {}, "The scores cannot be loaded");
                           return;
                         }
                         std::vector<std::string> lines;
                         for (const Engine::LeaderboardEntry& e : top)
                           lines.push_back(std::to_string(e.rank) + ". " + e.player + "  " + ScoreText(e.score));
                         // The player's entry comes separately from the top list and may be absent
                         // even when the load succeeded.
                         const std::string you = player ? "You: #" + std::to_string(player->rank) + "  " + ScoreText(player->score)
                                                        : std::string("You: no time yet");
                         self->Fill(lines, you, top.empty() ? "No times yet" : std::string());
                       });
}
