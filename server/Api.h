#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Accounts.h"
#include "Redis.h"

/// What the services are set to.
struct ApiSettings {
  RedisSettings redis;
  /// The most bytes one saved game keeps (the game keeps no more in a folder either).
  std::size_t maxSavedGameBytes = std::size_t{16} << 20;
  std::size_t maxDescriptionBytes = 4096;
  int sessionSeconds = 30 * 24 * 3600;
  /// Failed sign-ins a name may have in one window; past them the name is refused, even with
  /// the right secret, until the window ends.
  int signInFailureLimit = 10;
  int signInWindowSeconds = 15 * 60;
  Accounts::HashCost hashCost = Accounts::HashCost::Interactive;
  /// How long a score post is remembered, so that the same post sent again is not taken twice.
  int scorePostSeconds = 24 * 3600;
};

/// An answer: its HTTP status and JSON body ({"error": REASON} for a refusal).
struct ApiAnswer {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  int retryAfterSeconds = 0;
};

/// The services' HTTP/JSON API without the HTTP: each request's path, Authorization header
/// and body in, its answer out. Every request but sign-in carries a session token, and acts
/// for the player the token was given to and no other. Safe to call from many threads at
/// once: each thread has its own connection to Redis, and Redis holds all the state.
///
///   POST /v1/signin         {"player", "secret"}                     {"player", "token", "created"}
///   POST /v1/signout                                                 {}
///   POST /v1/saves/open     {"name", "modifiedMs"?}                  {"game"}
///   POST /v1/saves/read     {"name"}                                 {"game", "bytes"} | 404
///   POST /v1/saves/commit   {"name", "bytes", "totalPlayedMs",       {"game", "kept"} | 404
///                            "description", "modifiedMs"?, "commit"}
///   POST /v1/saves/delete   {"name"}                                 {} | 404
///   POST /v1/scores/submit  {"leaderboard", "score", "post"}         {"best"}
///   POST /v1/scores/load    {"leaderboard", "top"}                   {"top", "player"}
///   GET  /v1/health                                                  {"redis": "ok"} | 503
///
/// A game is {"name", "totalPlayedMs", "description", "lastModifiedMs", "revision"}; "bytes"
/// are base64. A commit keeps the longer total played time: "kept" is "sent" when the sent
/// version was kept, "stored" when the stored one played longer and stays, "repeated" when
/// this very commit (its "commit" identifier) was already taken; "game" is what is kept.
class Api {
 public:
  explicit Api(ApiSettings settings);

  ApiAnswer Handle(std::string_view method, std::string_view path, std::string_view authorization,
                   std::string_view body);

  /// The largest request body worth reading: a saved game at its largest, in base64, with room
  /// for the rest of the request.
  std::size_t maxBodyBytes() const;

 private:
  Redis& Connection();
  ApiAnswer SignIn(std::string_view body);
  std::string SessionPlayer(std::string_view authorization);
  ApiAnswer SignOut(std::string_view authorization);
  ApiAnswer Open(const std::string& player, std::string_view body);
  ApiAnswer Read(const std::string& player, std::string_view body);
  ApiAnswer Commit(const std::string& player, std::string_view body);
  ApiAnswer Delete(const std::string& player, std::string_view body);
  ApiAnswer Submit(const std::string& player, std::string_view body);
  ApiAnswer Load(const std::string& player, std::string_view body);
  ApiAnswer Health();

  ApiSettings settings_;
};
