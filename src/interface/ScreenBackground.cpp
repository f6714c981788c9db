/*
 * Applies a screen's look in one pass at each enable: the field is cleared first, then come the
 * pictures, the lighting and the backdrop. A step whose manager, renderer or object is absent is
 * skipped, and the rest still run.
 */
#include "interface/ScreenBackground.h"

#include "gameflow/GameManager.h"
#include "gameflow/LightManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/SpriteRenderer.h"

void ScreenBackground::Describe(Engine::Fields& fields) {
  fields("ground", ground)("frame", frame)("setLighting", setLighting)("lighting", lighting)("backdrop", backdrop)(
      "showBackdrop", showBackdrop)("clearField", clearField);
}

void ScreenBackground::OnEnable() {
  GameManager* game = GameManager::Instance();
  // The mode is read at this moment, so a finished game must already have set it to None.
  if (clearField && game && game->currentMode == GameModes::None) game->ClearField();
  if (game) {
    if (Engine::SpriteRenderer* under = game->sceneBackgroundRenderer.Get(); under && !ground.empty())
      under->sprite = ground;
    if (Engine::SpriteRenderer* over = game->sceneForegroundRenderer.Get(); over && !frame.empty())
      over->sprite = frame;
  }
  if (setLighting) {
    if (LightManager* lights = LightManager::Instance()) lights->SetLighting(lighting);
  }
  if (Engine::GameObject* garden = backdrop.Get()) garden->SetActive(showBackdrop);
}
