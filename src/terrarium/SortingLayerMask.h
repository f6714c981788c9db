#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflection/FieldCodec.h"

/// A set of the project's sorting layers (content/project.json lists them back to front):
/// bit j stands for the j-th layer. A sorting layer's id is its place in that list, so ids
/// run back to front too. Everything is worked out on demand from the current project's list.
/// In content a mask is its bits as a number, or the layers' names ("layers": ["Ground",
/// "Middle", "Front"]), which stays right when layers are added to the project.
struct SortingLayerMask {
  int value = 0;

  /// The allowed layers' ids, back to front; only bits of layers the project has count.
  std::vector<int> LayerIDs() const;
  /// The same layers by name.
  std::vector<std::string> Layers() const;
  /// How many allowed layers there are.
  int Count() const { return static_cast<int>(LayerIDs().size()); }
  /// The place of a layer id among LayerIDs, or -1.
  int FindIdIndex(int id) const;
  /// Whether the named layer (or the layer of that id) is allowed.
  bool Compare(std::string_view layerName) const;
  bool CompareByID(int id) const;
  static int NumberOfSetBits(int i);
  int Value() const { return value; }
  void SetValue(int v) { value = v; }

  /// A sorting layer's id from its name, -1 for a name the project lacks; and back (empty
  /// for an id it lacks).
  static int IdOf(std::string_view layerName);
  static std::string NameOf(int id);
};

namespace Engine {
template <>
struct FieldCodec<SortingLayerMask> {
  static bool Load(const Json& j, SortingLayerMask& v, const FieldScope& s);
  static Json Dump(const SortingLayerMask& v) { return v.value; }
};
}  // namespace Engine
