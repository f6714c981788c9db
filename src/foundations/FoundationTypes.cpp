#include "foundations/FoundationTypes.h"

#include "platform/assets/TypeRegistry.h"

void RegisterFoundationTypes(Engine::TypeRegistry&) {}
