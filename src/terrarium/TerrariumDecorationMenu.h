#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

class TerrariumDecorationData;

/// The terrarium's inventory list: one item (a copy of `menuItemTemplate`) for each asset of
/// `menuData` the player owns (every one with `displayUnowned`), rebuilt each time the list
/// is switched on or CreateMenu is called, and again once the owned amounts are the
/// player's (a list built before the ownership file answered would show the starting ones).
class TerrariumDecorationMenu : public Engine::Component {
  ENGINE_TYPE_NAME(TerrariumDecorationMenu)

 public:
  std::vector<std::shared_ptr<TerrariumDecorationData>> menuData;  // setting: in display order
  std::shared_ptr<Engine::Template> menuItemTemplate;              // setting
  bool displayUnowned = false;                                     // setting
  std::vector<Engine::Handle<Engine::GameObject>> menuItems;

  void CreateMenu();
  void ClearInstances();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
};
