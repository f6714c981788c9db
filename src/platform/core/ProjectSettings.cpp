/*
 * Loads the project's settings from JSON, repairs what the rest of the game relies on, and looks
 * up layers and tags by name. FromJson starts from the defaults and runs Describe with a loader
 * over them, reporting problems to the load context while still returning usable settings. Current
 * gives the running world's settings, or the built-in defaults when there is no world.
 */
#include "platform/core/ProjectSettings.h"

#include <algorithm>
#include <charconv>

#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {

/// The physics layer names as project.json writes them: {"8": "Critter", "10": "Hazard"}.
struct PhysicsLayerNames {
  // Not owned: it points at the settings' own array, so loading writes straight into it.
  std::array<std::string, 32>* names;
};

}  // namespace

template <>
struct FieldCodec<PhysicsLayerNames> {
  static bool Load(const Json& j, PhysicsLayerNames& v, const FieldScope& s) {
    if (!j.is_object()) return s.Fail("an object from layer number to name", j);
    // One bad entry makes the result false, but the remaining entries are still read, so a single
    // load reports every bad key.
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
      const FieldScope item{s.ctx, s.field + "." + key};
      int index = -1;
      const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
      // The whole key must be a number in range: "8" passes, while "8a" leaves a character unread
      // and "32" is past the last slot.
      if (ec != std::errc() || end != key.data() + key.size() || index < 0 || index >= 32) {
        s.ctx.Error(item.field, "expected a layer number from 0 to 31 as the key");
        ok = false;
        continue;
      }
      // Load stands left of &&, so it runs even after an earlier entry has failed.
      ok = FieldCodec<std::string>::Load(value, (*v.names)[static_cast<std::size_t>(index)], item) && ok;
    }
    return ok;
  }
  static Json Dump(const PhysicsLayerNames& v) {
    Json out = Json::object();
    for (std::size_t i = 0; i < v.names->size(); ++i) {
      // Unnamed layers are left out, so the written object holds only the named slots, keyed by
      // index.
      if (!(*v.names)[i].empty()) out[std::to_string(i)] = (*v.names)[i];
    }
    return out;
  }
};

int ProjectSettings::SortingLayerIndex(std::string_view name) const {
  const auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
  return it == sortingLayers.end() ? -1 : static_cast<int>(it - sortingLayers.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

void ProjectSettings::Describe(Fields& fields) {
  PhysicsLayerNames names{&layers};
  fields("sortingLayers", sortingLayers)("tags", tags)("physicsLayers", names)("timeServer", timeServer);
}

ProjectSettings ProjectSettings::FromJson(const Json& j, LoadContext& ctx) {
  ProjectSettings s;
  if (!j.is_object()) {
    ctx.Error("", "expected an object of project settings, got " + DescribeJson(j));
    return s;
  }
  Fields fields = Fields::Loader(j, ctx);
  s.Describe(fields);
  fields.WarnUnknownKeys({"type"});
  if (s.sortingLayers.empty()) {
    ctx.Error("sortingLayers", "needs at least one sorting layer");
    // Objects need a layer to sort on, so an empty list is reported and then replaced by the
    // default one.
    s.sortingLayers = ProjectSettings{}.sortingLayers;
  }
  // Every object has a tag, so the default one always exists.
  if (!s.HasTag("Untagged")) s.tags.insert(s.tags.begin(), "Untagged");
  return s;
}

const ProjectSettings& ProjectSettings::Current() {
  // Being static, the defaults outlive the call, so a reference to them can be returned.
  static const ProjectSettings defaults;
  const World* world = World::TryCurrent();
  return world ? world->projectSettings() : defaults;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (const auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit, and a shift by -1 would be undefined. Layers 8 and 10 give 256 +
    // 1024 = 1280; the unsigned 1u lets layer 31 use the top bit.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace Engine
