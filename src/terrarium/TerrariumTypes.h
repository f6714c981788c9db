#pragma once

namespace Engine {
class TypeRegistry;
}

/// The terrarium's component and asset types and the events it raises, for the trace.
void RegisterTerrariumTypes(Engine::TypeRegistry& types);
