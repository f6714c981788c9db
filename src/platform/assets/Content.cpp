#include "platform/assets/Content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/assets/Fields.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace fs = std::filesystem;

std::optional<Json> ReadJsonFile(const fs::path& path, LoadContext& ctx) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ctx.Error("", "cannot be read");
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return Json::parse(buffer.str());
  } catch (const Json::parse_error& e) {
    // nlohmann's message names the byte offset and what it found there.
    std::string what = e.what();
    if (const auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
    ctx.Error("", "is not valid JSON: " + what);
    return std::nullopt;
  }
}

std::string Content::DisplayName(const fs::path& file) const {
  if (root_.empty()) return file.generic_string();
  std::error_code ec;
  const fs::path rel = fs::relative(file, root_.parent_path(), ec);
  return ec || rel.empty() ? file.generic_string() : rel.generic_string();
}

namespace {
std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

bool Content::Load(const fs::path& root) {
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
    if (auto j = ReadJsonFile(projectFile, ctx)) ProjectSettings::Current() = ProjectSettings::FromJson(*j, ctx);
    ok = ctx.Report() && ok;
  }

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

  for (const auto& path : JsonFilesUnder(root / "scenes")) scenes_[path.stem().string()] = path;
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
      ctx.Error("type", "the asset's type name", j.value("type", Json()));
    } else if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      ctx.Error("name", "the asset's name", j.value("name", Json()));
    } else {
      const std::string type = j["type"].get<std::string>();
      const std::string name = j["name"].get<std::string>();
      std::shared_ptr<Asset> asset;
      if (type == Template::StaticTypeName) {
        auto tmpl = std::make_shared<Template>();
        Json spec = j;
        spec.erase("type");
        tmpl->SetSpec(std::move(spec));
        asset = tmpl;
      } else {
        asset = types_.CreateAsset(type);
        if (!asset) ctx.Error("type", "no asset type \"" + type + "\" exists");
      }
      if (asset) {
        if (const auto it = assets_.find(name); it != assets_.end()) {
          ctx.Error("name", "an asset named \"" + name + "\" is already loaded from " +
                                (it->second->file().empty() ? "code" : it->second->file()));
        } else {
          asset->SetName(name);
          asset->SetFile(file);
          assets_[name] = asset;
          if (type != Template::StaticTypeName) loaded.emplace_back(asset, &entry);
        }
      }
    }
    ok = ctx.Report() && ok;
  }
  for (auto& [asset, entry] : loaded) {
    LoadContext ctx;
    ctx.file = entry->first;
    ctx.content = this;
    Fields fields = Fields::Loader(entry->second, ctx);
    asset->Describe(fields);
    fields.WarnUnknownKeys({"type", "name"});
    ok = ctx.Report() && ok;
  }
  for (auto& [asset, entry] : loaded) asset->OnLoaded();
  return ok;
}

bool Content::AddAsset(std::shared_ptr<Asset> asset) {
  if (!asset || asset->name().empty()) return false;
  if (assets_.count(asset->name())) {
    Log::Error("An asset named \"" + asset->name() + "\" is already loaded");
    return false;
  }
  assets_[asset->name()] = std::move(asset);
  return true;
}

std::shared_ptr<Asset> Content::FindAsset(std::string_view name) const {
  const auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second;
}

GameObject* Content::Instantiate(std::string_view templateName, Transform* parent) {
  auto tmpl = Find<Template>(templateName);
  if (!tmpl) {
    Log::Error("No template \"" + std::string(templateName) + "\" exists");
    return nullptr;
  }
  return Instantiate(*tmpl, parent);
}

GameObject* Content::Instantiate(const Template& tmpl, Transform* parent) {
  ObjectBuilder builder(World::Current(), this, tmpl.file());
  GameObject* object = builder.Build(Json{{"template", tmpl.name()}}, parent);
  builder.Finish();
  return object;
}

bool Content::BuildScene(World& world, const std::string& name) {
  const auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::Error("No scene \"" + name + "\" exists in " + DisplayName(root_ / "scenes"));
    return false;
  }
  LoadContext ctx;
  ctx.file = DisplayName(it->second);
  auto j = ReadJsonFile(it->second, ctx);
  if (!j) return ctx.Report();
  return BuildSceneJson(world, *j, ctx.file);
}

bool Content::BuildSceneJson(World& world, const Json& scene, const std::string& file) {
  ObjectBuilder builder(world, this, file);
  LoadContext& ctx = builder.context();
  if (!scene.is_object() || scene.value("type", "") != "Scene") {
    ctx.Error("type", "expected \"Scene\"", scene.is_object() ? scene.value("type", Json()) : scene);
    return builder.Finish();
  }
  if (scene.contains("name") && scene["name"].is_string()) world.SetSceneName(scene["name"].get<std::string>());
  const Json objects = scene.value("objects", Json::array());
  if (!objects.is_array()) {
    ctx.Error("objects", "a list of objects", objects);
  } else {
    for (const auto& spec : objects) builder.Build(spec);
  }
  for (const auto& [key, value] : scene.items()) {
    if (key != "type" && key != "name" && key != "objects") ctx.Warning(key, "unknown setting, ignored");
  }
  return builder.Finish();
}

void Content::Attach(World& world) {
  world.SetSceneLoader([this](World& w, const std::string& name) { return BuildScene(w, name); });
}

std::vector<std::string> Content::SceneNames() const {
  std::vector<std::string> names;
  for (const auto& [name, path] : scenes_) names.push_back(name);
  return names;
}

}  // namespace Engine
