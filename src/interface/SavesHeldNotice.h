#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

/// Tells the player, once a run, that their saves could not be loaded and that the game
/// plays on without saving them: the save store holds a copy it could not read or reach
/// (a damaged file, a cloud out of reach) rather than write over it. Shows its window when
/// that happens, or at its start when it happened before (on the loading screen).
class SavesHeldNotice : public Engine::Component {
  ENGINE_TYPE_NAME(SavesHeldNotice)

 public:
  Engine::Handle<Engine::GameObject> popupWindow;  // setting: the window with the message

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Show();
  bool shown_ = false;
};
