// The online services where the network and the servers misbehave: bad requests, Redis and
// a services process dying mid-run, slow and stalled answers, answers of the wrong shape,
// no server at all; and the player's secret.
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/OnlineGameServices.h"
#include "support/LoopbackHttp.h"
#include "support/OnlineServers.h"
#include "support/ServiceCalls.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json;
using Engine::OnlineGameServices;
using Engine::SavedGame;
using Engine::ServiceStatus;
using TestSupport::BytesAnswer;
using TestSupport::GameAnswer;
using TestSupport::OkAnswer;
using TestSupport::RedisPeek;
using TestSupport::ScoresAnswer;
using TestSupport::StatusAnswer;

// Runs the online services against servers that the test can kill, hold up or replace. A test that
// needs the real servers starts them itself, since others talk to canned answers or to nobody.
// Answers are waited for in real time and without flushing, so they must arrive while frames go by
// as in a game.
class OnlineServicesTest : public TestSupport::TestWorld {
 protected:
  void StartServers() {
    const std::string problem = servers.Start(serversDir);
    ASSERT_TRUE(problem.empty()) << "the online services cannot be started: " << problem;
  }
  void TearDown() override {
    TestWorld::TearDown();
    // Takes the services out of the world before their servers stop. The stops below also run for
    // tests that started no servers.
    world.InstallService<Engine::GameServices>(nullptr);
    servers.services.Stop();
    servers.redis.Stop();
    std::error_code ec;
    fs::remove_all(serversDir, ec);
  }
  OnlineGameServices& Install(const std::string& url, const std::string& user = "ana",
                              const std::string& password = "secret of ana") {
    return Engine::InstallOnlineGameServices(world, {url, user, password, {}});
  }
  /// Steps frames as a game would, a millisecond apart, until the answer comes (or 20 s).
  template <class A>
  A& AwaitAnswer(A& answer) {
    // Already having the answer costs no frame. The sleep gives the network time between frames;
    // without it 20,000 frames could pass before a slow server had replied.
    for (int i = 0; i < 20000 && !answer.got; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(answer.got) << "no answer came";
    return answer;
  }
  bool SignIn(OnlineGameServices& services) {
    OkAnswer signedIn;
    services.Authenticate(signedIn.Callback());
    // False for a refused sign-in and for a missing answer alike. The test of got comes first
    // because there is nothing to Get from an answer that did not come.
    return AwaitAnswer(signedIn).got && signedIn.Get<0>();
  }
  SavedGame Open(OnlineGameServices& services, const std::string& name) {
    GameAnswer opened;
    services.OpenSavedGame(name, opened.Callback());
    EXPECT_EQ(AwaitAnswer(opened).Get<0>(), ServiceStatus::Success);
    return opened.got ? opened.Get<1>() : SavedGame{};
  }
  GameAnswer Commit(OnlineGameServices& services, const SavedGame& game, const std::string& bytes,
                    std::int64_t playedMs) {
    GameAnswer committed;
    services.CommitSavedGame(game, bytes, playedMs, "", committed.Callback());
    AwaitAnswer(committed);
    return committed;
  }
  bool Report(OnlineGameServices& services, const std::string& board, std::int64_t score) {
    OkAnswer reported;
    services.ReportScore(board, score, reported.Callback());
    // False means the score was not confirmed. It may still be waiting in the data folder, which
    // Queued shows.
    return AwaitAnswer(reported).got && reported.Get<0>();
  }
  /// The scores waiting in the data folder to be posted.
  static std::vector<std::int64_t> Queued(const OnlineGameServices& services) {
    std::vector<std::int64_t> out;
    std::string error;
    // Reads the file itself and not the services' memory, so it shows what would survive if the
    // game closed now. A file that is missing or cannot be parsed counts as an empty queue.
    const auto text = Engine::AtomicFile::Read(services.folder() / "scores.json");
    const auto j = text ? Engine::ParseJson<Json>(*text, error) : std::nullopt;
    if (j)
      for (const Json& s : (*j)["scores"]) out.push_back(s["score"].get<std::int64_t>());
    return out;
  }
  // Asks Redis directly, past the services, so that a test sees what was stored and not what the
  // services say about it.
  std::string Peek(const std::vector<std::string>& command) { return RedisPeek(servers.redis.port()).Text(command); }

  fs::path serversDir = fs::temp_directory_path() / ("critterloop-servers-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TestSupport::OnlineServers servers;
};

TEST_F(OnlineServicesTest, BadRequestsAreAnswered4xxWithAReasonAndChangeNothing) {
  StartServers();
  const int port = servers.services.port();
  // Plain HTTP from here on and no client, because the client would not send requests as malformed
  // as those below.
  const auto signedIn = Json::parse(TestSupport::PostJson(port, "/v1/signin", R"({"player":"ana","secret":"secret of ana"})").body);
  const std::string token = signedIn["token"];
  ASSERT_EQ(TestSupport::PostJson(port, "/v1/saves/open", R"({"name":"slot"})", token).status, 200);
  const std::string commit = R"("bytes":"cHJvZ3Jlc3M=","description":"","commit":"commit-0001")";
  // A game with 5000 ms is in place before the bad requests. Those that bring 9000 ms to it would
  // replace it if they got through, so a check that failed to stop them would show in the digest.
  ASSERT_EQ(TestSupport::PostJson(port, "/v1/saves/commit", R"({"name":"slot","totalPlayedMs":5000,)" + commit + "}", token).status, 200);
  // Of the right form but given to nobody, so it gets past the check of the form and is refused at
  // the lookup.
  const std::string unknownToken(43, 'A');

  const struct {
    const char* label;
    std::string path, body, token;
    int status;
    // Part of the expected message and not the whole of it: the check is that the refusal came for
    // this reason and not for another with the same status.
    const char* reason;
  } cases[] = {
      {"a secret too short", "/v1/signin", R"({"player":"ana","secret":"short"})", "", 400, "shorter than 8 bytes"},
      {"an empty player name", "/v1/signin", R"({"player":"","secret":"secret of ana"})", "", 400, "1 to 100 bytes"},
      {"no secret", "/v1/signin", R"({"player":"ana"})", "", 400, "\"secret\" is missing"},
      {"no session token", "/v1/saves/open", R"({"name":"slot"})", "", 401, "sign in first"},
      {"a token of the wrong form", "/v1/saves/open", R"({"name":"slot"})", "not-a-token", 401, "not one the services give"},
      {"a token nobody was given", "/v1/saves/open", R"({"name":"slot"})", unknownToken, 401, "unknown or has run out"},
      {"malformed JSON", "/v1/saves/open", R"({"name":)", token, 400, "not JSON"},
      {"not an object", "/v1/saves/open", R"(["slot"])", token, 400, "a list, not an object"},
      {"a name of the wrong type", "/v1/saves/open", R"({"name":7})", token, 400, "a whole number, not a string"},
      {"an unknown field", "/v1/saves/open", R"({"name":"slot","player":"ben"})", token, 400, "unknown field \"player\""},
      {"a name climbing out", "/v1/saves/open", R"({"name":"../CritterSaveDataTest.sav"})", token, 400, "path character"},
      {"a backslash path", "/v1/saves/read", R"({"name":"saves\\slot"})", token, 400, "path character"},
      {"a name that is a folder", "/v1/saves/delete", R"({"name":".."})", token, 400, "path character"},
      {"a name too long", "/v1/saves/open", R"({"name":")" + std::string(101, 'a') + "\"}", token, 400, "1 to 100 bytes"},
      {"a control character", "/v1/saves/open", R"({"name":"slot\u0007"})", token, 400, "control character"},
      {"nesting too deep", "/v1/saves/open", R"({"name":[[[[[[[[[["x"]]]]]]]]]]})", token, 400, "nested more than"},
      {"bytes that are not base64", "/v1/saves/commit",
       R"({"name":"slot","totalPlayedMs":9000,"bytes":"%%%","description":"","commit":"commit-0002"})", token, 400, "not base64"},
      {"a negative played time", "/v1/saves/commit",
       R"({"name":"slot","totalPlayedMs":-1,"bytes":"","description":"","commit":"commit-0003"})", token, 400, "not from 0"},
      {"a played time as text", "/v1/saves/commit",
       R"({"name":"slot","totalPlayedMs":"9000","bytes":"","description":"","commit":"commit-0004"})", token, 400,
       "a string, not a whole number"},
      {"a commit without its identifier", "/v1/saves/commit",
       R"({"name":"slot","totalPlayedMs":9000,"bytes":"","description":""})", token, 400, "\"commit\" is missing"},
      {"a commit to a game never opened", "/v1/saves/commit",
       R"({"name":"other","totalPlayedMs":9000,"bytes":"","description":"","commit":"commit-0005"})", token, 404, "no saved game"},
      {"reading a game never opened", "/v1/saves/read", R"({"name":"other"})", token, 404, "no saved game"},
      {"a score past what a double holds", "/v1/scores/submit",
       R"({"leaderboard":"meadow","score":1152921504606846976,"post":"post-0001"})", token, 400, "is not from"},
      {"a leaderboard with a path", "/v1/scores/submit", R"({"leaderboard":"a/b","score":5,"post":"post-0002"})", token,
       400, "path character"},
      {"a top too long", "/v1/scores/load", R"({"leaderboard":"meadow","top":101})", token, 400, "from 0 to 100"},
      {"a top with a fraction", "/v1/scores/load", R"({"leaderboard":"meadow","top":1.5})", token, 400, "with a fraction"},
      {"a request nobody answers", "/v1/admin", "{}", token, 404, "no such request"},
  };
  const std::string before = Peek({"DEBUG", "DIGEST"});
  // DEBUG DIGEST answers with 40 hexadecimal digits for the whole data set. An error text would be
  // just as equal before and after each request, so the length is checked first to make the
  // comparisons mean something.
  ASSERT_EQ(before.size(), 40u) << before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TestSupport::RawAnswer answer = TestSupport::PostJson(port, c.path, c.body, c.token);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    // Parsed without exceptions: a body that is not JSON gives a discarded value, which is not an
    // object, and the next line reports the body instead of the test stopping on a throw.
    const Json reason = Json::parse(answer.body, nullptr, false);
    ASSERT_TRUE(reason.is_object() && reason.contains("error")) << answer.body;
    EXPECT_NE(reason["error"].get<std::string>().find(c.reason), std::string::npos) << reason["error"];
    // Compared after each request and not once at the end, so that the trace names the request
    // that changed something.
    EXPECT_EQ(Peek({"DEBUG", "DIGEST"}), before) << "a refused request changed what Redis holds";
  }

  // What the HTTP layer itself refuses gets a reason too: a body past the limit, a GET where
  // a POST belongs, a request that is not HTTP.
  const TestSupport::RawAnswer huge = TestSupport::PostJson(port, "/v1/saves/open", std::string(23 << 20, ' '), token);
  EXPECT_EQ(huge.status, 413);
  EXPECT_NE(huge.body.find("larger than"), std::string::npos) << huge.body;
  const auto get = TestSupport::RawHttp(port, "GET /v1/saves/open HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(get.status, 405);
  EXPECT_NE(get.body.find("asked with POST"), std::string::npos) << get.body;
  const auto garbage = TestSupport::RawHttp(port, "NONSENSE\r\n\r\n");
  EXPECT_EQ(garbage.status, 400);
  EXPECT_EQ(Peek({"DEBUG", "DIGEST"}), before);

  // Neither a secret nor a token reaches the services' log.
  const std::string log = servers.services.Log();
  EXPECT_EQ(log.find("secret of ana"), std::string::npos);
  EXPECT_EQ(log.find(token), std::string::npos);
}

TEST_F(OnlineServicesTest, RedisKilledMidRunLosesNothingConfirmedAndTakesNothingTwice) {
  StartServers();
  OnlineGameServices& services = Install(servers.services.url());
  ASSERT_TRUE(SignIn(services));
  const SavedGame slot = Open(services, "progress");
  ASSERT_EQ(Commit(services, slot, "level 3", 3000).Get<0>(), ServiceStatus::Success);
  ASSERT_TRUE(Report(services, "meadow", 100));

  // Killed and not stopped, so Redis gets no chance to save on its way out and has just what it
  // had already written.
  servers.redis.Kill();
  {
    Engine::LogCapture log;
    // While Redis is gone the game is told, not left to believe it was kept.
    EXPECT_EQ(Commit(services, slot, "level 4", 4000).Get<0>(), ServiceStatus::Failed);
    // Refused and yet not lost: the game hears that the score was not confirmed, and the client
    // keeps it to post later.
    EXPECT_FALSE(Report(services, "meadow", 400));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "answered 503: the services' store cannot be reached"));
  }
  EXPECT_EQ(Queued(services), std::vector<std::int64_t>{400}) << "the score waits in the data folder";

  std::string problem;
  ASSERT_TRUE(servers.redis.Restart(problem)) << problem;
  // What was confirmed before the kill came back from the append-only file; the commit that
  // failed never reached it.
  const std::string key = "cl:{ana}:save:progress";
  EXPECT_EQ(Peek({"HGET", key, "bytes"}), "level 3");
  EXPECT_EQ(Peek({"HGET", key, "revision"}), "1");
  // The same services process goes on with the restarted Redis.
  ASSERT_EQ(Commit(services, slot, "level 5", 5000).Get<0>(), ServiceStatus::Success);
  // "level 3" was revision 1 and "level 5" is 2. Had the failed "level 4" been taken after all,
  // this would be 3.
  EXPECT_EQ(Peek({"HGET", key, "revision"}), "2") << "each commit taken once";

  // The next sign-in posts the waiting score, once; a later one has nothing left to post.
  ASSERT_TRUE(SignIn(services));
  // The sign-in's answer does not wait for the queued scores, so frames are stepped until the file
  // is empty, for 2000 rounds at most. The check after the loop tells an emptied queue from a wait
  // that ran out.
  for (int i = 0; i < 2000 && !Queued(services).empty(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(Queued(services).empty());
  EXPECT_EQ(Peek({"ZSCORE", "cl:lb:{meadow}", "ana"}), "400");
  ASSERT_TRUE(SignIn(services));
  Step(5);
  // The script counts the marks left by posted scores, one for the 100 and one for the 400. The
  // best score alone would not do, since posting 400 twice also leaves 400.
  EXPECT_EQ(Peek({"EVAL", "return #redis.call('KEYS', 'cl:lb:{meadow}:posted:*')", "0"}), "2")
      << "two scores posted, each once";
}

TEST_F(OnlineServicesTest, AServicesProcessKilledBeforeItsReplyLeavesTheRetryHarmless) {
  StartServers();
  // Shares the first process's Redis but has a folder of its own. It is declared before the
  // balancer, so it outlives the balancer whose callback refers to it.
  TestSupport::ServicesServer second;
  std::string problem;
  ASSERT_TRUE(second.Start(serversDir / "second", servers.redis.address(), problem)) << problem;
  TestSupport::RelayBalancer balancer;
  balancer.SendTo(servers.services.port());
  OnlineGameServices& services = Install(balancer.url());
  ASSERT_TRUE(SignIn(services));
  const SavedGame slot = Open(services, "progress");

  // Redis has taken the commit when the first process dies, its answer unsent; the client
  // sends the same commit again, and the balancer gives it to the second process.
  balancer.DropAnswerTo("POST /v1/saves/commit", [&] {
    servers.services.Kill();
    balancer.SendTo(second.port());
  });
  const GameAnswer committed = Commit(services, slot, "level 7", 7000);
  // Without this check the test would also pass if the first answer had got through and no retry
  // had been needed.
  EXPECT_TRUE(balancer.dropped());
  // Signal 0 sends nothing and just asks whether the process exists. A process id of 0 would mean
  // the test's own group and seem alive, hence the check that it is positive.
  EXPECT_FALSE(::kill(servers.services.pid(), 0) == 0 && servers.services.pid() > 0) << "the first process is gone";
  ASSERT_EQ(committed.Get<0>(), ServiceStatus::Success);
  EXPECT_EQ(committed.Get<1>().totalPlayedMs, 7000) << "the game's own commit is what was kept";
  // The retry carried a commit Redis already had. Taken as a new one it would have made revision
  // 2, with the same bytes and time, so the revision is what tells the two apart.
  EXPECT_EQ(Peek({"HGET", "cl:{ana}:save:progress", "revision"}), "1") << "taken once, not twice";
  EXPECT_EQ(Peek({"HGET", "cl:{ana}:save:progress", "bytes"}), "level 7");
}

TEST_F(OnlineServicesTest, ASlowRedisOrAStalledNetworkNeverHoldsAFrame) {
  StartServers();
  TestSupport::RelayBalancer balancer;
  balancer.SendTo(servers.services.port());
  OnlineGameServices& services = Install(balancer.url());
  ASSERT_TRUE(SignIn(services));

  // Redis asleep for two seconds: frames go on, the answer comes once it wakes.
  std::atomic<bool> asleep{true};
  std::thread sleeper([&] {
    // Redis answers this once it has woken, so the flag changes at the end of the sleep and not
    // when the command is sent.
    RedisPeek(servers.redis.port()).Text({"DEBUG", "SLEEP", "2"});
    asleep = false;
  });
  // Gives the command time to reach Redis before the score does; otherwise the score could be
  // stored and answered before the sleep began.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  OkAnswer reported;
  services.ReportScore("meadow", 1234, reported.Callback());
  int framesWhileAsleep = 0;
  while (asleep) {
    Step();
    // Counts the frames that passed without an answer. A frame that waited for Redis would use up
    // the whole sleep by itself and leave the count near 1, far from the 100 asked for below.
    framesWhileAsleep += !reported.got;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Joined before anything is checked: destroying a thread that is still joinable ends the
  // program, so no ASSERT may leave the test between its start and this line.
  sleeper.join();
  EXPECT_GT(framesWhileAsleep, 100) << "frames stepped while Redis slept";
  EXPECT_TRUE(AwaitAnswer(reported).Get<0>());

  // A network that holds every answer back: the frames go on, and the answer comes after.
  balancer.Hold(true);
  ScoresAnswer scores;
  services.LoadScores("meadow", 10, scores.Callback());
  for (int i = 0; i < 300; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Shows that the hold was real, so the frames above did pass with a request outstanding.
  EXPECT_FALSE(scores.got) << "answered through a stalled network";
  balancer.Hold(false);
  ASSERT_TRUE(AwaitAnswer(scores).Get<0>());
  EXPECT_EQ(TestSupport::Lines(scores.Get<1>()), std::vector<std::string>{"ana 1234 #1"});
}

TEST_F(OnlineServicesTest, AnAnswerOfTheWrongShapeIsAnErrorNotACrash) {
  TestSupport::CannedServer canned;
  // A complete and valid game, so that the read cases below fail on their bytes and not on the
  // game beside them.
  const std::string game = R"({"name":"slot","totalPlayedMs":5,"description":"","lastModifiedMs":1,"revision":1})";
  const struct {
    const char* path;
    int status;
    std::string body;
  } cases[] = {
      {"/v1/saves/open", 200, R"({"game": 5})"},
      {"/v1/saves/open", 200, R"({"game": {"name": "slot"}})"},
      {"/v1/saves/open", 200, "not json at all"},
      {"/v1/saves/read", 200, R"({"game": )" + game + "}"},
      {"/v1/saves/read", 200, R"({"game": )" + game + R"(, "bytes": "!!not base64"})"},
      {"/v1/saves/read", 200, R"({"game": )" + game + R"(, "bytes": 12})"},
      {"/v1/saves/commit", 200, R"({"game": null})"},
      {"/v1/saves/commit", 200, R"([])"},
      {"/v1/scores/submit", 200, R"({"best": "lots"})"},
      {"/v1/scores/load", 200, R"({"top": {}, "player": null})"},
      {"/v1/scores/load", 200, R"({"top": [{"player": 1, "score": 2, "rank": 3}], "player": null})"},
      {"/v1/scores/load", 200, R"({"top": [{"player": "ana", "score": 2, "rank": -3}], "player": null})"},
      {"/v1/scores/load", 200, R"({"top": [], "player": 7})"},
      {"/v1/scores/load", 200, R"({"top": [], "player": {"player": "ana", "score": 1.5, "rank": 1}})"},
      {"/v1/scores/load", 200, R"({"top": [], "pla)"},
      {"/v1/saves/open", 500, R"({"error": 42})"},
      {"/v1/saves/open", 418, ""},
  };
  // The sign-in gets a proper answer. Without it the calls below would fail for want of a session,
  // and the wrong shapes would not be what is tested.
  canned.Answer("/v1/signin", 200, R"({"player": "ana", "token": "canned-token", "created": false})");
  OnlineGameServices& services = Install(canned.url());
  ASSERT_TRUE(SignIn(services));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + std::string(" ") + c.body);
    // Sets the answer for this path before the call; cases that share a path replace one
    // another's.
    canned.Answer(c.path, c.status, c.body);
    Engine::LogCapture log;
    bool ok = true;
    bool answered = false;
    // Made by hand, since no case opens a game before it reads or commits one.
    const SavedGame slot{"slot", 0, "", 0};
    const std::string path = c.path;
    if (path == "/v1/saves/open") {
      GameAnswer a;
      services.OpenSavedGame("slot", a.Callback());
      // An answer must come and say failure. Keeping the two apart stops a call that was never
      // answered from passing as one that was refused.
      answered = AwaitAnswer(a).got.has_value();
      ok = answered && a.Get<0>() == ServiceStatus::Success;
    } else if (path == "/v1/saves/read") {
      BytesAnswer a;
      services.ReadSavedGame(slot, a.Callback());
      answered = AwaitAnswer(a).got.has_value();
      ok = answered && a.Get<0>() == ServiceStatus::Success;
    } else if (path == "/v1/saves/commit") {
      GameAnswer a;
      services.CommitSavedGame(slot, "bytes", 10, "", a.Callback());
      answered = AwaitAnswer(a).got.has_value();
      ok = answered && a.Get<0>() == ServiceStatus::Success;
    } else if (path == "/v1/scores/submit") {
      OkAnswer a;
      services.ReportScore("meadow", 10, a.Callback());
      answered = AwaitAnswer(a).got.has_value();
      ok = answered && a.Get<0>();
    } else {
      ScoresAnswer a;
      services.LoadScores("meadow", 10, a.Callback());
      answered = AwaitAnswer(a).got.has_value();
      ok = answered && a.Get<0>();
    }
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok) << "a wrong answer taken for a good one";
    // Either level will do, and the capture is new for each case, so an earlier message cannot
    // stand in for a missing one.
    EXPECT_GT(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0) << "not logged";
  }
}

TEST_F(OnlineServicesTest, OfflineSignInFailsTheGamePlaysOnAndItsScoresArePostedOnceAtTheNextSignIn) {
  // A port that was free a moment ago, so a connection to it should find nobody listening.
  const int nobody = TestSupport::FreeLoopbackPort();
  OnlineGameServices& offline = Install("http://127.0.0.1:" + std::to_string(nobody));
  {
    Engine::LogCapture log;
    EXPECT_FALSE(SignIn(offline));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "Game services: signing in as \"ana\" failed (cannot reach"));
  }
  EXPECT_FALSE(offline.IsAuthenticated());
  EXPECT_FALSE(Report(offline, "meadow", 700));
  EXPECT_FALSE(Report(offline, "meadow", 650));
  // Both are kept in the order they were reported, the 650 too, although it is below the 700
  // before it.
  EXPECT_EQ(Queued(offline), (std::vector<std::int64_t>{700, 650}));
  // Copied while the offline services still exist, since the next install replaces them. It is
  // handed to the new services so that they find the same queue although their address is another.
  const fs::path folder = offline.folder();

  // The same game later, the server back: the scores go up once each, and leave the queue.
  StartServers();
  OnlineGameServices& online = Engine::InstallOnlineGameServices(world, {servers.services.url(), "ana", "secret of ana", folder});
  ASSERT_TRUE(SignIn(online));
  for (int i = 0; i < 2000 && !Queued(online).empty(); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(Queued(online).empty());
  EXPECT_EQ(Peek({"ZSCORE", "cl:lb:{meadow}", "ana"}), "700");
  // Two marks: the 650 was posted as well and not dropped for being the lower, while the best on
  // the board stays 700.
  EXPECT_EQ(Peek({"EVAL", "return #redis.call('KEYS', 'cl:lb:{meadow}:posted:*')", "0"}), "2");
}

TEST_F(OnlineServicesTest, ASecretMadeAtTheFirstSignInIsKeptForItsOwnerAndSignsInAnotherMachine) {
  StartServers();
  std::string secret;
  {
    Engine::LogCapture log;
    // The empty password is what makes the client make up a secret and keep it in its folder.
    OnlineGameServices& first = Install(servers.services.url(), "ana", "");
    ASSERT_TRUE(SignIn(first));
    const fs::path kept = first.folder() / "secret";
    const auto text = Engine::AtomicFile::Read(kept);
    ASSERT_TRUE(text && text->size() >= 40) << kept;
    secret = *text;
    struct stat file {}, dir {};
    ASSERT_EQ(::stat(kept.c_str(), &file), 0);
    ASSERT_EQ(::stat(first.folder().c_str(), &dir), 0);
    // The mask leaves out the bits for the kind of file. 0600 lets the owner read and write and
    // gives others nothing; the folder's 0700 also lets its owner enter it.
    EXPECT_EQ(file.st_mode & 0777, 0600u) << "the secret is its owner's alone";
    EXPECT_EQ(dir.st_mode & 0777, 0700u);
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // The same game starting again signs in with the kept secret.
    ASSERT_TRUE(SignIn(Install(servers.services.url(), "ana", "")));
  }
  // Another machine given the secret is the same player; a wrong one is refused.
  Engine::WorldDef def;
  // A data folder of its own, so no kept secret is found there and the sign-in rests on the one
  // passed in.
  def.dataDir = dataDir / "second-machine";
  {
    Engine::World other(def);
    OnlineGameServices& same = Engine::InstallOnlineGameServices(other, {servers.services.url(), "ana", secret, {}});
    OkAnswer signedIn;
    same.Authenticate(signedIn.Callback());
    // The fixture's helpers step the other world, so here the request is flushed and a single
    // frame delivers the answer.
    EXPECT_TRUE(same.Flush());
    other.Step(1.0f / 60.0f);
    EXPECT_TRUE(signedIn.got && signedIn.Get<0>());
  }
  Engine::LogCapture log;
  OnlineGameServices& wrong = Install(servers.services.url(), "ana", "not ana's secret");
  EXPECT_FALSE(SignIn(wrong));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "answered 401: wrong secret for this player name"));
  EXPECT_FALSE(wrong.IsAuthenticated());

  // Guessing stops after ten failures for the name: even the right secret waits then.
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(SignIn(wrong));
  EXPECT_FALSE(SignIn(Install(servers.services.url(), "ana", secret)));
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "answered 429: too many failed sign-ins for this name"));
  EXPECT_TRUE(SignIn(Install(servers.services.url(), "ben", "secret of ben"))) << "other names are not held up";
}

}  // namespace
