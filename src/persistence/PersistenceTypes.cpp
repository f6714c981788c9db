#include "persistence/PersistenceTypes.h"

#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "persistence/TogglePlayerPrefs.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterPersistenceTypes(Engine::TypeRegistry& types) {
  types.AddComponent<TogglePlayerPrefs>();
  types.AddComponent<ProjectPreferencesManager>();
  types.AddComponent<StatisticsManager>();
  // The first copy the store could not read or reach, and so keeps from being saved over.
  types.AddEvent("SavesHeld", DataSaveLoad::OnSavesHeld);
}
