/*
 * Turns the placed objects of a scene into plain records grouped by sorting layer, and leads from
 * a record back to its catalogue asset by name. The layer index depends on the mask: entry i
 * belongs to the i-th allowed layer, not to layer id i.
 */
#include "terrarium/SavedTerrarium.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"

SavedDecoration::SavedDecoration(const TerrariumDecorationData& data, Engine::Vector2 position, float rotation, int order)
    : name(data.name()), loc(position, rotation), sortingOrder(order) {}

std::shared_ptr<TerrariumDecorationData> SavedDecoration::Decoration() const {
  return TerrariumDecorationData::FindByName(name);
}

void SavedLayer::Add(const TerrariumDecoration& dec) {
  if (!dec.data) return;
  decos.emplace_back(*dec.data, dec.transform().position(), dec.SavedRotation(), dec.SortingOrder());
}

void SavedLayer::Sort() {
  // Stable, so objects with equal sorting order keep the order in which they were added.
  std::stable_sort(decos.begin(), decos.end(),
            [](const SavedDecoration& a, const SavedDecoration& b) { return a.sortingOrder < b.sortingOrder; });
}

SavedTerrarium::SavedTerrarium(const std::vector<Engine::Handle<TerrariumDecoration>>& decorations,
                               const SortingLayerMask& layerMask) {
  // One entry per allowed layer, even an empty one, which keeps positions fixed. With allowed ids
  // 0 and 2, an object on layer 2 goes to entry 1.
  layers.resize(static_cast<std::size_t>(layerMask.Count()));
  const std::vector<int> ids = layerMask.LayerIDs();
  for (const auto& handle : decorations) {
    const TerrariumDecoration* dec = handle.Get();
    // Skips objects that are gone and those without an asset, which have no name to be saved
    // under.
    if (!dec || !dec->data) continue;
    const auto at = std::find(ids.begin(), ids.end(), dec->LayerId());
    if (at == ids.end()) {
      const std::string name = dec->gameObject().name();
      Engine::Log::Warning("Sorting Layer of object " + name + " did not match valid layers of Terrarium decorations\n" +
                           name + " is on layer " + SortingLayerMask::NameOf(dec->LayerId()));
      continue;
    }
    layers[static_cast<std::size_t>(at - ids.begin())].Add(*dec);
  }
  for (SavedLayer& layer : layers) layer.Sort();
}
