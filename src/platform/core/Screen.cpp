/*
 * Reads and sets the pixel size held by the current world, falling back to a default size for
 * reads when there is none.
 */
#include "platform/core/Screen.h"

#include <string>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Screen");

const ScreenSize& Current() {
  static const ScreenSize defaults;
  const World* world = World::TryCurrent();
  return world ? world->screen() : defaults;
}
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }

void Screen::SetSize(int width, int height) {
  // Rejecting the whole size when one side is bad keeps the old pair together: 800 x 0 changes
  // neither width nor height.
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                 " ignored: both sides must be at least one pixel");
    return;
  }
  World* world = World::TryCurrent();
  ENGINE_FAIL_IF(!world, "SetSize: no world is running to give a screen size to");
  world->screen() = {width, height};
}

}  // namespace Engine
