#pragma once

namespace Engine {
class TypeRegistry;
}

/// The sign-in, leaderboard and other service components' types.
void RegisterServicesTypes(Engine::TypeRegistry& types);
