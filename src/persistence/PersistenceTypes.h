#pragma once

namespace Engine {
class TypeRegistry;
}

/// The save and preference pieces' component types.
void RegisterPersistenceTypes(Engine::TypeRegistry& types);
