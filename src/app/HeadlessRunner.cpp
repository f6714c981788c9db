#include "app/HeadlessRunner.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "app/GameSession.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "capture/GameCursor.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/reflection/Operations.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/core/Screen.h"

namespace {

/// Plays a script's actions against the world between frames.
class ScriptPlayer {
 public:
  ScriptPlayer(const Script& script, Engine::World& world, Trace& trace)
      : actions_(script.actions()), world_(world), trace_(trace) {}

  bool done() const { return next_ >= actions_.size() && waitFrames_ == 0 && !waitUntil_; }
  std::size_t left() const { return actions_.size() - next_; }

  /// Called once before the first frame and after every frame: counts the current wait
  /// down and, once it is over, does the following actions up to the next wait.
  void AfterFrame(bool framePassed) {
    if (framePassed) {
      if (waitFrames_ > 0) --waitFrames_;
      if (waitUntil_ && Engine::Time::timeAsDouble() + 1e-9 >= *waitUntil_) waitUntil_.reset();
    }
    while (waitFrames_ == 0 && !waitUntil_ && next_ < actions_.size()) Do(actions_[next_++]);
  }

 private:
  void Do(const ScriptAction& a) {
    const std::string where = "Script action " + std::to_string(a.number) + ": ";
    switch (a.kind) {
      case ScriptAction::Kind::WaitFrames: waitFrames_ = a.frames; break;
      case ScriptAction::Kind::WaitSeconds:
        if (a.seconds > 0.0) waitUntil_ = Engine::Time::timeAsDouble() + a.seconds;
        break;
      case ScriptAction::Kind::Call: {
        Engine::GameObject* target = world_.Find(a.target);
        if (!target) {
          Engine::Log::Error(where + "no object at \"" + a.target + "\" to call " + a.call + " on");
          break;
        }
        const Engine::CallOutcome outcome = Engine::CallOperation(*target, a.call, a.args);
        if (!outcome.error.empty()) Engine::Log::Error(where + outcome.error);
        break;
      }
      case ScriptAction::Kind::Touch: {
        Engine::Vector2 at = a.at;
        if (a.world) {
          if (const Engine::Camera* camera = Engine::Camera::main()) {
            at = camera->WorldToScreenPoint(at);
          } else {
            Engine::Log::Error(where + "no camera to place the world point of the touch");
            break;
          }
        }
        auto& touches = Engine::Input::script();
        if (a.phase == "down") touches.Down(a.finger, at);
        else if (a.phase == "move") touches.Move(a.finger, at);
        else touches.Up(a.finger, at);
        break;
      }
      case ScriptAction::Kind::Spawn:
        if (Engine::ContentLibrary* content = world_.content()) {
          content->Build(world_, a.spec, "script action " + std::to_string(a.number));
        } else {
          Engine::Log::Error(where + "no content is loaded to build the object from");
        }
        break;
      case ScriptAction::Kind::Dump: {
        Engine::GameObject* target = world_.Find(a.target);
        if (!target) {
          Engine::Log::Error(where + "no object at \"" + a.target + "\" to dump");
          break;
        }
        trace_.Dump(a.target, Engine::DumpObject(*target));
        break;
      }
    }
  }

  const std::vector<ScriptAction>& actions_;
  Engine::World& world_;
  Trace& trace_;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  std::optional<double> waitUntil_;
};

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

  // Every game event the layers registered shows in the trace as it is raised.
  std::vector<std::function<void()>> stopListening;
  for (const auto& event : session.content().types().events()) {
    stopListening.push_back(
        event.listen([&trace](std::string_view name, const Engine::Json& args) { trace.Event(name, args); }));
  }

  const Script script = options.script.empty() ? Script{} : Script::Load(options.script);
  ScriptPlayer player(script, world, trace);
  player.AfterFrame(false);
  const int shotFrame = options.screenshot.empty() ? -1 : (options.at >= 0 ? options.at : options.frames);
  bool shotOk = true;
  if (shotFrame == 0) shotOk = TakeScreenshot(world, options);
  for (int frame = 1; frame <= options.frames; ++frame) {
    world.Step(options.frameTime);
    player.AfterFrame(true);
    if (frame == shotFrame) shotOk = TakeScreenshot(world, options);
  }
  if (player.left() > 0)
    Engine::Log::Warning("The run ended after " + std::to_string(options.frames) + " frames with " +
                         std::to_string(player.left()) + " script actions not done");
  world.Clear();
  for (const auto& stop : stopListening) stop();
  // A screenshot asked for and not written, or a trace that lost lines, is a failed run:
  // whoever asked is waiting for it.
  const bool traceOk = trace.Close();
  return shotOk && traceOk ? 0 : 1;
}
