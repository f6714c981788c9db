#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Json.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Template.h"
#include "platform/core/reflection/TypeRegistry.h"

namespace Engine {

class GameObject;
class Transform;
class World;

/// The project's authored content: project settings, every data asset and template (one per
/// file under assets/ and templates/, each with "type" and "name"), and the scenes by name.
/// Assets live for the whole run. See content/README.md for the file format. A world made
/// with it (WorldDef::content) loads its scenes and copies its templates from here.
class Content final : public ContentLibrary {
 public:
  TypeRegistry& types() { return types_; }
  const TypeRegistry& types() const override { return types_; }

  /// Loads everything under the content folder. A bad file is logged with the file, the field
  /// and what was expected; the rest still loads. False when any error was logged.
  bool Load(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }

  /// Loads the assets of several files given as JSON, resolving references among them and
  /// to assets already loaded (what Load does with the files it finds; tests use it too).
  /// `file` labels each entry in error lines. False when any error was logged.
  bool LoadAssets(const std::vector<std::pair<std::string, Json>>& files);
  /// Adds an asset made in code (it replaces none: a taken name is refused and logged).
  bool AddAsset(std::shared_ptr<Asset> asset);

  /// The project settings read from project.json (the defaults until then).
  const ProjectSettings& projectSettings() const override { return settings_; }
  ProjectSettings& projectSettings() { return settings_; }

  std::shared_ptr<Asset> FindAsset(std::string_view name) const override;
  std::vector<std::shared_ptr<Asset>> Assets() const override;
  template <class T>
  std::shared_ptr<T> Find(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(FindAsset(name));
  }
  /// Every asset of a type, in name order.
  template <class T>
  std::vector<std::shared_ptr<T>> FindAll() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& [name, asset] : assets_) {
      if (auto t = std::dynamic_pointer_cast<T>(asset)) out.push_back(std::move(t));
    }
    return out;
  }

  GameObject* Instantiate(World& world, const Template& tmpl, Transform* parent) override;
  GameObject* Build(World& world, const Json& spec, const std::string& label) override;
  GameObject* BuildCopy(World& world, const Json& description, Transform* parent, const std::string& label) override;
  Json Expand(const Template& tmpl) const override;

  /// Replaces nothing by itself: builds the named scene's objects into the world. Use
  /// World::LoadScene for a scene change.
  bool BuildScene(World& world, const std::string& name) override;
  bool BuildSceneJson(World& world, const Json& scene, const std::string& file);
  /// Adds a scene given as JSON under a name (what Load does with scenes/NAME.json; tests
  /// use it too). It replaces a scene of the same name.
  void AddScene(const std::string& name, Json scene);
  std::vector<std::string> SceneNames() const;

  /// The file name shown in error lines: the path below the content folder's parent.
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  /// Where a scene comes from: its file, read when it loads, or JSON given in code.
  struct SceneSource {
    std::filesystem::path file;
    std::optional<Json> json;
  };

  std::filesystem::path root_;
  TypeRegistry types_;
  ProjectSettings settings_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, SceneSource, std::less<>> scenes_;
};

}  // namespace Engine
