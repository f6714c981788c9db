/*
 * Keeps each frame's time in seconds and works out summaries in milliseconds on demand. Both the
 * recent and the whole-run figures go through Summarise, which takes its own copy because it sorts
 * the times.
 */
#include "platform/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace Engine {

// A negative time is stored as 0, and so is NaN, since std::max keeps its first argument when the
// comparison fails.
void FrameStats::Add(double seconds) { frames_.push_back(std::max(0.0, seconds)); }

FrameStats::Summary FrameStats::Recent(std::size_t count) const {
  const std::size_t n = std::min(count, frames_.size());
  return Summarise(std::vector<double>(frames_.end() - static_cast<std::ptrdiff_t>(n), frames_.end()));
}

FrameStats::Summary FrameStats::Summarise(std::vector<double> seconds) {
  Summary s;
  s.frames = seconds.size();
  if (seconds.empty()) return s;
  const double total = std::accumulate(seconds.begin(), seconds.end(), 0.0);
  std::sort(seconds.begin(), seconds.end());
  // The nearest-rank percentile: the smallest frame time that at least that share of the
  // frames do not exceed.
  const auto rank = [&](double share) {
    // With 10 frames the median takes ceil(5.0) = 5, index 4, and the 95th takes ceil(9.5) = 10,
    // index 9, the worst frame.
    const auto r = static_cast<std::size_t>(std::ceil(share * static_cast<double>(seconds.size())));
    return seconds[std::clamp<std::size_t>(r, 1, seconds.size()) - 1] * 1000.0;
  };
  s.medianMs = rank(0.5);
  s.p95Ms = rank(0.95);
  s.worstMs = seconds.back() * 1000.0;
  // Frames that all took 0 seconds give 0 fps, not a division by zero.
  s.fps = total > 0.0 ? static_cast<double>(seconds.size()) / total : 0.0;
  return s;
}

std::string FrameStats::Report() const {
  const Summary s = Total();
  char line[160];
  std::snprintf(line, sizeof line, "%zu frames: %.1f fps; frame time median %.2f ms, 95th %.2f ms, worst %.2f ms",
                s.frames, s.fps, s.medianMs, s.p95Ms, s.worstMs);
  return line;
}

}  // namespace Engine
