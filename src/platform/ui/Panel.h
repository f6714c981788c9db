#pragma once

#include "platform/core/Component.h"

namespace Engine {

/// A panel that can be shown alone among its siblings: a menu page beside its other pages.
/// Unlike PanelGroup (on the parent, hiding every child), it hides only the siblings that
/// are panels too, so a shared background or title beside them stays.
class Panel : public Component {
  ENGINE_TYPE_NAME(Panel)

 public:
  /// Switches this panel's object on and every sibling that carries a Panel off.
  void ShowAlone();

  void Describe(Fields& fields) override;
};

}  // namespace Engine
