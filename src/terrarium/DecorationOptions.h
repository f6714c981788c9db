#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine
class DecorationMover;
class TerrariumDecoration;

/// The options overlay of the selected object: it follows the object on the screen and its
/// buttons remove it, move it a layer up or down, and turn it while held. `display` (the
/// buttons) shows only while an object is selected.
class DecorationOptions : public Engine::Component {
  ENGINE_TYPE_NAME(DecorationOptions)

 public:
  Engine::Handle<DecorationMover> mover;                 // setting
  float rotateSpeed = 1.0f;                              // degrees a second per unit of modifier
  Engine::Handle<Engine::GameObject> display;            // setting
  Engine::Handle<Engine::Camera> camera;                 // setting; the main camera when unset

  void DestroyDecoration();
  void MoveUpLayer();
  void MoveDownLayer();
  void RotateSelected(float amount);
  /// Turns the selected object every frame, `rotateSpeed * modifier` degrees a second
  /// (counter-clockwise for a positive modifier), until StopRotate or the selection goes.
  void StartRotate(float modifier);
  void StopRotate();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OnSelection(TerrariumDecoration* decoration);
  TerrariumDecoration* Selected() const;
  Engine::Routine Turning(float modifier);

  Engine::RoutineHandle turning_;
};
