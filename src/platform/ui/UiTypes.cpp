/*
 * Lists the concrete interface components for the type registry, one AddComponent call each.
 * Selectable, the base shared by Slider and Toggle, is not registered itself.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/reflection/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Engine {

// A new interface component needs its own line here as well as its header above, since
// AddComponent takes the type as a template argument. Registration belongs before anything that
// looks these types up in the registry.
void RegisterUiTypes(TypeRegistry& types) {
  types.AddComponent<Canvas>();
  types.AddComponent<RectTransform>();
  types.AddComponent<RectMask2D>();
  types.AddComponent<Image>();
  types.AddComponent<Text>();
  types.AddComponent<Button>();
  types.AddComponent<Toggle>();
  types.AddComponent<Slider>();
  types.AddComponent<ScrollRect>();
  types.AddComponent<Dropdown>();
  types.AddComponent<EventSystem>();
  types.AddComponent<PanelGroup>();
  types.AddComponent<Panel>();
  types.AddComponent<EventTrigger>();
  types.AddComponent<LayoutGroup>();
}

}  // namespace Engine
