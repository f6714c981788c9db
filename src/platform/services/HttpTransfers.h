#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

/// How an HTTP request ended: the answer's status and body, or why none came.
struct HttpResult {
  long status = 0;         // 0 when no answer came
  std::string body;
  std::string problem;     // why no answer came (cannot connect, timed out, reset...)
  int retryAfterSeconds = 0;
  bool answered() const { return status != 0; }
};

/// HTTP requests under way at once, on libcurl's multi interface: starting one and moving
/// them all on never waits for the network (curl_multi_perform does what the sockets allow
/// and returns), so a game polls them once a frame and its frame never stalls, however slow
/// or gone the server is. Each request has a deadline of its own. Main thread only.
class HttpTransfers {
 public:
  HttpTransfers();
  ~HttpTransfers();  // whatever is still under way is dropped, its callback never called
  HttpTransfers(const HttpTransfers&) = delete;
  HttpTransfers& operator=(const HttpTransfers&) = delete;

  struct Request {
    std::string url;
    std::string body;                   // POSTed as JSON when not empty; a GET otherwise
    std::string authorization;          // the Authorization header's value, or empty
    std::chrono::milliseconds timeout{10000};
    std::size_t maxAnswerBytes = 1 << 20;  // a longer answer is cut off and fails
  };
  /// Starts the request; `done` is called from a later Poll or Wait, never from here.
  void Start(Request request, std::function<void(HttpResult)> done);
  /// Moves every request on as far as the sockets allow, without waiting, and calls back
  /// those that have ended.
  void Poll();
  /// Waits up to `limit` for requests to end (calling them back as they do); true when none
  /// is left. For a program closing with answers it still wants, never for a frame.
  bool Wait(std::chrono::milliseconds limit);
  std::size_t underWay() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Engine
