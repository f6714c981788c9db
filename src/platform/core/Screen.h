#pragma once

namespace Engine {

/// The size of the screen the current world draws to, in pixels. The window backend sets it
/// from the window's drawable size; a headless world keeps the portrait phone default, so
/// touches and camera conversions come out the same with or without a window. Without a
/// world it reads as the default.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  /// Screen width in pixels, always at least 1.
  static int width();
  /// Screen height in pixels, always at least 1.
  static int height();
  /// Sets the current world's screen size in pixels. A size that is not positive in both
  /// directions is logged as a warning and the old size kept, so conversions never divide
  /// by zero.
  static void SetSize(int width, int height);
};

/// One world's screen size in pixels.
struct ScreenSize {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
};

}  // namespace Engine
