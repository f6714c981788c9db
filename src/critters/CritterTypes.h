#pragma once

namespace Engine {
class TypeRegistry;
}

/// The critters' component and asset types and the events they raise.
void RegisterCritterTypes(Engine::TypeRegistry& types);
