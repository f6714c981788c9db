#pragma once

namespace Engine {

class TypeRegistry;

/// Registers the engine's own component and asset types (sprite drawers and the like).
void RegisterPlatformTypes(TypeRegistry& types);

}  // namespace Engine
