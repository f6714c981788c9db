#pragma once

namespace Engine {

/// The size of the screen the game draws to, in pixels. The window backend sets it from the
/// window's drawable size; a headless run keeps the portrait phone default, so touches and
/// camera conversions come out the same with or without a window.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  /// Screen width in pixels, always at least 1.
  static int width();
  /// Screen height in pixels, always at least 1.
  static int height();
  /// Sets the screen size in pixels. A size that is not positive in both directions is
  /// logged as a warning and the old size kept, so conversions never divide by zero.
  static void SetSize(int width, int height);
  /// Back to the headless default of 1080 x 1920.
  static void Reset();
};

}  // namespace Engine
