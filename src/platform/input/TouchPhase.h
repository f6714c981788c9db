#pragma once

#include <optional>
#include <string_view>

namespace Engine {

/// Where a touch is in its life during one frame.
enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it was down last frame and has moved since
  Stationary,  // it was down last frame and has not moved since
  Ended,       // it lifted this frame; the touch is gone the frame after
  Canceled,    // the platform took it away this frame (focus lost, too many fingers); gone after
};

/// The phase's name as records and scripts write it ("Began", "Moved", ...).
constexpr std::string_view TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "Canceled";
}

/// The phase of that name, or none.
constexpr std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary, TouchPhase::Ended,
                       TouchPhase::Canceled}) {
    if (TouchPhaseName(p) == name) return p;
  }
  return std::nullopt;
}

}  // namespace Engine
