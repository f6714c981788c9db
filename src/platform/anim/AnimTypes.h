#pragma once

namespace Engine {

class TypeRegistry;

/// Registers the animation types: the Animator component and the two controller assets.
/// State machine behaviours are registered by the layers that write them.
void RegisterAnimTypes(TypeRegistry& types);

}  // namespace Engine
