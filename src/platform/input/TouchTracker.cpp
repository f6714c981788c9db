#include "platform/input/TouchTracker.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
bool ChangedThisFrame(const Touch& t) { return t.phase != TouchPhase::Stationary; }

// Farther off any screen than a real finger or mouse can be, in pixels; what lies beyond
// (or is not a number at all) would only turn the line's arithmetic into infinities.
constexpr float kFarthestTouch = 1.0e6f;

bool Usable(const TouchEvent& e) {
  if (e.kind == TouchEvent::Kind::Cancel) return true;  // lifts where the finger was
  return std::isfinite(e.position.x) && std::isfinite(e.position.y) && std::fabs(e.position.x) <= kFarthestTouch &&
         std::fabs(e.position.y) <= kFarthestTouch;
}
}  // namespace

Touch* TouchTracker::Find(int fingerId) {
  for (Touch& t : touches_) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

void TouchTracker::Advance(const std::vector<TouchEvent>& events) {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Every touch left was down last frame: mark it "no change yet" and remember where it was.
  std::vector<Vector2> previous;
  previous.reserve(touches_.size());
  for (Touch& t : touches_) {
    previous.push_back(t.position);
    t.phase = TouchPhase::Stationary;
  }

  std::vector<TouchEvent> queue = std::move(waiting_);
  waiting_.clear();
  queue.insert(queue.end(), events.begin(), events.end());
  std::vector<int> held;  // fingers whose later events wait, so their order is kept
  for (const TouchEvent& e : queue) {
    if (!Usable(e)) continue;
    if (std::find(held.begin(), held.end(), e.fingerId) != held.end()) {
      waiting_.push_back(e);
      continue;
    }
    Touch* t = Find(e.fingerId);
    if (!t) {
      if (e.kind == TouchEvent::Kind::Down) touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
      continue;
    }
    if (ChangedThisFrame(*t)) {
      held.push_back(e.fingerId);
      waiting_.push_back(e);
      continue;
    }
    switch (e.kind) {
      case TouchEvent::Kind::Down:
      case TouchEvent::Kind::Move: t->position = e.position; break;
      case TouchEvent::Kind::Up: {
        // Every touch found here was down last frame, so it has a place in `previous`.
        const Vector2 was = previous[static_cast<std::size_t>(t - touches_.data())];
        if (t->position != was || e.position != was) {
          // Movement first: the finger moves to where it lifted this frame, and lifts in the
          // next one, from there.
          t->position = e.position;
          held.push_back(e.fingerId);
          waiting_.push_back(e);
          break;
        }
        t->phase = TouchPhase::Ended;
        break;
      }
      case TouchEvent::Kind::Cancel: t->phase = TouchPhase::Canceled; break;
    }
  }

  for (std::size_t i = 0; i < previous.size(); ++i) {
    Touch& t = touches_[i];
    t.deltaPosition = t.position - previous[i];
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vector2{}) t.phase = TouchPhase::Moved;
  }
}

void TouchTracker::Adopt(const std::vector<Touch>& touches) {
  touches_ = touches;
  waiting_.clear();
}

void TouchTracker::Reset() {
  touches_.clear();
  waiting_.clear();
}

}  // namespace Engine
