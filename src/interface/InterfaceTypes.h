#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers the interface's components: the tweened panels, toggles and slides.
void RegisterInterfaceTypes(Engine::TypeRegistry& types);
