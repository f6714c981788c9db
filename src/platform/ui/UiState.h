#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/WorldService.h"

namespace Engine {

class Canvas;
class EventSystem;
class World;

/// One world's interface bookkeeping: the canvases switched on now (each leaves as it
/// switches off, so no entry outlives its canvas), the number the next canvas gets for
/// breaking ties in drawing order, and the event system at work.
struct UiState final : WorldService {
  explicit UiState(World&) {}
  std::vector<Canvas*> liveCanvases;
  std::uint64_t nextCanvasNumber = 0;
  Handle<EventSystem> eventSystem;
};

}  // namespace Engine
