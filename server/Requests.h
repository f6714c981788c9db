#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

/// A request the services will not carry out: the HTTP status and the reason the answer
/// gives. Thrown by the readers below and by the handlers; nothing is changed by then.
struct Refusal {
  int status = 400;
  std::string reason;
  int retryAfterSeconds = 0;  // > 0: the answer says when to try again
};

namespace Requests {

/// The longest player, saved-game and leaderboard names, in bytes.
inline constexpr std::size_t kMaxNameBytes = 100;
/// The deepest nesting a request body may have; no request of ours goes past 2.
inline constexpr int kMaxDepth = 8;

/// A request body: a JSON object with no fields but the ones listed. Refuses anything else.
nlohmann::json Object(std::string_view text, std::initializer_list<std::string_view> fields);

/// What a name names, for what it may hold: a player name may hold any printable text; a
/// saved game or leaderboard is a plain name, without path characters ('/', '\', a lone "."
/// or "..") that would mean a place on a disk to whatever keeps them there.
enum class NameKind { Player, SavedGame, Leaderboard };
/// A required name field: a string of 1 to kMaxNameBytes bytes of UTF-8 text without control
/// characters (and without path characters, for a saved game or a leaderboard).
std::string Name(const nlohmann::json& body, const char* field, NameKind kind);
/// A required string field of at most maxBytes bytes.
std::string Text(const nlohmann::json& body, const char* field, std::size_t maxBytes);
/// A whole number from lo to hi; `fallback` when the field is absent (nothing: required).
std::int64_t Integer(const nlohmann::json& body, const char* field, std::int64_t lo, std::int64_t hi,
                     std::optional<std::int64_t> fallback = std::nullopt);
/// A required identifier made by the client (a commit's, a score post's): 8 to 64 ASCII
/// letters, digits, '-' or '_'.
std::string Identifier(const nlohmann::json& body, const char* field);

/// The largest whole number a Redis score (a double) holds exactly: scores and played times
/// beyond it are refused rather than rounded.
inline constexpr std::int64_t kMaxExactInteger = std::int64_t{1} << 53;

}  // namespace Requests
