#pragma once

#include "platform/core/Event.h"

namespace Engine {

/// The program as a whole: how it is asked to end, and the last word before it does.
class Application {
 public:
  /// Raised once as the program ends in order (the window closed, SIGTERM or SIGINT, the last
  /// headless frame), while the world still runs: what must outlive the run is kept here.
  static inline Event<> Quitting;

  /// From now on SIGTERM and SIGINT ask the program to end at the next frame instead of
  /// killing it on the spot.
  static void InstallQuitSignals();
  /// Whether a signal has asked the program to end.
  static bool QuitRequested();
};

}  // namespace Engine
