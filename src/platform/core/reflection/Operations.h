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

/// The live object tree as an object description, what a scene file would give to build the
/// same tree: each object's name, tag, layer, switch and local transform, its components with
/// their settings as their settings lists give them (run-time state left out) and its
/// children. A reference to an object inside the tree is written as a path from the tree's
/// root, so a copy built from it (with its own root as the tree root) points into the copy;
/// references to anything else keep their scene paths. Objects and components already
/// waiting to be destroyed are left out. Paths are names: a reference to one of several
/// siblings of the same name finds the first, as it does everywhere else.
Json DescribeForCopy(const GameObject& root);

/// Calls an operation of one of the object's components by name: "Type.Operation", or just
/// "Operation" for the first component that has it; "GameObject.SetActive" switches the
/// object itself on or off. The outcome says whether it was found and why a call did not go
/// through.
CallOutcome CallOperation(GameObject& object, std::string_view call, const Json& args);

}  // namespace Engine
