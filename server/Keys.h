#pragma once

#include <string>
#include <string_view>

/// Where critterloop-services keeps each thing in Redis (docs/SERVICES.md draws the whole
/// layout). Every name that comes from a player is written into a key with everything but
/// ASCII letters, digits, '.', '-' and '_' as %XX, so no name can reach into another key, and
/// the part in braces (Redis Cluster's hash tag) is always the whole player or leaderboard:
/// one player's keys, and one leaderboard's, each live in one slot.
namespace Keys {

/// A name as part of a key.
std::string Part(std::string_view name);

/// cl:{PLAYER}:account: the hash of the player's secret and when the account was made.
std::string Account(std::string_view player);
/// cl:{PLAYER}:signin-failures: failed sign-ins in the current window (expires with it).
std::string SignInFailures(std::string_view player);
/// cl:{PLAYER}:save:GAME: one saved game.
std::string SavedGame(std::string_view player, std::string_view game);
/// cl:session:DIGEST: the player a session token belongs to; the key holds a digest of the
/// token, never the token itself.
std::string Session(std::string_view tokenDigestHex);
/// cl:lb:{BOARD}: a leaderboard, each player's best score.
std::string Leaderboard(std::string_view board);
/// cl:lb:{BOARD}:posted:PLAYER:ID: a score post already taken, for a day, so that the same
/// post sent again (a retry, an offline queue sent twice) is answered and not taken again.
std::string ScorePosted(std::string_view board, std::string_view player, std::string_view postId);

}  // namespace Keys
