#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/Script.h"

namespace Engine {
class World;
}
class Trace;

/// Plays a script's actions against a world between its frames: waits, calls, dumps (to the
/// trace, when there is one), touches and spawns. A bad action is an error line and the run
/// goes on. The script and the world must outlive the player.
class ScriptPlayer {
 public:
  ScriptPlayer(const Script& script, Engine::World& world, Trace* trace);

  bool done() const { return next_ >= actions_.size() && waitFrames_ == 0 && !waitUntil_; }
  /// How many actions are still to do.
  std::size_t left() const { return actions_.size() - next_; }

  /// Called once before the first frame and after every frame: counts the current wait
  /// down and, once it is over, does the following actions up to the next wait.
  void AfterFrame(bool framePassed);

 private:
  void Do(const ScriptAction& a);

  const std::vector<ScriptAction>& actions_;
  Engine::World& world_;
  Trace* trace_;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  std::optional<double> waitUntil_;
};
