/*
 * Fills a list with copies of one template, one for each catalogue asset to be shown, and gives
 * each copy its asset through whatever IDecorationMenu parts it holds. OnEnable and the ownership
 * event both lead to CreateMenu, which empties the old list and builds anew from menuData in
 * order. menuItems holds handles to the copies, so ClearInstances removes just what was built
 * here.
 */
#include "terrarium/TerrariumDecorationMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/IDecorationMenu.h"
#include "terrarium/TerrariumDecorationData.h"

namespace {
// Walks the whole subtree, since a part that wants the asset can sit on any child of the item.
void HandOut(Engine::GameObject& object, const std::shared_ptr<TerrariumDecorationData>& data) {
  for (const auto& c : object.components())
    if (auto* part = dynamic_cast<IDecorationMenu*>(c.get())) part->SetDecorationData(data);
  Engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) HandOut(t.GetChild(i)->gameObject(), data);
}
}  // namespace

void TerrariumDecorationMenu::Describe(Engine::Fields& fields) {
  fields("menuData", menuData)("menuItemTemplate", menuItemTemplate)("displayUnowned", displayUnowned);
  std::vector<std::string> shown;
  for (const auto& item : menuItems)
    if (const Engine::GameObject* o = item.Get()) shown.push_back(o->name());
  fields.State("menuItems", shown);
  fields.Operation("CreateMenu", &TerrariumDecorationMenu::CreateMenu);
  fields.Operation("ClearInstances", &TerrariumDecorationMenu::ClearInstances);
}

void TerrariumDecorationMenu::OnEnable() {
  // Subscribed before the first build, so an answer that comes later rebuilds the list.
  if (DecorationSaveLoad* ownership = DecorationSaveLoad::Existing())
    ListenWhileEnabled(ownership->OnRecordReady, &TerrariumDecorationMenu::CreateMenu);
  CreateMenu();
}

void TerrariumDecorationMenu::ClearInstances() {
  for (const auto& item : menuItems) {
    if (Engine::GameObject* o = item.Get()) {
      // Off at once, so the list lays out without it this frame; gone at the frame's end.
      o->SetActive(false);
      Engine::Destroy(o);
    }
  }
  menuItems.clear();
}

void TerrariumDecorationMenu::CreateMenu() {
  ClearInstances();
  if (!menuItemTemplate) return;
  for (const auto& asset : menuData) {
    // An asset with 0 owned is passed over unless displayUnowned is set; an empty entry is passed
    // over either way.
    if (!asset || (!displayUnowned && asset->Owned() <= 0)) continue;
    Engine::GameObject* item = gameObject().world().Instantiate(*menuItemTemplate, &transform());
    if (!item) continue;
    // Named by the asset, so that a script or a test finds "Items/Fern".
    item->SetName(asset->name());
    menuItems.push_back(item->handle());
    HandOut(*item, asset);
  }
}
