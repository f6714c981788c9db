#pragma once

#include "capture/ILineBreaker.h"
#include "platform/core/Component.h"

/// A thorn on the play field: a line drawn through it is cut, and the player feels it at
/// once — the view shakes and the light flashes red.
class PlaygroundHazard : public Engine::Component, public ILineBreaker {
  ENGINE_TYPE_NAME(PlaygroundHazard)

 public:
  float shakeSeconds = 0.3f;
  float shakeStrength = 0.25f;  // world units

  void Describe(Engine::Fields& fields) override;
  void OnLineBreak() override;

 private:
  int cuts_ = 0;
};
