#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Event.h"
#include "platform/render/Gradient.h"

namespace Engine {
class LineRenderer;
}

/// Recolours the drawn line after every closed loop so that its colours tell the player how
/// much health the critters on the field have left: with every critter at full health the
/// line runs from the gradient's end (1) to its middle (0.5), and both ends slide towards
/// the gradient's start as they lose health (never below 0.1). Sits on the cursor's object.
class CursorColorManager : public Engine::Component {
  ENGINE_TYPE_NAME(CursorColorManager)

 public:
  /// The lowest gradient position either end of the line takes.
  static constexpr float lowestPosition = 0.1f;

  Engine::Gradient lineGradient;  // setting
  Engine::Handle<Engine::LineRenderer> cursorLineRenderer;

  void UpdateLineColor();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;
};
