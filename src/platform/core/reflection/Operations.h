#pragma once

#include <string_view>

#include "platform/core/reflection/Fields.h"
#include "platform/core/Json.h"

namespace Engine {

/// The state of one component as JSON: its type, whether it is enabled, and its settings
/// and run-time state as its settings list shows them.
Json DumpComponent(Component& component);
/// The state of an object: name, path, switches, tag, layer, transform, components and the
/// names of its children.
Json DumpObject(GameObject& object);

/// Calls an operation of one of the object's components by name: "Type.Operation", or just
/// "Operation" for the first component that has it. The outcome says whether it was found
/// and why a call did not go through.
CallOutcome CallOperation(GameObject& object, std::string_view call, const Json& args);

}  // namespace Engine
