/*
 * Runs a loaded script against a world, between frames. AfterFrame counts down the current wait
 * and then feeds actions to Do until one of them starts a new wait or the list ends. Do carries
 * out one action through the engine: input, object calls, spawning, services or the trace. The two
 * wait members are the link between them: Do sets them and AfterFrame clears them. Targets are
 * looked up when an action runs, so an object spawned by an earlier action can be found by a later
 * one.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Trace.h"
#include "persistence/DataSaveLoad.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"
#include "platform/core/Application.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Operations.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServiceAnswers.h"

namespace {

/// What a scenario checks reached the disk: every plain file of the data folder, by name. A
/// save file shows as its envelope, unscrambled for this device (or as it is, when it is
/// plain JSON); other files as their JSON, or their text.
Engine::Json DataFolderListing() {
  std::vector<std::filesystem::path> files;
  // With an error code, a folder that cannot be opened gives an empty listing instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Engine::AppFolders::Current().DataDir(), ec))
    if (entry.is_regular_file(ec)) files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of reading the same from run to run.
  std::sort(files.begin(), files.end());
  Engine::Json out = Engine::Json::object();
  for (const auto& path : files) {
    const std::string text = Engine::AtomicFile::Read(path).value_or(std::string());
    std::string error;
    std::optional<Engine::Json> json;
    // Tries the unscrambled text first and the raw text next. The parse errors are dropped,
    // because a failure only means that the next form is tried, down to the plain text.
    if (path.extension() == ".sav") json = Engine::ParseJson(DataSaveLoad::Scramble(text), error);
    if (!json) json = Engine::ParseJson(text, error);
    out[path.filename().string()] = json ? *json : Engine::Json(text);
  }
  return out;
}

}  // namespace

ScriptPlayer::ScriptPlayer(const Script& script, Engine::World& world, Trace* trace)
    : actions_(script.actions()), world_(world), trace_(trace) {}

// The call before the first frame passes false, so it starts the script without using up a wait.
// After waitFrames 2, the next call leaves 1, and the one after that leaves 0 and goes straight on
// to the following actions. A wait of 0 frames does not stop the loop.
void ScriptPlayer::AfterFrame(bool framePassed) {
  if (framePassed) {
    if (waitFrames_ > 0) --waitFrames_;
    // The small tolerance absorbs rounding in the summed game time, which could otherwise fall
    // just short of the end and cost one more frame.
    if (waitUntil_ && Engine::Time::timeAsDouble() + 1e-9 >= *waitUntil_) waitUntil_.reset();
  }
  while (waitFrames_ == 0 && !waitUntil_ && next_ < actions_.size()) Do(actions_[next_++]);
}

// Carries out one action. A failure is logged with the action's number and leaves the switch, so
// the rest of the script still runs.
void ScriptPlayer::Do(const ScriptAction& a) {
  const std::string where = "Script action " + std::to_string(a.number) + ": ";
  switch (a.kind) {
    case ScriptAction::Kind::WaitFrames: waitFrames_ = a.frames; break;
    case ScriptAction::Kind::WaitSeconds:
      // A wait of zero seconds leaves waitUntil_ unset, so the next action follows in the same
      // frame.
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
      // A world point is converted with the camera as it is in this frame, so each point of a
      // stroke follows a camera that moves meanwhile.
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
    case ScriptAction::Kind::Wheel: Engine::Input::script().Wheel(static_cast<float>(a.seconds)); break;
    case ScriptAction::Kind::Key: Engine::Input::PressKey(a.key); break;
    case ScriptAction::Kind::Focus:
      // As the window says it: the game hears the same event.
      Engine::Application::FocusChanged.Raise(a.focus);
      break;
    case ScriptAction::Kind::Spawn:
      if (Engine::ContentLibrary* content = world_.content()) {
        content->Build(world_, a.spec, "script action " + std::to_string(a.number));
      } else {
        Engine::Log::Error(where + "no content is loaded to build the object from");
      }
      break;
    case ScriptAction::Kind::Files:
      // Without a trace the data folder is not read at all.
      if (trace_) trace_->Files(DataFolderListing());
      break;
    case ScriptAction::Kind::Services: {
      Engine::GameServices* services = Engine::GameServicesOf(world_);
      if (!services) {
        Engine::Log::Error(where + "the game runs without game services (--services none)");
        break;
      }
      // Signing in or out is handled before answers() is asked for, so it also works with services
      // that have none.
      if (a.control == ScriptAction::ServicesControl::SignIn) {
        // As the player would: the answer comes in a later frame, and the services say it.
        if (a.signIn) services->Authenticate({});
        else services->SignOut();
        break;
      }
      Engine::ServiceAnswers* answers = services->answers();
      if (!answers) {
        Engine::Log::Error(where + "these game services cannot be told to fail or to answer late");
        break;
      }
      // Fail uses times and Delay uses frames; the reader filled the one that belongs to the
      // control.
      for (const Engine::ServiceOperation op : a.operations) {
        if (a.control == ScriptAction::ServicesControl::Fail) answers->Fail(op, a.times);
        else answers->SetDelayFrames(op, a.frames);
      }
      break;
    }
    case ScriptAction::Kind::Dump: {
      Engine::GameObject* target = world_.Find(a.target);
      if (!target) {
        Engine::Log::Error(where + "no object at \"" + a.target + "\" to dump");
        break;
      }
      if (trace_) trace_->Dump(a.target, Engine::DumpObject(*target));
      break;
    }
  }
}
