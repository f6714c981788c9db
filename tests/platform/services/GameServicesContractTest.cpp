// What every kind of game services promises the game, tried on each kind: the folder
// services, and the online services against a real critterloop-services and redis-server.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/FolderGameServices.h"
#include "platform/services/OnlineGameServices.h"
#include "support/OnlineServers.h"
#include "support/ServiceCalls.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Engine::FolderGameServices;
using Engine::GameServices;
using Engine::LeaderboardEntry;
using Engine::OnlineGameServices;
using Engine::SavedGame;
using Engine::ServiceAnswers;
using Engine::ServiceOperation;
using Engine::ServiceStatus;
using TestSupport::BytesAnswer;
using TestSupport::GameAnswer;
using TestSupport::Lines;
using TestSupport::OkAnswer;
using TestSupport::ScoresAnswer;
using TestSupport::StatusAnswer;

// The parameter of the whole suite: a test body runs once for each value, and only the fixture's
// helpers look at which one it is.
enum class Kind { Folder, Online };

/// Services of the kind under test, each player signed in with a secret of their own. The
/// online kind gets a redis-server and a critterloop-services of its own for each test; its
/// frames wait for the network before they step (Settle), so that its answers come in the
/// same frames as the folder's, whose work is done at the call.
class GameServicesContract : public TestSupport::TestWorld, public ::testing::WithParamInterface<Kind> {
 protected:
  // Start gives back an empty string when all is well and the reason otherwise. A fatal failure in
  // SetUp keeps the test body from running, so the tests need not ask whether the servers are
  // there.
  void SetUp() override {
    if (!online()) return;
    const std::string problem = servers_.Start(serversDir_);
    ASSERT_TRUE(problem.empty()) << "the online services cannot be started: " << problem;
  }
  bool online() const { return GetParam() == Kind::Online; }

  // Builds services without installing them. The secret is made from the user's name and the cloud
  // folder is the fixture's, so two services made for the same user are the same player on the
  // same store, whichever world they belong to.
  std::unique_ptr<GameServices> Make(Engine::World& w, const std::string& user) {
    if (online())
      return std::make_unique<OnlineGameServices>(
          w, Engine::OnlineServicesSettings{servers_.services.url(), user, "secret of " + user, {}});
    return std::make_unique<FolderGameServices>(w, Engine::FolderServicesSettings{cloud, user});
  }
  GameServices& InstallIn(Engine::World& w, const std::string& user) {
    auto services = Make(w, user);
    // The reference is taken before the move, which leaves the unique_ptr empty.
    GameServices& installed = *services;
    w.InstallService<GameServices>(std::move(services));
    return installed;
  }
  GameServices& Install(const std::string& user = "ana") { return InstallIn(world, user); }
  /// Another program on the same services (another machine).
  std::shared_ptr<GameServices> Another(const std::string& user = "ana") {
    std::shared_ptr<GameServices> services = Make(world, user);
    // Kept as a weak pointer: the test holds the services and decides when they go, while Settle
    // can still reach them as long as they live.
    others_.push_back(services);
    return services;
  }

  /// Lets the online services' requests be answered before the next frame.
  void Settle(Engine::World& w) {
    if (!online()) return;
    // The world may have no services at all, as after InstallService with nullptr; the cast of a
    // null pointer is null and the flush is skipped.
    if (auto* s = dynamic_cast<OnlineGameServices*>(Engine::GameServicesOf(w))) s->Flush();
    for (const auto& weak : others_) {
      // The plain cast holds because Make builds nothing but online services when online() is
      // true.
      if (auto s = weak.lock()) static_cast<OnlineGameServices&>(*s).Flush();
    }
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Flushed before every frame, not once before the loop, because an answer delivered in one
      // frame may have asked for something new. Without this an online answer would land some
      // frames later, depending on the network, and the frame numbers the tests compare would not
      // hold.
      Settle(world);
      world.Step(1.0f / 60.0f);
    }
  }
  /// Answers given or on their way.
  std::size_t OnTheirWay(GameServices& services) {
    // Right after a call the folder's answer is already queued, while the online one is still a
    // request under way. The sum is 1 for either kind, so a test can check it without knowing
    // which it has.
    const std::size_t queued = services.answers()->pending();
    return online() ? queued + static_cast<OnlineGameServices&>(services).underWay() : queued;
  }
  static std::string ProfileName(GameServices* services) {
    // The name is asked of the concrete class, so each kind is tried in turn. Null services fall
    // through both casts and give an empty name.
    if (auto* f = dynamic_cast<FolderGameServices*>(services)) return f->profileName();
    if (auto* o = dynamic_cast<OnlineGameServices*>(services)) return o->profileName();
    return {};
  }

  /// Steps frames until the answer has come, a few at most.
  template <class A>
  A& Await(A& answer) {
    // Calls this fixture's Step, so online requests are flushed before each of the ten frames and
    // a frame limit serves both kinds alike.
    for (int i = 0; i < 10 && !answer.got; ++i) Step();
    EXPECT_TRUE(answer.got) << "no answer came";
    return answer;
  }
  void SignIn(GameServices& services) {
    OkAnswer signedIn;
    services.Authenticate(signedIn.Callback());
    ASSERT_TRUE(Await(signedIn).Get<0>());
  }
  SavedGame Open(GameServices& services, const std::string& name) {
    GameAnswer opened;
    services.OpenSavedGame(name, opened.Callback());
    EXPECT_EQ(Await(opened).Get<0>(), ServiceStatus::Success);
    return opened.got ? opened.Get<1>() : SavedGame{};
  }
  // Hands back the whole answer, the status first and then the game as the services now keep it,
  // which after a race may be another commit than the one sent.
  GameAnswer Commit(GameServices& services, const SavedGame& game, const std::string& bytes, std::int64_t playedMs,
                    const std::string& description = "") {
    GameAnswer committed;
    services.CommitSavedGame(game, bytes, playedMs, description, committed.Callback());
    Await(committed);
    return committed;
  }
  BytesAnswer Read(GameServices& services, const SavedGame& game) {
    BytesAnswer read;
    services.ReadSavedGame(game, read.Callback());
    Await(read);
    return read;
  }
  ScoresAnswer Scores(GameServices& services, const std::string& board, int top) {
    ScoresAnswer scores;
    services.LoadScores(board, top, scores.Callback());
    Await(scores);
    return scores;
  }

  // Worlds with data folders of their own still share this one, which is how a second world can
  // stand for another machine.
  fs::path cloud = dataDir / "cloud";

 private:
  // The process id and the test's name keep test programs running side by side out of each other's
  // server folders. The name is known here because the fixture is built while its test is the
  // current one.
  fs::path serversDir_ = fs::temp_directory_path() / ("critterloop-servers-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TestSupport::OnlineServers servers_;
  std::vector<std::weak_ptr<GameServices>> others_;

 public:
  // The servers go before their folder does.
  void TearDown() override {
    TestWorld::TearDown();
    // The services go while their servers are still running, so that whatever they finish on
    // closing has somebody to talk to. Stopping the servers first would leave them facing a dead
    // connection.
    world.InstallService<GameServices>(nullptr);
    others_.clear();
    servers_.services.Stop();
    servers_.redis.Stop();
    // With an error code the removal reports a failure instead of throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(serversDir_, ec);
  }
};

/// Each operation called with a callback that only notes the answer came, and whether it
/// said all went well.
struct OperationCall {
  ServiceOperation op;
  std::function<void(GameServices&, const SavedGame&, std::function<void(bool ok)>)> call;
};
// The order matters to the tests that walk this list with a single saved game: deleting comes
// after reading and committing, which need the game, and the two score operations behind it do
// not.
const std::vector<OperationCall>& EveryOperation() {
  static const std::vector<OperationCall> calls = {
      {ServiceOperation::Authenticate, [](GameServices& s, const SavedGame&, auto done) { s.Authenticate(done); }},
      {ServiceOperation::OpenSavedGame,
       [](GameServices& s, const SavedGame&, auto done) {
         s.OpenSavedGame("slot", [done](ServiceStatus st, SavedGame) { done(st == ServiceStatus::Success); });
       }},
      {ServiceOperation::ReadSavedGame,
       [](GameServices& s, const SavedGame& g, auto done) {
         s.ReadSavedGame(g, [done](ServiceStatus st, std::string) { done(st == ServiceStatus::Success); });
       }},
      {ServiceOperation::CommitSavedGame,
       [](GameServices& s, const SavedGame& g, auto done) {
         s.CommitSavedGame(g, "bytes", 1000, "", [done](ServiceStatus st, SavedGame) { done(st == ServiceStatus::Success); });
       }},
      {ServiceOperation::DeleteSavedGame,
       [](GameServices& s, const SavedGame& g, auto done) {
         // Deleting what is gone is NotFound, which still shows the service answered.
         s.DeleteSavedGame(g, [done](ServiceStatus st) { done(st != ServiceStatus::Failed); });
       }},
      {ServiceOperation::ReportScore, [](GameServices& s, const SavedGame&, auto done) { s.ReportScore("meadow", 10, done); }},
      {ServiceOperation::LoadScores,
       [](GameServices& s, const SavedGame&, auto done) {
         s.LoadScores("meadow", 5, [done](bool ok, auto, auto) { done(ok); });
       }},
  };
  return calls;
}

TEST_P(GameServicesContract, EveryAnswerComesAsManyFramesAfterItsCallAsItsDelaySaysNeverInsideIt) {
  GameServices& services = Install();
  SignIn(services);
  const SavedGame slot = Open(services, "slot");
  for (const OperationCall& c : EveryOperation()) {
    // With a delay of 3, a call made in frame 5 must be answered in frame 8: frames 6 and 7 are
    // checked for an early answer, and two frames past the due one are stepped as well. An answer
    // that comes late, or a second one in those frames, leaves another number in answeredIn and
    // fails the comparison.
    for (const int delay : {1, 3}) {
      SCOPED_TRACE(std::string(Engine::ServiceOperationName(c.op)) + " after " + std::to_string(delay));
      services.answers()->SetDelayFrames(c.op, delay);
      const std::int64_t askedIn = Engine::Time::frameCount();
      // No frame has a negative number, so -1 stands for no answer yet.
      std::int64_t answeredIn = -1;
      c.call(services, slot, [&](bool) { answeredIn = Engine::Time::frameCount(); });
      EXPECT_EQ(answeredIn, -1) << "answered inside the call";
      for (int i = 0; i < delay + 2; ++i) {
        Step();
        if (Engine::Time::frameCount() < askedIn + delay) {
          EXPECT_EQ(answeredIn, -1) << "answered early";
        }
      }
      EXPECT_EQ(answeredIn, askedIn + delay);
    }
  }
}

// Notes, each frame, whether the player was signed in when its Update ran.
class SignInWatcher : public Engine::Component {
  ENGINE_TYPE_NAME(SignInWatcher)

 public:
  std::vector<bool> seen;

 protected:
  // Current() is used without a null check, so the watcher belongs in a world that has services
  // installed.
  void Update() override { seen.push_back(Engine::GameServices::Current()->IsAuthenticated()); }
};

TEST_P(GameServicesContract, AnAnswerLandsBeforeTheFramesUpdateAndOneAskedInsideAnAnswerWaitsForTheNext) {
  GameServices& services = Install();
  auto& watcher = world.CreateObject("Watcher").AddComponent<SignInWatcher>();
  GameAnswer opened;
  std::int64_t signedInFrame = -1;
  services.Authenticate([&](bool ok) {
    ASSERT_TRUE(ok);
    signedInFrame = Engine::Time::frameCount();
    // Asked while the answers of frame 1 are being delivered. It must not join that same delivery,
    // or a chain of calls could run to its end within one frame; it is due in frame 2.
    services.OpenSavedGame("slot", opened.Callback());
  });
  Step();
  EXPECT_EQ(signedInFrame, 1);
  // One entry, and it is true: the sign-in was delivered before the components' Update in the same
  // frame and not after it.
  EXPECT_EQ(watcher.seen, std::vector<bool>{true}) << "the first Update already sees the player signed in";
  EXPECT_FALSE(opened.got);
  Step();
  EXPECT_EQ(opened.frame, 2);
}

TEST_P(GameServicesContract, AnswersOnTheirWayAreDroppedWhenTheWorldOrItsServicesGo) {
  bool called = false;
  {
    Engine::WorldDef def;
    def.dataDir = dataDir / "other";
    Engine::World other(def);
    GameServices& services = InstallIn(other, "ana");
    services.Authenticate([&](bool) { called = true; });
    // Shows that an answer really is outstanding when the world closes at the end of this block;
    // without it the test would pass with nothing to drop.
    ASSERT_EQ(OnTheirWay(services), 1u);
  }
  EXPECT_FALSE(called) << "the closed world's answer";

  // An answer that puts new services in place ends the delivery of the old ones' answers.
  GameServices& first = Install();
  first.Authenticate([&](bool) { Install("ben"); });
  Settle(world);  // the online answers in the order asked, both in the next frame
  first.Authenticate([&](bool) { called = true; });
  // Both answers are due in the first of these frames. The second frame would show an answer that
  // had been put off instead of dropped.
  Step(2);
  EXPECT_FALSE(called) << "the replaced services' second answer";
  ASSERT_NE(Engine::GameServicesOf(world), nullptr);
  // The new name proves that the first answer did run, so the silence of the second is not just a
  // delivery that never started.
  EXPECT_EQ(ProfileName(Engine::GameServicesOf(world)), "ben");
}

TEST_P(GameServicesContract, ASavedGameCommittedOnOneMachineIsReadWithItsDescriptionOnAnother) {
  const auto start = *Engine::Clock::ParseUtc("2026-12-24T10:00:00Z");
  // The length is given because the zero byte would end a plain C string after "level 7". That
  // byte and 0xff, which is not valid UTF-8, check that the bytes are carried as they are and not
  // as text.
  const std::string bytes("level 7\0\xff\x01 stars", 15);
  {
    Engine::WorldDef def;
    def.dataDir = dataDir / "first-machine";
    Engine::World first(def);
    first.Service<Engine::WorldClock>().FixStart(start);
    GameServices& services = InstallIn(first, "ana");
    OkAnswer signedIn;
    services.Authenticate(signedIn.Callback());
    // Settled and stepped by hand, since the fixture's Await drives the other world. The two
    // half-second steps also move this world's clock from 10:00:00 to 10:00:01, the time expected
    // of the commits below.
    Settle(first);
    first.Step(0.5f);
    GameAnswer opened;
    services.OpenSavedGame("slot 1", opened.Callback());
    Settle(first);
    first.Step(0.5f);
    ASSERT_TRUE(opened.got);
    // Two commits: the second replaces the first. The program closes at once: what it
    // committed is kept all the same.
    services.CommitSavedGame(opened.Get<1>(), "level 6", 50'000, "Meadow, level 6", {});
    // Neither commit is flushed or stepped before the world closes, and the empty callbacks mean
    // nobody learns the outcome here. The second has the longer played time, 61,500 ms against
    // 50,000, so it is the one to be found later.
    services.CommitSavedGame(opened.Get<1>(), bytes, 61'500, "Meadow, level 7", {});
  }

  GameServices& second = Install();  // this world's clock is the system's
  SignIn(second);
  const SavedGame game = Open(second, "slot 1");
  EXPECT_EQ(game.name, "slot 1");
  EXPECT_EQ(game.totalPlayedMs, 61'500);
  EXPECT_EQ(game.description, "Meadow, level 7");
  EXPECT_EQ(game.lastModifiedMs, Engine::Clock::ToUnixMs(start) + 1000) << "the first machine's clock at the commit";
  const BytesAnswer read = Read(second, game);
  EXPECT_EQ(read.Get<0>(), ServiceStatus::Success);
  EXPECT_EQ(read.Get<1>(), bytes);

  // Each player has saved games of their own.
  auto ben = Another("ben");
  SignIn(*ben);
  const SavedGame bens = Open(*ben, "slot 1");
  EXPECT_EQ(bens.totalPlayedMs, 0);
  EXPECT_EQ(Read(*ben, bens).Get<1>(), "");
}

TEST_P(GameServicesContract, TwoCommitsThatRaceKeepTheLongerTotalPlayedTime) {
  // In the first row the second commit brings 3000 ms against the 5000 kept, so "first" stays. In
  // the last both bring 4000 and the time cannot tell them apart; the bytes and the description
  // show that the newer one was taken.
  const struct {
    const char* label;
    std::int64_t firstMs, secondMs;
    const char* kept;
  } cases[] = {
      {"the first played longer", 5000, 3000, "first"},
      {"the second played longer", 3000, 5000, "second"},
      {"a tie goes to the newer", 4000, 4000, "second"},
  };
  GameServices& phone = Install();
  auto tablet = Another();
  SignIn(phone);
  SignIn(*tablet);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both open the game before either commits, as two devices would.
    const SavedGame onPhone = Open(phone, c.label);
    const SavedGame onTablet = Open(*tablet, c.label);
    GameAnswer first, second;
    phone.CommitSavedGame(onPhone, "first", c.firstMs, "first", first.Callback());
    Await(first);
    tablet->CommitSavedGame(onTablet, "second", c.secondMs, "second", second.Callback());
    Await(second);
    const std::int64_t keptMs = std::max(c.firstMs, c.secondMs);
    // Losing the race is not a failure: the commit answers Success, and its game describes the
    // winner.
    EXPECT_EQ(second.Get<0>(), ServiceStatus::Success);
    EXPECT_EQ(second.Get<1>().description, c.kept) << "the answer describes what was kept";
    EXPECT_EQ(second.Get<1>().totalPlayedMs, keptMs);
    for (GameServices* reader : {&phone, tablet.get()}) {
      // Both devices read through the handle the phone got before either commit, which must still
      // lead to the bytes kept now.
      EXPECT_EQ(Read(*reader, onPhone).Get<1>(), c.kept);
      EXPECT_EQ(Open(*reader, c.label).totalPlayedMs, keptMs);
    }
  }
}

TEST_P(GameServicesContract, ADeletedSavedGameCannotBeReadOrCommittedAndOpensAfresh) {
  GameServices& services = Install();
  SignIn(services);
  const SavedGame slot = Open(services, "slot");
  ASSERT_EQ(Commit(services, slot, "progress", 9000).Get<0>(), ServiceStatus::Success);

  StatusAnswer deleted, again;
  services.DeleteSavedGame(slot, deleted.Callback());
  EXPECT_EQ(Await(deleted).Get<0>(), ServiceStatus::Success);
  EXPECT_EQ(Read(services, slot).Get<0>(), ServiceStatus::NotFound);
  // 10,000 ms is longer than the 9000 that were kept, so the refusal comes from the deletion and
  // not from the played time.
  EXPECT_EQ(Commit(services, slot, "late", 10000).Get<0>(), ServiceStatus::NotFound);
  services.DeleteSavedGame(slot, again.Callback());
  EXPECT_EQ(Await(again).Get<0>(), ServiceStatus::NotFound);
  services.DeleteSavedGame(slot);  // nobody waiting for the answer
  Step(2);

  const SavedGame fresh = Open(services, "slot");
  EXPECT_EQ(fresh.totalPlayedMs, 0);
  EXPECT_EQ(Read(services, fresh).Get<1>(), "");
  // Starting over with less time played goes through once the old one is deleted.
  EXPECT_EQ(Commit(services, fresh, "new game", 100).Get<1>().totalPlayedMs, 100);
}

TEST_P(GameServicesContract, EachOperationFailsOnTheNextCallsOrOnEveryCallAsItIsTold) {
  GameServices& services = Install();
  SignIn(services);
  const SavedGame slot = Open(services, "slot");
  ServiceAnswers& answers = *services.answers();
  for (const OperationCall& c : EveryOperation()) {
    SCOPED_TRACE(Engine::ServiceOperationName(c.op));
    // Makes one call and tells whether it went well. The optional keeps a failed answer apart from
    // none at all: both return false, but a missing answer also fails the test.
    auto works = [&] {
      std::optional<bool> ok;
      c.call(services, slot, [&](bool answer) { ok = answer; });
      for (int i = 0; i < 3 && !ok; ++i) Step();
      EXPECT_TRUE(ok) << "no answer";
      return ok.value_or(false);
    };
    Engine::LogCapture log;  // a failed sign-in is a warning
    // With a count, that many of the next calls fail. Without one they go on failing until Fail is
    // called with 0. Ending each operation on a call that works leaves the player signed in for
    // those that follow.
    answers.Fail(c.op, 2);
    EXPECT_FALSE(works());
    EXPECT_FALSE(works());
    EXPECT_TRUE(works()) << "the two failures are used up";
    answers.Fail(c.op);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(works());
    answers.Fail(c.op, 0);
    EXPECT_TRUE(works());
    // The calls that worked have really deleted the game. The commits after this loop need it
    // there, or they would be answered NotFound.
    if (c.op == ServiceOperation::DeleteSavedGame) Open(services, "slot");  // for the operations after it
  }

  // A commit that failed left the saved game as it was.
  Commit(services, slot, "kept", 1000);
  answers.Fail(ServiceOperation::CommitSavedGame, 1);
  // 2000 ms would win over the 1000 kept, so the failure asked for is the sole reason the bytes
  // stay "kept".
  EXPECT_EQ(Commit(services, slot, "lost", 2000).Get<0>(), ServiceStatus::Failed);
  EXPECT_EQ(Read(services, slot).Get<1>(), "kept");
}

TEST_P(GameServicesContract, SigningInTakesTheProfilesNameAndTheRestWaitsForIt) {
  GameServices& services = Install("Ana Lopez");
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_EQ(services.UserName(), "");
  GameAnswer opened;
  OkAnswer reported;
  services.OpenSavedGame("slot", opened.Callback());
  services.ReportScore("meadow", 10, reported.Callback());
  EXPECT_EQ(Await(opened).Get<0>(), ServiceStatus::NotAuthenticated);
  EXPECT_FALSE(Await(reported).Get<0>());
  EXPECT_FALSE(Scores(services, "meadow", 5).Get<0>());

  SignIn(services);
  EXPECT_TRUE(services.IsAuthenticated());
  EXPECT_EQ(services.UserName(), "Ana Lopez");

  // A sign-out while a sign-in is on its way wins.
  services.SignOut();
  OkAnswer late;
  services.Authenticate(late.Callback());
  services.SignOut();
  {
    // Opened just before the wait, because the warning is expected when the answer lands and not
    // at the call.
    Engine::LogCapture log;
    EXPECT_FALSE(Await(late).Get<0>());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "signing in as \"Ana Lopez\" failed"));
  }
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_EQ(services.UserName(), "");
}

TEST_P(GameServicesContract, ALeaderboardKeepsEachPlayersBestAndRanksThemWithTiesSharingARank) {
  world.Service<Engine::WorldClock>().FixStart(*Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
  GameServices& ana = Install("ana");
  auto ben = Another("ben");
  auto cy = Another("cy");
  auto dee = Another("dee");
  for (GameServices* s : {&ana, ben.get(), cy.get(), dee.get()}) SignIn(*s);
  // Ana's 200 does not lower her 300, nor ben's 450 his 500. Cy's 300 ties with ana's, so the two
  // share rank 2 and she is listed first for having reached it earlier.
  const std::vector<std::pair<GameServices*, std::int64_t>> posted = {
      {&ana, 300}, {ben.get(), 500}, {&ana, 200}, {cy.get(), 300}, {ben.get(), 450}};
  for (const auto& [player, score] : posted) {
    OkAnswer ok;
    player->ReportScore("meadow", score, ok.Callback());
    EXPECT_TRUE(Await(ok).Get<0>());
    Step();  // a frame between posts: ana reaches 300 before cy does
  }
  OkAnswer elsewhere;
  // A score on another board, so that dee is a player who has scored and still has no line on
  // "meadow".
  dee->ReportScore("night", 900, elsewhere.Callback());
  Await(elsewhere);

  const ScoresAnswer asCy = Scores(*cy, "meadow", 3);
  ASSERT_TRUE(asCy.Get<0>());
  EXPECT_EQ(Lines(asCy.Get<1>()), (std::vector<std::string>{"ben 500 #1", "ana 300 #2", "cy 300 #2"}));
  ASSERT_TRUE(asCy.Get<2>());
  EXPECT_EQ(TestSupport::Line(*asCy.Get<2>()), "cy 300 #2");

  // The player's own line comes wherever they rank, even below the top asked for.
  const ScoresAnswer asCyTop1 = Scores(*cy, "meadow", 1);
  EXPECT_EQ(Lines(asCyTop1.Get<1>()), (std::vector<std::string>{"ben 500 #1"}));
  EXPECT_EQ(TestSupport::Line(*asCyTop1.Get<2>()), "cy 300 #2");

  // No score of one's own, or a board nobody has scored on: no line of one's own.
  const ScoresAnswer asDee = Scores(*dee, "meadow", 10);
  EXPECT_TRUE(asDee.Get<0>());
  EXPECT_EQ(asDee.Get<1>().size(), 3u);
  EXPECT_FALSE(asDee.Get<2>());
  // A board without scores is a success with an empty list, not a failure.
  const ScoresAnswer empty = Scores(ana, "winter", 10);
  EXPECT_TRUE(empty.Get<0>());
  EXPECT_TRUE(empty.Get<1>().empty());
  EXPECT_FALSE(empty.Get<2>());
  EXPECT_EQ(Lines(Scores(ana, "night", 10).Get<1>()), (std::vector<std::string>{"dee 900 #1"}));
}

TEST_P(GameServicesContract, AWorldWithoutServicesInstalledHasNone) {
  EXPECT_EQ(Engine::GameServicesOf(world), nullptr);
  EXPECT_EQ(GameServices::Current(), nullptr);
  GameServices& services = Install();
  EXPECT_EQ(Engine::GameServicesOf(world), &services);
  EXPECT_EQ(GameServices::Current(), &services);
  // From here the reference above leads nowhere; the checks that follow ask the world instead.
  world.InstallService<GameServices>(nullptr);
  EXPECT_EQ(Engine::GameServicesOf(world), nullptr);
  Step();  // nothing left in the frame of the services that went
}

// The function names the runs, so that a failure in a report ends in /Folder or /Online instead of
// a bare index.
INSTANTIATE_TEST_SUITE_P(EveryKind, GameServicesContract, ::testing::Values(Kind::Folder, Kind::Online),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param == Kind::Folder ? "Folder" : "Online");
                         });

}  // namespace
