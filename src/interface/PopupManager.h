#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

/// Shows and closes one pop-up window (a menu's info or settings card); its buttons call
/// ShowPopup and ClosePopup.
class PopupManager : public Engine::Component {
  ENGINE_TYPE_NAME(PopupManager)

 public:
  /// The window (a setting).
  Engine::Handle<Engine::GameObject> popupWindow;

  /// Switches the window on.
  void ShowPopup();
  /// Switches the window off.
  void ClosePopup();

  void Describe(Engine::Fields& fields) override;

 private:
  void Switch(bool on);
};
