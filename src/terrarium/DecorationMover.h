#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

class TerrariumDecoration;
class TerrariumManager;

/// The terrarium's touch handling: a finger that goes down on a placed object (not on the
/// interface) picks it up, brings it to the front of its layer and selects it; the object
/// follows the finger, keeping the point that was touched under it, and a second finger
/// twisting round the first turns it. Touching bare ground drops the selection. Every touch
/// that ends asks for a save. A newly placed object is picked up at once.
///
/// On a desktop the mouse wheel turns the object being dragged, else the selected one
/// (`wheelDegrees` a notch, counter-clockwise rolling away).
class DecorationMover : public Engine::Component {
  ENGINE_TYPE_NAME(DecorationMover)

 public:
  using DecorationChangeEvent = Engine::Event<TerrariumDecoration*>;

  Engine::Handle<TerrariumManager> terrariumManager;  // setting
  /// Degrees one notch of the mouse wheel turns an object.
  float wheelDegrees = 15.0f;  // setting

  /// Raised on every write of the selection and of the object being dragged, with the new
  /// value (none included), also when it does not change.
  DecorationChangeEvent OnSelectedDecorationChange;
  DecorationChangeEvent OnActiveDecorationChange;
  /// For the trace: every selection written.
  static inline DecorationChangeEvent OnAnySelection;

  TerrariumDecoration* ActiveDecoration() const { return activeDecoration.Get(); }
  TerrariumDecoration* SelectedDecoration() const { return selectedDecoration.Get(); }
  void SetSelectedDecoration(TerrariumDecoration* decoration);

  bool CanGoUpLayer(const TerrariumDecoration& decoration) const;
  bool CanGoDownLayer(const TerrariumDecoration& decoration) const;
  void MoveUpLayer(TerrariumDecoration* decoration);
  void MoveDownLayer(TerrariumDecoration* decoration);
  /// Puts the selected object on the allowed layer of that index (clamped).
  void SetLayer(int index);
  int layerOrder() const { return layerOrder_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Move();
  void Rotate();
  void TurnByWheel();
  void SelectDecoration(TerrariumDecoration* decoration, Engine::Vector2 touchPos);
  void SetActiveDecoration(TerrariumDecoration* decoration);
  TerrariumDecoration* GetTouchedTerrariumDecoration() const;
  Engine::Vector2 GetTouchPosition() const;
  static bool GetTouchDown(int index);
  static bool GetTouchUp(int index);
  static bool IsPointerOverUI(int index);
  TerrariumManager* Manager() const;
  void OnTerrariumLoad();
  void OnDecorationInstantiate(TerrariumDecoration* decoration);

  Engine::Handle<TerrariumDecoration> activeDecoration;
  Engine::Handle<TerrariumDecoration> selectedDecoration;
  Engine::Vector2 touchOffset;
  Engine::Vector2 rotationVector;
  std::array<int, 2> twistFingers_{-1, -1};  // the fingers of the twist going on
  int layerOrder_ = 0;
};
