#pragma once

namespace Engine {
class TypeRegistry;
}

/// Registers every component and asset type of the engine and the game, so that content
/// files can name them.
void RegisterGameTypes(Engine::TypeRegistry& types);
