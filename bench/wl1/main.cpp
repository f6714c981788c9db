// WL1, the capture field, run on this engine exactly as WL1.md defines it: by default for
// 10,000 frames with 100 critters, then with 10, printing one line of counts and timings each.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "CaptureField.h"

namespace {

constexpr const char* kUsage =
    "Usage: bench_wl1 [--frames F] [--critters N] [--seed S]\n"
    "\n"
    "Runs WL1, the capture field, through the engine's own frame step: critters with circle\n"
    "colliders wandering the field, a finger circling its middle and drawing a line that is\n"
    "cast against them and searched for loops. Prints one line per run.\n"
    "\n"
    "  --frames F    frames to run (default 10000)\n"
    "  --critters N  run only with N critters (default: 100, then 10)\n"
    "  --seed S      the generator's 32-bit seed (default 12345)\n"
    "  --help        this text\n"
    "\n"
    "Google Benchmark flags (--benchmark_*) are accepted and ignored, so that scripts/bench\n"
    "can hand the same arguments to every bench program.\n";

// The whole text has to be one number: from_chars stops at the first character it can't use, so
// "12x" leaves `end` short and gives nothing, as do an empty text and a value too large for T.
// Leading spaces and a plus sign are refused too. "-1" parses as an int but not as an unsigned
// type.
template <class T>
std::optional<T> Parse(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 10000;
  // One run per entry; --critters replaces both with a single count.
  std::vector<int> critterCounts{100, 10};
  std::uint32_t seed = 12345;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // Has to come before the check for unknown arguments, which would end the program with 2.
    if (arg.starts_with("--benchmark_")) continue;
    if (arg != "--frames" && arg != "--critters" && arg != "--seed") {
      std::fprintf(stderr, "bench_wl1: unknown argument \"%s\"\n\n%s", argv[i], kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bench_wl1: %s needs a value\n", argv[i]);
      return 2;
    }
    // Steps over the value as well, so the loop goes on with the next option.
    const std::string_view value = argv[++i];
    bool ok = false;
    if (arg == "--frames") {
      const auto v = Parse<int>(value);
      ok = v && *v >= 0;
      if (ok) frames = *v;
    } else if (arg == "--critters") {
      const auto v = Parse<int>(value);
      ok = v && *v >= 0;
      if (ok) critterCounts = {*v};
    } else {
      // Parsing straight into 32 unsigned bits does the range check: 4294967295 passes, 4294967296
      // and -1 do not.
      const auto v = Parse<std::uint32_t>(value);
      ok = v.has_value();
      if (ok) seed = *v;
    }
    // Zero is accepted for frames and critters. Printing `arg` and `value` with %s works because
    // each views a whole argv string, which ends in a null.
    if (!ok) {
      std::fprintf(stderr, "bench_wl1: %s takes a whole number of zero or more, not \"%s\"\n",
                   arg.data(), value.data());
      return 2;
    }
  }

  // Both runs get the same seed, so the second does not depend on how far the first moved its
  // generator.
  for (const int n : critterCounts) {
    const Wl1::RunResult r = Wl1::Run(n, frames, seed);
    const Wl1::Counts& c = r.counts;
    char critter0[64] = "none";
    // Without critters, critter0 would hold just its default, so the text stays "none".
    if (n > 0) {
      std::snprintf(critter0, sizeof critter0, "(%.6f, %.6f)", static_cast<double>(r.critter0.x),
                    static_cast<double>(r.critter0.y));
    }
    // A run of zero frames prints 0.0 per frame instead of dividing by zero.
    std::printf(
        "WL1 N=%d: frames %d, total %.3f ms, %.5f ms/frame, line hits %d, loops closed %d, "
        "critters inside %d, strokes %d, longest line %d, rng state %u, critter 0 at %s\n",
        n, r.frames, r.milliseconds, r.frames > 0 ? r.milliseconds / r.frames : 0.0, c.lineHits,
        c.loopsClosed, c.crittersInside, c.strokes, c.longestLine, r.rngState, critter0);
  }
  return 0;
}
