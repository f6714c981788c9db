#pragma once

#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/Json.h"

namespace Engine {

class Content;
class Template;

/// Replaces an object description that names a "template" with that template's description,
/// the instance's own keys over it, and so on for templates made of templates. Problems are
/// errors of ctx under `where`. True when the description was a template instance.
bool ExpandTemplates(Json& spec, const Content* content, LoadContext& ctx, const std::string& where,
                     int depth = 0);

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
  ObjectBuilder(World& world, Content* content, std::string file);

  /// Builds one object tree under parent (nullptr: a scene root). Never fails outright: a
  /// bad field is an error of the build and keeps its default.
  GameObject* Build(const Json& spec, Transform* parent = nullptr);
  /// Binds references, switches the built roots on, and logs every error and warning of the
  /// build. True when there was no error.
  bool Finish();

  LoadContext& context() { return ctx_; }

 private:
  GameObject* BuildObject(const Json& spec, Transform* parent, GameObject* treeRoot,
                          const std::string& where, int depth, bool& active);
  void ApplyObjectSettings(GameObject& object, const Json& spec, const std::string& where);
  void AddComponents(GameObject& object, const Json& list, const std::string& where);

  World& world_;
  Content* content_;
  LoadContext ctx_;
  struct Root {
    Handle<GameObject> object;
    bool active;
  };
  std::vector<Root> roots_;
};

}  // namespace Engine
