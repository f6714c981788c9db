/*
 * Passes one type registry to the engine and then to the game's layers; GameSession::Start does
 * this before loading the content, whose files name these types.
 */
#include "app/GameTypes.h"

#include "capture/CaptureTypes.h"
#include "critters/CritterTypes.h"
#include "foundations/FoundationTypes.h"
#include "gameflow/GameflowTypes.h"
#include "interface/InterfaceTypes.h"
#include "persistence/PersistenceTypes.h"
#include "quests/QuestTypes.h"
#include "services/ServicesTypes.h"
#include "terrarium/TerrariumTypes.h"
#include "platform/PlatformTypes.h"
#include "playground/PlaygroundTypes.h"

void RegisterGameTypes(Engine::TypeRegistry& types) {
  Engine::RegisterPlatformTypes(types);
  // A headless run traces the events it finds in this registry, so a layer dropped here loses its
  // event lines too.
  RegisterFoundationTypes(types);
  RegisterCaptureTypes(types);
  RegisterCritterTypes(types);
  RegisterGameflowTypes(types);
  RegisterPersistenceTypes(types);
  RegisterServicesTypes(types);
  RegisterTerrariumTypes(types);
  RegisterQuestTypes(types);
  RegisterInterfaceTypes(types);
  RegisterPlaygroundTypes(types);
}
