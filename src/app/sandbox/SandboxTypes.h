#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the development objects the Sandbox scene and runner scripts use.
void RegisterSandboxTypes(Engine::TypeRegistry& types);
