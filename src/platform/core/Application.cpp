#include "platform/core/Application.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

volatile std::sig_atomic_t quitRequested = 0;

extern "C" void OnQuitSignal(int) { quitRequested = 1; }

}  // namespace

void Application::InstallQuitSignals() {
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
}

bool Application::QuitRequested() { return quitRequested != 0; }

void Application::RequestQuit() { quitRequested = 1; }

void Application::FinishPendingWork(World& world, double maxSeconds) {
  const World::Scope current(world);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  PendingWork& pending = world.Service<PendingWork>();
  // A few frames settle answers that come the next frame at once; after that, short naps,
  // since a network answer needs time rather than frames.
  for (int frame = 0; pending.count > 0; ++frame) {
    if (std::chrono::steady_clock::now() >= giveUp) {
      Log::Warning("The game closed with " + std::to_string(pending.count) + " save" + (pending.count == 1 ? "" : "s") +
                   " not yet confirmed");
      return;
    }
    world.StepAnswersOnly();
    if (frame >= 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace Engine
