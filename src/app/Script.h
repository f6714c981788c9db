#pragma once

#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Vector2.h"
#include "platform/input/Key.h"
#include "platform/services/ServiceAnswers.h"

/// One timed action of a headless run's script (see CommandLine::Usage for the format).
struct ScriptAction {
  enum class Kind { WaitFrames, WaitSeconds, Call, Dump, Touch, Key, Focus, Spawn, Services, Files, Wheel };
  /// What a services action does: make operations fail, make them answer late, or sign the
  /// player in or out.
  enum class ServicesControl { Fail, Delay, SignIn };
  Kind kind = Kind::WaitFrames;
  int number = 0;         // 1-based position in the script, for error lines
  int frames = 0;         // WaitFrames; Services Delay: frames until an answer
  double seconds = 0.0;   // WaitSeconds; Wheel: notches
  std::string target;     // Call, Dump: object path
  std::string call;       // Call: "Type.Operation"
  Engine::Json args = Engine::Json::array();  // Call
  std::string phase;      // Touch: "down", "move" or "up"
  Engine::Vector2 at{};   // Touch: where, in screen pixels or world units
  bool world = false;     // Touch: `at` is a world point
  int finger = 0;         // Touch
  Engine::Key key = Engine::Key::Space;  // Key: pressed in the next frame
  bool focus = true;      // Focus: the window gets (true) or loses (false) the player's attention
  Engine::Json spec;      // Spawn: an object description, as in a scene
  ServicesControl control = ServicesControl::Fail;   // Services
  std::vector<Engine::ServiceOperation> operations;  // Services Fail, Delay: which ones
  int times = Engine::ServiceAnswers::kAlways;       // Services Fail: calls that fail
  bool signIn = false;                               // Services SignIn: in, or out
};

/// A parsed script. Bad actions are reported at load ("script FILE: action N: ...") and
/// left out; the good ones still run.
class Script {
 public:
  /// Reads a script file; a missing or malformed file is an error line and an empty script.
  static Script Load(const std::string& file);
  static Script FromJson(const Engine::Json& j, const std::string& label);

  const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;
};
