#include "persistence/PersistenceTypes.h"

#include "persistence/TogglePlayerPrefs.h"
#include "platform/core/reflection/TypeRegistry.h"

void RegisterPersistenceTypes(Engine::TypeRegistry& types) { types.AddComponent<TogglePlayerPrefs>(); }
