#pragma once

#include "capture/ICaptureObject.h"
#include "platform/core/Component.h"

/// A critter stand-in that never runs away: every loop closed around it throws a burst of
/// sparks from its particle emitter and makes it hop, and it stays in the cursor's list to
/// be caught again. It makes the first playable scene something to draw around.
class PlaygroundTarget : public Engine::Component, public ICaptureObject {
  ENGINE_TYPE_NAME(PlaygroundTarget)

 public:
  int burst = 16;  // sparks per catch

  void Describe(Engine::Fields& fields) override;
  void OnCaptureSuccess() override;
  void OnCaptureMiss() override {}
  Engine::Transform& GetTransform() override { return transform(); }
  bool ShouldRemoveFromList() override { return false; }
  Engine::Vector2 GetVec2Position() override;

 protected:
  void Start() override;

 private:
  Engine::Routine Hop();

  int catches_ = 0;
  Engine::Vector2 restScale_{1.0f, 1.0f};
  Engine::RoutineHandle hop_;
};
