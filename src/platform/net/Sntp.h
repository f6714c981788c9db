#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock/Clock.h"

namespace Engine {

/// Where the time is asked: a host name or IPv4 address, and its UDP port.
struct TimeServer {
  std::string host;
  std::uint16_t port = 123;

  /// "HOST" (port 123) or "HOST:PORT"; nothing when the text is not one (no host, a port
  /// that is not a whole number from 1 to 65535, spaces).
  static std::optional<TimeServer> Parse(std::string_view text);
  /// "HOST:PORT".
  std::string Text() const;
  bool operator==(const TimeServer&) const = default;
};

/// The simple network time protocol, client side: one 48-byte request over UDP, one reply.
/// The parts are separate so that a reply can be judged without a network.
namespace Sntp {

inline constexpr std::size_t kPacketSize = 48;
using Packet = std::array<std::uint8_t, kPacketSize>;
/// Seconds from 1900-01-01 (where the protocol's timestamps count from) to 1970-01-01.
inline constexpr std::uint64_t kSecondsFrom1900To1970 = 2'208'988'800ull;

/// A client request: leap indicator 0, version 3, mode 3 (client), everything else zero but
/// the transmit timestamp (bytes 40 to 47), which the reply must echo as its originate
/// timestamp. A random one tells a reply to this very request from anything else.
Packet Request(std::uint64_t transmitStamp);

/// The protocol's timestamp (seconds since 1900 and a binary fraction of a second) as a
/// moment: milliseconds = seconds x 1000 + fraction x 1000 / 2^32, whole.
ClockTime FromTimestamp(std::uint32_t seconds, std::uint32_t fraction);

/// The low four bytes of `x` in the reverse order.
std::uint32_t SwapEndianness(std::uint64_t x);

/// What a reply says, once checked.
enum class Verdict {
  Good,
  Short,           // fewer than 48 bytes
  NotAServer,      // mode other than 4 (server) or 5 (broadcast)
  KissOfDeath,     // stratum 0: the server refuses to give the time
  Unsynchronised,  // leap indicator 3: the server's own clock is not set
  NoTransmitTime,  // a zero transmit timestamp
  NotOurRequest,   // the originate timestamp is not the one this request carried
};
std::string_view VerdictText(Verdict verdict);

struct Reading {
  Verdict verdict = Verdict::Short;
  ClockTime time{};  // the server's transmit time, when Good
};
/// Checks a reply to the request that carried `sentStamp` as the standard client does, and
/// reads its transmit time.
Reading ReadReply(std::span<const std::uint8_t> reply, std::uint64_t sentStamp);

/// How one exchange ended.
enum class Outcome { Answered, NoAddress, NoSocket, NoReply, Cancelled };
struct Result {
  Outcome outcome = Outcome::NoReply;
  ClockTime time{};    // when Answered: the server's transmit time
  std::string detail;  // when not: why, in a few words ("no reply within 3000 ms")
};

/// One blocking exchange: looks the host up (the first IPv4 address), sends a request with a
/// random transmit timestamp from a connected UDP socket, and waits up to `timeout` for a
/// reply that passes every check of ReadReply. A reply that fails one is dropped as if it
/// had never come, and the wait goes on. `cancel` set from another thread ends the wait
/// within a few milliseconds (a name lookup under way still runs to its end). Meant for a
/// thread of its own: it may block for the lookup plus `timeout`.
Result Query(const TimeServer& server, std::chrono::milliseconds timeout, const std::atomic<bool>* cancel = nullptr);

}  // namespace Sntp
}  // namespace Engine
