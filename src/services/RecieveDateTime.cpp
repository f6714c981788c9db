/*
 * Gives the time from the world's network clock, as a moment or in the player's zone. BeginQuery
 * has the clock ask, while IsSettled and HasServerTime collect what has come in before they
 * answer. InitialiseTime keeps one reading per world. With no world, the time calls fall back to
 * the machine's clock.
 */
#include "services/RecieveDateTime.h"

#include <optional>

#include "platform/core/World.h"
#include "platform/net/NetworkClock.h"
#include "platform/net/Sntp.h"

namespace Vesprin::LiveOps {
namespace {

/// What the service keeps for one run (one world): the time of its first settled use.
struct LiveOpsTime final : Engine::WorldService {
  explicit LiveOpsTime(Engine::World&) {}
  std::optional<Engine::ClockTime> initialiseTime;
};

}  // namespace

Engine::ClockTime RecieveDateTime::GetNetworkTime() {
  Engine::World* world = Engine::World::TryCurrent();
  if (!world) return Engine::Clock::UtcNow();
  return world->Service<Engine::NetworkClock>().Now();
}

Engine::LocalTime RecieveDateTime::GetLocalNetworkTime() { return Engine::Clock::ToLocal(GetNetworkTime()); }

Engine::ClockTime RecieveDateTime::InitialiseTime() {
  Engine::World* world = Engine::World::TryCurrent();
  if (!world) return Engine::Clock::UtcNow();
  LiveOpsTime& kept = world->Service<LiveOpsTime>();
  if (kept.initialiseTime) return *kept.initialiseTime;
  Engine::NetworkClock& clock = world->Service<Engine::NetworkClock>();
  const Engine::ClockTime now = clock.Now();
  // Until the clock settles nothing is kept and each call returns a fresh reading, so a value
  // taken early can differ from the one kept later.
  if (clock.Settled()) kept.initialiseTime = now;
  return now;
}

Engine::LocalTime RecieveDateTime::LocalInitialiseTime() { return Engine::Clock::ToLocal(InitialiseTime()); }

void RecieveDateTime::BeginQuery() {
  if (Engine::World* world = Engine::World::TryCurrent()) world->Service<Engine::NetworkClock>().Ask();
}

bool RecieveDateTime::IsSettled() {
  Engine::World* world = Engine::World::TryCurrent();
  // With no world there is no answer to wait for, so a caller waiting on this can go on;
  // HasServerTime gives false in the same case.
  if (!world) return true;
  Engine::NetworkClock& clock = world->Service<Engine::NetworkClock>();
  clock.Collect();
  return clock.Settled();
}

bool RecieveDateTime::HasServerTime() {
  Engine::World* world = Engine::World::TryCurrent();
  if (!world) return false;
  Engine::NetworkClock& clock = world->Service<Engine::NetworkClock>();
  clock.Collect();
  return clock.HasAnswer();
}

std::uint32_t RecieveDateTime::SwapEndianness(std::uint64_t x) { return Engine::Sntp::SwapEndianness(x); }

}  // namespace Vesprin::LiveOps
