#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the foundations' component and asset types (variables, the object pool).
void RegisterFoundationTypes(Engine::TypeRegistry& types);
