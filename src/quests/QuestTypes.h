#pragma once

namespace Engine {
class TypeRegistry;
}

/// The quests' asset and component types and their events for the trace.
void RegisterQuestTypes(Engine::TypeRegistry& types);
