#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/tween/TweenRecord.h"

namespace Engine {

TweenSystem::TweenSystem(World& world)
    : world_(world), system_(world.AddFrameSystem(FramePhase::Tweens, [this] { Update(); })) {}

TweenSystem::~TweenSystem() { world_.RemoveFrameSystem(system_); }

TweenHandle TweenSystem::Add(std::shared_ptr<TweenRecord> record) {
  TweenHandle handle{std::weak_ptr<TweenRecord>(record)};
  tweens_.push_back(std::move(record));
  return handle;
}

int TweenSystem::runningCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
}

void TweenSystem::Update() {
  // Tweens started by a completion during this pass wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The record stays alive through its own completion, whatever that completion does.
    const std::shared_ptr<TweenRecord> tween = tweens_[i];
    if (!tween->ended) Advance(*tween);
  }
  std::erase_if(tweens_, [](const auto& t) { return t->ended; });
}

void TweenSystem::Start(TweenRecord& tween) {
  tween.started = true;
  tween.Capture();
  // The newest tween of a property wins: an older one on the same target, running or still
  // waiting, stops where it is, without its completion (a show started during a hide).
  for (const auto& other : tweens_) {
    if (other.get() == &tween) break;  // only those started before it are older
    if (!other->ended && other->target.identity() == tween.target.identity() && other->property == tween.property)
      other->ended = true;
  }
}

void TweenSystem::Complete(TweenRecord& tween) {
  tween.ApplyEnd();
  tween.ended = true;
  if (tween.settings.onComplete) tween.settings.onComplete();
}

void TweenSystem::Advance(TweenRecord& tween) {
  if (!tween.target.alive()) {
    tween.ended = true;  // its object is gone: nothing to move, nothing to report
    return;
  }
  if (tween.finishRequested) {
    if (!tween.started) Start(tween);
    Complete(tween);
    return;
  }
  const float dt = tween.settings.time == TweenTime::Game ? Time::deltaTime() : Time::unscaledDeltaTime();
  tween.elapsed += dt;
  const double delay = std::max(0.0f, tween.settings.delay);
  if (tween.elapsed < delay) return;
  if (!tween.started) Start(tween);
  const double duration = std::max(0.0f, tween.settings.duration);
  double t = tween.elapsed - delay;
  while (duration > 0.0 && t >= duration && tween.loopsLeft > 0) {
    --tween.loopsLeft;
    t -= duration;
    tween.elapsed -= duration;
  }
  if (duration <= 0.0 || t >= duration) {
    Complete(tween);
    return;
  }
  tween.Apply(tween.settings.ease(static_cast<float>(t / duration)));
}

bool TweenHandle::running() const {
  const auto record = record_.lock();
  return record && !record->ended;
}

void TweenHandle::Stop() {
  if (const auto record = record_.lock()) record->ended = true;
}

void TweenHandle::Cancel() {
  const auto record = record_.lock();
  if (!record || record->ended) return;
  if (record->started && record->target.alive()) record->Revert();
  record->ended = true;
}

void TweenHandle::Finish() {
  if (const auto record = record_.lock(); record && !record->ended) record->finishRequested = true;
}

}  // namespace Engine
