#pragma once

#include "platform/assets/Fields.h"
#include "platform/core/Component.h"

/// Runs the first playable scene: there is no play mode yet to switch the cursor on, so it
/// does that once everything has started.
class PlaygroundDirector : public Engine::Component {
  ENGINE_TYPE_NAME(PlaygroundDirector)

 public:
  void Describe(Engine::Fields&) override {}

 protected:
  void Update() override;

 private:
  bool started_ = false;
};
