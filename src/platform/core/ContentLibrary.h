#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace Engine {

class Asset;
class GameObject;
struct ProjectSettings;
class TypeRegistry;
class Template;
class Transform;
class World;

/// What a world asks of the authored content it runs: the data assets by name, the scenes it
/// loads and the templates it copies. The content layer implements it; a world built in code
/// alone has none. Every answer is a recoverable failure when it cannot be given: nullptr or
/// false, with the reason logged.
class ContentLibrary {
 public:
  virtual ~ContentLibrary() = default;

  /// The project's sorting layers, tags and physics layer names.
  virtual const ProjectSettings& projectSettings() const = 0;
  /// The types content may name: what makes an object, asset or behaviour from its type name.
  virtual const TypeRegistry& types() const = 0;
  /// A data asset by name, or nullptr when there is none.
  virtual std::shared_ptr<Asset> FindAsset(std::string_view name) const = 0;
  /// Every data asset, in name order: what a registry of one kind of asset (the catalogue
  /// of everything that can go into the terrarium) takes its members from.
  virtual std::vector<std::shared_ptr<Asset>> Assets() const = 0;
  /// Builds the named scene's objects into the world (what a scene load does once the old
  /// objects are gone). False when there is no such scene or it has errors.
  virtual bool BuildScene(World& world, const std::string& name) = 0;
  /// A copy of the template under parent (nullptr: a scene root), switched on as the
  /// template says, its callbacks run; nullptr when it cannot be made.
  virtual GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent) = 0;
  /// Builds one object tree from a description as a scene file would (`label` names it in
  /// error lines); nullptr when it is not an object description.
  virtual GameObject* Build(World& world, const Json& spec, const std::string& label) = 0;
  /// Builds a copy of a live object tree from its description (DescribeForCopy) under parent
  /// (nullptr: a scene root), as a template copy is built: relative paths in it start at the
  /// copy's own root. `label` names it in error lines; nullptr when it is not an object
  /// description.
  virtual GameObject* BuildCopy(World& world, const Json& description, Transform* parent,
                                const std::string& label) = 0;
  /// The template's description with every template it uses merged in: what a copy of it
  /// will be made from.
  virtual Json Expand(const Template& tmpl) const = 0;
};

}  // namespace Engine
