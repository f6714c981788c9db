#pragma once

#include "platform/core/Component.h"
#include "platform/core/Json.h"

namespace Engine {

/// Put on the parent of a set of panels (the menus of one screen) so that one of them can be
/// shown alone, the rest switched off. A designer wires a button to it by the panel's name
/// or its child index:
///   "onClick": [{"target": "/Canvas/Menus", "call": "PanelGroup.ShowAlone", "arg": "Settings"}]
class PanelGroup : public Component {
  ENGINE_TYPE_NAME(PanelGroup)

 public:
  /// Switches the panel on and each of its siblings off. A panel at the scene root has no
  /// siblings to switch off: it is switched on, with a warning.
  static void ShowAlone(GameObject& panel);

  /// Shows the child of that name, or at that index, alone (the `ShowAlone` operation,
  /// whose argument is a name or an index). An unknown child is logged and nothing changes.
  void ShowAlone(const Json& nameOrIndex);
  /// The name of the only child switched on, or empty when that is not one child.
  std::string shown() const;

  void Describe(Fields& fields) override;
};

}  // namespace Engine
