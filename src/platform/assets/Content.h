#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/Json.h"
#include "platform/assets/ProjectSettings.h"
#include "platform/assets/Template.h"
#include "platform/assets/TypeRegistry.h"

namespace Engine {

class GameObject;
class Transform;
class World;

/// The project's authored content: project settings, every data asset and template (one per
/// file under assets/ and templates/, each with "type" and "name"), and the scenes by name.
/// Assets live for the whole run. See content/README.md for the file format.
class Content {
 public:
  TypeRegistry& types() { return types_; }
  const TypeRegistry& types() const { return types_; }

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

  std::shared_ptr<Asset> FindAsset(std::string_view name) const;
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

  /// Copies a template into the current world under parent (nullptr: a scene root). The
  /// copy's callbacks run as it is switched on; nullptr when the template is unknown.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

  /// Replaces nothing by itself: builds the named scene's objects into the world. Use
  /// World::LoadScene for a scene change; Attach makes the world find scenes here.
  bool BuildScene(World& world, const std::string& name);
  bool BuildSceneJson(World& world, const Json& scene, const std::string& file);
  /// Makes the world load its scenes from this content.
  void Attach(World& world);
  std::vector<std::string> SceneNames() const;

  /// The file name shown in error lines: the path below the content folder's parent.
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
  TypeRegistry types_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, std::filesystem::path, std::less<>> scenes_;
};

/// Reads and parses one JSON file; a missing or malformed file is an error of the context.
std::optional<Json> ReadJsonFile(const std::filesystem::path& path, LoadContext& ctx);

}  // namespace Engine
