/*
 * Carries saved games and leaderboard scores to a server as JSON over HTTP. An operation checks
 * its input, builds a body and calls Ask; Begin starts the request, and Ended either puts it in
 * retries_ or turns the result into an Answer for the operation's callback, which replies through
 * answers_. Poll, run in the frame's answers phase, restarts due retries and moves the transfers
 * on. A successful sign-in sets token_ for later requests, and signIns_ lets a sign-out overrule a
 * sign-in still under way. Scores go into a queue file before they are sent, so they can outlive
 * the session.
 */
#include "platform/services/OnlineGameServices.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/FolderGameServices.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

constexpr int kAttempts = 3;               // a request and up to two retries
constexpr std::size_t kMaxQueuedScores = 1000;
constexpr std::chrono::milliseconds kSignInTimeout{10000};
// The limit is for one try, not for the whole call. A server that never answers costs three tries
// of 15 s plus waits of 200 and 800 ms, so about 46 s pass before the operation fails.
constexpr std::chrono::milliseconds kRequestTimeout{15000};
// One limit for everything still under way at closing, not one per request.
constexpr std::chrono::milliseconds kClosingWait{2000};

/// The length of the UTF-8 character at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
  // 11110xxx is 4. For 0xC3, 0xC3 >> 5 is 6, so two bytes are expected. A continuation byte in
  // this place gives 0.
  const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // Checked before the loop below, which would otherwise read past the end when a character is cut
  // short.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    // Continuation bytes have the form 10xxxxxx, so their top two bits equal 2.
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
  }
  return n;
}

/// Whether the bytes are UTF-8 text, as JSON carries them.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
    if ((n = Utf8Length(s, i)) == 0) return false;
  }
  return true;
}

/// The text with every byte that is not UTF-8 replaced by U+FFFD.
std::string AsUtf8(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = Utf8Length(s, i);
    out += n ? s.substr(i, n) : std::string_view("\xEF\xBF\xBD");
    // A bad byte moves on by one, so a good character right after it is still found. "caf"
    // followed by a lone 0xC3 becomes "caf" and one U+FFFD.
    i += n ? n : 1;
  }
  return out;
}

// The limit counts bytes, not characters, so accented letters use up more of it.
bool GoodName(std::string_view name) {
  return !name.empty() && name.size() <= OnlineGameServices::kMaxNameBytes && IsUtf8(name);
}

/// A name as a folder's name: lower-case letters, digits, '.', '-' and '_' as they are,
/// every other byte as %XX.
std::string FolderNameOf(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : name) {
    // Capitals are escaped as well, so names differing only in case get different folders even on
    // a file system that ignores case: "Ann" becomes "%41nn". '%' itself becomes "%25", which
    // keeps an escaped name apart from one that merely looks escaped.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  // "." and ".." would name the folder itself or its parent, so their first dot is escaped: "%2E"
  // and "%2E.".
  return out == "." || out == ".." ? "%2E" + out.substr(1) : out;
}

/// Random bytes as URL-safe base64: new secrets, and the identifiers that let the server
/// tell a request sent twice.
std::string RandomText(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // The length libsodium reports includes a closing zero byte, which the resize below cuts off. 32
  // random bytes make 43 characters and 16 make 22.
  std::string out(sodium_base64_encoded_len(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(out.data(), out.size(), raw.data(), raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // The text returned still holds the secret; only this raw copy is wiped.
  sodium_memzero(raw.data(), raw.size());
  out.resize(out.size() - 1);
  return out;
}

std::string Base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // Drops the closing zero byte that libsodium writes, which would otherwise end up inside the
  // JSON string.
  out.pop_back();
  return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
  // Four characters decode to at most three bytes; the extra 3 leaves room for an incomplete last
  // group. Eight characters get 9 bytes of room and need at most 6.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t size = 0;
  const char* end = nullptr;
  // When given an end pointer, libsodium stops at the first character it does not know and still
  // reports success. Comparing that pointer with the end of the text is what refuses trailing
  // rubbish.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &size, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(size);
  return out;
}

// Answers nullptr for a value that is not an object, so the readers below can be used on any JSON,
// including the null body of an answer that did not parse. The pointer is valid only as long as j
// is.
const Json* Member(const Json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Strict about the type: 3.0 or "3" is not accepted. On false, out keeps its former value.
bool ReadInt(const Json& j, const char* key, std::int64_t& out) {
  const Json* v = Member(j, key);
  if (!v || !v->is_number_integer()) return false;
  out = v->get<std::int64_t>();
  return true;
}

bool ReadText(const Json& j, const char* key, std::string& out) {
  const Json* v = Member(j, key);
  if (!v || !v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

// All five fields must be there with the right type, or there is no game. The revision has to be
// present but is not passed on in SavedGame.
std::optional<SavedGame> GameOf(const Json& j) {
  SavedGame game;
  std::int64_t revision = 0;
  const Json* g = Member(j, "game");
  if (!g || !ReadText(*g, "name", game.name) || !ReadInt(*g, "totalPlayedMs", game.totalPlayedMs) ||
      !ReadText(*g, "description", game.description) || !ReadInt(*g, "lastModifiedMs", game.lastModifiedMs) ||
      !ReadInt(*g, "revision", revision))
    return std::nullopt;
  return game;
}

std::optional<LeaderboardEntry> EntryOf(const Json& j) {
  LeaderboardEntry entry;
  std::int64_t rank = 0;
  if (!ReadText(j, "player", entry.player) || !ReadInt(j, "score", entry.score) || !ReadInt(j, "rank", rank) ||
      rank < 1 || rank > 1'000'000'000)
    return std::nullopt;
  entry.rank = static_cast<int>(rank);
  return entry;
}

}  // namespace

/// How a request ended, as the operations read it.
struct OnlineGameServices::Answer {
  ServiceStatus status = ServiceStatus::Failed;  // Success: a 2xx answer holding a JSON object
  long httpStatus = 0;                           // 0: no answer came
  Json body;
  std::string problem;  // what went wrong, for the log: the server's reason, or the network's
  int attempts = 1;
};

/// A request on its way, kept whole for its retries.
struct OnlineGameServices::Call {
  ServiceOperation op;
  std::string path;
  HttpTransfers::Request request;
  std::function<void(const Answer&)> done;
  // Counts from 0, so the try under way is attempt + 1; Ended reports that sum as
  // Answer::attempts.
  int attempt = 0;
  int maxAttempts = kAttempts;
  bool changes = false;  // a commit, deletion or score: given time to end when the game closes
};

OnlineGameServices::OnlineGameServices(World& world, OnlineServicesSettings settings)
    : world_(world),
      url_(settings.url),
      userName_(settings.userName.empty() ? FolderGameServices::LoginName() : settings.userName),
      password_(std::move(settings.password)),
      answers_(world) {
  while (!url_.empty() && url_.back() == '/') url_.pop_back();
  if (settings.folder.empty()) {
    std::string server = url_.substr(url_.find("://") == std::string::npos ? 0 : url_.find("://") + 3);
    std::transform(server.begin(), server.end(), server.begin(), [](unsigned char c) { return std::tolower(c); });
    folder_ = world.Service<AppFolders>().DataDir() / "online" / FolderNameOf(server) / FolderNameOf(userName_);
  } else {
    folder_ = settings.folder;
  }
  if (sodium_init() < 0) Log::Error("Game services: libsodium cannot start (no random source)");
  // The frame may still hold this system when these services go inside one of its answers:
  // it then finds them gone and does nothing.
  system_ = world.AddFrameSystem(FramePhase::Answers, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) Poll();
  });
}

OnlineGameServices::~OnlineGameServices() {
  // The order matters. The frame system goes first so that no new Poll starts, and closing_ is set
  // before the wait so that Ended does not put a failed request back into retries_, where nothing
  // would start it again.
  world_.RemoveFrameSystem(system_);
  alive_.reset();
  closing_ = true;
  retries_.clear();
  // Reads alone do not hold up closing. Once a change is counted, though, the wait covers every
  // request in http_. A score that stays unanswered is still in the queue file for the next
  // sign-in.
  if (changesUnderWay_ > 0 && !http_.Wait(kClosingWait))
    Log::Warning("Game services: closing with " + std::to_string(http_.underWay()) + " request(s) to " + url_ +
                 " unanswered");
}

bool OnlineGameServices::IsServerUrl(const std::string& text) {
  std::string rest;
  if (text.rfind("http://", 0) == 0) rest = text.substr(7);
  else if (text.rfind("https://", 0) == 0) rest = text.substr(8);
  else return false;
  // One closing slash is allowed. Any other path is refused further down, because '/' is not among
  // the characters a host may have.
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty() || rest.size() > 255) return false;
  std::string host = rest;
  // A last colon with a ']' after it belongs to an IPv6 address, not to a port. "[::1]" therefore
  // has no port, while "[::1]:80" splits into host "[::1]" and port "80".
  if (const auto colon = rest.rfind(':'); colon != std::string::npos && rest.find(']', colon) == std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    // The length is tested before std::stoi, so at most five digits are converted and the number
    // cannot overflow. 0 and anything above 65535 are refused.
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit) || std::stoi(port) < 1 ||
        std::stoi(port) > 65535)
      return false;
    host = rest.substr(0, colon);
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    // Between the brackets only the characters are checked, not whether they form a valid IPv6
    // address.
    host = host.substr(1, host.size() - 2);
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; });
  }
  return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-';
  });
}

std::int64_t OnlineGameServices::NowMs() const { return Clock::ToUnixMs(world_.Service<WorldClock>().Now()); }

// Includes calls waiting for their next try, which http_ does not know about; Flush relies on this
// to know when everything has ended.
std::size_t OnlineGameServices::underWay() const { return http_.underWay() + retries_.size(); }

// The single way out for all requests. The body and the token are fixed here, so a retry repeats
// exactly what was first sent, even if the player has signed out since.
void OnlineGameServices::Ask(ServiceOperation op, std::string path, Json body, std::function<void(const Answer&)> done) {
  auto call = std::make_shared<Call>();
  call->op = op;
  call->path = std::move(path);
  call->request.url = url_ + call->path;
  call->request.body = DumpJson(body);
  // A sign-in goes without a token, since it is what obtains one. Signing out does send it, so the
  // server can tell which session to end.
  if (call->path != "/v1/signin" && !token_.empty()) call->request.authorization = "Bearer " + token_;
  call->request.timeout = op == ServiceOperation::Authenticate ? kSignInTimeout : kRequestTimeout;
  // A saved game comes back as base64, four characters for three bytes; the extra 1 MiB leaves
  // room for the JSON around it.
  call->request.maxAnswerBytes = kMaxSavedGameBytes / 3 * 4 + (1u << 20);
  // Offline, the loading screen should not wait for retries: a sign-in is asked once.
  call->maxAttempts = op == ServiceOperation::Authenticate ? 1 : kAttempts;
  call->changes = op == ServiceOperation::CommitSavedGame || op == ServiceOperation::DeleteSavedGame ||
                  op == ServiceOperation::ReportScore;
  call->done = std::move(done);
  // Counted once per call, not per try. Ended takes it off again only when the call is finished,
  // so a change between two tries still counts.
  if (call->changes) ++changesUnderWay_;
  Begin(std::move(call));
}

void OnlineGameServices::Begin(std::shared_ptr<Call> call) {
  // Start gets a copy, because the original must stay whole in the call for a possible retry.
  HttpTransfers::Request request = call->request;
  http_.Start(std::move(request), [this, call](HttpResult result) { Ended(call, std::move(result)); });
}

void OnlineGameServices::Ended(std::shared_ptr<Call> call, HttpResult result) {
  // These three statuses usually mean a gateway or an overloaded server, so another try may
  // succeed. Other answers, 500 included, are final.
  const bool busy = result.status == 502 || result.status == 503 || result.status == 504;
  // With three tries allowed, attempts 0 and 1 may be followed by another and attempt 2 may not. A
  // sign-in has one try, so it never gets in here.
  if ((!result.answered() || busy) && call->attempt + 1 < call->maxAttempts && !closing_) {
    // Sent again a little later, the same request: a commit or a score carries its own
    // identifier, so the server takes it once even if the first one did reach it.
    const int waitMs = result.retryAfterSeconds > 0 ? std::min(result.retryAfterSeconds, 5) * 1000
                                                    : (call->attempt == 0 ? 200 : 800);
    ++call->attempt;
    retries_.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs), call);
    return;
  }
  if (call->changes) --changesUnderWay_;
  Answer answer;
  answer.httpStatus = result.status;
  answer.attempts = call->attempt + 1;
  const std::string what = std::string(ServiceOperationName(call->op)) + " at " + url_;
  if (!result.answered()) {
    answer.problem = "cannot reach " + url_ + ": " + result.problem;
  } else {
    std::string error;
    auto parsed = ParseJson<Json>(result.body, error);
    // A body that is not a JSON object is left null. That fails a 2xx answer below, while an error
    // status only loses the server's reason.
    if (parsed && parsed->is_object()) answer.body = std::move(*parsed);
    if (result.status >= 200 && result.status < 300) {
      if (answer.body.is_object()) answer.status = ServiceStatus::Success;
      else answer.problem = "the answer to " + what + " is not the services' JSON";
    } else {
      std::string reason;
      ReadText(answer.body, "error", reason);
      answer.problem = what + " answered " + std::to_string(result.status) + (reason.empty() ? "" : ": " + reason);
      // Only 401 and 404 get a status of their own; the other failures keep the default Failed,
      // including a request that was never answered.
      if (result.status == 401) answer.status = ServiceStatus::NotAuthenticated;
      if (result.status == 404) answer.status = ServiceStatus::NotFound;
    }
  }
  if (call->done) call->done(answer);
}

void OnlineGameServices::Poll() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<std::shared_ptr<Call>> due;
  for (auto it = retries_.begin(); it != retries_.end();) {
    if (it->first <= now) {
      due.push_back(std::move(it->second));
      it = retries_.erase(it);
    } else {
      ++it;
    }
  }
  // Started before http_.Poll, so a due retry already moves on in this pass. A request that fails
  // during that poll may add to retries_, by which time the walk over the list is over.
  for (auto& call : due) Begin(std::move(call));
  http_.Poll();
}

// Runs the same Poll as the frame does until nothing is left or the limit has passed. Even a limit
// of zero gives the requests one pass.
bool OnlineGameServices::Flush(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    Poll();
    if (underWay() == 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return false;
    auto until = end;
    // Waiting no longer than the earliest retry lets the loop come back in time to start it.
    // Rounding to whole milliseconds can give 0, hence the minimum of 1 below.
    for (const auto& [at, call] : retries_) until = std::min(until, at);
    http_.Wait(std::max(std::chrono::milliseconds(1),
                        std::chrono::duration_cast<std::chrono::milliseconds>(until - now)));
  }
}

void OnlineGameServices::SessionLost(const Answer& answer) {
  // Several requests can come back with 401 for the same session. The first signs the player out,
  // and the rest find signedIn_ false and add no further warnings.
  if (answer.status != ServiceStatus::NotAuthenticated || !signedIn_) return;
  Log::Warning("Game services: the session of \"" + userName_ + "\" has ended (" + answer.problem + "); signed out");
  signedIn_ = false;
  token_.clear();
  // Makes a sign-in begun before this moment end as failed, just as SignOut does.
  ++signIns_;
}

// A given password comes before the kept secret and is never written to disk. Otherwise the secret
// in the folder is used, or made on first use. No value means there is nothing to sign in with.
std::optional<std::string> OnlineGameServices::Secret() {
  if (!password_.empty()) return password_;
  const fs::path path = folder_ / "secret";
  std::error_code ec;
  if (fs::exists(path, ec)) {
    auto text = AtomicFile::Read(path, 4096);
    while (text && !text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
    if (text && text->size() >= 8) return text;
    // Left as it is: it may be the only copy of the player's secret.
    Log::Error("Game services: the kept secret " + path.string() + " cannot be read");
    return std::nullopt;
  }
  const std::string secret = RandomText(32);
  fs::create_directories(folder_, ec);
  // The folder is limited to its owner before the secret is written, as the file gets its own
  // permissions only after the write.
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::replace, ec);
  // A secret that was not kept is not used either: the player would be registered under one that
  // the next start no longer knows.
  if (!AtomicFile::Write(path, secret)) {
    Log::Error("Game services: a new secret cannot be kept in " + path.string() + "; not signing in with it");
    return std::nullopt;
  }
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  Log::Info("Game services: a new secret for \"" + userName_ + "\" is kept in " + path.string() +
            " (readable by you only); give it to another machine to sign in there as the same player");
  return secret;
}

void OnlineGameServices::Authenticate(std::function<void(bool)> done) {
  const auto op = ServiceOperation::Authenticate;
  // Every outcome, including those found before a request is made, ends in this one function. An
  // empty token means failure. signIns holds the count at the time of asking: if it was 4 and a
  // sign-out makes it 5 before the reply is handled, the sign-in fails even with a good token.
  auto finish = [this, op, done = std::move(done), signIns = signIns_](std::string token, std::string problem) {
    answers_.Send(op, [this, token = std::move(token), problem = std::move(problem), signIns, done] {
      const bool success = !token.empty() && signIns == signIns_;  // a sign-out since then wins
      if (success) {
        signedIn_ = true;
        token_ = token;
        Log::Info("Game services: signed in as \"" + userName_ + "\" at " + url_);
        // Sends the waiting scores as soon as there is a token, before the caller hears of the
        // success.
        PostQueued();
      } else {
        Log::Warning("Game services: signing in as \"" + userName_ + "\" failed (" +
                     (token.empty() ? problem : "signed out meanwhile") + ")");
      }
      if (done) done(success);
    });
  };
  if (answers_.ShouldFail(op)) return finish("", "told to fail");
  if (!GoodName(userName_)) return finish("", "the player name is not 1 to 100 bytes of text");
  const auto secret = Secret();
  if (!secret) return finish("", "no secret to sign in with");
  Ask(op, "/v1/signin", Json{{"player", userName_}, {"secret", *secret}}, [finish](const Answer& a) {
    std::string token;
    if (a.status == ServiceStatus::Success && !ReadText(a.body, "token", token))
      return finish("", "the sign-in answer holds no session token");
    finish(token, a.problem);
  });
}

void OnlineGameServices::SignOut() {
  if (signedIn_) {
    Log::Info("Game services: \"" + userName_ + "\" signed out");
    // The server forgets the session too; nobody waits for its answer.
    Ask(ServiceOperation::Authenticate, "/v1/signout", Json::object(), {});
    // Gives the request a first push now instead of at the next frame.
    http_.Poll();
  }
  signedIn_ = false;
  token_.clear();
  // Done even when nobody is signed in, because a sign-in may still be under way and has to lose.
  ++signIns_;
}

void OnlineGameServices::OpenSavedGame(const std::string& name, std::function<void(ServiceStatus, SavedGame)> done) {
  const auto op = ServiceOperation::OpenSavedGame;
  auto finish = [this, op, done = std::move(done)](ServiceStatus status, SavedGame game) {
    answers_.Send(op, [status, game = std::move(game), done] {
      if (done) done(status, game);
    });
  };
  // A bad name is Failed here, whereas reading, committing and deleting answer NotFound: a game
  // with such a name cannot exist.
  if (answers_.ShouldFail(op) || !GoodName(name)) return finish(ServiceStatus::Failed, {});
  if (!signedIn_) return finish(ServiceStatus::NotAuthenticated, {});
  Ask(op, "/v1/saves/open", Json{{"name", name}, {"modifiedMs", NowMs()}}, [this, finish](const Answer& a) {
    // Comes before the reply, so signedIn_ is already false by the time the caller learns of a
    // lost session. The other operations keep the same order.
    SessionLost(a);
    auto game = a.status == ServiceStatus::Success ? GameOf(a.body) : std::nullopt;
    if (a.status == ServiceStatus::Success && !game) {
      Log::Error("Game services: the answer to OpenSavedGame at " + url_ + " is not a saved game");
      return finish(ServiceStatus::Failed, {});
    }
    if (a.status != ServiceStatus::Success) Log::Warning("Game services: " + a.problem);
    // A 404 is passed on as Failed, so a caller of this operation never gets NotFound. Without a
    // game, the reply holds an empty SavedGame.
    finish(a.status == ServiceStatus::NotFound ? ServiceStatus::Failed : a.status, game.value_or(SavedGame{}));
  });
}

void OnlineGameServices::ReadSavedGame(const SavedGame& game, std::function<void(ServiceStatus, std::string)> done) {
  const auto op = ServiceOperation::ReadSavedGame;
  auto finish = [this, op, done = std::move(done)](ServiceStatus status, std::string bytes) {
    answers_.Send(op, [status, bytes = std::move(bytes), done]() mutable {
      if (done) done(status, std::move(bytes));
    });
  };
  if (answers_.ShouldFail(op)) return finish(ServiceStatus::Failed, {});
  if (!signedIn_) return finish(ServiceStatus::NotAuthenticated, {});
  if (!GoodName(game.name)) return finish(ServiceStatus::NotFound, {});
  Ask(op, "/v1/saves/read", Json{{"name", game.name}}, [this, finish](const Answer& a) {
    SessionLost(a);
    if (a.status != ServiceStatus::Success) {
      // A game that is not there is an ordinary answer to a read and is not logged.
      if (a.status != ServiceStatus::NotFound) Log::Warning("Game services: " + a.problem);
      return finish(a.status, {});
    }
    std::string text;
    std::optional<std::string> bytes;
    // The answer must describe a saved game as well as hold its bytes. Bytes that do not decode
    // are reported as a failure, never as an empty game.
    if (GameOf(a.body) && ReadText(a.body, "bytes", text)) bytes = FromBase64(text);
    if (!bytes) {
      Log::Error("Game services: the answer to ReadSavedGame at " + url_ + " is not a saved game's bytes");
      return finish(ServiceStatus::Failed, {});
    }
    finish(ServiceStatus::Success, std::move(*bytes));
  });
}

void OnlineGameServices::CommitSavedGame(const SavedGame& game, std::string bytes, std::int64_t totalPlayedMs,
                                         std::string description, std::function<void(ServiceStatus, SavedGame)> done) {
  const auto op = ServiceOperation::CommitSavedGame;
  auto finish = [this, op, done = std::move(done)](ServiceStatus status, SavedGame kept) {
    answers_.Send(op, [status, kept = std::move(kept), done] {
      if (done) done(status, kept);
    });
  };
  if (answers_.ShouldFail(op)) return finish(ServiceStatus::Failed, {});
  // Tested before the sign-in check, so a game that is too large is reported even when the player
  // is signed out.
  if (bytes.size() > kMaxSavedGameBytes) {
    Log::Error("The saved game \"" + game.name + "\" was not committed: " + std::to_string(bytes.size()) +
               " bytes, more than the " + std::to_string(kMaxSavedGameBytes) + " a saved game keeps");
    return finish(ServiceStatus::Failed, {});
  }
  if (!signedIn_) return finish(ServiceStatus::NotAuthenticated, {});
  if (!GoodName(game.name)) return finish(ServiceStatus::NotFound, {});
  // JSON text has to be UTF-8. Only the description is repaired; a name in bad UTF-8 was refused
  // above, since changing it would address another game.
  if (!IsUtf8(description)) description = AsUtf8(description);  // a description cut mid-character
  Json body{{"name", game.name},          {"bytes", Base64(bytes)},
            {"totalPlayedMs", totalPlayedMs}, {"description", std::move(description)},
            {"modifiedMs", NowMs()},      {"commit", RandomText(16)}};
  Ask(op, "/v1/saves/commit", std::move(body), [this, finish](const Answer& a) {
    SessionLost(a);
    auto kept = a.status == ServiceStatus::Success ? GameOf(a.body) : std::nullopt;
    if (a.status == ServiceStatus::Success && !kept) {
      Log::Error("Game services: the answer to CommitSavedGame at " + url_ + " is not a saved game");
      return finish(ServiceStatus::Failed, {});
    }
    if (a.status != ServiceStatus::Success && a.status != ServiceStatus::NotFound)
      Log::Warning("Game services: " + a.problem);
    finish(a.status, kept.value_or(SavedGame{}));
  });
}

void OnlineGameServices::DeleteSavedGame(const SavedGame& game, std::function<void(ServiceStatus)> done) {
  const auto op = ServiceOperation::DeleteSavedGame;
  auto finish = [this, op, done = std::move(done)](ServiceStatus status) {
    answers_.Send(op, [status, done] {
      if (done) done(status);
    });
  };
  if (answers_.ShouldFail(op)) return finish(ServiceStatus::Failed);
  if (!signedIn_) return finish(ServiceStatus::NotAuthenticated);
  if (!GoodName(game.name)) return finish(ServiceStatus::NotFound);
  Ask(op, "/v1/saves/delete", Json{{"name", game.name}}, [this, finish](const Answer& a) {
    SessionLost(a);
    // A deletion sent again after its first answer was lost finds the game gone: it is.
    if (a.status == ServiceStatus::NotFound && a.attempts > 1) return finish(ServiceStatus::Success);
    // A lost session is already logged by SessionLost, and NotFound needs no warning.
    if (a.status == ServiceStatus::Failed) Log::Warning("Game services: " + a.problem);
    finish(a.status);
  });
}

std::vector<OnlineGameServices::QueuedScore> OnlineGameServices::ReadQueue() const {
  std::vector<QueuedScore> queue;
  const fs::path path = folder_ / "scores.json";
  std::error_code ec;
  if (!fs::exists(path, ec)) return queue;
  std::string error;
  const auto text = AtomicFile::Read(path, 4u << 20);
  const auto j = text ? ParseJson<Json>(*text, error) : std::nullopt;
  const Json* scores = j ? Member(*j, "scores") : nullptr;
  if (!scores || !scores->is_array()) {
    Log::Error("Game services: the scores waiting to be posted, " + path.string() + ", cannot be read");
    return queue;
  }
  for (const Json& s : *scores) {
    QueuedScore q;
    // An entry lacking one of its three fields is left out and the others are still read.
    if (ReadText(s, "leaderboard", q.leaderboard) && ReadInt(s, "score", q.score) && ReadText(s, "post", q.post))
      queue.push_back(std::move(q));
  }
  return queue;
}

// Replaces the whole file, so the caller passes the complete queue, not just what changed.
bool OnlineGameServices::WriteQueue(const std::vector<QueuedScore>& queue) const {
  Json j{{"player", userName_}, {"scores", Json::array()}};
  for (const QueuedScore& q : queue)
    j["scores"].push_back(Json{{"leaderboard", q.leaderboard}, {"score", q.score}, {"post", q.post}});
  const fs::path path = folder_ / "scores.json";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (AtomicFile::Write(path, DumpJson(j, 2) + "\n")) return true;
  Log::Error("Game services: the scores waiting to be posted cannot be kept in " + path.string());
  return false;
}

// Reads the queue again, because scores may have been added while the request was under way.
// Matching by post identifier removes just this score, even when another with the same board and
// value is waiting.
void OnlineGameServices::Unqueue(const std::string& post) {
  std::vector<QueuedScore> queue = ReadQueue();
  const auto before = queue.size();
  queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const QueuedScore& q) { return q.post == post; }),
              queue.end());
  if (queue.size() != before) WriteQueue(queue);
}

void OnlineGameServices::PostScore(const QueuedScore& score, std::function<void(bool)> done) {
  const auto op = ServiceOperation::ReportScore;
  Json body{{"leaderboard", score.leaderboard}, {"score", score.score}, {"post", score.post}};
  Ask(op, "/v1/scores/submit", std::move(body), [this, op, post = score.post, done = std::move(done)](const Answer& a) {
    std::int64_t best = 0;
    // Success alone is not enough: without a "best" number the server has not confirmed the score,
    // and it stays queued.
    const bool taken = a.status == ServiceStatus::Success && ReadInt(a.body, "best", best);
    // Refused for good (a 4xx other than a lost session or a wait): sending it again would
    // be refused again.
    const bool refused = a.httpStatus >= 400 && a.httpStatus < 500 && a.httpStatus != 401 && a.httpStatus != 429;
    if (taken || refused) Unqueue(post);
    if (!taken) {
      SessionLost(a);
      Log::Warning("Game services: " + (a.problem.empty() ? "the answer to ReportScore is not the services' JSON"
                                                          : a.problem) +
                   (refused ? "; the score is dropped" : "; the score waits for the next sign-in"));
    }
    // The queue file has been brought up to date by now, which is all that matters while closing;
    // the callback is not called any more.
    if (closing_) return;
    answers_.Send(op, [taken, done] {
      if (done) done(taken);
    });
  });
}

void OnlineGameServices::PostQueued() {
  const std::vector<QueuedScore> queue = ReadQueue();
  if (queue.empty()) return;
  Log::Info("Game services: posting " + std::to_string(queue.size()) + " score(s) made while not signed in");
  // Works on a copy of the queue while each answer removes its own score from the file. A post
  // that fails stays there and nobody is told beyond the log.
  for (const QueuedScore& q : queue) PostScore(q, {});
}

void OnlineGameServices::ReportScore(const std::string& leaderboard, std::int64_t score,
                                     std::function<void(bool)> done) {
  const auto op = ServiceOperation::ReportScore;
  if (answers_.ShouldFail(op) || !GoodName(leaderboard)) {
    answers_.Send(op, [done] {
      if (done) done(false);
    });
    return;
  }
  // Into the queue first: a score the server never confirmed is posted at a later sign-in,
  // even if the game closes before the answer comes.
  QueuedScore queued{leaderboard, score, RandomText(16)};
  std::vector<QueuedScore> queue = ReadQueue();
  queue.push_back(queued);
  if (queue.size() > kMaxQueuedScores) {
    // The board keeps each player's best: the lowest waiting score is the one to lose.
    const auto lowest = std::min_element(queue.begin(), queue.end(),
                                         [](const QueuedScore& a, const QueuedScore& b) { return a.score < b.score; });
    Log::Warning("Game services: more than " + std::to_string(kMaxQueuedScores) +
                 " scores wait to be posted; the lowest is dropped");
    queue.erase(lowest);
  }
  WriteQueue(queue);
  if (!signedIn_) {
    answers_.Send(op, [done] {
      // False means "not confirmed", not "lost": the score is in the queue and PostQueued sends it
      // after the next sign-in.
      if (done) done(false);
    });
    return;
  }
  PostScore(queued, std::move(done));
}

void OnlineGameServices::LoadScores(
    const std::string& leaderboard, int top,
    std::function<void(bool, std::vector<LeaderboardEntry>, std::optional<LeaderboardEntry>)> done) {
  const auto op = ServiceOperation::LoadScores;
  auto finish = [this, op, done = std::move(done)](bool ok, std::vector<LeaderboardEntry> best,
                                                   std::optional<LeaderboardEntry> own) {
    answers_.Send(op, [ok, best = std::move(best), own = std::move(own), done]() mutable {
      if (done) done(ok, std::move(best), std::move(own));
    });
  };
  if (answers_.ShouldFail(op) || !signedIn_ || !GoodName(leaderboard)) return finish(false, {}, std::nullopt);
  // A request for 500 lines asks for 100, and a negative number asks for none.
  Json body{{"leaderboard", leaderboard}, {"top", std::clamp(top, 0, 100)}};
  Ask(op, "/v1/scores/load", std::move(body), [this, finish](const Answer& a) {
    SessionLost(a);
    if (a.status != ServiceStatus::Success) {
      Log::Warning("Game services: " + a.problem);
      return finish(false, {}, std::nullopt);
    }
    std::vector<LeaderboardEntry> best;
    std::optional<LeaderboardEntry> own;
    const Json* lines = Member(a.body, "top");
    const Json* mine = Member(a.body, "player");
    // "player" must be present, but may be null for a player without a score on this board. A
    // missing one makes the answer invalid.
    bool ok = lines && lines->is_array() && mine && (mine->is_null() || mine->is_object());
    // Testing ok first keeps lines from being used when it is null, and ends the loop at the first
    // bad line. One such line fails the whole answer, so no board with gaps is shown.
    for (std::size_t i = 0; ok && i < lines->size(); ++i) {
      auto entry = EntryOf((*lines)[i]);
      ok = entry.has_value();
      if (entry) best.push_back(std::move(*entry));
    }
    if (ok && !mine->is_null()) {
      own = EntryOf(*mine);
      ok = own.has_value();
    }
    if (!ok) {
      Log::Error("Game services: the answer to LoadScores at " + url_ + " is not a leaderboard");
      return finish(false, {}, std::nullopt);
    }
    finish(true, std::move(best), std::move(own));
  });
}

OnlineGameServices& InstallOnlineGameServices(World& world, OnlineServicesSettings settings) {
  auto services = std::make_unique<OnlineGameServices>(world, std::move(settings));
  // Taken before the pointer is moved away. The object itself stays where it is, so the reference
  // holds for as long as the world keeps the service; the caller does not own it.
  OnlineGameServices& installed = *services;
  world.InstallService<GameServices>(std::move(services));
  return installed;
}

}  // namespace Engine
