#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Sntp.h"

namespace TestSupport {

/// A UDP port on the loopback that nothing uses at the moment of asking.
inline std::uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

/// A real NTP server, chrony's chronyd from the system's packages, serving its machine's
/// clock on a free loopback port: its own configuration in a folder of its own, no control
/// of the system clock, no command port, stopped by its process id. `error` says why it
/// could not be started (the test then fails with it).
class LoopbackChrony {
 public:
  LoopbackChrony() {
    folder_ = std::filesystem::temp_directory_path() /
              ("critterloop-chrony-" + std::to_string(::getpid()) + "-" + std::to_string(Counter()++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const char* binary = "/usr/sbin/chronyd";
    if (!std::filesystem::exists(binary)) {
      error = "chronyd is not installed (/usr/sbin/chronyd); scripts/setup installs the chrony package";
      return;
    }
    port = FreeUdpPort();
    {
      std::ofstream conf(folder_ / "chrony.conf");
      conf << "port " << port << "\n"
           << "bindaddress 127.0.0.1\n"
           << "local stratum 8\n"
           << "allow 127.0.0.1\n"
           << "cmdport 0\n"
           << "bindcmdaddress /\n"
           << "pidfile " << (folder_ / "chronyd.pid").string() << "\n";
    }
    const std::string conf = (folder_ / "chrony.conf").string();
    const std::string log = (folder_ / "chronyd.log").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      std::FILE* out = std::freopen(log.c_str(), "w", stderr);
      (void)out;
      // -x: never touch the system clock; -d: stay in the foreground, logging to stderr.
      if (::geteuid() == 0) ::execl(binary, binary, "-x", "-d", "-f", conf.c_str(), "-u", "root", nullptr);
      else ::execl(binary, binary, "-x", "-d", "-U", "-f", conf.c_str(), nullptr);
      ::_exit(127);
    }
    if (pid_ < 0) {
      error = "fork failed";
      return;
    }
    // Ready once it answers a query; a few seconds at most.
    for (int attempt = 0; attempt < 50; ++attempt) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error = "chronyd exited at start: " + ReadLog();
        return;
      }
      const auto result = Engine::Sntp::Query(server(), std::chrono::milliseconds(100));
      if (result.outcome == Engine::Sntp::Outcome::Answered) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    error = "chronyd on port " + std::to_string(port) + " gave no time: " + ReadLog();
  }
  ~LoopbackChrony() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  LoopbackChrony(const LoopbackChrony&) = delete;
  LoopbackChrony& operator=(const LoopbackChrony&) = delete;

  /// Stops it by its process id and waits for it to end; its port is then closed.
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  bool running() const { return pid_ > 0; }
  Engine::TimeServer server() const { return {"127.0.0.1", port}; }

  std::uint16_t port = 0;
  std::string error;

 private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::string ReadLog() const {
    std::ifstream in(folder_ / "chronyd.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
  pid_t pid_ = -1;
};

/// A small fake time server on a free loopback port, for what a real one never sends: each
/// request is answered with the datagrams `reply` makes of it, in order (none: no answer). With `hold` set,
/// it keeps each reply back until Release, so a test can look at the game meanwhile.
class FakeTimeServer {
 public:
  using Datagrams = std::vector<std::vector<std::uint8_t>>;
  using Reply = std::function<Datagrams(const Engine::Sntp::Packet& request)>;

  explicit FakeTimeServer(Reply reply, bool hold = false) : reply_(std::move(reply)), held_(hold) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeTimeServer() {
    stop_ = true;
    Release();
    thread_.join();
    ::close(fd_);
  }
  FakeTimeServer(const FakeTimeServer&) = delete;
  FakeTimeServer& operator=(const FakeTimeServer&) = delete;

  Engine::TimeServer server() const { return {"127.0.0.1", port}; }
  /// Waits (a few seconds at most) until `n` requests have come; false if they did not.
  bool WaitForRequests(int n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_ >= n; });
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int replies() {
    std::lock_guard lock(mutex_);
    return replies_;
  }
  /// Lets the replies held back go.
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }

  /// A well-formed reply to `request` (server mode, stratum 2, the request's transmit
  /// timestamp as originate) whose transmit time is `seconds` and `fraction` since 1900.
  static std::vector<std::uint8_t> GoodReply(const Engine::Sntp::Packet& request, std::uint32_t seconds,
                                             std::uint32_t fraction) {
    std::vector<std::uint8_t> out(Engine::Sntp::kPacketSize, 0);
    out[0] = 0x1C;  // leap 0, version 3, mode 4
    out[1] = 2;
    for (int i = 0; i < 8; ++i) out[24 + static_cast<std::size_t>(i)] = request[40 + static_cast<std::size_t>(i)];
    const auto put = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(32, seconds);
    put(36, fraction);
    put(40, seconds);
    put(44, fraction);
    return out;
  }

  std::uint16_t port = 0;

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      Engine::Sntp::Packet request{};
      sockaddr_in from{};
      socklen_t size = sizeof from;
      const ssize_t got = ::recvfrom(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (got <= 0) continue;
      {
        std::unique_lock lock(mutex_);
        ++requests_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_ || stop_; });
      }
      if (stop_) return;
      for (const auto& answer : reply_(request)) {
        ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), size);
        std::lock_guard lock(mutex_);
        ++replies_;
      }
    }
  }

  Reply reply_;
  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  int requests_ = 0;
  int replies_ = 0;
};

}  // namespace TestSupport
