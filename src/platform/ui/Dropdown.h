#pragma once

#include <string>
#include <vector>

#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Engine {

class Text;

/// A choice among named options (difficulty, language): its caption shows the chosen one; a
/// tap opens a list of every option below it (above when there is no room below), in front
/// of the rest of its canvas; tapping an option chooses it and closes the list, tapping
/// anywhere else just closes it. The open list is "Dropdown List" (items "Item 0", "Item 1",
/// ... from the top) with a full-screen "Dropdown Blocker" behind it, both last children of
/// the root canvas, made on opening and destroyed on closing.
class Dropdown : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE_NAME(Dropdown)

 public:
  std::vector<std::string> options;
  /// Shows the chosen option's text; its size and alignment are the list items' too.
  Handle<Text> captionText;
  /// The height of one item in the list, canvas units; 0 takes the drop-down's own height.
  float itemHeight = 0.0f;
  Color listColor = Color::white();
  Color itemColor{0.95f, 0.95f, 0.95f, 1.0f};
  Color itemTextColor{0.15f, 0.15f, 0.15f, 1.0f};
  /// Raised with the new index whenever the choice changes, except through
  /// SetValueWithoutNotify.
  UiEvent<int> onValueChanged;

  /// The index of the chosen option.
  int value() const { return value_; }
  /// Chooses an option by index (the `SetValue` operation); one outside the options is
  /// clamped to them with a warning.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  /// Puts the chosen option's text in the caption (after code changed `options`).
  void RefreshShownValue();

  /// Opens the list (the `Show` operation); nothing when open already, not interactable or
  /// without options.
  void Show();
  /// Closes the list (the `Hide` operation).
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  /// The open list, nullptr when closed. Good for this frame only.
  GameObject* list() const { return list_.Get(); }

  void OnPointerClick(PointerEventData& data) override;
  void Describe(Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int Clamped(int index) const;
  void Pick(int index);
  GameObject& AddItem(GameObject& list, int index, float height);

  int value_ = 0;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
  std::vector<Subscription> clicks_;  // the open list's buttons: the blocker's and each item's
};

}  // namespace Engine
