/*
 * Runs an endless test round of one level. Start shows the interface, subscribes to captures and
 * starts Spawn; each capture starts Spawn again, and UseSpecies swaps testLevel, empties the field
 * and does the same. Spawn reads testLevel one frame after it was started, so a new level has to
 * be stored before the routine runs.
 */
#include "critters/DebugCritterTester.h"

#include <algorithm>

#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Panel.h"

using Engine::Vector2;

void DebugCritterTester::Describe(Engine::Fields& fields) {
  fields("testLevel", testLevel)("gameplayPanel", gameplayPanel)("OutsideScreenDistance", OutsideScreenDistance);
  fields.State("respawns", respawns_);
  fields.Operation("UseSpecies", &DebugCritterTester::UseSpecies);
}

void DebugCritterTester::UseSpecies(const std::string& species, int count) {
  const Engine::ContentLibrary* content = gameObject().world().content();
  // A missing content library, an unknown name and an asset of another type all end as null here,
  // before anything on the field has been touched.
  auto data = content ? std::dynamic_pointer_cast<CritterData>(content->FindAsset(species)) : nullptr;
  if (!data) {
    Engine::Log::Warning("The test bench has no species \"" + species + "\"");
    return;
  }
  auto level = std::make_shared<LevelScriptableObject>();
  level->SetName("Bench " + species);
  // A negative count becomes 0 and gives an empty level; a count of 3 gives three entries that
  // share one CritterData.
  level->bugScriptableObjects.assign(static_cast<std::size_t>(std::max(0, count)), data);
  testLevel = level;
  if (GameManager* game = GameManager::Instance()) {
    // The critters are switched off before the list is emptied, since the list is what this loop
    // finds them by.
    for (Critter* critter : game->GetActiveCritterArray()) critter->DeactiveBug();
    game->ClearActiveCritters();
  }
  // Webs and fire are not in the critter list; they listen for this event and go back to the pool.
  LevelManager::ClearArtifacts.Raise();
  StopAllRoutines();  // a spawn already under way would bring the old species back
  StartRoutine(Spawn());
}

void DebugCritterTester::Start() {
  if (Engine::GameObject* panel = gameplayPanel.Get()) {
    if (auto* p = panel->GetComponent<Engine::Panel>()) p->ShowAlone();
    panel->SetActive(true);
  }
  if (GameCursor* cursor = GameCursor::Instance()) cursor->gameObject().SetActive(true);
  ListenForLife(Critter::critterCaptureDelegate, &DebugCritterTester::OnCritterCaught);
  StartRoutine(Spawn());
}

// Each capture starts a routine of its own, so two captures in one frame walk in two full sets.
void DebugCritterTester::OnCritterCaught(Critter* /*critter*/) { StartRoutine(Spawn()); }

Engine::Routine DebugCritterTester::Spawn() {
  auto next = Engine::NextFrame();
  co_await next;
  ++respawns_;
  // The cursor switches itself off as it starts, waiting for a play mode: the bench is one.
  if (GameCursor* cursor = GameCursor::Instance(); cursor && !cursor->gameObject().activeSelf())
    cursor->ResetActivateCursor();
  GameManager* game = GameManager::Instance();
  if (game) game->ResetHealth();
  // Without a test level the respawn is still counted and the lives are still refilled.
  if (!testLevel) co_return;
  const std::vector<Critter*> critters = testLevel->SpawnLevelBugs();
  if (game) game->AddNewActiveCritter(critters);
  const Vector2 bounds = Critter::screenBounds();
  // With bounds (8, 5) and the default distance (10, 10), the size is (26, 20) and the corner
  // (-13, -10): a centred rectangle lying 5 units outside the bounds on each side.
  const Vector2 size = bounds * 2.0f + OutsideScreenDistance;
  const Vector2 corner = -(bounds + OutsideScreenDistance / 2.0f);
  for (Critter* critter : critters) {
    // Switched off before the walk-in, so the controller states do not steer the critter while it
    // heads for the centre.
    critter->activeAI = false;
    critter->transform().SetPosition(ShapeUtilities::PickPointOnRectangleEdge(size, corner));
    critter->MoveCritterToPoint(Vector2::zero());
  }
}
