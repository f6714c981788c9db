// The online services under load, on the loopback: requests per second and latency
// percentiles of a score post, a top ten and a commit at 1, 100 and 10,000 simulated players,
// Redis's memory per player and per leaderboard entry at 100,000 players, and what a frame
// of the game pays for the client. Starts its own redis-server and critterloop-services.
#include <curl/curl.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "platform/services/OnlineGameServices.h"
#include "support/OnlineServers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, which never jumps back when the system time is set,
// so a latency can't come out negative.
double MsSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// libcurl may hand over one answer in several pieces, so each is appended and Post clears the
// string beforehand. Returning anything but the full byte count would make libcurl abort the
// transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

/// One keep-alive connection to the services, for one thread.
class Connection {
 public:
  // The handle is kept for the object's life, since libcurl reuses a handle's open connection from
  // one request to the next. It also holds the address of answer_, which is one reason the class
  // can't be copied; the other is that the destructor frees the handle.
  explicit Connection(std::string url) : url_(std::move(url)), easy_(curl_easy_init()) {
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &answer_);
    // Keeps libcurl from using signals for its timeouts, which doesn't work with many threads each
    // running its own handle.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, 30000L);
  }
  ~Connection() { curl_easy_cleanup(easy_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Posts JSON and returns the HTTP status, or 0 when no answer came (refused, broken off, over 30
  // seconds). The body of the answer stays in answer() until the next Post. An empty token sends
  // no Authorization header, as the sign-in needs.
  long Post(const std::string& path, const std::string& body, const std::string& token) {
    answer_.clear();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // An empty Expect header stops libcurl from asking leave before sending a larger body, which
    // would add a wait to the measured latency.
    headers = curl_slist_append(headers, "Expect:");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
    const std::string url = url_ + path;
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the bytes, so body has to live until the perform
    // below returns. The size is given separately, so the body isn't measured by its terminator.
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    long status = 0;
    if (curl_easy_perform(easy_) == CURLE_OK) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    // The list must outlast the perform and is freed here. The handle still points to it, but the
    // next Post sets a new list before performing.
    curl_slist_free_all(headers);
    return status;
  }
  const std::string& answer() const { return answer_; }

 private:
  std::string url_;
  CURL* easy_;
  std::string answer_;
};

// 32 random bytes make 43 characters of unpadded base64, 44 with the terminator, so 64 is room
// enough. The URL-safe alphabet needs no escaping in a header.
std::string RandomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char text[64];
  sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return text;
}

// Hex of the token's unkeyed hash: 32 bytes become 64 digits and a terminator. Session keys in
// Redis are named by this digest and not by the token, so it has to agree with what the services
// compute from the Bearer header.
std::string Digest(const std::string& token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// Plain letters and digits, so the name can be pasted into JSON text and Redis keys without
// escaping.
std::string PlayerName(int i) { return "player" + std::to_string(i); }

/// Many commands to Redis in one go (a pipeline), for setting up and measuring.
class Pipeline {
 public:
  // Commands gather in the connection's buffer and their replies are read later, in batches, which
  // saves a round trip for each command.
  explicit Pipeline(int port) { context_ = redisConnect("127.0.0.1", port); }
  ~Pipeline() {
    // Leaving the scope waits for every queued command's reply. LoadRun and MemoryRun rely on
    // this: their pipelines sit in inner blocks so that the data is in Redis before the next step
    // uses or measures it.
    Drain();
    redisFree(context_);
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  void Add(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    // The command is formatted into the buffer during this call, so the pointers into args need to
    // last no longer. The lengths let an argument hold any bytes, spaces and quotes included.
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    // Draining at 1000 bounds the unsent commands and unread replies; MemoryRun queues six
    // commands a player, 600,000 for 100,000 players.
    if (++queued_ >= 1000) Drain();
  }
  void Drain() {
    // One reply is read for each command queued, since a reply left unread would be taken for the
    // next command's. The first read also sends what is still in the buffer.
    for (; queued_ > 0; --queued_) {
      void* reply = nullptr;
      if (redisGetReply(context_, &reply) == REDIS_OK) freeReplyObject(reply);
    }
  }

 private:
  redisContext* context_ = nullptr;
  int queued_ = 0;
};

// Latencies in milliseconds.
struct Percentiles {
  double p50, p95, p99, max;
};
Percentiles Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // Takes the sample at index q * size, rounded down, with no interpolation. Of 2000 samples p95
  // is index 1900 and p99 index 1980; of 100 samples p99 is index 99, the same as the maximum. No
  // samples give 0.
  auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  return {at(0.50), at(0.95), at(0.99), ms.empty() ? 0.0 : ms.back()};
}

/// Sends `requests` requests over `threads` connections, request k for player k % players,
/// and prints the rate and the latencies.
void Measure(const std::string& label, const std::string& url, int players, int threads, int requests,
             const std::vector<std::string>& tokens,
             const std::function<std::pair<std::string, std::string>(int k, int player)>& request) {
  // One list for each thread, so workers store their times without a lock; the lists are merged
  // after the join.
  std::vector<std::vector<double>> latencies(threads);
  std::atomic<int> next{0}, failed{0};
  const auto start = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      Connection connection(url);
      // The shared counter hands each k to exactly one worker, so faster connections take more
      // requests. A worker stops when it draws a number past the end.
      for (int k; (k = next++) < requests;) {
        // With 100 players, request 250 is made as player 50.
        const int player = k % players;
        // The body is built before the clock is read, so its cost stays out of the latency, though
        // not out of the overall rate. All workers call request at once, so it must not change
        // shared state.
        const auto [path, body] = request(k, player);
        const auto sent = Clock::now();
        const long status = connection.Post(path, body, tokens[player]);
        latencies[t].push_back(MsSince(sent));
        // Counts transport failures too, as Post returns 0 for them. Failed requests still count
        // in the latencies and the rate.
        if (status != 200) ++failed;
      }
    });
  }
  for (auto& w : workers) w.join();
  const double seconds = MsSince(start) / 1000.0;
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  const Percentiles p = Of(all);
  std::printf("%-10s players %6d  connections %3d  requests %6d  %8.0f req/s  p50 %6.2f ms  p95 %6.2f ms  p99 %6.2f ms  max %7.2f ms%s\n",
              label.c_str(), players, threads, requests, requests / seconds, p.p50, p.p95, p.p99, p.max,
              failed ? ("  FAILED " + std::to_string(failed.load())).c_str() : "");
  std::fflush(stdout);
}

/// A saved game's bytes of about the game's own size: a progress envelope.
std::string GameBytes(int played) {
  // The length varies slightly with the number of digits in played.
  return R"({"lastSaved": 134426824423867536, "saveNumber": )" + std::to_string(played) +
         R"(, "data": {"maxPlayableLevel": 7, "doubleDamageOwned": 1, "reinforcedNetOwned": 0, "continueCreditOwned": 2}})";
}

std::string Base64(const std::string& bytes) {
  // The length libsodium gives includes the terminating zero, which is written into the string and
  // then dropped by pop_back.
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

// One load level: empties Redis, gives every player a session, opens each one's saved game, then
// measures submits, top tens and commits in turn. Each stage joins its threads or drains its
// pipeline before the next begins, because the next depends on what it left.
void LoadRun(TestSupport::OnlineServers& servers, int players, int threads, int requests) {
  TestSupport::RedisPeek(servers.redis.port()).Text({"FLUSHALL"});
  const std::string url = servers.services.url();
  // Indexed by player number. A player whose sign-in fails keeps an empty token, so later requests
  // go without authorization and show up as failures.
  std::vector<std::string> tokens(players);
  // Real sign-ins for up to 100 players; past that, sessions written straight into Redis as
  // a sign-in leaves them: a sign-in's cost is its hash, measured here at 100.
  const int real = std::min(players, 100);
  {
    std::vector<double> ms;
    std::mutex mutex;
    std::vector<std::thread> workers;
    std::atomic<int> next{0};
    const auto start = Clock::now();
    for (int t = 0; t < std::min(real, 16); ++t) {
      workers.emplace_back([&] {
        Connection c(url);
        for (int i; (i = next++) < real;) {
          const auto sent = Clock::now();
          c.Post("/v1/signin", R"({"player":")" + PlayerName(i) + R"(","secret":"secret of )" + PlayerName(i) + "\"}", "");
          const double took = MsSince(sent);
          // With exceptions off, an empty or broken answer parses to a discarded value, which
          // is_object() rejects.
          const Engine::Json answer = Engine::Json::parse(c.answer(), nullptr, false);
          // Guards ms, which all workers append to; it is taken after the latency is read, so
          // waiting for it isn't measured.
          const std::lock_guard lock(mutex);
          ms.push_back(took);
          if (answer.is_object() && answer.contains("token")) tokens[i] = answer["token"];
        }
      });
    }
    for (auto& w : workers) w.join();
    const Percentiles p = Of(ms);
    std::printf("%-10s players %6d  connections %3d  requests %6d  %8.0f req/s  p50 %6.2f ms  p95 %6.2f ms  p99 %6.2f ms  max %7.2f ms\n",
                "sign-in", players, std::min(real, 16), real, real / (MsSince(start) / 1000.0), p.p50, p.p95, p.p99, p.max);
  }
  {
    Pipeline pipe(servers.redis.port());
    // At 10,000 players this writes the sessions of players 100 to 9999; with 100 or fewer it does
    // nothing.
    for (int i = real; i < players; ++i) {
      tokens[i] = RandomToken();
      pipe.Add({"SET", "cl:session:" + Digest(tokens[i]), PlayerName(i), "EX", "3600"});
    }
  }
  {
    // Every player opens the progress game once, as the game does after signing in.
    std::vector<std::thread> workers;
    std::atomic<int> next{0};
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        Connection c(url);
        for (int i; (i = next++) < players;) c.Post("/v1/saves/open", R"({"name":"CritterSaveDataTest.sav"})", tokens[i]);
      });
    for (auto& w : workers) w.join();
  }
  // The fixed seed gives the same scores on each run. They are drawn beforehand because the
  // workers couldn't share the generator without a lock.
  std::mt19937 random(7);
  std::vector<int> scores(requests);
  for (int& s : scores) s = static_cast<int>(random() % 120000);
  // Submits go first, so the board has entries when the top ten is read. Each post id holds the
  // request's number and the player count, such as post-5-100, so no two requests repeat one.
  Measure("submit", url, players, threads, requests, tokens, [&](int k, int) {
    return std::pair<std::string, std::string>(
        "/v1/scores/submit", R"({"leaderboard":"endless","score":)" + std::to_string(scores[k]) + R"(,"post":"post-)" +
                                 std::to_string(k) + "-" + std::to_string(players) + "\"}");
  });
  Measure("top ten", url, players, threads, requests, tokens, [](int, int) {
    return std::pair<std::string, std::string>("/v1/scores/load", R"({"leaderboard":"endless","top":10})");
  });
  // The game's bytes are JSON themselves, so base64 spares escaping their quotes. Play time and
  // commit id both change with k, making each commit a new one.
  Measure("commit", url, players, threads, requests, tokens, [](int k, int) {
    return std::pair<std::string, std::string>(
        "/v1/saves/commit", R"({"name":"CritterSaveDataTest.sav","bytes":")" + Base64(GameBytes(k)) +
                                R"(","totalPlayedMs":)" + std::to_string(60000 + k) + R"(,"description":"Saved at: 24/12/2026 10:00:00","commit":"commit-)" +
                                std::to_string(k) + "\"}");
  });
}

long long UsedMemory(int port) {
  const std::string info = TestSupport::RedisPeek(port).Text({"INFO", "memory"});
  // The colon keeps used_memory_rss and its like from matching. The number starts 12 characters
  // on, the length of the text searched for, and stoll stops at the line's end.
  const auto at = info.find("used_memory:");
  return at == std::string::npos ? 0 : std::stoll(info.substr(at + 12));
}

// Writes the players' records straight into Redis and takes the growth of its memory between
// stages. Needs at least two players, since the single keys measured at the end are those of
// player1.
void MemoryRun(TestSupport::OnlineServers& servers, int players) {
  const int port = servers.redis.port();
  TestSupport::RedisPeek peek(port);
  peek.Text({"FLUSHALL"});
  // One real hash, for its length; every account holds one of the same size.
  const std::string hash = peek.Text({"ECHO", std::string(97, '$')});
  const long long before = UsedMemory(port);
  std::string aSession;
  {
    Pipeline pipe(port);
    for (int i = 0; i < players; ++i) {
      const std::string p = PlayerName(i);
      pipe.Add({"HSET", "cl:{" + p + "}:account", "secret", hash, "createdMs", "1798207623648"});
      const std::string session = "cl:session:" + Digest(RandomToken());
      if (i == 1) aSession = session;
      pipe.Add({"SET", session, p, "EX", "2592000"});
      for (const char* game : {"CritterSaveDataTest.sav", "statistics.sav", "savedPurchases.sav"})
        pipe.Add({"HSET", "cl:{" + p + "}:save:" + game, "name", game, "playedMs", "3600000", "description",
                  "Saved at: 24/12/2026 10:00:00", "modifiedMs", "1798207623648", "revision", "12", "commit",
                  "Zp3-BMoADxE9m1nk0iCDXw", "bytes", GameBytes(i)});
      // Scores run from 10000 to 119999: player 20000 gets 10000 + 140000 % 110000 = 40000. As 7
      // and 110000 share no factor, no two of up to 110,000 players tie.
      pipe.Add({"ZADD", "cl:lb:{endless}", "GT", std::to_string(10000 + i * 7 % 110000), p});
    }
  }
  const long long afterPlayers = UsedMemory(port);
  {
    Pipeline pipe(port);
    for (int i = 0; i < players; ++i)
      pipe.Add({"SET", "cl:lb:{endless}:posted:" + PlayerName(i) + ":Zp3-BMoADxE9m1nk0iCDXw", "12345", "EX", "86400"});
  }
  const long long afterPosts = UsedMemory(port);
  // SAMPLES 0 makes Redis count every element of a key; by default it estimates from a few, which
  // would blur the bytes an entry.
  auto usage = [&](const std::string& key) { return std::stoll(peek.Text({"MEMORY", "USAGE", key, "SAMPLES", "0"})); };
  const long long board = usage("cl:lb:{endless}");
  std::printf("memory at %d players (Redis used_memory): %.0f bytes a player in all (account, session, 3 saved games, "
              "a leaderboard line), %.0f bytes a score post remembered for a day\n",
              players, double(afterPlayers - before) / players, double(afterPosts - afterPlayers) / players);
  std::printf("MEMORY USAGE: leaderboard %lld bytes for %d entries = %.1f bytes an entry; account %lld, saved game %lld "
              "(%zu bytes of game), session %lld bytes\n",
              board, players, double(board) / players, usage("cl:{player1}:account"),
              usage("cl:{player1}:save:CritterSaveDataTest.sav"), GameBytes(1).size(),
              usage(aSession));
}

/// What a frame of the game pays: a world stepped with the online services installed, idle
/// and with requests under way, and the cost of the one call that writes to disk.
void FrameRun(TestSupport::OnlineServers& servers, const fs::path& dataDir) {
  Engine::WorldDef def;
  def.dataDir = dataDir;
  Engine::World world(def);
  auto& services = Engine::InstallOnlineGameServices(world, {servers.services.url(), "frame-player", "secret of a frame", {}});
  // Signing in, flushing and one step come before any clock starts, so they stay out of the idle
  // figures.
  services.Authenticate({});
  services.Flush();
  world.Step(1.0f / 60);
  // Returns the mean and the worst time of world.Step alone. The LoadScores call and the sleep
  // fall outside the clock; the sleep spaces the frames at least half a millisecond apart, leaving
  // other threads time to work between them.
  auto step = [&](int frames, bool asking) {
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
      if (asking) services.LoadScores("endless", 10, {});
      const auto start = Clock::now();
      world.Step(1.0f / 60);
      const double ms = MsSince(start);
      total += ms;
      worst = std::max(worst, ms);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::pair<double, double>(total / frames, worst);
  };
  // Idle is measured first, because the busy run can end with requests still under way; the Flush
  // after it comes before the next measurement.
  const auto idle = step(2000, false);
  const auto busy = step(2000, true);
  services.Flush();
  double report = 0;
  // The score rises each time, and just the ReportScore call is timed, not the flush and step
  // after it. The 50 here is also the divisor of the printed mean.
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    services.ReportScore("endless", 1000 + i, {});
    report += MsSince(start);
    services.Flush();
    world.Step(1.0f / 60);
  }
  std::printf("a frame of the game (budget 16.7 ms): world step with the online services idle %.4f ms (worst %.3f), "
              "with a top ten asked every frame %.4f ms (worst %.3f); a ReportScore call %.3f ms (its score kept "
              "on disk first)\n",
              idle.first, idle.second, busy.first, busy.second, report / 50);
}

}  // namespace

// Exits with 0 after a full run or --help, 2 for an unknown argument and 1 when libsodium or a
// server doesn't start.
int main(int argc, char** argv) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick") quick = true;
    else {
      std::printf("Usage: bench_services [--quick]\n  --quick  1 and 100 players and 10,000 for memory only\n");
      return arg == "--help" ? 0 : 2;
    }
  }
  if (sodium_init() < 0) return 1;
  // Done before any thread exists, as libcurl's global setup isn't meant to run beside other
  // threads.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The process id keeps two runs at once out of each other's directories.
  const fs::path dir = fs::temp_directory_path() / ("critterloop-bench-services-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  int result = 0;
  {
    // More threads than the tests' servers: one for each of the most connections kept open.
    TestSupport::OnlineServers servers;
    std::string problem;
    // The services need the address of a running Redis, so they are started after it and just when
    // it came up. A failure of either is told through problem.
    servers.dir = dir;
    if (servers.redis.Start(dir / "redis", problem))
      servers.services.Start(dir / "services", servers.redis.address(), problem, {"--threads", "128"});
    if (!problem.empty()) {
      std::fprintf(stderr, "bench_services: %s\n", problem.c_str());
      return 1;
    }
    std::printf("critterloop-services (128 threads) and redis-server (append-only file, fsync always) on the loopback, "
                "%u cores\n", std::thread::hardware_concurrency());
    LoadRun(servers, 1, 1, quick ? 500 : 2000);
    LoadRun(servers, 100, 16, quick ? 2000 : 10000);
    // 20,000 requests over 10,000 players give each player two of each kind.
    if (!quick) LoadRun(servers, 10000, 64, 20000);
    // Empties Redis first, dropping the load runs' sessions, but leaves its own records there.
    // FrameRun signs in its own player and runs against that filled store.
    MemoryRun(servers, quick ? 10000 : 100000);
    FrameRun(servers, dir / "game");
  }
  // Runs after the inner scope has destroyed the servers, whose files are in this directory.
  fs::remove_all(dir);
  curl_global_cleanup();
  return result;
}
