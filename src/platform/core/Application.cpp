#include "platform/core/Application.h"

#include <csignal>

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

}  // namespace Engine
