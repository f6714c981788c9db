#pragma once

#include "capture/ICaptureObject.h"
#include "platform/core/Component.h"

/// A development stand-in for a critter: it joins the cursor's capture list when it starts
/// and logs every success and miss, so any loop can be tried in a script.
class SandboxCaptureObject : public Engine::Component, public ICaptureObject {
  ENGINE_TYPE_NAME(SandboxCaptureObject)

 public:
  /// Leave the cursor's list after this many catches (0: never).
  int catchesToLeave = 0;

  void Describe(Engine::Fields& fields) override;
  void OnCaptureSuccess() override;
  void OnCaptureMiss() override;
  Engine::Transform& GetTransform() override { return transform(); }
  bool ShouldRemoveFromList() override { return catchesToLeave > 0 && successes_ >= catchesToLeave; }
  Engine::Vector2 GetVec2Position() override;

 protected:
  void Start() override;

 private:
  int successes_ = 0;
  int misses_ = 0;
};
