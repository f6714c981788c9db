#include "persistence/PersistenceTypes.h"

#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "persistence/TogglePlayerPrefs.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterPersistenceTypes(Engine::TypeRegistry& types) {
  types.AddComponent<TogglePlayerPrefs>();
  types.AddComponent<ProjectPreferencesManager>();
  types.AddComponent<StatisticsManager>();
}
