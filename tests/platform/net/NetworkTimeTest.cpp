#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/core/World.h"
#include "platform/net/NetworkClock.h"
#include "platform/net/Sntp.h"
#include "services/RecieveDateTime.h"
#include "support/TestWorld.h"
#include "support/TimeServers.h"

namespace {

using Engine::ClockTime;
using Engine::NetworkClock;
using Engine::Sntp::Packet;
using Engine::Sntp::Verdict;
using TestSupport::FakeTimeServer;
using TestSupport::LoopbackChrony;
using Vesprin::LiveOps::RecieveDateTime;

constexpr std::uint32_t k2020 = 3'786'825'600u;  // 2020-01-01 00:00:00 UTC, in seconds since 1900
constexpr std::uint64_t kStamp = 0x0123456789abcdefull;

ClockTime Utc(const char* text) { return *Engine::Clock::ParseUtc(text); }

double SecondsBetween(ClockTime a, ClockTime b) { return std::chrono::duration<double>(a - b).count(); }

TEST(SntpTest, TheTransmitTimeIsReadFromTheReply) {
  EXPECT_EQ(Engine::Sntp::FromTimestamp(k2020, 0x8000'0000u), Utc("2020-01-01T00:00:00.500Z"));
  EXPECT_EQ(Engine::Sntp::FromTimestamp(k2020, 0), Utc("2020-01-01T00:00:00Z"));
  EXPECT_EQ(RecieveDateTime::SwapEndianness(0xAABBCCDD11223344ull), 0x44332211u);

  const Packet request = Engine::Sntp::Request(kStamp);
  EXPECT_EQ(request[0], 0x1B);
  const auto reply = FakeTimeServer::GoodReply(request, k2020, 0x8000'0000u);
  const auto reading = Engine::Sntp::ReadReply(reply, kStamp);
  EXPECT_EQ(reading.verdict, Verdict::Good);
  EXPECT_EQ(reading.time, Utc("2020-01-01T00:00:00.500Z"));
}

// The checks a careful client makes before it takes a reply's time: anything else that
// reaches the port is not the answer to this request.
TEST(SntpTest, AReplyThatFailsAStandardCheckIsNotTaken) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
    Verdict verdict;
  };
  const std::vector<Case> cases = {
      {"47 bytes", [](auto& r) { r.resize(47); }, Verdict::Short},
      {"client mode", [](auto& r) { r[0] = 0x1B; }, Verdict::NotAServer},
      {"symmetric mode", [](auto& r) { r[0] = 0x19; }, Verdict::NotAServer},
      {"stratum 0", [](auto& r) { r[1] = 0; }, Verdict::KissOfDeath},
      {"leap indicator 3", [](auto& r) { r[0] = 0xDC; }, Verdict::Unsynchronised},
      {"zero transmit time", [](auto& r) { std::fill(r.begin() + 40, r.end(), 0); }, Verdict::NoTransmitTime},
      {"another request's stamp", [](auto& r) { r[31] ^= 1; }, Verdict::NotOurRequest},
      {"broadcast mode", [](auto& r) { r[0] = 0x1D; }, Verdict::Good},
      {"longer, with extensions", [](auto& r) { r.resize(68, 0); }, Verdict::Good},
  };
  const Packet request = Engine::Sntp::Request(kStamp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reply = FakeTimeServer::GoodReply(request, k2020, 0);
    c.change(reply);
    EXPECT_EQ(Engine::Sntp::ReadReply(reply, kStamp).verdict, c.verdict);
  }
}

TEST(SntpTest, TimeServerSettingsRead) {
  struct Case {
    const char* text;
    std::optional<Engine::TimeServer> server;
  };
  const std::vector<Case> cases = {
      {"pool.ntp.org", Engine::TimeServer{"pool.ntp.org", 123}},
      {"127.0.0.1:12323", Engine::TimeServer{"127.0.0.1", 12323}},
      {"localhost:65535", Engine::TimeServer{"localhost", 65535}},
      {"", std::nullopt},
      {"host:", std::nullopt},
      {":123", std::nullopt},
      {"host:0", std::nullopt},
      {"host:65536", std::nullopt},
      {"host:12x", std::nullopt},
      {"::1", std::nullopt},
      {"a host", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Engine::TimeServer::Parse(c.text), c.server);
  }
}

// Over a real socket, against a fake that sends what real servers do not: the time the
// reply carries, a reply from someone who did not see the request, a short one, none.
TEST(SntpTest, TheClientTakesOnlyAGoodReplyToItsOwnRequest) {
  using Datagrams = FakeTimeServer::Datagrams;
  const auto good = [](const Packet& r) { return FakeTimeServer::GoodReply(r, k2020, 0x8000'0000u); };
  struct Case {
    const char* what;
    FakeTimeServer::Reply reply;
    Engine::Sntp::Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"the time of the reply", [&](const Packet& r) { return Datagrams{good(r)}; }, Engine::Sntp::Outcome::Answered},
      {"a guessed originate stamp",
       [&](const Packet&) { return Datagrams{good(Engine::Sntp::Request(kStamp))}; }, Engine::Sntp::Outcome::NoReply},
      {"a short reply",
       [&](const Packet& r) {
         auto out = good(r);
         out.resize(40);
         return Datagrams{out};
       },
       Engine::Sntp::Outcome::NoReply},
      {"an unsynchronised server",
       [&](const Packet& r) {
         auto out = good(r);
         out[0] = 0xDC;
         return Datagrams{out};
       },
       Engine::Sntp::Outcome::NoReply},
      {"no reply", [](const Packet&) { return Datagrams{}; }, Engine::Sntp::Outcome::NoReply},
      // A false reply ahead of the true one is dropped, and the true one still taken.
      {"a guess, then the reply",
       [&](const Packet& r) {
         auto guess = FakeTimeServer::GoodReply(Engine::Sntp::Request(kStamp), k2020 + 86'400u, 0);
         return Datagrams{guess, good(r)};
       },
       Engine::Sntp::Outcome::Answered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTimeServer fake(c.reply);
    const auto result = Engine::Sntp::Query(fake.server(), std::chrono::milliseconds(300));
    EXPECT_EQ(result.outcome, c.outcome) << result.detail;
    if (c.outcome == Engine::Sntp::Outcome::Answered) EXPECT_EQ(result.time, Utc("2020-01-01T00:00:00.500Z"));
    EXPECT_EQ(fake.requests(), 1);
  }
}

/// A world whose device clock reads a fixed moment, a day and more away from the machine's.
class NetworkClockTest : public TestSupport::TestWorld {
 protected:
  NetworkClockTest() { world.Service<Engine::WorldClock>().FixStart(Utc("2031-06-01T12:00:00Z")); }
  NetworkClock& clock() { return world.Service<NetworkClock>(); }
  /// Steps frames until the clock has settled (a few seconds of real time at most).
  void StepUntilSettled() {
    for (int i = 0; i < 500 && !clock().Settled(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(NetworkClockTest, TheLoopbackChronyGivesTheMachinesTimeNotTheDeviceClocks) {
  LoopbackChrony chrony;
  ASSERT_TRUE(chrony.error.empty()) << chrony.error;
  clock().UseServer(chrony.server());
  EXPECT_FALSE(clock().Settled());
  RecieveDateTime::BeginQuery();
  StepUntilSettled();
  ASSERT_TRUE(RecieveDateTime::HasServerTime()) << clock().lastResult()->detail;
  const ClockTime machine = Engine::Clock::At(std::chrono::system_clock::now());
  EXPECT_LT(std::abs(SecondsBetween(RecieveDateTime::GetNetworkTime(), machine)), 1.0);
  // The kept time of first use is the server's too.
  EXPECT_LT(std::abs(SecondsBetween(RecieveDateTime::InitialiseTime(), machine)), 1.0);

  // Stopped, the server answers no more; the time goes on from its last answer.
  chrony.Stop();
  const ClockTime before = RecieveDateTime::GetNetworkTime();
  Step(3);
  EXPECT_GE(RecieveDateTime::GetNetworkTime(), before);
  EXPECT_LT(std::abs(SecondsBetween(RecieveDateTime::GetNetworkTime(), Engine::Clock::At(std::chrono::system_clock::now()))), 1.0);
}

TEST_F(NetworkClockTest, WithoutAnAnswerTheDeviceClockIsUsed) {
  struct Case {
    const char* what;
    std::optional<Engine::TimeServer> server;
  };
  LoopbackChrony stopped;
  ASSERT_TRUE(stopped.error.empty()) << stopped.error;
  stopped.Stop();
  FakeTimeServer silent([](const Packet&) { return FakeTimeServer::Datagrams{}; });
  const std::vector<Case> cases = {
      {"no server", std::nullopt},
      {"a stopped chrony", stopped.server()},
      {"a server that never replies", silent.server()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock().UseServer(c.server);
    clock().SetTimeout(std::chrono::milliseconds(200));
    clock().Ask();
    StepUntilSettled();
    EXPECT_TRUE(clock().Settled());
    EXPECT_FALSE(clock().HasAnswer());
    EXPECT_EQ(RecieveDateTime::GetNetworkTime(), Engine::Clock::UtcNow());
  }
}

// The frame never waits for the network: while the server holds its reply back, frames
// step and the time is read at once (the device clock), with the query still under way. A
// query made on the caller's thread would have ended, by its time-out, before the reading
// returned.
TEST_F(NetworkClockTest, FramesAndReadingsGoOnWhileTheServerHasNotAnswered) {
  FakeTimeServer held([](const Packet& r) { return FakeTimeServer::Datagrams{FakeTimeServer::GoodReply(r, k2020, 0)}; },
                      /*hold=*/true);
  clock().UseServer(held.server());
  RecieveDateTime::BeginQuery();
  ASSERT_TRUE(held.WaitForRequests(1));
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    EXPECT_EQ(RecieveDateTime::GetNetworkTime(), Engine::Clock::UtcNow()) << "the device clock until the answer";
  }
  EXPECT_TRUE(clock().Asking());
  EXPECT_FALSE(clock().Settled());
  EXPECT_EQ(held.replies(), 0);

  held.Release();
  StepUntilSettled();
  ASSERT_TRUE(clock().HasAnswer());
  const double sinceAnswer = SecondsBetween(RecieveDateTime::GetNetworkTime(), Utc("2020-01-01T00:00:00Z"));
  EXPECT_GE(sinceAnswer, 0.0);
  EXPECT_LT(sinceAnswer, 60.0) << "the server's time, moved on by the steady clock";
}

}  // namespace
