/*
 * Keeps a handle to the panel in view; a swap starts the old panel's hide and the new one's show
 * in the same call, so both slides overlap.
 */
#include "interface/UIMenuTweenManager.h"

#include "platform/core/reflection/Fields.h"

void UIMenuTweenManager::Describe(Engine::Fields& fields) {
  fields("currentPanel", currentPanel);
  fields.Operation("SwapPanel", [this](Engine::Handle<UIPanelTween> panel) { SwapPanel(panel.Get()); });
}

void UIMenuTweenManager::SwapPanel(UIPanelTween* newPanel) {
  if (!newPanel || newPanel == currentPanel.Get()) return;
  if (UIPanelTween* old = currentPanel.Get()) old->TweenHide();
  newPanel->TweenShow();
  currentPanel = newPanel->handleAs<UIPanelTween>();
}
