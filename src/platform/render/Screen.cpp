/*
 * Holds the one screen size that the whole process shares, starting at the defaults.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace Engine {
namespace {
int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
  // Both sides are checked before either is stored, so 800 x 0 leaves the earlier width and height
  // untouched.
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                 " ignored: both sides must be at least one pixel");
    return;
  }
  screenWidth = width;
  screenHeight = height;
}

void Screen::Reset() {
  screenWidth = kDefaultWidth;
  screenHeight = kDefaultHeight;
}

}  // namespace Engine
