/*
 * Makes the critter code known to the engine's type registry: components, assets and events are
 * each added under their own kind, and the events also get the names they are listed by. The
 * writer above the registration turns a critter passed with an event into JSON, so the trace can
 * tell which critter it was.
 */
#include "critters/CritterTypes.h"

#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "critters/DebugCritterTester.h"
#include "critters/Centipede.h"
#include "critters/CritterOverlays.h"
#include "critters/CritterReports.h"
#include "critters/CritterStates.h"
#include "critters/FireAntCritter.h"
#include "critters/FireProjectile.h"
#include "critters/LadyBug.h"
#include "critters/SlaterBug.h"
#include "critters/Snail.h"
#include "critters/Spider.h"
#include "critters/SpiderWeb.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/TypeRegistry.h"

/// A critter in a trace line: its species key as well as where it is in the scene.
template <>
struct Engine::EventArgumentWriter<Critter*> {
  // A null critter is written as JSON null, so an event raised without one can still be traced.
  // The specialisation has to be declared before anything instantiates the writer for Critter*, so
  // it stays above the registration.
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
  types.AddComponent<SlaterBug>();
  types.AddComponent<Snail>();
  types.AddComponent<Spider>();
  types.AddComponent<FireAntCritter>();
  types.AddComponent<Centipede>();
  types.AddComponent<SwapAnimation>();
  types.AddComponent<SpiderWeb>();
  types.AddComponent<FireProjectile>();
  types.AddComponent<HealthBar>();
  types.AddComponent<HealthBarCircle>();
  types.AddComponent<HitPointText>();
  types.AddComponent<CritterCensor>();
  types.AddComponent<DebugCritterTester>();
  // The controller states are added as assets, not components: they belong to animation
  // controllers and reach their critter through the animator.
  types.AddAsset<IdleState>();
  types.AddAsset<WanderState>();
  types.AddAsset<FleeBehaviour>();
  types.AddAsset<ChargeBehaviour>();
  types.AddAsset<AttackBehaviour>();
  types.AddAsset<RainFireBehaviour>();
  types.AddAsset<SpiderAttackBehaviour>();
  types.AddAsset<FlipFlop>();
  types.AddEvent("critterCaptureDelegate", Critter::critterCaptureDelegate);
  types.AddEvent("critterDealDamageDelegate", Critter::critterDealDamageDelegate);
  types.AddEvent("BugDidDamage", CritterReports::BugDidDamage);
}
