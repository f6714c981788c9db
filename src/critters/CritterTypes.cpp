#include "critters/CritterTypes.h"

#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "critters/DebugCritterTester.h"
#include "critters/LadyBug.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/TypeRegistry.h"

/// A critter in a trace line: its species key as well as where it is in the scene.
template <>
struct Engine::EventArgumentWriter<Critter*> {
  static Json Write(const Critter* critter) {
    if (!critter) return nullptr;
    return Json{{"objectName", critter->GetStatsName()},
                {"name", critter->gameObject().name()},
                {"path", critter->gameObject().Path()}};
  }
};

void RegisterCritterTypes(Engine::TypeRegistry& types) {
  types.AddAsset<CritterData>();
  types.AddComponent<LadyBug>();
  types.AddComponent<DebugCritterTester>();
  types.AddEvent("critterCaptureDelegate", Critter::critterCaptureDelegate);
  types.AddEvent("critterDealDamageDelegate", Critter::critterDealDamageDelegate);
}
