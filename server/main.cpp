// critterloop-services: the game's online services over HTTP, every bit of state in Redis.
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Accounts.h"
#include "Api.h"
#include "Options.h"

namespace {

/// A line on standard error. Never given a secret, a token or a request body.
void Say(const std::string& line) { std::cerr << "critterloop-services: " + line + "\n" << std::flush; }

void Reply(httplib::Response& res, const ApiAnswer& answer) {
  res.status = answer.status;
  if (answer.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
  res.set_content(answer.body.dump(), "application/json");
}

std::string Shown(const std::string& path) { return path.size() > 100 ? path.substr(0, 100) + "..." : path; }

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "critterloop-services: " << error << "\n\n" << ServerOptions::Usage();
    return 2;
  }
  if (options->help) {
    std::cout << ServerOptions::Usage();
    return 0;
  }
  if (options->version) {
    std::cout << "critterloop-services " << CRITTERLOOP_VERSION << "\n";
    return 0;
  }
  if (!Accounts::Start()) {
    Say("libsodium cannot start (no random source)");
    return 1;
  }

  // SIGTERM and SIGINT are taken by one thread of their own, which stops the server; a
  // client that hangs up mid-answer is no reason to end.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const int threads = options->threads > 0
                          ? options->threads
                          : std::max(32, 4 * static_cast<int>(std::thread::hardware_concurrency()));
  // Every thread may be computing a hash at once only if memory allows: a few at a time.
  Accounts::SetConcurrentHashes(std::max(2, static_cast<int>(std::thread::hardware_concurrency()) / 2));
  Api api(options->api);

  httplib::Server server;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  server.set_payload_max_length(api.maxBodyBytes());
  // An answer's head and body go out as they are written: without this the two halves wait
  // on each other (Nagle's rule against the client's delayed acknowledgement), 40 ms a request.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  const auto handle = [&api](const httplib::Request& req, httplib::Response& res) {
    const ApiAnswer answer = api.Handle(req.method, req.path, req.get_header_value("Authorization"), req.body);
    if (answer.status >= 400) {
      const auto reason = answer.body.find("error");
      Say(req.method + " " + Shown(req.path) + " " + std::to_string(answer.status) + ": " +
          (reason != answer.body.end() && reason->is_string() ? reason->get<std::string>() : ""));
    }
    Reply(res, answer);
  };
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Delete(".*", handle);
  server.Patch(".*", handle);
  // What the HTTP layer refuses by itself (a body past the limit, a request it cannot read)
  // gets a reason too.
  server.set_error_handler([&api](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    ApiAnswer answer;
    answer.status = res.status;
    const std::string reason = res.status == 413 ? "the body is larger than the " + std::to_string(api.maxBodyBytes()) +
                                                       " bytes a request may have"
                                                 : "the request cannot be read as HTTP";
    answer.body = {{"error", reason}};
    Say(req.method + " " + Shown(req.path) + " " + std::to_string(res.status) + ": " + reason);
    Reply(res, answer);
  });

  int port = options->listenPort;
  if (port == 0) {
    port = server.bind_to_any_port(options->listenHost);
    if (port < 0) port = 0;
  } else if (!server.bind_to_port(options->listenHost, port)) {
    port = 0;
  }
  if (port == 0) {
    Say("cannot listen on " + options->listenHost + ":" + std::to_string(options->listenPort));
    return 1;
  }
  std::thread stopper([&server, stops] {
    int sig = 0;
    sigwait(&stops, &sig);
    server.stop();
  });
  std::cout << "critterloop-services: listening on " << options->listenHost << ":" << port << ", Redis at "
            << options->api.redis.host << ":" << options->api.redis.port << std::endl;
  const bool listened = server.listen_after_bind();
  // However the server stopped, the signal thread is let go: a stop that came from the
  // server itself sends the signal the thread waits for.
  if (stopper.joinable()) {
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  Say("stopped");
  return listened ? 0 : 1;
}
