#pragma once

namespace Engine {
class TypeRegistry;
}

/// The first playable scene's own components.
void RegisterPlaygroundTypes(Engine::TypeRegistry& types);
