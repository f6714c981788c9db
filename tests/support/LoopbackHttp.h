#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

/// A listening loopback socket on a port of its own.
inline int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

inline int ConnectToLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool SendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

/// One HTTP exchange by hand, on a connection of its own: the status and body of the answer
/// (status 0 when none came). The request is sent as it is given, so it may be malformed.
struct RawAnswer {
  int status = 0;
  std::string body;
};
inline RawAnswer RawHttp(int port, const std::string& request) {
  RawAnswer answer;
  const int fd = ConnectToLoopback(port);
  if (fd < 0) return answer;
  const timeval tv{20, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
  SendAll(fd, request);
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  if (got.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::atoi(got.c_str() + 9);
  if (const auto end = got.find("\r\n\r\n"); end != std::string::npos) answer.body = got.substr(end + 4);
  return answer;
}
/// A POST of a JSON body, with a session token when one is given.
inline RawAnswer PostJson(int port, const std::string& path, const std::string& body, const std::string& token = "") {
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
  request += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return RawHttp(port, request);
}

/// Reads one HTTP request (headers and a Content-Length body) from a socket; false when the
/// peer went first.
inline bool ReadRequest(int fd, std::string& buffered, std::string& request) {
  char chunk[65536];
  for (;;) {
    const auto head = buffered.find("\r\n\r\n");
    if (head != std::string::npos) {
      std::size_t length = 0;
      const auto at = buffered.find("Content-Length: ");
      if (at != std::string::npos && at < head) length = std::stoul(buffered.substr(at + 16));
      if (buffered.size() >= head + 4 + length) {
        request = buffered.substr(0, head + 4 + length);
        buffered.erase(0, head + 4 + length);
        return true;
      }
    }
    const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
    if (n <= 0) return false;
    buffered.append(chunk, static_cast<std::size_t>(n));
  }
}

/// A stand-in server for what a real one never sends: each request's path is answered with
/// the status and body given for it (404 for the rest), each connection closed after its
/// answer.
class CannedServer {
 public:
  CannedServer() {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~CannedServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  void Answer(const std::string& path, int status, std::string body) {
    const std::lock_guard lock(mutex_);
    answers_[path] = {status, std::move(body)};
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Run() {
    while (!stop_) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string buffered, request;
      if (ReadRequest(fd, buffered, request)) {
        const auto space = request.find(' ');
        const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        std::pair<int, std::string> answer{404, "{\"error\": \"no such request\"}"};
        {
          const std::lock_guard lock(mutex_);
          if (const auto it = answers_.find(path); it != answers_.end()) answer = it->second;
        }
        SendAll(fd, "HTTP/1.1 " + std::to_string(answer.first) + " Canned\r\nContent-Type: application/json\r\n"
                    "Connection: close\r\nContent-Length: " + std::to_string(answer.second.size()) + "\r\n\r\n" +
                    answer.second);
      }
      ::close(fd);
    }
  }
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::thread thread_;
};

/// A stand-in for the load balancer in front of several services processes: each connection
/// it takes is relayed to the backend chosen at that moment. It can hold answers back (a
/// stalled network), and can drop the answer to one kind of request after the backend gave
/// it, calling the test first (to kill that backend, say), so the client sees its connection
/// cut with no answer.
class RelayBalancer {
 public:
  RelayBalancer() {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Accept(); });
  }
  ~RelayBalancer() {
    stop_ = true;
    held_ = false;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
    const std::lock_guard lock(mutex_);
    for (auto& t : relays_) t.join();
  }
  void SendTo(int backendPort) { backend_ = backendPort; }
  /// While held, nothing a backend answers reaches the client.
  void Hold(bool held) { held_ = held; }
  /// The next answer to a request whose first line holds `requestLine` is dropped after
  /// `then` has run; the client's connection is cut.
  void DropAnswerTo(std::string requestLine, std::function<void()> then) {
    const std::lock_guard lock(mutex_);
    dropLine_ = std::move(requestLine);
    dropThen_ = std::move(then);
  }
  bool dropped() const { return dropped_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void Accept() {
    while (!stop_) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      const std::lock_guard lock(mutex_);
      relays_.emplace_back([this, client] { Relay(client); });
    }
  }
  void Relay(int client) {
    const int server = ConnectToLoopback(backend_);
    if (server < 0) {
      ::close(client);
      return;
    }
    bool dropNext = false;
    char buffer[65536];
    while (!stop_) {
      pollfd fds[2] = {{client, POLLIN, 0}, {server, held_ ? short(0) : short(POLLIN), 0}};
      if (::poll(fds, 2, 20) < 0) break;
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        const std::string data(buffer, static_cast<std::size_t>(n));
        {
          const std::lock_guard lock(mutex_);
          if (!dropLine_.empty() && data.find(dropLine_) != std::string::npos) dropNext = true;
        }
        if (!SendAll(server, data)) break;
      }
      if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::recv(server, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        if (dropNext) {
          std::function<void()> then;
          {
            const std::lock_guard lock(mutex_);
            then = std::move(dropThen_);
            dropLine_.clear();
          }
          if (then) then();
          dropped_ = true;
          break;  // the answer is never passed on
        }
        if (!SendAll(client, std::string(buffer, static_cast<std::size_t>(n)))) break;
      }
    }
    ::close(server);
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> backend_{0};
  std::atomic<bool> held_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> dropped_{false};
  std::mutex mutex_;
  std::string dropLine_;
  std::function<void()> dropThen_;
  std::vector<std::thread> relays_;
  std::thread thread_;
};

}  // namespace TestSupport
