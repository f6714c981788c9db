/*
 * Switches one window object on or off; both public operations go through Switch, which looks up
 * the handle at each call and, when it finds no window, logs a warning and changes nothing.
 */
#include "interface/PopupManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void PopupManager::Describe(Engine::Fields& fields) {
  fields("popupWindow", popupWindow);
  fields.Operation("ShowPopup", &PopupManager::ShowPopup);
  fields.Operation("ClosePopup", &PopupManager::ClosePopup);
}

void PopupManager::ShowPopup() { Switch(true); }

void PopupManager::ClosePopup() { Switch(false); }

void PopupManager::Switch(bool on) {
  Engine::GameObject* window = popupWindow.Get();
  if (!window) {
    Engine::Log::Warning(gameObject().Path() + " has no pop-up window to " + (on ? "show" : "close"));
    return;
  }
  window->SetActive(on);
}
