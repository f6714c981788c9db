/*
 * Keeps a chosen index into the options and builds the popup list afresh each time it opens. Show
 * adds a blocker and then the list under the canvas, AddItem makes the item buttons, and a click
 * on one goes through Pick to Hide and SetValue. The popup lives outside this object's own subtree
 * and is tracked by handles and click subscriptions, so switching the drop-down off has to call
 * Hide to remove it.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
// Room left and right of an item's label, canvas units.
constexpr float kLabelInset = 20.0f;

RectTransform& Stretched(GameObject& o) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.sizeDelta = {0.0f, 0.0f};
  return rt;
}
}  // namespace

int Dropdown::Clamped(int index) const {
  // With three options, 7 becomes 2. With none, last is 0, so index 0 passes quietly and any other
  // index warns and becomes 0.
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  if (index >= 0 && index <= last) return index;
  const int clamped = std::clamp(index, 0, last);
  Log::Warning("Dropdown \"" + gameObject().Path() + "\": field \"value\": " + std::to_string(index) +
               " is outside its " + std::to_string(options.size()) + " options; using " + std::to_string(clamped));
  return clamped;
}

void Dropdown::SetValue(int index) {
  const int before = value_;
  SetValueWithoutNotify(index);
  // Compared after clamping: with three options and 2 chosen, setting 9 lands on 2 again and
  // raises nothing.
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Clamped(index);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.Get();
  if (!caption) return;
  const bool inRange = value_ >= 0 && value_ < static_cast<int>(options.size());
  caption->text = inRange ? options[static_cast<std::size_t>(value_)] : std::string();
}

void Dropdown::Pick(int index) {
  // Closed first, so that listeners of onValueChanged find the list gone and can open it again.
  Hide();
  SetValue(index);
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable() || options.empty()) return;
  const RectTransform* own = gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = own ? own->canvas() : nullptr;
  if (!canvas) {
    Log::Warning("Dropdown \"" + gameObject().Path() + "\" is not on a canvas: its list cannot open");
    return;
  }
  World& world = gameObject().world();
  Transform& root = canvas->transform();
  const Handle<Dropdown> self = handleAs<Dropdown>();

  // Made before the list so that the list, a later sibling, draws over it and is hit first.
  GameObject& blocker = world.CreateObject("Dropdown Blocker", &root, false);
  Stretched(blocker);
  blocker.AddComponent<Image>().color = Color::clear();
  // The callback holds a handle instead of this, so a click that comes after the drop-down is
  // destroyed does nothing.
  clicks_.push_back(blocker.AddComponent<Button>().onClick.Subscribe([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  }));
  blocker_ = blocker.handle();
  blocker.SetActive(true);

  const Rect at = own->canvasRect();
  const float h = itemHeight > 0.0f ? itemHeight : at.height;
  const float height = h * static_cast<float>(options.size());
  // Below is chosen when the list fits there or when it does not fit above. A drop-down 50 high at
  // y 100 with four items of 50 needs 200: 100 - 200 is negative and 150 + 200 fits a canvas 1920
  // high, so the list opens above.
  const bool below = at.y - height >= 0.0f || at.y + at.height + height > canvas->rect().height;
  GameObject& list = world.CreateObject("Dropdown List", &root, false);
  auto& rt = list.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
  rt.pivot = {0.0f, below ? 1.0f : 0.0f};
  rt.anchoredPosition = {at.x, below ? at.y : at.y + at.height};
  rt.sizeDelta = {at.width, height};
  list.AddComponent<Image>().color = listColor;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) AddItem(list, i, h);
  list_ = list.handle();
  list.SetActive(true);
}

GameObject& Dropdown::AddItem(GameObject& list, int index, float height) {
  GameObject& item = gameObject().world().CreateObject("Item " + std::to_string(index), &list.transform());
  auto& rt = item.AddComponent<RectTransform>();
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.sizeDelta = {0.0f, height};
  // Offsets run down from the list's top edge: item 2 at height 50 sits at -100.
  rt.anchoredPosition = {0.0f, -height * static_cast<float>(index)};
  item.AddComponent<Image>().color = itemColor;
  clicks_.push_back(item.AddComponent<Button>().onClick.Subscribe([self = handleAs<Dropdown>(), index] {
    if (Dropdown* d = self.Get()) d->Pick(index);
  }));

  GameObject& label = gameObject().world().CreateObject("Label", &item.transform());
  Stretched(label).sizeDelta = {-2.0f * kLabelInset, 0.0f};
  auto& text = label.AddComponent<Text>();
  text.text = options[static_cast<std::size_t>(index)];
  text.color = itemTextColor;
  text.raycastTarget = false;
  if (const Text* caption = captionText.Get()) {
    text.fontSize = caption->fontSize;
    text.alignment = caption->alignment;
    text.bold = caption->bold;
  }
  return item;
}

void Dropdown::Hide() {
  for (Handle<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* o = part->Get()) {
      o->SetActive(false);  // gone for the rest of this frame's touches too
      Destroy(o);
    }
    *part = nullptr;
  }
  clicks_.clear();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Show();
}

void Dropdown::Awake() {
  Selectable::Awake();
  // Without options the index is left alone, so an authored value of 3 is not reset to 0 before
  // code fills the options in; the caption stays blank meanwhile.
  if (!options.empty()) value_ = Clamped(value_);
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::Describe(Fields& fields) {
  DescribeSelectable(fields);
  fields("options", options)("value", value_)("captionText", captionText)("itemHeight", itemHeight);
  fields("listColor", listColor)("itemColor", itemColor)("itemTextColor", itemTextColor);
  fields("onValueChanged", onValueChanged);
  fields.State("expanded", isExpanded());
  fields.Operation("SetValue", &Dropdown::SetValue);
  fields.Operation("Show", &Dropdown::Show);
  fields.Operation("Hide", &Dropdown::Hide);
}

}  // namespace Engine
