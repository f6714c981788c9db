#pragma once

namespace Engine {

class TypeRegistry;

/// Registers the interface component types (canvas, rect transforms, graphics, controls,
/// the event system, panel groups).
void RegisterUiTypes(TypeRegistry& types);

}  // namespace Engine
