#include "app/WindowedGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
  auto window = Engine::GameWindow::Open("critterloop", options.width, options.height);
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
  while (window->PumpEvents(world) && !Engine::Application::QuitRequested()) {
    const double start = window->Seconds();
    const float dt = static_cast<float>(std::clamp(start - last, 0.0, kLongestFrame));
    last = start;
    world.Step(dt, dt);
    window->Present(world);
    window->WaitForFrameEnd(start, kFrameSeconds);
  }
  {
    const Engine::World::Scope current(world);
    Engine::Application::Quitting.Raise();
    Engine::Application::FinishPendingWork(world);
  }
  return ReportFailedWrites(world) ? 0 : 1;
}
