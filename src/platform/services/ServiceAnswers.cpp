/*
 * Queues callbacks under a frame number and runs them once the world's frame count reaches it.
 * Send stamps each callback from the operation's current delay, and a frame system in the answers
 * phase hands the shared state to Deliver, which takes out what is due and runs it. The failure
 * counters stand apart from this path: they change nothing in the queue, so a service has to ask
 * ShouldFail itself and choose the answer it sends.
 */
#include "platform/services/ServiceAnswers.h"

#include <algorithm>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Services");

// Indexed by the enum's value, so the order here must match ServiceOperation.
constexpr std::array<std::string_view, kServiceOperationCount> kNames = {
    "Authenticate",    "OpenSavedGame",   "ReadSavedGame", "CommitSavedGame",
    "DeleteSavedGame", "ReportScore",     "LoadScores"};

std::size_t Index(ServiceOperation op) { return static_cast<std::size_t>(op); }

}  // namespace

std::string_view ServiceOperationName(ServiceOperation op) { return kNames[Index(op)]; }

std::optional<ServiceOperation> ServiceOperationNamed(std::string_view name) {
  for (const ServiceOperation op : kServiceOperations) {
    if (ServiceOperationName(op) == name) return op;
  }
  return std::nullopt;
}

struct ServiceAnswers::State {
  struct Pending {
    std::int64_t dueFrame;
    std::uint64_t order;
    std::function<void()> answer;
  };
  std::vector<Pending> queue;
  std::uint64_t nextOrder = 0;
  std::array<int, kServiceOperationCount> failures{};  // 0: works; kAlways: never
  // One entry per operation: an entry left out would be 0, making an answer due in the frame that
  // asked for it.
  std::array<int, kServiceOperationCount> delays{1, 1, 1, 1, 1, 1, 1};
  bool closed = false;

  /// Runs what is due in this frame. The state is held for the whole delivery, so an answer
  /// that makes its services go (a new set installed) ends the delivery, not the program.
  static void Deliver(const std::shared_ptr<State>& self, const World& world) {
    const std::int64_t frame = world.time().frameCount;
    std::vector<Pending> due;
    auto& q = self->queue;
    // Due answers leave the queue before any runs, since an answer may call Send and grow the
    // queue.
    const auto firstLater = std::stable_partition(q.begin(), q.end(), [&](const Pending& p) { return p.dueFrame <= frame; });
    due.assign(std::make_move_iterator(q.begin()), std::make_move_iterator(firstLater));
    q.erase(q.begin(), firstLater);
    // Earlier due frames go first, then the order of sending.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
      return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
    });
    for (auto& p : due) {
      // An answer may have destroyed the ServiceAnswers, whose destructor sets this flag; the
      // remaining ones are then dropped.
      if (self->closed) return;
      if (p.answer) p.answer();
    }
  }
};

ServiceAnswers::ServiceAnswers(World& world) : world_(world), state_(std::make_shared<State>()) {
  // The weak pointer keeps the frame system from owning the state; the locked copy holds it until
  // the delivery returns.
  system_ = world.AddFrameSystem(FramePhase::Answers, [weak = std::weak_ptr<State>(state_), &world] {
    if (auto state = weak.lock()) State::Deliver(state, world);
  });
}

ServiceAnswers::~ServiceAnswers() {
  world_.RemoveFrameSystem(system_);
  state_->closed = true;
  // Dropped, not called: what they would have answered is of no use to a closing world.
  auto dropped = std::move(state_->queue);
  state_->queue.clear();
}

void ServiceAnswers::Send(ServiceOperation op, std::function<void()> answer) {
  // The due frame is fixed here: sent in frame 10 with a delay of 3, it stays 13 even if
  // SetDelayFrames is called later.
  const std::int64_t due = world_.time().frameCount + state_->delays[Index(op)];
  state_->queue.push_back({due, state_->nextOrder++, std::move(answer)});
}

bool ServiceAnswers::ShouldFail(ServiceOperation op) {
  int& left = state_->failures[Index(op)];
  if (left == 0) return false;
  // kAlways is negative and so never counts down; a 2 gives true, true, then false.
  if (left > 0) --left;
  return true;
}

std::size_t ServiceAnswers::pending() const { return state_->queue.size(); }

void ServiceAnswers::DeliverDue() { State::Deliver(state_, world_); }

void ServiceAnswers::Fail(ServiceOperation op, int times) {
  ENGINE_FAIL_IF(times < kAlways, "Fail(" + std::string(ServiceOperationName(op)) + ", " + std::to_string(times) +
                                      "): a count of calls, or kAlways");
  state_->failures[Index(op)] = times;
}

void ServiceAnswers::SetDelayFrames(ServiceOperation op, int frames) {
  ENGINE_FAIL_IF(frames < 1, "SetDelayFrames(" + std::string(ServiceOperationName(op)) + ", " +
                                 std::to_string(frames) + "): an answer comes one frame later at the soonest");
  state_->delays[Index(op)] = frames;
}

int ServiceAnswers::delayFrames(ServiceOperation op) const { return state_->delays[Index(op)]; }

int ServiceAnswers::failing(ServiceOperation op) const { return state_->failures[Index(op)]; }

}  // namespace Engine
