/*
 * Loads a content folder and builds game objects from it. Load reads the project settings, parses
 * the asset and template files for LoadAssets, and only notes where the scene files are;
 * BuildScene parses a scene when it is asked for. Assets from files and from code share one map,
 * so a name can be used once across both. Objects are made through an ObjectBuilder, whose Finish
 * comes after the last Build. Problems are gathered per file, and a bad file does not stop the
 * others from loading.
 */
#include "platform/assets/Content.h"

#include <algorithm>

#include "platform/assets/ObjectBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace fs = std::filesystem;

// Paths are shown from the folder above the root: with root "game/content", the file
// "game/content/scenes/a.json" becomes "content/scenes/a.json". Without a root, or when no
// relative path can be made, the path is shown as given.
std::string Content::DisplayName(const fs::path& file) const {
  if (root_.empty()) return file.generic_string();
  std::error_code ec;
  const fs::path rel = fs::relative(file, root_.parent_path(), ec);
  return ec || rel.empty() ? file.generic_string() : rel.generic_string();
}

namespace {
// Folder links are not followed (a link back up would never end); a file link that leads
// nowhere, or round in a loop, is simply not a file.
std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  // The error_code forms keep an unreadable folder from throwing; an error ends the walk, and the
  // files found so far are kept.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
    // Has its own error code, so that one file that cannot be examined does not end the whole
    // walk.
    std::error_code fileEc;
    if (it->path().extension() == ".json" && it->is_regular_file(fileEc)) files.push_back(it->path());
  }
  if (ec) Log::Warning("The content folder " + dir.string() + " could not be read to the end: " + ec.message());
  // Directory order is unspecified. Sorting makes the load order repeatable, and with it which of
  // two assets with the same name is kept.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

bool Content::Load(const fs::path& root) {
  // Set before anything is read, since DisplayName works from it.
  root_ = root;
  bool ok = true;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Log::Error("The content folder \"" + root.string() + "\" does not exist");
    return false;
  }

  const fs::path projectFile = root / "project.json";
  if (fs::exists(projectFile, ec)) {
    LoadContext ctx;
    ctx.file = DisplayName(projectFile);
    if (auto j = ReadJsonFile(projectFile, ctx)) settings_ = ProjectSettings::FromJson(*j, ctx);
    // Report stands on the left so that it runs even when ok is already false; the same order is
    // kept wherever results are combined here.
    ok = ctx.Report() && ok;
  }

  // Both folders are parsed before any asset is made, so an asset may refer to one in a later
  // file.
  std::vector<std::pair<std::string, Json>> files;
  for (const char* folder : {"assets", "templates"}) {
    for (const auto& path : JsonFilesUnder(root / folder)) {
      LoadContext ctx;
      ctx.file = DisplayName(path);
      if (auto j = ReadJsonFile(path, ctx)) {
        files.emplace_back(ctx.file, std::move(*j));
      } else {
        ok = ctx.Report() && ok;
      }
    }
  }
  ok = LoadAssets(files) && ok;

  // The key is the file name without folder or extension: scenes/boss/Arena.json is the scene
  // "Arena". The contents stay unread, so a broken scene file shows up in BuildScene and not here.
  for (const auto& path : JsonFilesUnder(root / "scenes")) scenes_[path.stem().string()] = {path, std::nullopt};
  return ok;
}

bool Content::LoadAssets(const std::vector<std::pair<std::string, Json>>& files) {
  bool ok = true;
  // First every asset exists, so that references among them resolve whatever their order.
  std::vector<std::pair<std::shared_ptr<Asset>, const std::pair<std::string, Json>*>> loaded;
  for (const auto& entry : files) {
    const auto& [file, j] = entry;
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) {
      ctx.Error("", "expected an object with \"type\" and \"name\", got " + DescribeJson(j));
    } else if (!j.contains("type") || !j["type"].is_string()) {
      // A const Json must not be indexed by a key it lacks, so contains is asked before each
      // lookup, here and for the name.
      ctx.Error("type", "the asset's type name", j.contains("type") ? j["type"] : Json());
    } else if (!j.contains("name") || !j["name"].is_string() || j["name"].get_ref<const std::string&>().empty()) {
      ctx.Error("name", "the asset's name", j.contains("name") ? j["name"] : Json());
    } else {
      const std::string type = j["type"].get<std::string>();
      const std::string name = j["name"].get<std::string>();
      std::shared_ptr<Asset> asset;
      if (type == Template::StaticTypeName) {
        auto tmpl = std::make_shared<Template>();
        // The parsed file is const and is needed again by the later passes, so the template takes
        // a copy without "type".
        Json spec = j;
        spec.erase("type");
        tmpl->SetSpec(std::move(spec));
        asset = tmpl;
      } else {
        asset = types_.CreateAsset(type);
        if (!asset) ctx.Error("type", "no asset type \"" + type + "\" exists");
      }
      if (asset) {
        // The first asset of a name stays; a later one is reported and dropped, and gets neither
        // Describe nor OnLoaded.
        if (const auto it = assets_.find(name); it != assets_.end()) {
          ctx.Error("name", "an asset named \"" + name + "\" is already loaded from " +
                                (it->second->file().empty() ? "code" : it->second->file()));
        } else {
          asset->SetName(name);
          asset->SetFile(file);
          assets_[name] = asset;
          // Templates already have their whole spec, so they skip the two passes below.
          if (type != Template::StaticTypeName) loaded.emplace_back(asset, &entry);
        }
      }
    }
    ok = ctx.Report() && ok;
  }
  // One context per file for both passes, so that a check made once every asset is read
  // knows which of the file's fields did not load.
  std::vector<LoadContext> contexts(loaded.size());
  // Every Describe runs before the first OnLoaded. AnimatorOverrideController relies on this: its
  // OnLoaded goes through its controller's layers, which the controller's Describe filled in,
  // whichever of the two files came first.
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    auto& [asset, entry] = loaded[i];
    LoadContext& ctx = contexts[i];
    ctx.file = entry->first;
    ctx.content = this;
    Fields fields = Fields::Loader(entry->second, ctx);
    asset->Describe(fields);
    // These two keys were read in the first pass and not by Describe, so they are named here to
    // avoid a warning.
    fields.WarnUnknownKeys({"type", "name"});
  }
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    loaded[i].first->OnLoaded(contexts[i]);
    ok = contexts[i].Report() && ok;
  }
  return ok;
}

// The asset is stored as it is: Describe and OnLoaded are not called on it here, so it must come
// ready for use. A null or unnamed one is refused without a log message.
bool Content::AddAsset(std::shared_ptr<Asset> asset) {
  if (!asset || asset->name().empty()) return false;
  if (assets_.count(asset->name())) {
    Log::Error("An asset named \"" + asset->name() + "\" is already loaded");
    return false;
  }
  // std::move is only a cast; the pointer is handed over by the assignment itself, after its name
  // has been used as the key.
  assets_[asset->name()] = std::move(asset);
  return true;
}

std::vector<std::shared_ptr<Asset>> Content::Assets() const {
  std::vector<std::shared_ptr<Asset>> out;
  out.reserve(assets_.size());
  for (const auto& [name, asset] : assets_) out.push_back(asset);
  return out;
}

std::shared_ptr<Asset> Content::FindAsset(std::string_view name) const {
  const auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second;
}

GameObject* Content::Instantiate(World& world, const Template& tmpl, Transform* parent) {
  ObjectBuilder builder(world, this, tmpl.file());
  // The spec is a single key naming the template, the same form that Expand starts from.
  GameObject* object = builder.Build(Json{{"template", tmpl.name()}}, parent);
  builder.Finish();
  return object;
}

GameObject* Content::Build(World& world, const Json& spec, const std::string& label) {
  ObjectBuilder builder(world, this, label);
  GameObject* object = builder.Build(spec);
  builder.Finish();
  return object;
}

GameObject* Content::BuildCopy(World& world, const Json& description, Transform* parent, const std::string& label) {
  ObjectBuilder builder(world, this, label);
  GameObject* object = builder.Build(description, parent, /*ownTree=*/true);
  builder.Finish();
  return object;
}

Json Content::Expand(const Template& tmpl) const {
  Json spec{{"template", tmpl.name()}};
  LoadContext ignored;  // the copies themselves report what is wrong with the template
  std::vector<std::string> chain;
  // Expands spec in place, so the one-key object becomes the full description that is returned.
  ExpandTemplates(spec, this, ignored, tmpl.name(), chain);
  return spec;
}

bool Content::BuildScene(World& world, const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("No scene \"" + name + "\" exists in " + DisplayName(root_ / "scenes"));
    return false;
  }
  // A scene given through AddScene is held as Json and is built without touching the disk. One
  // from a file is read again on each call, so edits to it show the next time it is built.
  if (it->second.json) return BuildSceneJson(world, *it->second.json, "scene " + name);
  LoadContext ctx;
  ctx.file = DisplayName(it->second.file);
  auto j = ReadJsonFile(it->second.file, ctx);
  if (!j) return ctx.Report();
  return BuildSceneJson(world, *j, ctx.file);
}

// Replaces a scene of the same name, even one that Load found in a file. The empty path is never
// opened, because BuildScene looks at the Json first.
void Content::AddScene(const std::string& name, Json scene) { scenes_[name] = {{}, std::move(scene)}; }

bool Content::BuildSceneJson(World& world, const Json& scene, const std::string& file) {
  ObjectBuilder builder(world, this, file);
  LoadContext& ctx = builder.context();
  if (!scene.is_object()) {
    ctx.Error("", "expected a scene object {\"type\": \"Scene\", ...}, got " + DescribeJson(scene));
    // Even an early return goes through Finish, which closes the builder and gives the result.
    return builder.Finish();
  }
  const auto type = scene.find("type");
  if (type == scene.end() || !type->is_string() || type->get_ref<const std::string&>() != "Scene") {
    ctx.Error("type", "\"Scene\"", type == scene.end() ? Json() : *type);
    return builder.Finish();
  }
  // The name is optional; without a string here the world keeps the scene name it has.
  if (scene.contains("name") && scene["name"].is_string()) world.SetSceneName(scene["name"].get<std::string>());
  const auto objects = scene.find("objects");
  if (objects != scene.end() && !objects->is_array()) {
    ctx.Error("objects", "a list of objects", *objects);
  } else if (objects != scene.end()) {
    // One builder makes all the objects, with a single Finish after the last of them.
    for (const auto& spec : *objects) builder.Build(spec);
  }
  // A misspelt key such as "object" gets a warning here; otherwise the scene would just come out
  // empty with no hint why.
  for (const auto& [key, value] : scene.items()) {
    if (key != "type" && key != "name" && key != "objects") ctx.Warning(key, "unknown setting, ignored");
  }
  return builder.Finish();
}

std::vector<std::string> Content::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, path] : scenes_) names.push_back(name);
  return names;
}

}  // namespace Engine
