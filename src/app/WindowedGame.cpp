#include "app/WindowedGame.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/GameSession.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/SdlAudio.h"

namespace {

// A frame longer than this (the window was dragged, the machine slept) is played as this
// long, so critters never jump across the field.
constexpr double kLongestFrame = 0.1;
constexpr double kFrameSeconds = 1.0 / 60.0;

/// Seconds since this process was launched, from the kernel's record of its start; a
/// negative number when that cannot be read.
double SecondsSinceLaunch() {
  std::ifstream stat("/proc/self/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  std::ifstream uptimeFile("/proc/uptime");
  double uptime = 0.0;
  if (close == std::string::npos || !(uptimeFile >> uptime)) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }  // the fields after the name start at the third; the start time is the 22nd
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return -1.0;
  return uptime - static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

}  // namespace

int RunWindowed(const CommandLine& options) {
  if (!HaveDisplay()) {
    std::fprintf(stderr,
                 "critterloop: no display found (DISPLAY is not set), so there is no window to play in.\n"
                 "Run a scene without a window instead: critterloop --headless --scene Main --trace -\n");
    return 1;
  }
  auto window = Engine::GameWindow::Open("critterloop", options.width, options.height, !options.unpaced);
  if (!window) {
    std::fprintf(stderr,
                 "critterloop: no window could be opened (see the error above).\n"
                 "Run a scene without a window instead: critterloop --headless --scene Main --trace -\n");
    return 1;
  }
  GameSession session;
  if (!session.Start(options, "Loading")) return 1;
  Engine::World& world = session.world();
  window->SetIcon(world.definition().artFolder / "ui" / "app_icon.svg");
  // Sound only in a window: headless runs stay silent. What the first scene began playing on
  // load carries over to the device.
  Engine::InstallSdlAudio(world);

  Engine::Application::InstallQuitSignals();
  double last = window->Seconds();
  double firstFrame = -1.0;  // seconds from launch to the first frame shown
  while (window->PumpEvents(world) && !Engine::Application::QuitRequested()) {
    const double start = window->Seconds();
    const float dt = static_cast<float>(std::clamp(start - last, 0.0, kLongestFrame));
    last = start;
    world.Step(dt, dt);
    window->Present(world);
    if (firstFrame < 0.0) firstFrame = SecondsSinceLaunch();
    window->WaitForFrameEnd(start, kFrameSeconds);
  }
  if (options.stats) {
    std::printf("Frame stats (%s): %s; first frame shown %.0f ms after launch\n", window->rendererName().c_str(),
                window->frameStats().Report().c_str(), firstFrame * 1000.0);
    std::fflush(stdout);
  }
  {
    const Engine::World::Scope current(world);
    Engine::Application::Quitting.Raise();
    Engine::Application::FinishPendingWork(world);
  }
  return ReportFailedWrites(world) ? 0 : 1;
}
