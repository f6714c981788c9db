#pragma once

#include "interface/UIPanelTween.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

/// Swaps the panel shown for another: the current one slides out as the new one slides in.
class UIMenuTweenManager : public Engine::Component {
  ENGINE_TYPE_NAME(UIMenuTweenManager)

 public:
  /// The panel shown now; a setting for the first one.
  Engine::Handle<UIPanelTween> currentPanel;

  /// Hides the current panel and shows `newPanel`; nothing happens when it is already the
  /// current one.
  void SwapPanel(UIPanelTween* newPanel);

  void Describe(Engine::Fields& fields) override;
};
