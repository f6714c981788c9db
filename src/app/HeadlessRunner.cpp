#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/Trace.h"
#include "platform/core/Application.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/files/AtomicFile.h"
#include "platform/services/OnlineGameServices.h"
#include "platform/sdl/OffscreenTarget.h"

namespace {

/// Draws the world offscreen at the asked size and writes the PNG; false when it could not.
bool TakeScreenshot(Engine::World& world, const CommandLine& options) {
  const int w = options.width > 0 ? options.width : Engine::Screen::kDefaultWidth;
  const int h = options.height > 0 ? options.height : Engine::Screen::kDefaultHeight;
  Engine::OffscreenTarget target(w, h);
  if (!target.ok()) return false;
  target.DrawWorld(world);
  if (!target.SavePng(options.screenshot)) return false;
  Engine::Log::Info("Screenshot of frame " + std::to_string(Engine::Time::frameCount()) + " written to " +
                    options.screenshot);
  return true;
}

}  // namespace

int RunHeadless(const CommandLine& options) {
  Trace trace(options.trace);
  if (!trace.ok()) return 1;
  GameSession session;
  if (!session.Start(options, "Sandbox")) return 1;
  Engine::World& world = session.world();
  // The script drives the world between its frames, so it is current for the whole run.
  const Engine::World::Scope current(world);

  // Every game event the layers registered shows in the trace as it is raised. The trace
  // subscribes after the first scene's components, so a raise's line follows whatever their
  // handlers logged; handlers of objects that wake later come after the line.
  std::vector<Engine::Subscription> traced;
  for (const auto& event : session.content().types().events()) {
    traced.push_back(
        event.listen([&trace](std::string_view name, const Engine::Json& args) { trace.Event(name, args); }));
  }

  const Script script = options.script.empty() ? Script{} : Script::Load(options.script);
  ScriptPlayer player(script, world, &trace);
  player.AfterFrame(false);
  const int shotFrame = options.screenshot.empty() ? -1 : (options.at >= 0 ? options.at : options.frames);
  bool shotOk = true;
  if (shotFrame == 0) shotOk = TakeScreenshot(world, options);
  Engine::Application::InstallQuitSignals();
  Engine::FrameStats stats;
  for (int frame = 1; frame <= options.frames && !Engine::Application::QuitRequested(); ++frame) {
    // A headless run replays on fixed frames, so the online services' network is made quicker
    // than a frame: their answers land in the same frames at every run, as the folder's do.
    if (auto* online = dynamic_cast<Engine::OnlineGameServices*>(Engine::GameServicesOf(world))) online->Flush();
    const auto stepStart = std::chrono::steady_clock::now();
    world.Step(options.frameTime);
    const auto stepped = std::chrono::steady_clock::now() - stepStart;
    stats.Add(std::chrono::duration<double>(stepped).count());
    if (options.traceFrameTimes) trace.FrameTime(std::chrono::duration<double, std::milli>(stepped).count());
    player.AfterFrame(true);
    if (frame == shotFrame) shotOk = TakeScreenshot(world, options);
  }
  // On standard error: standard output may be the trace.
  if (options.stats) std::fprintf(stderr, "Frame stats (headless, logic only): %s\n", stats.Report().c_str());
  if (player.left() > 0)
    Engine::Log::Warning("The run ended after " + std::to_string(options.frames) + " frames with " +
                         std::to_string(player.left()) + " script actions not done");
  {
    const Engine::World::Scope current(world);
    Engine::Application::Quitting.Raise();  // traced like any game event's aftermath
    Engine::Application::FinishPendingWork(world);
  }
  world.Clear();
  traced.clear();
  // A screenshot asked for and not written, a save or preference that did not reach the
  // disk, or a trace that lost lines, is a failed run: whoever asked is waiting for it.
  const bool savesOk = ReportFailedWrites(world);
  const bool traceOk = trace.Close();
  return shotOk && savesOk && traceOk ? 0 : 1;
}
