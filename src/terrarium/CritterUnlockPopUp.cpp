/*
 * Shows a banner when a watched critter entry reports a change of its owned units. Awake finds the
 * tweener among the children, OnEnable subscribes to each entry, and the handler starts the slide
 * from the two markers and then fills in the icon and caption.
 */
#include "terrarium/CritterUnlockPopUp.h"

#include "critters/CritterData.h"
#include "interface/TweenToPos.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "terrarium/TerrariumDecorationData.h"

namespace {
// Where a marker is, as TweenToPos takes it: an interface element's screen point, else the
// object's world position.
Engine::Vector2 PointOf(Engine::GameObject& marker) {
  if (const auto* rt = marker.GetComponent<Engine::RectTransform>()) return rt->screenPosition();
  return marker.transform().position();
}
}  // namespace

void CritterUnlockPopUp::Describe(Engine::Fields& fields) {
  fields("critters", critters)("icon", icon)("text", text)("textToAddAtStart", textToAddAtStart)(
      "textToAddAtEnd", textToAddAtEnd)("unpoppedPosition", unpoppedPosition)("poppedPosition", poppedPosition)(
      "waitTime", waitTime);
}

void CritterUnlockPopUp::Awake() {
  if (auto* found = gameObject().GetComponentInChildren<TweenToPos>(true)) tweener = found->handleAs<TweenToPos>();
}

void CritterUnlockPopUp::OnEnable() {
  // Empty slots in the list are skipped, so a setting left blank does no harm.
  for (const auto& entry : critters)
    if (entry) ListenWhileEnabled(entry->OnOwnedChangeData, &CritterUnlockPopUp::OnCritterOwnedChange);
}

std::string CritterUnlockPopUp::Caption(const std::string& displayName) const {
  // Both spaces are added even when a part is empty: "New", "Frog" and "" give "New Frog " with a
  // trailing space.
  return textToAddAtStart + " " + displayName + " " + textToAddAtEnd;
}

void CritterUnlockPopUp::OnCritterOwnedChange(TerrariumCritterData* newOwnedData) {
  Engine::Log::Info("Pop up");
  TweenToPos* tween = tweener.Get();
  Engine::GameObject* shown = poppedPosition.Get();
  Engine::GameObject* hidden = unpoppedPosition.Get();
  // The slide needs the tweener and both markers. If one is absent the banner does not move, but
  // its icon and caption are still updated below.
  if (tween && shown && hidden) tween->StartTimedTween(PointOf(*shown), waitTime, PointOf(*hidden));
  // A null entry still slides the banner, with the icon and caption it had before.
  if (!newOwnedData) return;
  if (Engine::Image* picture = icon.Get()) picture->sprite = newOwnedData->GetIcon();
  if (Engine::Text* caption = text.Get())
    caption->text = Caption(newOwnedData->critter ? newOwnedData->critter->displayName : std::string());
}
