#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace Engine {
class Text;
}

/// Runs the first playable scene: there is no play mode yet to switch the cursor on, so it
/// does that once everything has started, and it keeps the loop count on the screen.
class PlaygroundDirector : public Engine::Component {
  ENGINE_TYPE_NAME(PlaygroundDirector)

 public:
  Engine::Handle<Engine::GameObject> loopsLabel;  // a Text showing the loops closed so far

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnLoop();
  void ShowLoops();

  bool started_ = false;
  int loops_ = 0;
};
