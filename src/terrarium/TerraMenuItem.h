#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "terrarium/IDecorationMenu.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
class TerrariumDecorationData;

/// One inventory item: the asset's icon and the units still free. Dragged sideways (within
/// 60 degrees of horizontal) it takes a unit and places a new object in the terrarium, which
/// then follows the finger; dragged up or down it hands the drag to the scrolling list
/// behind it.
class TerraMenuItem : public Engine::Component,
                      public IDecorationMenu,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
  ENGINE_TYPE_NAME(TerraMenuItem)

 public:
  Engine::Handle<Engine::Image> icon;     // setting
  Engine::Handle<Engine::Text> countText;  // setting
  std::shared_ptr<TerrariumDecorationData> menuData;
  Engine::Handle<Engine::GameObject> draggedObject;

  void SetDecorationData(const std::shared_ptr<TerrariumDecorationData>& data) override;
  void SetupData();
  void SetText(int value);

  void OnBeginDrag(Engine::PointerEventData& data) override;
  void OnDrag(Engine::PointerEventData& data) override;
  void OnEndDrag(Engine::PointerEventData& data) override;
  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Listen();
  Engine::Subscription available_;
};
