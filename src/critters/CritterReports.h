#pragma once

#include <string>

#include "platform/core/Event.h"

/// What critters report for the play statistics, before anyone keeps them: raised here, seen
/// in the trace, and listened to by whoever keeps the numbers.
struct CritterReports {
  /// Raised with the attacker's name when something other than a critter's body (a web)
  /// cost the player a life on a critter's behalf.
  static inline Engine::Event<std::string> BugDidDamage;
};
