#pragma once

#include "capture/ILineBreaker.h"
#include "platform/core/Component.h"

/// A development hazard: give its object a collider on a layer the cursor watches, and it
/// logs each time the drawn line touches it.
class SandboxLineBreaker : public Engine::Component, public ILineBreaker {
  ENGINE_TYPE_NAME(SandboxLineBreaker)

 public:
  void Describe(Engine::Fields& fields) override;
  void OnLineBreak() override;

 private:
  int breaks_ = 0;
};
