#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/reflection/LoadContext.h"

namespace Engine {

class Content;
class GameObject;
class Transform;
class World;

/// The most objects one build may make (a scene, a template copy, a script's spawn). Scenes
/// hold dozens; a template that copies itself would otherwise grow until memory runs out.
inline constexpr std::size_t kMaxObjectsPerBuild = 10000;
/// The deepest a tree of objects may nest, templates included.
inline constexpr int kMaxObjectDepth = 32;

/// Replaces an object description that names a "template" with that template's description,
/// the instance's own keys over it, and so on for templates made of templates. `chain` holds
/// the templates being built around this one (outermost first) and gets the ones expanded
/// here: a template that appears in its own chain uses itself and is an error of ctx under
/// `where`, as is a missing one. True when the description was a template instance.
bool ExpandTemplates(Json& spec, const Content* content, LoadContext& ctx, const std::string& where,
                     std::vector<std::string>& chain);

/// Builds scene objects from their JSON description (a scene's objects or a template):
///   {"name": "Cursor", "tag": "Untagged", "layer": 0 or "Critter", "active": true,
///    "position": [x, y], "rotation": degrees, "scale": [x, y] or s,
///    "components": [{"type": "GameCursor", "enabled": true, ...settings}],
///    "children": [ ...objects ],
///    "template": "LadyBug"}   <- an instance of a template, these keys overriding its own
/// Every object is built switched off, so no callback sees half a tree; Finish binds the
/// object references and then switches the roots on, calling Awake and OnEnable in order.
class ObjectBuilder {
 public:
  ObjectBuilder(World& world, const Content* content, std::string file);

  /// Builds one object tree under parent (nullptr: a scene root). Never fails outright: a
  /// bad field is an error of the build and keeps its default; past the object limits the
  /// rest of the tree is left out with an error. With ownTree, relative object paths start at
  /// this tree's root, as in a template (a copy of a live object is built so); otherwise at
  /// the scene root.
  GameObject* Build(const Json& spec, Transform* parent = nullptr, bool ownTree = false);
  /// Binds references, switches the built roots on, and logs every error and warning of the
  /// build. True when there was no error.
  bool Finish();

  LoadContext& context() { return ctx_; }

 private:
  GameObject* BuildObject(const Json& spec, Transform* parent, GameObject* treeRoot, const std::string& where,
                          int depth, bool& active, bool ownTree = false);
  void AddComponents(GameObject& object, const Json& list, const std::string& where);

  World& world_;
  const Content* content_;
  LoadContext ctx_;
  struct Root {
    Handle<GameObject> object;
    bool active;
  };
  std::vector<Root> roots_;
  std::vector<std::string> templateChain_;  // the templates around the object being built
  std::size_t built_ = 0;
  bool overLimit_ = false;
};

}  // namespace Engine
