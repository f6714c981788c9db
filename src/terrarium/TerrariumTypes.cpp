/*
 * Makes the terrarium's assets, components and events known to the engine's type registry in one
 * call. Assets and components are given by their type alone, while each event is a static object
 * passed along with the name it goes by. The writer ahead of the function turns an asset pointer
 * carried by an event into JSON.
 */
#include "terrarium/TerrariumTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "terrarium/CritterDecoUpdate.h"
#include "terrarium/CritterUnlockPopUp.h"
#include "terrarium/DecorationMover.h"
#include "terrarium/DecorationOptions.h"
#include "terrarium/DecorationPurchase.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/OpenInventory.h"
#include "terrarium/StoreTabManager.h"
#include "terrarium/TerraCritterUnlockSlider.h"
#include "terrarium/TerraLayerDropdown.h"
#include "terrarium/TerraMenuItem.h"
#include "terrarium/TerrariumCritter.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"
#include "terrarium/TerrariumDecorationMenu.h"
#include "terrarium/TerrariumManager.h"

namespace Engine {
/// A catalogue asset in the trace: its name.
template <class T>
struct EventArgumentWriter<T*, std::enable_if_t<std::is_base_of_v<TerrariumDecorationData, T>>> {
  // Chosen for a raw pointer to TerrariumDecorationData or to a class derived from it; is_base_of
  // needs the complete derived type, which the includes give. The specialization has to stay ahead
  // of the first use with such a pointer. A null asset becomes JSON null, not an empty name.
  static Json Write(const T* asset) { return asset ? Json(asset->name()) : Json(nullptr); }
};
}  // namespace Engine

void RegisterTerrariumTypes(Engine::TypeRegistry& types) {
  types.AddAsset<TerrariumDecorationData>();
  types.AddAsset<TerrariumCritterData>();
  types.AddAsset<TerrariumCensorCritterData>();
  types.AddComponent<TerrariumDecoration>();
  types.AddComponent<TerrariumManager>();
  types.AddComponent<TerrariumCritter>();
  types.AddComponent<DecorationMover>();
  types.AddComponent<DecorationOptions>();
  types.AddComponent<TerraLayerDropdown>();
  types.AddComponent<DecorationSaveLoad>();
  types.AddComponent<DecorationPurchase>();
  types.AddComponent<TerrariumDecorationMenu>();
  types.AddComponent<TerraMenuItem>();
  types.AddComponent<TerraCritterUnlockSlider>();
  types.AddComponent<OpenInventory>();
  types.AddComponent<StoreTabManager>();
  types.AddComponent<CritterUnlockPopUp>();
  types.AddComponent<CritterDecoUpdate>();

  // The registered name can differ from the member's: OnAnyOwnedChange goes in as
  // OnOwnedChangeInteger. Renaming the member leaves the registered name as it is.
  types.AddEvent("OnOwnedChangeInteger", TerrariumDecorationData::OnAnyOwnedChange);
  types.AddEvent("OnAvailableChange", TerrariumDecorationData::OnAnyAvailableChange);
  types.AddEvent("OnOwnedChangeData", TerrariumCritterData::OnAnyCritterOwnedChange);
  types.AddEvent("OnAdd", TerrariumDecorationData::OnAdd);
  types.AddEvent("OnRemove", TerrariumDecorationData::OnRemove);
  types.AddEvent("OnTerrariumLoad", TerrariumManager::OnTerrariumLoad);
  types.AddEvent("OnTerrariumSave", TerrariumManager::OnTerrariumSave);
  types.AddEvent("OnDecorationInstantiate", TerrariumManager::OnDecorationInstantiate);
  types.AddEvent("OnDecorationDestroy", TerrariumManager::OnDecorationDestroy);
  types.AddEvent("OnSelectedDecorationChange", DecorationMover::OnAnySelection);
  types.AddEvent("OnLayerChange", TerrariumDecoration::OnAnyLayerChange);
}
