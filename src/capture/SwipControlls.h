#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

/// A one-finger swipe detector for menu screens: a sideways swipe moves this object one step
/// right or left, so a strip of menu pages follows the finger; taps and up or down swipes are
/// only logged ("Tap", "Up Swipe", "Down Swipe"). A swipe is a stroke that travels further
/// than 15 % of the screen's height; which way it went is decided when the finger lifts.
class SwipControlls : public Engine::Component {
  ENGINE_TYPE_NAME(SwipControlls)

 public:
  /// World units one swipe moves the object: one page of the menu strip.
  static constexpr float kSwipeStep = 0.566f;

  // State.
  /// Screen pixels where the current stroke began, and where it was last seen.
  Engine::Vector2 fp;
  Engine::Vector2 lp;
  /// The least travel, in whole pixels, that counts as a swipe: the screen's height × 15 / 100
  /// rounded down, taken when the detector starts.
  int dragDistance = 0;

  /// Moves the object one step right (+kSwipeStep along x) or left.
  void RightSwipe();
  void LeftSwipe();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Finish();

  /// The finger whose start this detector saw, while it is down. A stroke whose start it did
  /// not see (it began beside another finger, or before the menu came on) is no swipe: its
  /// start would be the last stroke's.
  std::optional<int> finger_;
};
