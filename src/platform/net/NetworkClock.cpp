#include "platform/net/NetworkClock.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {

/// One query under way: its thread, and what the thread shares with the world (which the
/// thread keeps alive by itself, so a world that goes first leaves it nothing dangling).
struct NetworkClock::Worker {
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    Sntp::Result result;  // written by the thread before `done`, read after it
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::thread thread;
};

NetworkClock::NetworkClock(World& world)
    : world_(world), system_(world.AddFrameSystem(FramePhase::Answers, [this] { Collect(); })) {}

NetworkClock::~NetworkClock() {
  world_.RemoveFrameSystem(system_);
  UseServer(std::nullopt);
}

void NetworkClock::UseServer(std::optional<TimeServer> server) {
  if (worker_) {
    worker_->shared->cancel = true;
    // A thread still looking a name up is left to end on its own; one that is done is joined.
    if (worker_->shared->done) worker_->thread.join();
    else worker_->thread.detach();
    worker_.reset();
  }
  server_ = std::move(server);
  answer_.reset();
  latestGiven_.reset();
  lastAsked_.reset();
  lastResult_.reset();
  saidNoAnswer_ = false;
  settled_ = !server_.has_value();
}

void NetworkClock::Ask() {
  if (!server_ || worker_) return;
  if (lastAsked_ && std::chrono::steady_clock::now() - *lastAsked_ < kMinimumInterval) return;
  lastAsked_ = std::chrono::steady_clock::now();
  auto worker = std::make_shared<Worker>();
  worker->thread = std::thread([shared = worker->shared, server = *server_, timeout = timeout_] {
    shared->result = Sntp::Query(server, timeout, &shared->cancel);
    shared->done.store(true, std::memory_order_release);
  });
  worker_ = std::move(worker);
}

void NetworkClock::Collect() {
  if (!worker_ || !worker_->shared->done.load(std::memory_order_acquire)) return;
  worker_->thread.join();
  const Sntp::Result result = std::move(worker_->shared->result);
  worker_.reset();
  Report(result);
  lastResult_ = result;
  settled_ = true;
  if (result.outcome == Sntp::Outcome::Answered) answer_ = Answer{result.time, std::chrono::steady_clock::now()};
}

void NetworkClock::Report(const Sntp::Result& result) {
  if (!server_) return;
  if (result.outcome == Sntp::Outcome::Answered) {
    Log::Info("Network time: " + server_->Text() + " says " + Clock::UtcText(result.time));
    saidNoAnswer_ = false;
    return;
  }
  if (result.outcome == Sntp::Outcome::Cancelled || saidNoAnswer_) return;
  // Said once until the server answers again: a server out of reach is asked every minute.
  saidNoAnswer_ = true;
  Log::Info("Network time: no answer from " + server_->Text() + " (" + result.detail + ")" +
            (answer_ ? "; the time goes on from its last answer" : "; the device clock is used"));
}

ClockTime NetworkClock::Now() {
  Collect();
  Ask();
  if (!answer_) return Clock::UtcNow();
  const auto since = std::chrono::steady_clock::now() - answer_->at;
  ClockTime now = answer_->time + std::chrono::floor<ClockTicks>(since);
  // A later answer a little behind the time given so far does not turn the clock back.
  if (latestGiven_) now = std::max(now, *latestGiven_);
  latestGiven_ = now;
  return now;
}

}  // namespace Engine
