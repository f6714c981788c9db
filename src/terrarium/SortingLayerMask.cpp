/*
 * Translates between a 32-bit mask, layer ids and layer names, using the current project's layer
 * list at each call. LayerIDs is the base for the listing and index lookups, while Load accepts
 * content as either a number or a list of names.
 */
#include "terrarium/SortingLayerMask.h"

#include <bit>
#include <cstdint>

#include "platform/core/ProjectSettings.h"
#include "platform/core/reflection/LoadContext.h"

namespace {
int LayerCount() { return static_cast<int>(Engine::ProjectSettings::Current().sortingLayers.size()); }
}  // namespace

std::vector<int> SortingLayerMask::LayerIDs() const {
  std::vector<int> ids;
  const int layers = LayerCount();
  // Stops at 32, as shifting a 32-bit value further is undefined. A mask of 5 (binary 101) gives
  // ids 0 and 2 in a project with three layers.
  for (int j = 0; j < layers && j < 32; ++j)
    if ((static_cast<std::uint32_t>(value) >> j) & 1u) ids.push_back(j);
  return ids;
}

std::vector<std::string> SortingLayerMask::Layers() const {
  std::vector<std::string> names;
  for (int id : LayerIDs()) names.push_back(NameOf(id));
  return names;
}

int SortingLayerMask::FindIdIndex(int id) const {
  const std::vector<int> ids = LayerIDs();
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

bool SortingLayerMask::Compare(std::string_view layerName) const { return CompareByID(IdOf(layerName)); }

// The range checks come first, so an id of -1 from an unknown name yields false and never reaches
// the shift.
bool SortingLayerMask::CompareByID(int id) const {
  return id >= 0 && id < 32 && id < LayerCount() && ((static_cast<std::uint32_t>(value) >> id) & 1u);
}

// Counts every set bit of the number, including bits beyond the project's layers, which Count()
// leaves out.
int SortingLayerMask::NumberOfSetBits(int i) { return std::popcount(static_cast<std::uint32_t>(i)); }

int SortingLayerMask::IdOf(std::string_view layerName) {
  return Engine::ProjectSettings::Current().SortingLayerIndex(layerName);
}

std::string SortingLayerMask::NameOf(int id) {
  const auto& layers = Engine::ProjectSettings::Current().sortingLayers;
  return id >= 0 && id < static_cast<int>(layers.size()) ? layers[static_cast<std::size_t>(id)] : std::string();
}

bool Engine::FieldCodec<SortingLayerMask>::Load(const Json& j, SortingLayerMask& v, const FieldScope& s) {
  const int layers = LayerCount();
  if (j.is_number_integer()) {
    const long long bits = j.get<long long>();
    if (bits < 0 || bits > 0xFFFFFFFFll) return s.Fail("a mask of sorting layers (0 to 4294967295) or a list of their names", j);
    v.value = static_cast<int>(static_cast<std::uint32_t>(bits));
    // The size test also guards the shift, which is undefined at 32. With three layers, 9 leaves 1
    // after the shift: it is warned about, yet the mask is kept whole.
    if (layers < 32 && (static_cast<std::uint32_t>(bits) >> layers) != 0)
      s.ctx.Warning(s.field, "bits beyond the project's " + std::to_string(layers) + " sorting layers stand for no layer");
    return true;
  }
  if (!j.is_array()) return s.Fail("a mask of sorting layers as a number or a list of their names", j);
  // Gathered in a local, so a bad name leaves v untouched. A repeated name sets the same bit
  // again, and an empty list gives a mask of 0.
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& name = j[i];
    const int id = name.is_string() ? SortingLayerMask::IdOf(name.get_ref<const std::string&>()) : -1;
    if (id < 0 || id >= 32) {
      s.ctx.Error(s.field + "[" + std::to_string(i) + "]", "the name of one of the project's sorting layers", name);
      return false;
    }
    bits |= 1u << id;
  }
  v.value = static_cast<int>(bits);
  return true;
}
