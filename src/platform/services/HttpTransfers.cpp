/*
 * Runs HTTP requests side by side on one curl multi handle, without a thread of its own. Start
 * only sets a transfer up and adds it; data moves while the owner calls Poll or Wait, and the
 * callbacks run inside those calls. A transfer lives in the map from Start until Finish collects
 * its result or the destructor drops it, in which case its callback is not called. Any HTTP
 * answer, a 404 included, arrives as a status and a body; `problem` is filled in when the transfer
 * itself failed.
 */
#include "platform/services/HttpTransfers.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

// Sets curl up once for the process, whichever thread comes first; the static pointer cleans up at
// exit.
void StartCurl() {
  static std::once_flag once;
  static std::unique_ptr<CurlGlobal> global;
  std::call_once(once, [] { global = std::make_unique<CurlGlobal>(); });
}

}  // namespace

struct HttpTransfers::State {
  // Must not move while curl works on it: curl keeps raw pointers to the transfer, its error
  // buffer, its header list and the request's body. The map therefore holds it by unique_ptr.
  struct Transfer {
    Request request;
    std::function<void(HttpResult)> done;
    CURL* easy = nullptr;                // owned by the transfer, freed with it
    curl_slist* headers = nullptr;       // owned too
    std::string answer;
    bool tooLong = false;
    char error[CURL_ERROR_SIZE] = {};
  };
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;

  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The limit is checked before the chunk is added: with a limit of 1000 and 900 bytes held, a
    // chunk of 100 fits and one of 200 ends the transfer.
    if (t->answer.size() + n > t->request.maxAnswerBytes) {
      t->tooLong = true;
      return 0;  // ends the transfer with an error
    }
    t->answer.append(data, n);
    return n;
  }

  // The order matters: the easy handle leaves the multi handle before it is destroyed, and the
  // header list goes last because the easy handle refers to it. The map entry is left for the
  // caller to erase.
  void Free(Transfer& t) {
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
  }

  /// Calls back every transfer that has ended. The callbacks run after the transfer is
  /// gone, so one may start another.
  void Finish() {
    std::vector<std::pair<std::function<void(HttpResult)>, HttpResult>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      const auto it = transfers.find(msg->easy_handle);
      if (it == transfers.end()) continue;
      Transfer& t = *it->second;
      HttpResult result;
      if (msg->data.result == CURLE_OK) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result.status);
        curl_off_t retry = 0;
        // A wait of zero, or of an hour or more, is not passed on: 120 is kept, 7200 leaves the
        // result's own default.
        if (curl_easy_getinfo(t.easy, CURLINFO_RETRY_AFTER, &retry) == CURLE_OK && retry > 0 && retry < 3600)
          result.retryAfterSeconds = static_cast<int>(retry);
        result.body = std::move(t.answer);
      } else {
        // The length limit is named first because curl knows it only as a failed write. Next comes
        // curl's detailed message, then the general text for its code.
        result.problem = t.tooLong ? "the answer is longer than " + std::to_string(t.request.maxAnswerBytes) + " bytes"
                         : t.error[0] ? std::string(t.error)
                                      : std::string(curl_easy_strerror(msg->data.result));
      }
      ended.emplace_back(std::move(t.done), std::move(result));
      // Only after the result has been read, as `msg` does not outlive the handle's removal.
      Free(t);
      transfers.erase(it);
    }
    for (auto& [done, result] : ended) {
      if (done) done(std::move(result));
    }
  }
};

HttpTransfers::HttpTransfers() : state_(std::make_unique<State>()) {
  StartCurl();
  state_->multi = curl_multi_init();
}

// Each easy handle is taken off the multi handle before that is cleaned up.
HttpTransfers::~HttpTransfers() {
  for (auto& [easy, t] : state_->transfers) state_->Free(*t);
  state_->transfers.clear();
  curl_multi_cleanup(state_->multi);
}

void HttpTransfers::Start(Request request, std::function<void(HttpResult)> done) {
  auto t = std::make_unique<State::Transfer>();
  // Moved into the transfer before curl sees it, because curl does not copy the POST body and
  // reads it while sending.
  t->request = std::move(request);
  t->done = std::move(done);
  CURL* easy = curl_easy_init();
  t->easy = easy;
  const Request& r = t->request;
  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status is the result.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
  // Connecting gets at most three seconds of the whole: a timeout of 10000 ms gives 3000, one of
  // 2000 gives 2000.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min<std::int64_t>(r.timeout.count(), 3000)));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &State::Write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  // A body makes the request a JSON POST; without one it stays curl's default, a GET.
  if (!r.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    t->headers = curl_slist_append(t->headers, "Content-Type: application/json");
  }
  // curl's default for larger bodies, a wait for "100 Continue", would cost a round trip.
  t->headers = curl_slist_append(t->headers, "Expect:");
  if (!r.authorization.empty()) t->headers = curl_slist_append(t->headers, ("Authorization: " + r.authorization).c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(state_->multi, easy);
  state_->transfers.emplace(easy, std::move(t));
}

// Does what can be done without blocking, then calls back what has ended. A transfer started by a
// callback gets its first turn at the next Poll.
void HttpTransfers::Poll() {
  if (state_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(state_->multi, &running);
  state_->Finish();
}

// Returns true once no transfer is left, including those that callbacks start meanwhile, and false
// when time runs out; the unfinished ones stay and can be polled further. Even a limit of zero
// does one round of work.
bool HttpTransfers::Wait(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  Poll();
  while (!state_->transfers.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Wakes early when a socket has something to do, and after 100 ms at the latest: with 250 ms
    // left the sleep is at most 100, with 40 left at most 40.
    curl_multi_poll(state_->multi, nullptr, 0, static_cast<int>(std::min<std::int64_t>(left.count(), 100)), nullptr);
    Poll();
  }
  return true;
}

std::size_t HttpTransfers::underWay() const { return state_->transfers.size(); }

}  // namespace Engine
