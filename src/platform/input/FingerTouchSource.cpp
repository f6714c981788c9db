/*
 * Turns the window's finger events into touch events queued for the next Drain. held_ pairs each
 * finger that is down with its game id, while pending_ keeps events in arrival order, so a tap
 * that starts and ends between two drains still yields both its Down and its Up.
 */
#include "platform/input/FingerTouchSource.h"

#include <algorithm>

#include "platform/core/Screen.h"

namespace Engine {
namespace {
// With a screen 600 high, y = 100 from the top becomes 500 from the bottom.
Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }
}  // namespace

int FingerTouchSource::Find(std::int64_t deviceFinger) const {
  for (const Held& h : held_) {
    if (h.device == deviceFinger) return h.fingerId;
  }
  return -1;
}

void FingerTouchSource::Release(std::int64_t deviceFinger) {
  std::erase_if(held_, [deviceFinger](const Held& h) { return h.device == deviceFinger; });
}

void FingerTouchSource::OnFingerDown(std::int64_t deviceFinger, float x, float y) {
  int id = Find(deviceFinger);
  if (id >= 0) {
    // A second down without a lift: the device lost the lift; carry on as a move.
    pending_.push_back({TouchEvent::Kind::Move, id, FromWindow(x, y)});
    return;
  }
  // Takes the lowest free id: with 0 and 2 held, the new finger gets 1.
  id = 0;
  while (std::any_of(held_.begin(), held_.end(), [id](const Held& h) { return h.fingerId == id; })) ++id;
  held_.push_back({deviceFinger, id});
  pending_.push_back({TouchEvent::Kind::Down, id, FromWindow(x, y)});
}

void FingerTouchSource::OnFingerMove(std::int64_t deviceFinger, float x, float y) {
  const int id = Find(deviceFinger);
  if (id >= 0) pending_.push_back({TouchEvent::Kind::Move, id, FromWindow(x, y)});
}

void FingerTouchSource::OnFingerUp(std::int64_t deviceFinger, float x, float y) {
  const int id = Find(deviceFinger);
  // A finger not in held_ is ignored, such as one still on the glass after CancelAll.
  if (id < 0) return;
  Release(deviceFinger);
  pending_.push_back({TouchEvent::Kind::Up, id, FromWindow(x, y)});
}

void FingerTouchSource::OnFingerCancel(std::int64_t deviceFinger) {
  const int id = Find(deviceFinger);
  if (id < 0) return;
  Release(deviceFinger);
  pending_.push_back({TouchEvent::Kind::Cancel, id, {}});
}

void FingerTouchSource::CancelAll() {
  for (const Held& h : held_) pending_.push_back({TouchEvent::Kind::Cancel, h.fingerId, {}});
  held_.clear();
}

void FingerTouchSource::Drain(std::vector<TouchEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void FingerTouchSource::Reset() {
  // Unlike CancelAll, this queues no Cancel events.
  pending_.clear();
  held_.clear();
}

}  // namespace Engine
