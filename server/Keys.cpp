/*
 * Builds the Redis keys as text, from fixed prefixes and names escaped by Part.
 */
#include "Keys.h"

namespace Keys {

std::string Part(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  // Unsigned, so that a byte above 127 still gives an index of 0 to 15 into kHex: é in UTF-8 is C3
  // A9 and becomes %C3%A9.
  for (const unsigned char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    // '%' is not plain itself, so the name a%2F becomes a%252F and cannot meet the key of a/.
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

namespace {
std::string Player(std::string_view player) { return "cl:{" + Part(player) + "}:"; }
}  // namespace

std::string Account(std::string_view player) { return Player(player) + "account"; }
std::string SignInFailures(std::string_view player) { return Player(player) + "signin-failures"; }
std::string SavedGame(std::string_view player, std::string_view game) { return Player(player) + "save:" + Part(game); }
std::string Session(std::string_view tokenDigestHex) { return "cl:session:" + std::string(tokenDigestHex); }
std::string Leaderboard(std::string_view board) { return "cl:lb:{" + Part(board) + "}"; }
std::string ScorePosted(std::string_view board, std::string_view player, std::string_view postId) {
  // Starts with the leaderboard's own key, braces included, so that one script may touch both in a
  // cluster.
  return Leaderboard(board) + ":posted:" + Part(player) + ":" + Part(postId);
}

}  // namespace Keys
