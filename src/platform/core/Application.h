#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// Work a world has under way that the program waits for before it ends, such as a save on
/// its way to the cloud: whoever starts such work counts it here and counts it off when it
/// is answered, either way.
struct PendingWork final : WorldService {
  explicit PendingWork(World&) {}
  int count = 0;
};

/// The program as a whole: how it is asked to end, and the last word before it does.
class Application {
 public:
  /// Raised once as the program ends in order (the window closed, SIGTERM or SIGINT, the last
  /// headless frame), while the world still runs: what must outlive the run is kept here.
  static inline Event<> Quitting;
  /// Raised when the game's window loses (false) or gets back (true) the player's attention:
  /// another window came in front, the desktop was switched. A game in progress pauses.
  static inline Event<bool> FocusChanged;

  /// From now on SIGTERM and SIGINT ask the program to end at the next frame instead of
  /// killing it on the spot.
  static void InstallQuitSignals();
  /// Whether a signal, or the game itself, has asked the program to end.
  static bool QuitRequested();
  /// Asks the program to end at the next frame, in order, as a closed window does.
  static void RequestQuit();
  /// After Quitting: lets the world's services answer (in frames where the game stands
  /// still) until no PendingWork is left or `maxSeconds` of real time have passed, so what
  /// the last word saved reaches its place. Says how much was left when it gives up.
  static void FinishPendingWork(World& world, double maxSeconds = 5.0);
};

}  // namespace Engine
