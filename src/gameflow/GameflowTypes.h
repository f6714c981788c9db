#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the game flow's components: the sound and light dressing so far.
void RegisterGameflowTypes(Engine::TypeRegistry& types);
