#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the development scenes' own objects: the Playground's (the first playable
/// scene) and the Sandbox's (probes for runner scripts and tests).
void RegisterPlaygroundTypes(Engine::TypeRegistry& types);
