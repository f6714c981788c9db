#pragma once

#include "platform/core/Component.h"
#include "platform/core/reflection/FieldCodec.h"

namespace Engine {

/// Lays its switched-on children out in a column (top down) or a row (left to right), each
/// at its own size, `spacing` canvas units apart and `padding` in from the start: a list
/// whose items code adds and removes (an inventory, the rows of an after-game panel). With
/// `fitContent` its own length along the axis becomes that of the children (what a scroll
/// view's content needs to know how far it scrolls). It lays out again after every frame's
/// updates, so items added or switched off this frame are in place when it is drawn.
class LayoutGroup : public Component {
  ENGINE_TYPE_NAME(LayoutGroup)

 public:
  enum class Alignment { Start, Center };

  bool vertical = true;
  float spacing = 0.0f;
  float padding = 0.0f;
  /// Start: from the top (column) or the left (row); Center: the whole run centred.
  Alignment childAlignment = Alignment::Start;
  bool fitContent = false;

  /// Places the children now.
  void Layout();
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override { Layout(); }
  void LateUpdate() override { Layout(); }
};

template <>
struct FieldCodec<LayoutGroup::Alignment> : EnumCodecBase<LayoutGroup::Alignment, FieldCodec<LayoutGroup::Alignment>> {
  static constexpr std::pair<LayoutGroup::Alignment, std::string_view> names[] = {
      {LayoutGroup::Alignment::Start, "Start"}, {LayoutGroup::Alignment::Center, "Center"}};
};

}  // namespace Engine
