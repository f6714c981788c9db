/*
 * Follows one finger from touch to lift and moves its object a step on a sideways swipe. Update
 * keeps the start in fp, the latest position in lp and the finger's id in finger_; a lift of that
 * same finger hands over to Finish, which compares the two points with dragDistance.
 */
#include "capture/SwipControlls.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/Input.h"

void SwipControlls::Describe(Engine::Fields& fields) {
  fields.State("fp", fp);
  fields.State("lp", lp);
  fields.State("dragDistance", dragDistance);
  fields.Operation("RightSwipe", &SwipControlls::RightSwipe);
  fields.Operation("LeftSwipe", &SwipControlls::LeftSwipe);
}

// The multiplication comes first because 15 / 100 alone is 0 in whole numbers. A height of 1334
// gives 200.
void SwipControlls::Start() { dragDistance = Engine::Screen::height() * 15 / 100; }

void SwipControlls::OnDisable() { finger_.reset(); }  // a lift while the menu is off is never seen

void SwipControlls::Update() {
  const int count = Engine::Input::touchCount();
  // A second finger only pauses the tracking: finger_ stays set, so the stroke goes on once the
  // other finger is gone.
  if (count != 1) {
    // The stroke being followed lifted beside another finger: whatever comes next starts anew.
    for (int i = 0; finger_ && i < count; ++i) {
      const Engine::Touch t = Engine::Input::GetTouch(i);
      if (t.fingerId == *finger_ && (t.phase == Engine::TouchPhase::Ended || t.phase == Engine::TouchPhase::Canceled))
        finger_.reset();
    }
    return;
  }
  const Engine::Touch touch = Engine::Input::GetTouch(0);
  // Ids are compared because touch 0 may now be a different finger from the one that began the
  // stroke.
  const bool followed = finger_ && *finger_ == touch.fingerId;
  switch (touch.phase) {
    case Engine::TouchPhase::Began:
      fp = touch.position;
      lp = touch.position;
      finger_ = touch.fingerId;
      break;
    case Engine::TouchPhase::Moved:
      if (followed) lp = touch.position;
      break;
    case Engine::TouchPhase::Ended:
      if (!followed) break;
      lp = touch.position;
      finger_.reset();
      Finish();
      break;
    case Engine::TouchPhase::Canceled:
      if (followed) finger_.reset();
      break;
    case Engine::TouchPhase::Stationary: break;
  }
}

void SwipControlls::Finish() {
  const float dx = std::fabs(lp.x - fp.x);
  const float dy = std::fabs(lp.y - fp.y);
  const auto least = static_cast<float>(dragDistance);
  // Both distances must exceed nothing to be a tap: with a least travel of 162, a drag of 162 is
  // still a tap and 163 is a swipe.
  if (dx <= least && dy <= least) {
    Engine::Log::Info("Tap");
    return;
  }
  if (dx > dy) {
    if (lp.x > fp.x) {
      Engine::Log::Info("Right Swipe");
      RightSwipe();
    } else {
      Engine::Log::Info("Left Swipe");
      LeftSwipe();
    }
  } else {
    // A drag as far up as sideways counts as up or down: the strip moves only on a clear sideways swipe.
    Engine::Log::Info(lp.y > fp.y ? "Up Swipe" : "Down Swipe");
  }
}

void SwipControlls::RightSwipe() { transform().SetPosition(transform().position() + Engine::Vector2{kSwipeStep, 0.0f}); }

void SwipControlls::LeftSwipe() { transform().SetPosition(transform().position() - Engine::Vector2{kSwipeStep, 0.0f}); }
