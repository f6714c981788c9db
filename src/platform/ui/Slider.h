#pragma once

#include "platform/ui/IDragHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

class RectTransform;

/// A value picked by sliding a finger along a bar (volume): the value follows the finger
/// from the moment it goes down. `fillRect` is stretched from the start of the bar to the
/// value and `handleRect` placed at it, through their anchors along the slider's direction.
/// The finger is measured against the handle's parent rect, else the fill's parent, else
/// the slider's own.
class Slider : public Selectable, public IDragHandler {
  ENGINE_TYPE_NAME(Slider)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  /// Values are rounded to whole numbers (a count of lives).
  bool wholeNumbers = false;
  /// Raised with the new value whenever it changes, except through SetValueWithoutNotify.
  UiEvent<float> onValueChanged;

  /// The value, within minValue..maxValue.
  float value() const;
  /// Where the value sits between minValue (0) and maxValue (1).
  float normalizedValue() const;
  /// Clamps (and rounds, for whole numbers) and raises onValueChanged when the value
  /// changes. The `SetValue` operation.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  float Clean(float v) const;
  void SetFromFinger(const PointerEventData& data);
  void Place();
  float value_ = 0.0f;
};

template <>
struct FieldCodec<Slider::Direction> : EnumCodecBase<Slider::Direction, FieldCodec<Slider::Direction>> {
  static constexpr std::pair<Slider::Direction, std::string_view> names[] = {
      {Slider::Direction::LeftToRight, "LeftToRight"},
      {Slider::Direction::RightToLeft, "RightToLeft"},
      {Slider::Direction::BottomToTop, "BottomToTop"},
      {Slider::Direction::TopToBottom, "TopToBottom"}};
};

}  // namespace Engine
