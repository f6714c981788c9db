#include "terrarium/TerraCritterUnlockSlider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Slider.h"
#include "terrarium/TerrariumDecorationData.h"

void TerraCritterUnlockSlider::Describe(Engine::Fields& fields) {
  fields("critterData", critterData);
  const Engine::Slider* bar = slider.Get();
  fields.State("value", bar ? bar->value() : 0.0f);
  fields.State("maxValue", bar ? bar->maxValue : 0.0f);
}

void TerraCritterUnlockSlider::Awake() {
  if (auto* bar = gameObject().GetComponent<Engine::Slider>()) slider = bar->handleAs<Engine::Slider>();
  else Engine::Log::Error("TerraCritterUnlockSlider at \"" + gameObject().Path() + "\" needs a Slider beside it");
}

void TerraCritterUnlockSlider::SetDecorationData(const std::shared_ptr<TerrariumDecorationData>& data) {
  auto critter = std::dynamic_pointer_cast<TerrariumCritterData>(data);
  if (!critter) return;  // a decoration earns nothing by catches: the bar stays as it was
  critterData = std::move(critter);
  // An item template shared by decorations and critters keeps its bar switched off; a
  // critter's item shows it.
  gameObject().SetActive(true);
  UpdateSlider();
}

void TerraCritterUnlockSlider::UpdateSlider() {
  Engine::Slider* bar = slider.Get();
  if (!bar || !critterData) return;
  bar->minValue = 0.0f;
  bar->maxValue = static_cast<float>(critterData->amountPerUnlock);
  bar->SetValueWithoutNotify(static_cast<float>(critterData->ProgressToNextUnlock()));
}
