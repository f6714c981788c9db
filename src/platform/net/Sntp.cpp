/*
 * Asks a time server for the time over UDP and turns its answer into a ClockTime. Query runs one
 * exchange: it resolves the host, has Request pack a random stamp, sends the packet and gives what
 * comes back to ReadReply along with the same stamp. ReadReply converts the time only once its
 * checks have passed. Exchanges share no state, since each has its own stamp, socket and result.
 */
#include "platform/net/Sntp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

namespace Engine {
namespace {

// The caller makes sure that at + 3 lies inside the span, as nothing is checked here. Bytes are
// widened first because a plain uint8_t would be shifted as a signed int: 83 AA 7E 80 gives
// 0x83AA7E80.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         std::uint32_t{bytes[at + 3]};
}

std::uint64_t BigEndian64(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint64_t{BigEndian32(bytes, at)} << 32) | BigEndian32(bytes, at + 4);
}

/// A transmit timestamp no one off the path can guess; never zero.
std::uint64_t RandomStamp() {
  std::random_device device;
  // Starting from zero makes the loop run at least once.
  std::uint64_t stamp = 0;
  while (stamp == 0) stamp = (std::uint64_t{device()} << 32) | device();
  return stamp;
}

/// Closes a socket as it goes out of scope.
struct SocketCloser {
  int fd = -1;
  ~SocketCloser() {
    // The descriptor is -1 when the socket could not be opened, and there is nothing to close
    // then.
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<TimeServer> TimeServer::Parse(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // The parameter is an unsigned char because isspace and iscntrl are undefined for negative
  // values, which bytes above 127 may be in a plain char.
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
    return std::nullopt;
  TimeServer server;
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    server.host = std::string(text);
    return server;
  }
  // One colon only: an IPv6 address would need brackets, and the client speaks IPv4.
  if (text.find(':') != colon) return std::nullopt;
  const std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  // Wider than the 16-bit port, so that 65536 is seen and refused rather than wrapping to 0.
  unsigned value = 0;
  // Parsing stops at the first character that is no digit, so "12x" leaves end short of the text's
  // end and is refused below.
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (host.empty() || port.empty() || error != std::errc() || end != port.data() + port.size() || value < 1 ||
      value > 65535)
    return std::nullopt;
  server.host = std::string(host);
  server.port = static_cast<std::uint16_t>(value);
  return server;
}

std::string TimeServer::Text() const { return host + ":" + std::to_string(port); }

namespace Sntp {

Packet Request(std::uint64_t transmitStamp) {
  Packet packet{};
  packet[0] = 0x1B;  // leap indicator 0, version 3, mode 3 (client)
  // Highest byte first: byte 40 takes the stamp shifted by 56, byte 47 the stamp unshifted.
  // ReadReply reads the echo with BigEndian64 in the same order, so the two compare equal.
  for (int i = 0; i < 8; ++i) packet[40 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(transmitStamp >> (56 - 8 * i));
  return packet;
}

ClockTime FromTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
  // Both products are made in 64 bits, where they cannot overflow. A fraction of 0x80000000 gives
  // 500 ms, so 2208988801 seconds with it end up as 1500 ms after 1970. The signed subtraction
  // below lets moments before 1970 come out negative.
  const std::uint64_t ms = std::uint64_t{seconds} * 1000u + (std::uint64_t{fraction} * 1000u) / 0x1'0000'0000ull;
  // 1900-01-01 lies before the Unix epoch: the milliseconds are counted from there.
  const auto since1970 = std::chrono::milliseconds(static_cast<std::int64_t>(ms)) -
                         std::chrono::seconds(static_cast<std::int64_t>(kSecondsFrom1900To1970));
  return ClockTime(std::chrono::duration_cast<ClockTicks>(since1970));
}

// The masks drop the upper four bytes: 0x11223344 becomes 0x44332211 whatever lies above it.
std::uint32_t SwapEndianness(std::uint64_t x) {
  return static_cast<std::uint32_t>(((x & 0x000000ffu) << 24) | ((x & 0x0000ff00u) << 8) | ((x & 0x00ff0000u) >> 8) |
                                    ((x & 0xff000000u) >> 24));
}

std::string_view VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Good: return "a good reply";
    case Verdict::Short: return "a reply shorter than 48 bytes";
    case Verdict::NotAServer: return "a reply not in server mode";
    case Verdict::KissOfDeath: return "a reply of stratum 0";
    case Verdict::Unsynchronised: return "a reply from an unsynchronised server";
    case Verdict::NoTransmitTime: return "a reply without a transmit time";
    case Verdict::NotOurRequest: return "a reply to another request";
  }
  // Reached only by a value that is none of the enumerators.
  return "a reply";
}

Reading ReadReply(std::span<const std::uint8_t> reply, std::uint64_t sentStamp) {
  Reading reading;
  // The verdict is still Short here. Past this line, reads up to byte 47 stay inside the reply.
  if (reply.size() < kPacketSize) return reading;
  // The first byte packs leap (top two bits), version (three) and mode (low three): 0x24 is leap
  // 0, version 4, mode 4. The version is not checked.
  const int leap = reply[0] >> 6;
  const int mode = reply[0] & 0x07;
  const int stratum = reply[1];
  // The first failed check names the verdict, so a reply with stratum 0 and leap 3 counts as
  // KissOfDeath.
  if (mode != 4 && mode != 5) reading.verdict = Verdict::NotAServer;
  else if (stratum == 0) reading.verdict = Verdict::KissOfDeath;
  else if (leap == 3) reading.verdict = Verdict::Unsynchronised;
  else if (BigEndian64(reply, 40) == 0) reading.verdict = Verdict::NoTransmitTime;
  else if (BigEndian64(reply, 24) != sentStamp) reading.verdict = Verdict::NotOurRequest;
  else reading.verdict = Verdict::Good;
  if (reading.verdict == Verdict::Good) reading.time = FromTimestamp(BigEndian32(reply, 40), BigEndian32(reply, 44));
  return reading;
}

Result Query(const TimeServer& server, std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
  Result result;
  // Relaxed order is enough, as the flag announces no other data.
  const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(server.port);
  const int lookup = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found);
  if (lookup != 0 || !found) {
    result.outcome = Outcome::NoAddress;
    result.detail = std::string("no address for the name (") + ::gai_strerror(lookup) + ")";
    if (found) ::freeaddrinfo(found);
    return result;
  }
  // Copied out before the list is freed; the hints ask for IPv4 only, so a sockaddr_in fits.
  sockaddr_in address{};
  std::memcpy(&address, found->ai_addr, std::min<std::size_t>(sizeof address, found->ai_addrlen));
  ::freeaddrinfo(found);
  // The lookup cannot be interrupted, so a cancel that came meanwhile is noticed here, before a
  // socket is opened.
  if (cancelled()) {
    result.outcome = Outcome::Cancelled;
    return result;
  }

  SocketCloser socket{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)};
  // Connected, the socket only takes datagrams from the server's address and port.
  if (socket.fd < 0 || ::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    result.outcome = Outcome::NoSocket;
    result.detail = std::string("no socket (") + std::strerror(errno) + ")";
    return result;
  }
  const std::uint64_t stamp = RandomStamp();
  const Packet request = Request(stamp);
  if (::send(socket.fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    result.outcome = Outcome::NoSocket;
    result.detail = std::string("the request was not sent (") + std::strerror(errno) + ")";
    return result;
  }

  // Fixed once, after the lookup and the send, so dropped replies cannot prolong the wait. The
  // steady clock ignores changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string dropped;
  for (;;) {
    if (cancelled()) {
      result.outcome = Outcome::Cancelled;
      return result;
    }
    // The cast cuts to whole milliseconds, so less than one left counts as none and ends the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Short waits, so that a cancel is seen soon.
    pollfd waiting{socket.fd, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 20)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    // One byte more than a reply needs tells a longer datagram from a full one; longer ones
    // carry extension fields and are as good.
    std::array<std::uint8_t, kPacketSize + 1> buffer{};
    // Poll may report a datagram that the kernel then discards, for instance over a bad checksum.
    // Without MSG_DONTWAIT, recv could then block past the deadline.
    const ssize_t got = ::recv(socket.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (got < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      // Nothing listens on the port (the host said so): no reply will come.
      result.outcome = Outcome::NoReply;
      result.detail = std::string("no reply (") + std::strerror(errno) + ")";
      return result;
    }
    // An empty datagram gives a count of 0 and is judged Short like other small ones.
    const Reading reading = ReadReply(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got)), stamp);
    if (reading.verdict == Verdict::Good) {
      result.outcome = Outcome::Answered;
      result.time = reading.time;
      return result;
    }
    // Only the last reason is kept, for the message after the deadline.
    dropped = std::string(VerdictText(reading.verdict));
  }
  result.outcome = Outcome::NoReply;
  // For example "no reply within 3000 ms, only a reply of stratum 0, dropped".
  result.detail = "no reply within " + std::to_string(timeout.count()) + " ms" +
                  (dropped.empty() ? std::string() : ", only " + dropped + ", dropped");
  return result;
}

}  // namespace Sntp
}  // namespace Engine
