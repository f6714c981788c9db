#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace {

bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A whole number from lo to hi, or the line saying what the flag takes.
    auto number = [&](long long lo, long long hi, const std::string& takes, long long& out) -> bool {
      std::string text;
      if (!value(text)) return false;
      if (!ParseInt(text, out) || out < lo || out > hi) {
        error = arg + " takes " + takes + ", not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string v;
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--version") {
      cl.version = true;
    } else if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--scene") {
      if (!value(cl.scene)) return std::nullopt;
    } else if (arg == "--frames") {
      if (!number(0, 100000000, "a whole number of frames", n)) return std::nullopt;
      cl.frames = static_cast<int>(n);
    } else if (arg == "--frame-time") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const float t = std::strtof(v.c_str(), &end);
      if (end != v.c_str() + v.size() || !(t > 0.0f) || !std::isfinite(t)) {
        error = "--frame-time takes seconds above zero, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.frameTime = t;
    } else if (arg == "--seed") {
      if (!number(0, 0xFFFFFFFFll, "a whole number from 0 to 4294967295", n)) return std::nullopt;
      cl.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (arg == "--content") {
      if (!value(cl.contentDir)) return std::nullopt;
    } else if (arg == "--script") {
      if (!value(cl.script)) return std::nullopt;
    } else if (arg == "--trace") {
      if (!value(cl.trace)) return std::nullopt;
    } else if (arg == "--screenshot") {
      if (!value(cl.screenshot)) return std::nullopt;
    } else if (arg == "--at") {
      if (!number(0, 100000000, "a frame number", n)) return std::nullopt;
      cl.at = static_cast<int>(n);
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 1 ||
          h < 1 || w > 8192 || h > 8192) {
        error = "--size takes WIDTHxHEIGHT in pixels from 1 to 8192, like 540x960, not \"" + v + "\"";
        return std::nullopt;
      }
      cl.width = static_cast<int>(w);
      cl.height = static_cast<int>(h);
    } else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  if (cl.at >= 0 && cl.screenshot.empty()) {
    error = "--at needs --screenshot FILE.png";
    return std::nullopt;
  }
  if (cl.at > cl.frames) {
    error = "--at " + std::to_string(cl.at) + " is after the last frame (--frames " + std::to_string(cl.frames) + ")";
    return std::nullopt;
  }
  return cl;
}

std::string CommandLine::Usage() {
  return R"(Usage: critterloop [--scene NAME] [--size WxH] [--data-dir DIR] [--seed S]
       critterloop --headless [--scene NAME] [--frames N] [--frame-time SECONDS]
                   [--seed S] [--data-dir DIR] [--content DIR] [--script FILE] [--trace FILE]
                   [--screenshot FILE.png [--at FRAME] [--size WxH]]

Catch the critters by drawing loops around them.

Options:
  --help             Show this text and exit.
  --version          Show the version and exit.
  --headless         Run without a window: step a scene with a fixed frame time, feed it a
                     script and write a trace.
  --scene NAME       The scene to run, from content/scenes/NAME.json (default: Playground
                     in the window, Sandbox headless).
  --frames N         How many frames to step (default: 60).
  --frame-time S     Seconds per frame, the same for game and real time (default: 1/60).
  --seed S           Seeds the game's random generator, 0 to 4294967295 (default: 0).
  --data-dir DIR     Keep saves and preferences in DIR (cache in DIR/cache) instead of the
                     XDG data and cache folders.
  --content DIR      Read the content from DIR instead of the content folder built in.
  --script FILE      A JSON script of timed actions to apply while running (see below).
  --trace FILE       Write the trace to FILE, or to standard output for "-". Without it,
                     log lines go to standard error.
  --screenshot FILE  Headless: draw the picture offscreen after frame --at (default: the
                     last frame) and write it to FILE as a PNG.
  --at FRAME         The frame the screenshot shows (0: the scene as loaded).
  --size WxH         The screenshot's size in pixels (default 1080x1920), or the window's
                     size in points (default: fits the display).

The trace has one JSON object per line:
  {"frame": F, "t": T, "level": "info"|"warning"|"error", "text": "..."}   a log line
  {"frame": F, "t": T, "dump": "/Path", "state": {...}}                    a state dump
  {"frame": F, "t": T, "event": "Name", "args": [...]}                     a game event
F is the frame number (0 while the scene loads, then 1, 2, ...), T the game time in seconds.

The script is a JSON list of actions (or {"actions": [...]}), done in order. Actions run
between frames; a wait lets frames pass. When the script ends the run goes on until
--frames frames have been stepped; frames never go beyond --frames.
  {"waitFrames": N}                                 step N frames
  {"waitSeconds": S}                                step frames until S more seconds of game
                                                    time have passed
  {"call": "Type.Operation", "target": "/Path",     call a component's operation by name,
   "args": [ ... ]}                                 with its arguments ("Operation" alone
                                                    takes the first component that has it)
  {"dump": "/Path"}                                 write the object's state to the trace
  {"touch": "down"|"move"|"up", "at": [x, y],       one finger event at screen pixels
   "finger": 0, "world": false}                     (bottom-left origin), or at a world
                                                    point with "world": true
  {"stroke": [[x, y], ...], "world": false}         a finger down on the first point, one
                                                    point a frame, up a frame after the last
  {"spawn": {...object...}}                         build an object as a scene file would
A bad action, an unknown object or an unknown operation is an error line in the trace, and
the run goes on.
)";
}
