#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {

class World;

/// The operations of GameServices that answer later, by which the controls below pick them.
enum class ServiceOperation {
  Authenticate,
  OpenSavedGame,
  ReadSavedGame,
  CommitSavedGame,
  DeleteSavedGame,
  ReportScore,
  LoadScores,
};
inline constexpr std::size_t kServiceOperationCount = 7;
inline constexpr std::array<ServiceOperation, kServiceOperationCount> kServiceOperations = {
    ServiceOperation::Authenticate,    ServiceOperation::OpenSavedGame, ServiceOperation::ReadSavedGame,
    ServiceOperation::CommitSavedGame, ServiceOperation::DeleteSavedGame, ServiceOperation::ReportScore,
    ServiceOperation::LoadScores};
/// The operation's name as GameServices spells it ("ReadSavedGame").
std::string_view ServiceOperationName(ServiceOperation op);
std::optional<ServiceOperation> ServiceOperationNamed(std::string_view name);

/// The way a game service's answers reach the game: queued by the service, delivered on the
/// main thread in the world's answers phase, `delayFrames` frames after the frame they were
/// asked in (1 by default: the next frame), in the order they were asked among those due.
/// An answer queued while answers are being delivered waits for a later frame too, so no
/// answer is ever given inside the call that asked for it.
///
/// It also carries the controls that make a service misbehave as a real one can, for tests
/// and the runner's scripts: an operation can fail on every call or on the next few, and
/// answer after any number of frames.
///
/// Destroying it (with its world, or when other services are installed) drops the answers
/// still queued without calling them, even from inside one of its own answers.
class ServiceAnswers {
 public:
  explicit ServiceAnswers(World& world);
  ~ServiceAnswers();
  ServiceAnswers(const ServiceAnswers&) = delete;
  ServiceAnswers& operator=(const ServiceAnswers&) = delete;

  /// Queues the answer to a call of `op` made now.
  void Send(ServiceOperation op, std::function<void()> answer);
  /// Whether this call of `op` is to fail, as the controls say; a failure on the next few
  /// calls is used up by asking.
  bool ShouldFail(ServiceOperation op);
  /// Answers now queued.
  std::size_t pending() const;
  /// Delivers the answers that are due: what the world's answers phase does every frame.
  void DeliverDue();

  static constexpr int kAlways = -1;
  /// `op` fails on the next `times` calls; kAlways: on every call from now on; 0: no more.
  void Fail(ServiceOperation op, int times = kAlways);
  /// Answers to `op` come `frames` frames after the call (at least 1).
  void SetDelayFrames(ServiceOperation op, int frames);
  int delayFrames(ServiceOperation op) const;
  /// How many more calls of `op` fail; kAlways for every one.
  int failing(ServiceOperation op) const;

 private:
  struct State;
  World& world_;
  std::shared_ptr<State> state_;  // shared with the frame system while it delivers
  int system_ = 0;
};

}  // namespace Engine
