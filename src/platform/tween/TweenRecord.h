#pragma once

#include <string>

#include "platform/tween/Tween.h"

namespace Engine {

/// One tween as the library keeps it: its target and property, its settings and clock, and
/// how its value is taken, set and put back. Engine-internal; starters hold a TweenHandle.
struct TweenRecord {
  TweenRecord(TweenTarget target, std::string property, TweenSettings settings)
      : target(std::move(target)), property(std::move(property)), settings(std::move(settings)) {
    loopsLeft = this->settings.loops;
  }
  virtual ~TweenRecord() = default;

  /// Takes the start value, as the tween starts running after its delay.
  virtual void Capture() = 0;
  /// Sets the value `eased` of the way from start to end (eased may leave [0, 1]).
  virtual void Apply(float eased) = 0;
  /// Sets the end value exactly.
  virtual void ApplyEnd() = 0;
  /// Sets the start value again (a cancel).
  virtual void Revert() = 0;

  TweenTarget target;
  std::string property;
  TweenSettings settings;
  double elapsed = 0.0;  // seconds on its clock since it was added, delay included
  int loopsLeft = 0;
  bool started = false;  // past its delay, start value taken
  bool ended = false;
  bool finishRequested = false;
};

}  // namespace Engine
