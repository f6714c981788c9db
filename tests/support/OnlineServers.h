#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

/// A program a test starts and stops by its process id, its output in a log file.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() { Stop(); }

  bool Start(const std::vector<std::string>& argv, const std::filesystem::path& log, std::string& problem) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int error = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      pid_ = -1;
      problem = "cannot start " + argv[0] + ": " + std::strerror(error);
      return false;
    }
    log_ = log;
    return true;
  }
  /// Whether it still runs (a child that ended is reaped here).
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    return true;
  }
  /// SIGTERM, and SIGKILL if it has not ended within five seconds.
  void Stop() { End(SIGTERM); }
  /// SIGKILL at once: a crash, for the fault tests.
  void Kill() { End(SIGKILL); }
  pid_t pid() const { return pid_; }
  std::string Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void End(int sig) {
    if (pid_ <= 0) return;
    ::kill(pid_, sig);
    for (int i = 0; i < 500; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::filesystem::path log_;
};

/// A loopback port nobody listened on a moment ago.
inline int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t size = sizeof(addr);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

/// A connection to a test's Redis, for looking at what the services left there.
class RedisPeek {
 public:
  explicit RedisPeek(int port) {
    const timeval tv{5, 0};
    context_ = redisConnectWithTimeout("127.0.0.1", port, tv);
  }
  ~RedisPeek() {
    if (context_) redisFree(context_);
  }
  RedisPeek(const RedisPeek&) = delete;
  RedisPeek& operator=(const RedisPeek&) = delete;
  bool connected() const { return context_ && !context_->err; }

  /// The reply as text: a string or status as it is, a number in decimal, nil as "(nil)", a
  /// list as its items joined by newlines, an error as "ERR ..."; "(unreachable)" without one.
  std::string Text(const std::vector<std::string>& args) {
    if (!connected()) return "(unreachable)";
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!reply) return "(unreachable)";
    std::string out = Describe(reply);
    freeReplyObject(reply);
    return out;
  }

 private:
  static std::string Describe(const redisReply* r) {
    switch (r->type) {
      case REDIS_REPLY_STRING:
      case REDIS_REPLY_STATUS: return std::string(r->str, r->len);
      case REDIS_REPLY_ERROR: return std::string(r->str, r->len);
      case REDIS_REPLY_INTEGER: return std::to_string(r->integer);
      case REDIS_REPLY_NIL: return "(nil)";
      case REDIS_REPLY_ARRAY: {
        std::string out;
        for (std::size_t i = 0; i < r->elements; ++i) out += (i ? "\n" : "") + Describe(r->element[i]);
        return out;
      }
      default: return "(?)";
    }
  }
  redisContext* context_ = nullptr;
};

/// A real redis-server on a free loopback port with a folder of its own, its append-only
/// file on and written through at every change, so a kill loses nothing it confirmed.
class RedisServer {
 public:
  bool Start(const std::filesystem::path& dir, std::string& problem) {
    dir_ = dir;
    std::filesystem::create_directories(dir);
    for (int attempt = 0; attempt < 5; ++attempt) {
      port_ = FreeLoopbackPort();
      if (Launch(problem)) return true;
    }
    return false;
  }
  /// Starts it again on the same port and folder: it reads its append-only file back.
  bool Restart(std::string& problem) { return Launch(problem); }
  void Kill() { process_.Kill(); }
  void Stop() { process_.Stop(); }
  int port() const { return port_; }
  pid_t pid() const { return process_.pid(); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  bool Launch(std::string& problem) {
    const std::vector<std::string> argv = {
        "redis-server",       "--port",         std::to_string(port_), "--bind", "127.0.0.1",
        "--dir",              dir_.string(),    "--appendonly",        "yes",    "--appendfsync",
        "always",             "--save",         "",                    "--daemonize", "no",
        "--enable-debug-command", "local",      "--protected-mode",    "yes"};
    if (!process_.Start(argv, dir_ / "redis.log", problem)) {
      problem += " (the setup installs redis-server: scripts/setup)";
      return false;
    }
    for (int i = 0; i < 1000; ++i) {
      if (!process_.Running()) {
        problem = "redis-server on port " + std::to_string(port_) + " ended at start: " + process_.Log();
        return false;
      }
      RedisPeek peek(port_);
      if (peek.connected() && peek.Text({"PING"}) == "PONG") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    problem = "redis-server on port " + std::to_string(port_) + " did not answer within 10 s: " + process_.Log();
    process_.Kill();
    return false;
  }

  std::filesystem::path dir_;
  int port_ = 0;
  ChildProcess process_;
};

/// The build's critterloop-services on a free loopback port (it picks one and says which).
class ServicesServer {
 public:
  bool Start(const std::filesystem::path& dir, const std::string& redisAddress, std::string& problem,
             std::vector<std::string> extra = {}) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> argv = {CRITTERLOOP_SERVICES_BINARY, "--redis", redisAddress, "--listen", "127.0.0.1:0",
                                     "--threads", "8"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    log_ = dir / ("services-" + std::to_string(++started_) + ".log");
    if (!process_.Start(argv, log_, problem)) return false;
    const std::string said = "listening on 127.0.0.1:";
    for (int i = 0; i < 1000; ++i) {
      const std::string log = process_.Log();
      if (const auto at = log.find(said); at != std::string::npos && log.find('\n', at) != std::string::npos) {
        port_ = std::stoi(log.substr(at + said.size()));
        return true;
      }
      if (!process_.Running()) {
        problem = "critterloop-services ended at start: " + log;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    problem = "critterloop-services did not say where it listens within 10 s: " + process_.Log();
    process_.Kill();
    return false;
  }
  void Stop() { process_.Stop(); }
  void Kill() { process_.Kill(); }
  pid_t pid() const { return process_.pid(); }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const { return process_.Log(); }

 private:
  ChildProcess process_;
  std::filesystem::path log_;
  int port_ = 0;
  int started_ = 0;
};

/// Redis and one services process in a folder of their own, stopped by their process ids
/// when it goes.
struct OnlineServers {
  std::filesystem::path dir;
  RedisServer redis;
  ServicesServer services;

  /// Empty when both run; otherwise why not.
  std::string Start(const std::filesystem::path& folder) {
    dir = folder;
    std::string problem;
    if (!redis.Start(dir / "redis", problem)) return problem;
    if (!services.Start(dir / "services", redis.address(), problem)) return problem;
    return {};
  }
  ~OnlineServers() {
    services.Stop();
    redis.Stop();
  }
};

}  // namespace TestSupport
