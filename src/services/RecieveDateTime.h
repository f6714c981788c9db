#pragma once

#include <cstdint>

#include "platform/clock/Clock.h"

namespace Vesprin::LiveOps {

/// The time of day as the game trusts it, for daily quests, gifts, the rating prompt and
/// seasonal scenery: a time server's answer, so that a phone clock set forward changes
/// nothing. The server is asked in the background (the loading screen starts it); every
/// call answers at once: the last answer moved on by the steady clock since it came, or the
/// device clock until the first answer is in, and whenever none came. A time given from an
/// answer is never earlier than one given before it.
class RecieveDateTime {
 public:
  /// Now, in UTC.
  static Engine::ClockTime GetNetworkTime();
  /// Now on the player's wall: GetNetworkTime in the device's time zone.
  static Engine::LocalTime GetLocalNetworkTime();

  /// The network time at the service's first use in this run, kept for the rest of it. A
  /// use before the first query has ended gives the time of that moment and keeps nothing,
  /// so the kept time is the server's whenever the server answered.
  static Engine::ClockTime InitialiseTime();
  static Engine::LocalTime LocalInitialiseTime();

  /// Starts asking the time server now, so that its answer is likely in before anything
  /// needs the date. The loading screen calls it.
  static void BeginQuery();
  /// Whether the first query has ended, answered or not (true with no server set).
  static bool IsSettled();
  /// Whether the time comes from a server's answer rather than the device clock.
  static bool HasServerTime();

  /// The low four bytes of `x` in the reverse order.
  static std::uint32_t SwapEndianness(std::uint64_t x);
};

}  // namespace Vesprin::LiveOps
