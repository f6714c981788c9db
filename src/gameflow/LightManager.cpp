/*
 * Keeps one lighting set-up of the list switched on. Start, SetLighting and SetTerrariumLights
 * each turn their choice into an index and hand it to ShowOnly, which checks it before any light
 * is switched. Describe works out which set-up is on from the objects themselves, as no field
 * remembers it.
 */
#include "gameflow/LightManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

namespace {
// The set-up the terrarium is lit by.
constexpr std::size_t kTerrariumLights = 2;
}  // namespace

void LightManager::Describe(Engine::Fields& fields) {
  fields("light2Ds", light2Ds);
  fields.Operation("SetLighting", &LightManager::SetLighting);
  fields.Operation("SetTerrariumLights", &LightManager::SetTerrariumLights);
  // -1 means that no set-up is active; with several active, the last index wins.
  int shown = -1;
  for (std::size_t i = 0; i < light2Ds.size(); ++i) {
    if (const Engine::GameObject* o = light2Ds[i].Get(); o && o->activeSelf()) shown = static_cast<int>(i);
  }
  fields.State("shown", shown);
}

void LightManager::Start() {
  // Every mood off, then the day's on.
  for (const auto& setup : light2Ds) {
    if (Engine::GameObject* o = setup.Get()) o->SetActive(false);
  }
  ShowOnly(static_cast<std::size_t>(LightingType::Day));
}

void LightManager::SetLighting(LightingType lighting) { ShowOnly(static_cast<std::size_t>(lighting)); }

void LightManager::SetTerrariumLights() { ShowOnly(kTerrariumLights); }

void LightManager::ShowOnly(std::size_t index) {
  // An index past the end and an empty handle both become null, so with two set-ups index 2 leaves
  // the lights alone.
  Engine::GameObject* chosen = index < light2Ds.size() ? light2Ds[index].Get() : nullptr;
  if (!chosen) {
    Engine::Log::WarnOnce(gameObject().Path() + " has no light set-up " + std::to_string(index) + " to switch on");
    return;
  }
  // Others off first, so no two moods ever light the scene together.
  for (const auto& setup : light2Ds) {
    if (Engine::GameObject* o = setup.Get(); o && o != chosen) o->SetActive(false);
  }
  chosen->SetActive(true);
}
