/*
 * Answers the services' requests out of Redis. Handle picks a handler by path; for saves and
 * scores it first has SessionPlayer turn the token into a player name, so those handlers take the
 * player from the session and never from the body. They check the body's fields, build the keys,
 * run one command or script and shape the reply as JSON. Updates that depend on what is stored,
 * for games, scores and failure counts, are Lua scripts, which Redis runs with no other command in
 * between. A refusal is thrown as a Refusal, which Handle turns into the answer.
 */
#include "Api.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

#include "Keys.h"
#include "Requests.h"

namespace {

using nlohmann::json;
using Requests::NameKind;

// Opens a saved game, making it (empty, with no time played) when there is none.
const RedisScript kOpen(R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then
  redis.call('HSET', KEYS[1], 'name', ARGV[1], 'playedMs', 0, 'description', '', 'modifiedMs', ARGV[2],
             'revision', 0, 'commit', '', 'bytes', '')
end
return redis.call('HMGET', KEYS[1], 'name', 'playedMs', 'description', 'modifiedMs', 'revision')
)lua");

// A commit, whole or not at all: the longer total played time wins (a tie goes to the newer
// commit), and a commit already taken (the same identifier, sent again after its answer was
// lost) is answered as it was, never taken twice.
const RedisScript kCommit(R"lua(
if redis.call('EXISTS', KEYS[1]) == 0 then return {'missing'} end
local stored = redis.call('HMGET', KEYS[1], 'commit', 'playedMs')
local kept
if stored[1] == ARGV[1] then
  kept = 'repeated'
elseif tonumber(stored[2]) > tonumber(ARGV[2]) then
  kept = 'stored'
else
  redis.call('HSET', KEYS[1], 'playedMs', ARGV[2], 'description', ARGV[3], 'modifiedMs', ARGV[4],
             'bytes', ARGV[5], 'commit', ARGV[1])
  redis.call('HINCRBY', KEYS[1], 'revision', 1)
  kept = 'sent'
end
local g = redis.call('HMGET', KEYS[1], 'name', 'playedMs', 'description', 'modifiedMs', 'revision')
return {kept, g[1], g[2], g[3], g[4], g[5]}
)lua");

// A score: the player's best stays (ZADD GT); a post already taken is answered from what it
// was answered then.
const RedisScript kSubmit(R"lua(
local seen = redis.call('GET', KEYS[2])
if seen then return {'repeated', seen} end
redis.call('ZADD', KEYS[1], 'GT', ARGV[2], ARGV[1])
local best = redis.call('ZSCORE', KEYS[1], ARGV[1])
redis.call('SET', KEYS[2], best, 'EX', ARGV[3])
return {'taken', best}
)lua");

// The best `top` lines, ties at the last place included by name, and the player's own score
// and rank (1 + how many scored more): one round trip. Ordered and ranked by the caller,
// since Lua's string order follows the server's locale.
const RedisScript kLoad(R"lua(
local key, me, top = KEYS[1], ARGV[1], tonumber(ARGV[2])
local rows = {}
if top > 0 then
  local last = redis.call('ZREVRANGE', key, top - 1, top - 1, 'WITHSCORES')
  if #last == 0 then
    rows = redis.call('ZREVRANGE', key, 0, -1, 'WITHSCORES')
  else
    rows = redis.call('ZREVRANGEBYSCORE', key, '+inf', '(' .. last[2], 'WITHSCORES')
    local ties = redis.call('ZRANGEBYSCORE', key, last[2], last[2], 'WITHSCORES', 'LIMIT', 0, top - #rows / 2)
    for _, v in ipairs(ties) do rows[#rows + 1] = v end
  end
end
local own = redis.call('ZSCORE', key, me)
local mine = {}
if own then mine = {own, redis.call('ZCOUNT', key, '(' .. own, '+inf') + 1} end
return {rows, mine}
)lua");

// One more failed sign-in for a name, in a window that starts with the first.
const RedisScript kFailure(R"lua(
local n = redis.call('INCR', KEYS[1])
if n == 1 then redis.call('EXPIRE', KEYS[1], ARGV[1]) end
return n
)lua");

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

[[noreturn]] void Unavailable() { throw Refusal{503, "the services' store cannot be reached; try again shortly", 1}; }

/// Redis answered, but not as the services' own scripts answer: a store in a state the
/// services did not leave it in.
[[noreturn]] void Broken(const RedisReply& reply) {
  if (reply.kind == RedisReply::Kind::Unreachable) Unavailable();
  throw Refusal{500, "the services' store answered unexpectedly"};
}

RedisReply Checked(RedisReply reply) {
  if (!reply.ok()) Broken(reply);
  return reply;
}

std::int64_t NumberOf(const RedisReply& reply) {
  if (reply.kind == RedisReply::Kind::Integer) return reply.integer;
  if (reply.kind != RedisReply::Kind::String) Broken(reply);
  std::int64_t n = 0;
  const char* end = reply.text.data() + reply.text.size();
  // The whole text has to be read, or the number is not taken: of "3e+17" the integer parse reads
  // only the 3 and stops, and the double parse below gives 300000000000000000.
  if (auto [ptr, ec] = std::from_chars(reply.text.data(), end, n); ec == std::errc() && ptr == end) return n;
  // A sorted set's score comes back as a double's text.
  double d = 0;
  if (auto [ptr, ec] = std::from_chars(reply.text.data(), end, d); ec == std::errc() && ptr == end && std::isfinite(d))
    return static_cast<std::int64_t>(std::llround(d));
  Broken(reply);
}

const std::string& TextOf(const RedisReply& reply) {
  if (reply.kind != RedisReply::Kind::String) Broken(reply);
  return reply.text;
}

/// A saved game's description from the five fields name, playedMs, description, modifiedMs
/// and revision, starting at `first`.
json GameOf(const std::vector<RedisReply>& fields, std::size_t first) {
  // Commit passes first = 1, since its reply starts with what was kept, and so needs six elements;
  // Open and Read pass 0.
  if (fields.size() < first + 5) throw Refusal{500, "the services' store answered unexpectedly"};
  return json{{"name", TextOf(fields[first])},
              {"totalPlayedMs", NumberOf(fields[first + 1])},
              {"description", TextOf(fields[first + 2])},
              {"lastModifiedMs", NumberOf(fields[first + 3])},
              {"revision", NumberOf(fields[first + 4])}};
}

std::string Base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

std::string FromBase64(const std::string& text, std::size_t maxBytes) {
  // Four characters carry three bytes; the 3 more leave room for a last group that is cut short:
  // 10 characters get 2 * 3 + 3 = 9 bytes.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t size = 0;
  const char* end = nullptr;
  // Given &end, libsodium stops at the first character that is not base64 and still returns 0, so
  // only the comparison with the text's end shows that all of it was read.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &size, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    throw Refusal{400, "the field \"bytes\" is not base64"};
  if (size > maxBytes)
    throw Refusal{413, "the saved game is " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(maxBytes) + " a saved game keeps"};
  out.resize(size);
  return out;
}

ApiAnswer Ok(json body) {
  ApiAnswer answer;
  answer.body = std::move(body);
  return answer;
}

}  // namespace

Api::Api(ApiSettings settings) : settings_(std::move(settings)) {}

std::size_t Api::maxBodyBytes() const {
  return (settings_.maxSavedGameBytes + 2) / 3 * 4 + settings_.maxDescriptionBytes * 6 + 64 * 1024;
}

Redis& Api::Connection() {
  // One for each thread, made at its first call and kept until the thread ends, so no two threads
  // share a Redis object and it needs no lock here.
  thread_local std::unique_ptr<Redis> connection;
  if (!connection) connection = std::make_unique<Redis>(settings_.redis);
  return *connection;
}

ApiAnswer Api::Handle(std::string_view method, std::string_view path, std::string_view authorization,
                      std::string_view body) {
  try {
    if (path == "/v1/health") {
      if (method != "GET") throw Refusal{405, "/v1/health is asked with GET"};
      return Health();
    }
    if (method != "POST") throw Refusal{405, std::string(path) + " is asked with POST"};
    // Sign-in comes before any token exists, and sign-out needs the token itself, not just the
    // player, so neither goes through the table below.
    if (path == "/v1/signin") return SignIn(body);
    if (path == "/v1/signout") return SignOut(authorization);
    using Handler = ApiAnswer (Api::*)(const std::string&, std::string_view);
    static const std::pair<std::string_view, Handler> kHandlers[] = {
        {"/v1/saves/open", &Api::Open},       {"/v1/saves/read", &Api::Read},
        {"/v1/saves/commit", &Api::Commit},   {"/v1/saves/delete", &Api::Delete},
        {"/v1/scores/submit", &Api::Submit},  {"/v1/scores/load", &Api::Load},
    };
    for (const auto& [name, handler] : kHandlers) {
      // The token is looked up only once the path has matched: an unknown path is answered 404
      // with or without one.
      if (name == path) return (this->*handler)(SessionPlayer(authorization), body);
    }
    throw Refusal{404, "no such request: " + std::string(path)};
  } catch (const Refusal& refusal) {
    ApiAnswer answer;
    answer.status = refusal.status;
    answer.body = json{{"error", refusal.reason}};
    answer.retryAfterSeconds = refusal.retryAfterSeconds;
    return answer;
  }
}

ApiAnswer Api::Health() {
  const RedisReply pong = Connection().Command({"PING"});
  if (!pong.ok()) Unavailable();
  return Ok(json{{"redis", "ok"}});
}

ApiAnswer Api::SignIn(std::string_view text) {
  const json body = Requests::Object(text, {"player", "secret"});
  const std::string player = Requests::Name(body, "player", NameKind::Player);
  const std::string secret = Requests::Text(body, "secret", Accounts::kMaxSecretBytes);
  if (secret.size() < Accounts::kMinSecretBytes)
    throw Refusal{400, "the secret is shorter than " + std::to_string(Accounts::kMinSecretBytes) + " bytes"};
  Redis& redis = Connection();
  const std::string failuresKey = Keys::SignInFailures(player);

  // Counted before any hash is computed: guessing costs the guesser, not the services.
  if (const RedisReply failures = Checked(redis.Command({"GET", failuresKey}));
      !failures.nil() && NumberOf(failures) >= settings_.signInFailureLimit) {
    const RedisReply ttl = Checked(redis.Command({"TTL", failuresKey}));
    // The count may run out between the GET and the TTL, and TTL then gives -2; the caller is told
    // to wait 1 s instead.
    const int wait = static_cast<int>(std::max<std::int64_t>(1, ttl.integer));
    throw Refusal{429, "too many failed sign-ins for this name; try again in " + std::to_string(wait) + " s", wait};
  }

  const std::string accountKey = Keys::Account(player);
  bool created = false;
  RedisReply stored = Checked(redis.Command({"HGET", accountKey, "secret"}));
  if (stored.nil()) {
    // A name nobody has yet: the first secret it is signed in with makes the account.
    const auto hash = Accounts::HashSecret(secret, settings_.hashCost);
    if (!hash) throw Refusal{503, "the services are too busy to sign in now; try again shortly", 1};
    // Two devices may claim a new name at once. HSETNX writes the secret for just one of them and
    // answers 1; the other gets 0, reads the winner's hash and has its own secret checked against
    // it below, like any later sign-in.
    const RedisReply made = Checked(redis.Command({"HSETNX", accountKey, "secret", *hash}));
    if (made.integer == 1) {
      Checked(redis.Command({"HSET", accountKey, "createdMs", std::to_string(NowMs())}));
      created = true;
    } else {
      stored = Checked(redis.Command({"HGET", accountKey, "secret"}));  // made meanwhile
    }
  }
  // The maker of the account skips the check, which would cost a second hash. A field that is gone
  // again by now is not a string and is refused.
  if (!created && (stored.kind != RedisReply::Kind::String || !Accounts::SecretMatches(secret, stored.text))) {
    // Sign-ins refused with 429 never get here, and kFailure sets the expiry only at a count of 1,
    // so trying on does not lengthen the window.
    Checked(redis.Run(kFailure, {failuresKey}, {std::to_string(settings_.signInWindowSeconds)}));
    throw Refusal{401, "wrong secret for this player name"};
  }
  // The right secret clears the count, so that old slips do not add up with new ones.
  Checked(redis.Command({"DEL", failuresKey}));
  const std::string token = Accounts::NewToken();
  // Stored before it is answered, so a token the client gets already works. The lifetime runs from
  // here: SessionPlayer only reads the key and does not extend it.
  Checked(redis.Command({"SET", Keys::Session(Accounts::TokenDigest(token)), player, "EX",
                         std::to_string(settings_.sessionSeconds)}));
  return Ok(json{{"player", player}, {"token", token}, {"created", created}});
}

std::string Api::SessionPlayer(std::string_view authorization) {
  constexpr std::string_view kBearer = "Bearer ";
  if (authorization.substr(0, kBearer.size()) != kBearer)
    throw Refusal{401, "sign in first: the request carries no session token"};
  const std::string_view token = authorization.substr(kBearer.size());
  if (!Accounts::LooksLikeToken(token)) throw Refusal{401, "the session token is not one the services give"};
  const RedisReply player = Checked(Connection().Command({"GET", Keys::Session(Accounts::TokenDigest(token))}));
  if (player.nil()) throw Refusal{401, "the session token is unknown or has run out; sign in again"};
  return TextOf(player);
}

ApiAnswer Api::SignOut(std::string_view authorization) {
  // Called for its checks alone: it throws unless the header is "Bearer " and a live token, which
  // is what lets the 7 characters of that prefix be cut off next.
  SessionPlayer(authorization);
  const std::string_view token = authorization.substr(7);
  Checked(Connection().Command({"DEL", Keys::Session(Accounts::TokenDigest(token))}));
  return Ok(json::object());
}

ApiAnswer Api::Open(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"name", "modifiedMs"});
  const std::string name = Requests::Name(body, "name", NameKind::SavedGame);
  // A game made here is dated by the device's clock, as its commits are.
  const std::int64_t modified = Requests::Integer(body, "modifiedMs", 0, Requests::kMaxExactInteger, NowMs());
  // Existence check, creation and reading are one script, so two devices opening a new name at
  // once get the same game: the first makes it and the second finds it.
  const RedisReply game =
      Checked(Connection().Run(kOpen, {Keys::SavedGame(player, name)}, {name, std::to_string(modified)}));
  return Ok(json{{"game", GameOf(game.elements, 0)}});
}

ApiAnswer Api::Read(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"name"});
  const std::string name = Requests::Name(body, "name", NameKind::SavedGame);
  const RedisReply fields = Checked(Connection().Command(
      {"HMGET", Keys::SavedGame(player, name), "name", "playedMs", "description", "modifiedMs", "revision", "bytes"}));
  // HMGET gives one value for each field asked, nil for each when the key does not exist, so a nil
  // name means no game.
  if (fields.elements.size() != 6) Broken(fields);
  if (fields.elements[0].nil()) throw Refusal{404, "no saved game of that name"};
  return Ok(json{{"game", GameOf(fields.elements, 0)}, {"bytes", Base64(TextOf(fields.elements[5]))}});
}

ApiAnswer Api::Commit(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"name", "bytes", "totalPlayedMs", "description", "modifiedMs", "commit"});
  const std::string name = Requests::Name(body, "name", NameKind::SavedGame);
  const std::string commit = Requests::Identifier(body, "commit");
  const std::int64_t played = Requests::Integer(body, "totalPlayedMs", 0, Requests::kMaxExactInteger);
  const std::string description = Requests::Text(body, "description", settings_.maxDescriptionBytes);
  // The device's clock at the commit, as the player's other devices will show it.
  const std::int64_t modified = Requests::Integer(body, "modifiedMs", 0, Requests::kMaxExactInteger, NowMs());
  const std::string bytes = FromBase64(Requests::Text(body, "bytes", maxBodyBytes()), settings_.maxSavedGameBytes);
  // With 5000 ms stored, a new commit of 4000 is answered "stored" and writes nothing, while one
  // of 5000 is "sent" and raises the revision. Only the last commit taken is remembered, so
  // "repeated" is found against that one; it is tested first, since the same commit ties with
  // itself and would otherwise be taken again.
  const RedisReply reply = Checked(Connection().Run(
      kCommit, {Keys::SavedGame(player, name)},
      {commit, std::to_string(played), description, std::to_string(modified), bytes}));
  if (reply.elements.empty()) Broken(reply);
  const std::string& kept = TextOf(reply.elements[0]);
  if (kept == "missing") throw Refusal{404, "no saved game of that name (deleted since it was opened?)"};
  return Ok(json{{"game", GameOf(reply.elements, 1)}, {"kept", kept}});
}

ApiAnswer Api::Delete(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"name"});
  const std::string name = Requests::Name(body, "name", NameKind::SavedGame);
  const RedisReply gone = Checked(Connection().Command({"DEL", Keys::SavedGame(player, name)}));
  // DEL gives the number of keys removed, so deleting again after a lost answer gets 404.
  if (gone.integer == 0) throw Refusal{404, "no saved game of that name"};
  return Ok(json::object());
}

ApiAnswer Api::Submit(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"leaderboard", "score", "post"});
  const std::string board = Requests::Name(body, "leaderboard", NameKind::Leaderboard);
  const std::int64_t score = Requests::Integer(body, "score", -Requests::kMaxExactInteger, Requests::kMaxExactInteger);
  const std::string post = Requests::Identifier(body, "post");
  // With a best of 900, a post of 700 is "taken" and answered 900. The same post sent again gets
  // that remembered 900, even if the best has risen to 1200 since, until scorePostSeconds have
  // passed.
  const RedisReply reply =
      Checked(Connection().Run(kSubmit, {Keys::Leaderboard(board), Keys::ScorePosted(board, player, post)},
                               {player, std::to_string(score), std::to_string(settings_.scorePostSeconds)}));
  if (reply.elements.size() != 2) Broken(reply);
  return Ok(json{{"best", NumberOf(reply.elements[1])}, {"repeated", TextOf(reply.elements[0]) == "repeated"}});
}

ApiAnswer Api::Load(const std::string& player, std::string_view text) {
  const json body = Requests::Object(text, {"leaderboard", "top"});
  const std::string board = Requests::Name(body, "leaderboard", NameKind::Leaderboard);
  // 0 asks for the player's own line alone: the script then reads no rows.
  const std::int64_t top = Requests::Integer(body, "top", 0, 100);
  // Take top 3 and the scores A 90, B 80, C 80, D 80. The third place has 80, so the script reads
  // A as the one above it, then the first 3 - 1 = 2 ties in name order, B and C. D is left out of
  // the rows, but as the asking player still gets its own rank: one scored more, so 2.
  const RedisReply reply = Checked(Connection().Run(kLoad, {Keys::Leaderboard(board)}, {player, std::to_string(top)}));
  if (reply.elements.size() != 2) Broken(reply);
  const auto& rows = reply.elements[0].elements;
  std::vector<std::pair<std::string, std::int64_t>> lines;
  for (std::size_t i = 0; i + 1 < rows.size(); i += 2) lines.emplace_back(TextOf(rows[i]), NumberOf(rows[i + 1]));
  // Best first; players on the same score share its rank and are listed by name.
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    // std::string compares by bytes, as Redis does among equal scores, so this order agrees with
    // the ties the script picked.
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  json topLines = json::array();
  int rank = 0;
  for (std::size_t i = 0; i < lines.size() && static_cast<std::int64_t>(i) < top; ++i) {
    // Scores of 90, 80, 80, 70 get ranks 1, 2, 2, 4: a new score takes its place in the list, so
    // shared ranks leave a gap, which agrees with the script's count for the player's own rank.
    if (i == 0 || lines[i].second != lines[i - 1].second) rank = static_cast<int>(i) + 1;
    topLines.push_back(json{{"player", lines[i].first}, {"score", lines[i].second}, {"rank", rank}});
  }
  json own = nullptr;
  const auto& mine = reply.elements[1].elements;
  // Without a score on this leaderboard the script sends an empty list, and own stays null.
  if (mine.size() == 2) own = json{{"player", player}, {"score", NumberOf(mine[0])}, {"rank", NumberOf(mine[1])}};
  return Ok(json{{"top", topLines}, {"player", own}});
}
