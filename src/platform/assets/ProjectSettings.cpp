/*
 * Turns a project settings object into sorting layers, tags and named physics layers, and looks
 * them up by name. FromJson begins with a default instance and replaces a list only once its value
 * has loaded and passed its checks, so one bad setting is reported to ctx while the rest still
 * apply. Lookups are linear searches giving the first match's position, or -1. GetMask folds layer
 * numbers into a bit mask.
 */
#include "platform/assets/ProjectSettings.h"

#include <algorithm>

#include "platform/assets/Fields.h"

namespace Engine {

int ProjectSettings::SortingLayerIndex(std::string_view name) const {
  const auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
  return it == sortingLayers.end() ? -1 : static_cast<int>(it - sortingLayers.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Without this, an empty name would match the first slot whose name is empty.
  if (name.empty()) return -1;
  const auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

ProjectSettings ProjectSettings::FromJson(const Json& j, LoadContext& ctx) {
  ProjectSettings s;
  if (!j.is_object()) {
    ctx.Error("", "expected an object of project settings, got " + DescribeJson(j));
    return s;
  }
  if (j.contains("sortingLayers")) {
    // Loaded into a local, so a failed or empty list leaves the default in place.
    std::vector<std::string> layers;
    if (FieldCodec<std::vector<std::string>>::Load(j["sortingLayers"], layers,
                                                   FieldScope{ctx, "sortingLayers"})) {
      if (layers.empty()) {
        ctx.Error("sortingLayers", "needs at least one sorting layer");
      } else {
        s.sortingLayers = std::move(layers);
      }
    }
  }
  if (j.contains("tags")) {
    std::vector<std::string> tags;
    if (FieldCodec<std::vector<std::string>>::Load(j["tags"], tags, FieldScope{ctx, "tags"})) {
      // Keeps "Untagged" in every loaded list: ["Player"] becomes ["Untagged", "Player"].
      if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end())
        tags.insert(tags.begin(), "Untagged");
      s.tags = std::move(tags);
    }
  }
  if (j.contains("physicsLayers")) {
    const Json& layers = j["physicsLayers"];
    if (!layers.is_object()) {
      ctx.Error("physicsLayers", "an object from layer number to name", layers);
    } else {
      for (const auto& [key, value] : layers.items()) {
        const std::string field = "physicsLayers." + key;
        int index = -1;
        try {
          std::size_t used = 0;
          index = std::stoi(key, &used);
          // stoi stops at the first non-digit, so "3x" reads as 3 with one character used and is
          // rejected here; "abc" throws instead.
          if (used != key.size()) index = -1;
        } catch (...) {
          index = -1;
        }
        if (index < 0 || index >= 32) {
          ctx.Error(field, "expected a layer number from 0 to 31 as the key");
          continue;
        }
        // Written straight into its slot; layers not mentioned keep their defaults.
        FieldCodec<std::string>::Load(value, s.layers[static_cast<std::size_t>(index)],
                                      FieldScope{ctx, field});
      }
    }
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "sortingLayers" && key != "tags" && key != "physicsLayers" && key != "type")
      ctx.Warning(key, "unknown setting, ignored");
  }
  return s;
}

ProjectSettings& ProjectSettings::Current() {
  static ProjectSettings settings;
  return settings;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (const auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit. Layers 0 and 3 give 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace Engine
