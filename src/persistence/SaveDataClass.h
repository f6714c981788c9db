#pragma once

#include "platform/core/reflection/Fields.h"

/// The player's main progress: the highest level open to play and the powerups owned.
struct SaveDataClass {
  int maxPlayableLevel = 0;     // levels below it are won
  int doubleDamageOwned = 0;
  int reinforcedNetOwned = 0;
  int continueCreditOwned = 0;

  void Describe(Engine::Fields& fields) {
    fields("maxPlayableLevel", maxPlayableLevel)("doubleDamageOwned", doubleDamageOwned)(
        "reinforcedNetOwned", reinforcedNetOwned)("continueCreditOwned", continueCreditOwned);
  }
};
