#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace Engine {

class Fields;
struct LoadContext;

/// The project-wide names from content/project.json: sorting layers (back to front), tags
/// and the 32 physics layers. A world without a project keeps the defaults: one sorting
/// layer "Default", the tag "Untagged", physics layer 0 "Default".
struct ProjectSettings {
  std::vector<std::string> sortingLayers{"Default"};
  std::vector<std::string> tags{"Untagged"};
  /// The name of each physics layer by number; "" for an unnamed one.
  std::array<std::string, 32> layers{"Default"};
  /// Where the game asks the time of day: "HOST" or "HOST:PORT" of a time server (port 123
  /// unless given); empty for none, the device clock alone.
  std::string timeServer;

  /// The position of a sorting layer from the back, or -1 if there is none of that name.
  int SortingLayerIndex(std::string_view name) const;
  bool HasTag(std::string_view tag) const;
  /// The physics layer number of a name, or -1.
  int NameToLayer(std::string_view name) const;

  /// project.json's settings: "sortingLayers", "tags", "physicsLayers" (an object from
  /// layer number to name) and "timeServer".
  void Describe(Fields& fields);
  /// Reads the settings from project.json's contents; errors go to the context and the
  /// defaults stay where a setting is bad.
  static ProjectSettings FromJson(const Json& j, LoadContext& ctx);

  /// The settings of the current world (its content's), or the defaults without a world.
  static const ProjectSettings& Current();
};

/// Physics layer masks: bit n set means layer n is included.
struct LayerMask {
  static int NameToLayer(std::string_view name) { return ProjectSettings::Current().NameToLayer(name); }
  /// The mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
