#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

/// How long frames took: every frame of a run for its closing summary (the median, the 95th
/// percentile and the worst frame, and the frames per second over the run), and the latest
/// ones for a counter on the screen.
class FrameStats {
 public:
  struct Summary {
    std::size_t frames = 0;
    double medianMs = 0.0;
    double p95Ms = 0.0;
    double worstMs = 0.0;
    double fps = 0.0;  // frames over the seconds they took together
  };

  /// One frame of `seconds`.
  void Add(double seconds);
  /// Every frame so far.
  Summary Total() const { return Summarise(frames_); }
  /// The last `count` frames (fewer at the start).
  Summary Recent(std::size_t count) const;
  /// A line for the end of a run: "N frames: M fps; frame time median A ms, 95th B ms,
  /// worst C ms".
  std::string Report() const;

  static Summary Summarise(std::vector<double> seconds);

 private:
  std::vector<double> frames_;  // seconds
};

}  // namespace Engine
