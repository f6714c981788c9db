#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the game flow's components, assets and events: the game and level managers,
/// the levels, and the sound and light dressing.
void RegisterGameflowTypes(Engine::TypeRegistry& types);
