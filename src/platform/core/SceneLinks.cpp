/*
 * Passes requests from components on to their world: loading a scene by name, also offered as a
 * named operation, and keeping an object, asked for in Awake.
 */
#include "platform/core/SceneLinks.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {

void SceneLoader::LoadScene(const std::string& name) { gameObject().world().LoadScene(name); }

void SceneLoader::Describe(Fields& fields) {
  fields.Operation("LoadScene", &SceneLoader::LoadScene);
}

void KeepAcrossLoads::Awake() { gameObject().world().KeepAcrossLoads(gameObject()); }

}  // namespace Engine
