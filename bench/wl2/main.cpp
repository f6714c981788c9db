// WL2, a busy level's frame, run on this engine exactly as the workload defines it: the logic
// alone for 10,000 frames, then 660 frames drawn (60 warm-up, 600 timed) by day and by night,
// onto the offscreen (software) picture and into a window through the renderer the window
// chooses. Prints one line per run with the counts, so engines can be compared side by side.
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BusyFrame.h"
#include "Pictures.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/OffscreenTarget.h"

namespace {

constexpr const char* kUsage =
    "Usage: bench_wl2 [--logic-frames F] [--timed-frames N] [--runs LIST] [--pictures DIR]\n"
    "                 [--bands B]\n"
    "\n"
    "Runs WL2, a busy level's frame: 100 critters with pictures and circle colliders\n"
    "wandering a 1080 x 1920 screen, a 51-point finger line cast against them every frame,\n"
    "a ground picture and a frame round the screen, and by night a light map of three point\n"
    "lights. Prints one line per run: the counts, milliseconds of logic per frame, frames\n"
    "per second drawn, the start-up time and the peak memory.\n"
    "\n"
    "  --logic-frames F  frames of the logic-only run (default 10000)\n"
    "  --timed-frames N  frames timed after the 60 warm-up frames of a drawn run (default 600)\n"
    "  --runs LIST       which runs, comma-separated, of logic, offscreen, window (default\n"
    "                    all three; the window needs a display of at least 1080 x 1920)\n"
    "  --pictures DIR    write the offscreen runs' last frames to DIR as wl2_day.png and\n"
    "                    wl2_night.png\n"
    "  --bands B         software drawing in B horizontal bands at once (default: the\n"
    "                    drawing's own choice)\n"
    "  --help            this text\n"
    "\n"
    "Google Benchmark flags (--benchmark_*) are accepted and ignored, so that scripts/bench\n"
    "can hand the same arguments to every bench program.\n";

constexpr int kWarmUpFrames = 60;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The part of a run's result that does not depend on the machine's speed. The numbers cover every
// frame stepped so far, so a drawn run's include its warm-up.
std::string CountsText(const Wl2::BusyFrame& frame) {
  char text[200];
  const Engine::Vector2 c = frame.critter0();
  std::snprintf(text, sizeof text, "seg_hits %ld, crossings %ld, rng state %u, critter 0 at (%.6f, %.6f)",
                frame.counts().segHits, frame.counts().crossings, frame.rngState(), static_cast<double>(c.x),
                static_cast<double>(c.y));
  return text;
}

/// Milliseconds since the epoch.
double EpochMs() {
  // The wall clock, because the launch time is worked out on it too. Durations use the steady
  // `Clock`, which setting the time does not disturb.
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// When this process was started, in milliseconds since the epoch (from the kernel's own
/// record of the launch), or nothing when it cannot be read.
std::optional<double> LaunchEpochMs() {
  // The kernel gives the start in clock ticks since boot, so the boot time is needed too and is
  // worked out from /proc/uptime. Where these files do not exist the result is nothing, and the
  // start-up line leaves out the time since launch.
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program's name stands in brackets and may itself hold spaces or a closing bracket, so the
  // last one is searched for and counting starts after it.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Fields after the name start at the state (field 3); the start time is field 22.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  // The loop has read fields 3 to 21, so the next one is field 22.
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return std::nullopt;
  std::ifstream uptimeFile("/proc/uptime");
  double uptime = 0.0;
  if (!(uptimeFile >> uptime)) return std::nullopt;
  // Now less the uptime is the moment of boot. At 100 ticks a second, 5000 ticks put the launch
  // 50,000 ms after it, and the result is no finer than 10 ms.
  const double bootEpochMs = EpochMs() - uptime * 1000.0;
  return bootEpochMs + static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Options {
  int logicFrames = 10000;
  int timedFrames = 600;
  bool logic = true, offscreen = true, window = true;
  int bands = 0;
  std::string pictures;  // empty: none written
};

// Each drawn run reports its first frame, but only the first report in the process prints. If the
// window run is skipped, that is the first offscreen frame.
bool firstPresentSeen = false;
void FirstPresent() {
  if (firstPresentSeen) return;
  firstPresentSeen = true;
  const double now = EpochMs();
  const auto launched = LaunchEpochMs();
  if (launched)
    std::printf("WL2 start-up: first frame presented at epoch %.3f ms, %.0f ms after launch\n", now, now - *launched);
  else
    std::printf("WL2 start-up: first frame presented at epoch %.3f ms\n", now);
  std::fflush(stdout);
}

/// One drawn run: `draw` draws and shows the current frame.
template <class Draw>
void DrawnRun(const char* where, const std::string& renderer, bool night, const Options& o,
              const std::filesystem::path& art, Draw&& draw, Wl2::BusyFrame& frame) {
  // `logic` adds up the Step calls alone, while timedStart marks the start of a span that holds
  // the drawing too.
  Clock::duration logic{};
  Clock::time_point timedStart;
  for (int f = 0; f < kWarmUpFrames + o.timedFrames; ++f) {
    // Taken before the first timed Step, so the span covers exactly the frames that `logic` sums.
    if (f == kWarmUpFrames) timedStart = Clock::now();
    const auto before = Clock::now();
    frame.Step();
    if (f >= kWarmUpFrames) logic += Clock::now() - before;
    draw();
    // After draw(), so that the time includes showing the frame.
    if (f == 0) FirstPresent();
  }
  const double ms = Ms(Clock::now() - timedStart);
  (void)art;
  // 600 frames in 10,000 ms give 60.0 fps and 16.667 ms a frame; 600 ms of logic in them are 6.0%
  // and 1.000 ms a frame. The temporary strings behind the c_str() calls live until printf
  // returns.
  std::printf("WL2 draw %s%s %s: frames %d, %d timed: %.1f fps, %.3f ms/frame, logic %.1f%% (%.3f ms), %s\n",
              where, renderer.empty() ? "" : (" (" + renderer + ")").c_str(), night ? "night" : "day",
              kWarmUpFrames + o.timedFrames, o.timedFrames, o.timedFrames / (ms / 1000.0), ms / o.timedFrames,
              100.0 * Ms(logic) / ms, Ms(logic) / o.timedFrames, CountsText(frame).c_str());
  std::fflush(stdout);
}

// Only tells whether DISPLAY is set and not empty. Opening the window can still fail, and main
// handles that separately.
bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg.starts_with("--benchmark_")) continue;
    if (arg != "--logic-frames" && arg != "--timed-frames" && arg != "--runs" && arg != "--bands" &&
        arg != "--pictures") {
      std::fprintf(stderr, "bench_wl2: unknown argument \"%s\"\n\n%s", argv[i], kUsage);
      return 2;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "bench_wl2: %s needs a value\n", argv[i]);
      return 2;
    }
    const std::string_view value = argv[++i];
    if (arg == "--pictures") {
      o.pictures = value;
      continue;
    }
    if (arg == "--runs") {
      // The list replaces the default of all three. Naming a run twice changes nothing, and the
      // order in the list does not matter: main goes window, offscreen, logic.
      o.logic = o.offscreen = o.window = false;
      std::string_view rest = value;
      while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Without a comma `find` gives npos and substr takes all that is left. A trailing comma is
        // accepted, since nothing is left after it; an empty item in the middle, as in
        // "logic,,window", is refused.
        const std::string_view run = rest.substr(0, comma);
        if (run == "logic") o.logic = true;
        else if (run == "offscreen") o.offscreen = true;
        else if (run == "window") o.window = true;
        else {
          // The length is passed along because `run` may end at a comma, not at a null.
          std::fprintf(stderr, "bench_wl2: --runs takes logic, offscreen or window, not \"%.*s\"\n",
                       static_cast<int>(run.size()), run.data());
          return 2;
        }
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      }
      continue;
    }
    int v = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (error != std::errc{} || end != value.data() + value.size() || v < 0 || (arg == "--bands" && v > 64)) {
      std::fprintf(stderr, "bench_wl2: %s takes a whole number of zero or more, not \"%s\"\n", arg.data(),
                   value.data());
      return 2;
    }
    if (arg == "--logic-frames") o.logicFrames = v;
    else if (arg == "--timed-frames") o.timedFrames = v;
    else o.bands = v;
  }

  const std::filesystem::path art = std::filesystem::path(CRITTERLOOP_WL2_ART_DIR);
  // Done before any world is built, since each is given this folder for its art. A failure ends
  // the program with 1.
  if (!Wl2::MakePictures(art)) return 1;

  // The window first, when there is one: its first present is the start-up time.
  if (o.window && !HaveDisplay()) {
    std::printf("WL2 draw window: skipped, no display (DISPLAY is not set)\n");
    o.window = false;
  }
  if (o.window) {
    auto window = Engine::GameWindow::Open("critterloop WL2", Wl2::kWidth, Wl2::kHeight, /*paced=*/false);
    if (!window) {
      std::printf("WL2 draw window: skipped, no window could be opened\n");
    } else {
      // The lights stand still, but must cost what moving ones would.
      window->SetLightMapRemadeEveryFrame(true);
      // A new world with the same default seed for each pass, so night repeats the day's logic and
      // its counts can be compared.
      for (const bool night : {false, true}) {
        Wl2::BusyFrame frame(art, night);
        window->PumpEvents(frame.world());
        DrawnRun("window", window->rendererName(), night, o, art,
                 [&] {
                   // Events are handled inside the draw step, so their cost counts toward the
                   // frame but not toward the logic.
                   window->PumpEvents(frame.world());
                   window->Present(frame.world());
                 },
                 frame);
      }
    }
  }
  if (o.offscreen) {
    for (const bool night : {false, true}) {
      Wl2::BusyFrame frame(art, night);
      Engine::OffscreenTarget target(Wl2::kWidth, Wl2::kHeight);
      // Leaves the loop, so the night pass is not tried either; the logic run still follows.
      if (!target.ok()) {
        std::printf("WL2 draw offscreen: skipped, no offscreen picture\n");
        break;
      }
      target.SetLightMapRemadeEveryFrame(true);
      DrawnRun("offscreen", "", night, o, art, [&] { target.DrawWorld(frame.world()); }, frame);
      // After DrawnRun has returned, so encoding and saving are not in the timings. The target
      // still holds the last frame drawn.
      if (!o.pictures.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.pictures, ec);
        target.SavePng(std::filesystem::path(o.pictures) / (night ? "wl2_night.png" : "wl2_day.png"));
      }
    }
  }
  if (o.logic) {
    // The day world is enough here, as nothing is drawn. It is built before the clock starts, so
    // the set-up is not counted.
    Wl2::BusyFrame frame(art, false);
    const auto start = Clock::now();
    for (int f = 0; f < o.logicFrames; ++f) frame.Step();
    const double ms = Ms(Clock::now() - start);
    std::printf("WL2 logic: frames %d, total %.3f ms, %.5f ms/frame, %s\n", o.logicFrames, ms,
                o.logicFrames > 0 ? ms / o.logicFrames : 0.0, CountsText(frame).c_str());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, hence the division by 1024. It is the peak of the whole process,
  // so it covers all the runs made, not the last one alone.
  std::printf("WL2 peak RSS: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
