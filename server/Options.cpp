/*
 * Turns the arguments of the services program into a ServerOptions, or into an error text that
 * names the bad one. Parse walks the list once, takes an option's value from the argument after
 * it, and hands numbers to WholeNumber and addresses to SplitHostPort. It gives up at the first
 * bad argument, so a caller gets either a complete set of options or only the error.
 */
#include "Options.h"

#include <charconv>
#include <cstdlib>

namespace {

// from_chars skips no blanks, takes no plus sign and stops at the first character it cannot use,
// so ptr != end refuses "80x". An empty text, or a number too big for long long, shows in ec.
std::optional<long long> WholeNumber(const std::string& text, long long lo, long long hi) {
  long long out = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || ptr != end || out < lo || out > hi) return std::nullopt;
  return out;
}

}  // namespace

bool SplitHostPort(const std::string& text, std::string& host, int& port, bool portZeroAllowed) {
  // The last colon divides host from port because an IPv6 host has colons of its own: "[::1]:8470"
  // splits at index 5, and the brackets come off below. "[::1]" alone splits inside the brackets,
  // and its port "1]" is refused.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const auto n = WholeNumber(text.substr(colon + 1), portZeroAllowed ? 0 : 1, 65535);
  if (!n || host.empty()) return false;
  // The port is written last, so a false return leaves it as it was; host may have changed by
  // then.
  port = static_cast<int>(*n);
  return true;
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  // getenv gives null for an unset variable, and a std::string must not be assigned from null.
  if (const char* password = std::getenv("CRITTERLOOP_REDIS_PASSWORD")) o.api.redis.password = password;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    // An option has to stand both in this list and in the chain below: left out here it is refused
    // as unknown, left out there its value is read and silently dropped.
    const bool takesValue = arg == "--redis" || arg == "--listen" || arg == "--threads" || arg == "--session-days" ||
                            arg == "--hash-cost" || arg == "--redis-timeout-ms";
    if (!takesValue) {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    // The extra ++i keeps the loop from reading the value as an option. Whatever comes next is
    // taken: in "--redis --listen" the address tried is "--listen", which fails for want of a
    // colon.
    const std::string& v = args[++i];
    auto bad = [&](const std::string& takes) {
      error = arg + " takes " + takes + ", not \"" + v + "\"";
      return std::nullopt;
    };
    if (arg == "--redis") {
      if (!SplitHostPort(v, o.api.redis.host, o.api.redis.port, false)) return bad("HOST:PORT");
    } else if (arg == "--listen") {
      if (!SplitHostPort(v, o.listenHost, o.listenPort, true)) return bad("HOST:PORT (port 0: any free one)");
    } else if (arg == "--threads") {
      const auto n = WholeNumber(v, 1, 1024);
      if (!n) return bad("a number of threads from 1 to 1024");
      o.threads = static_cast<int>(*n);
    } else if (arg == "--session-days") {
      const auto n = WholeNumber(v, 1, 365);
      if (!n) return bad("a number of days from 1 to 365");
      // The longest stay, 365 days, is 31536000 seconds, which fits an int.
      o.api.sessionSeconds = static_cast<int>(*n) * 24 * 3600;
    } else if (arg == "--redis-timeout-ms") {
      const auto n = WholeNumber(v, 10, 600000);
      if (!n) return bad("milliseconds from 10 to 600000");
      o.api.redis.timeout = std::chrono::milliseconds(*n);
    } else if (arg == "--hash-cost") {
      if (v == "interactive") o.api.hashCost = Accounts::HashCost::Interactive;
      else if (v == "moderate") o.api.hashCost = Accounts::HashCost::Moderate;
      else return bad("\"interactive\" or \"moderate\"");
    }
  }
  // A repeated option keeps its last value. --help and --version do not end the reading, so a bad
  // argument after them is still an error.
  return o;
}

std::string ServerOptions::Usage() {
  return R"(Usage: critterloop-services [--redis HOST:PORT] [--listen HOST:PORT] [--threads N]
                           [--session-days D] [--hash-cost interactive|moderate]
                           [--redis-timeout-ms MS]

critterloop's online game services: sign-in, saved games and leaderboards over HTTP and
JSON, for `critterloop --services http://HOST:PORT`. Every bit of state is kept in Redis,
so any number of these processes can answer behind one address; put TLS in front of them
(a load balancer or a reverse proxy) for players beyond a trusted network.

Options:
  --redis HOST:PORT    The Redis server holding everything (default: 127.0.0.1:6379).
                       Run it with its append-only file on (appendonly yes, appendfsync
                       always) so that nothing the services confirmed is lost to a crash.
                       Its password, if it has one, comes from the environment variable
                       CRITTERLOOP_REDIS_PASSWORD, never from the command line.
  --listen HOST:PORT   Where to answer HTTP (default: 127.0.0.1:8470). Port 0 takes any
                       free port; the line "critterloop-services: listening on HOST:PORT"
                       on standard output says which.
  --threads N          Requests answered at once (default: one for each core, at least 4).
  --session-days D     Days a sign-in stays good (default: 30).
  --hash-cost KIND     How costly a secret's hash is: "interactive" (the default: about
                       64 MiB and a tenth of a second each) or "moderate" (256 MiB).
  --redis-timeout-ms MS  How long to wait for Redis before answering 503 (default: 3000).
  --help               Show this text and exit.
  --version            Show the version and exit.

Secrets are kept only as salted Argon2id hashes and session tokens only as digests; neither
is ever written to the log. Ten failed sign-ins for one name within 15 minutes refuse that
name (429) until the 15 minutes are over. The API and the Redis key layout are described
in docs/SERVICES.md. SIGTERM or SIGINT stops the server after the requests in hand.
)";
}
