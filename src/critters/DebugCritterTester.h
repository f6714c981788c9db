#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector2.h"

namespace Engine {
class GameObject;
}

class Critter;
class LevelScriptableObject;

/// A development bench for trying critters out without the level flow: it shows the
/// gameplay interface and the cursor, walks the critters of one test level in, and walks the
/// whole test level in again every time one is caught. Lives are refilled at every respawn,
/// so the bench never ends.
class DebugCritterTester : public Engine::Component {
  ENGINE_TYPE_NAME(DebugCritterTester)

 public:
  std::shared_ptr<LevelScriptableObject> testLevel;  // settings
  Engine::Handle<Engine::GameObject> gameplayPanel;
  /// How far outside the roaming bounds the critters start, in all (half on each side).
  Engine::Vector2 OutsideScreenDistance{10.0f, 10.0f};

  /// Swaps the test level for `count` critters of one species (a CritterData name): the
  /// field is cleared, webs and fire too, and the new ones walk in. Unknown names warn and
  /// change nothing.
  void UseSpecies(const std::string& species, int count = 3);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;

 private:
  void OnCritterCaught(Critter* critter);
  Engine::Routine Spawn();

  int respawns_ = 0;
};
