/*
 * Answers a cut line by counting and logging it, then shaking the view and playing the damage
 * sound.
 */
#include "playground/PlaygroundHazard.h"

#include "gameflow/AudioManager.h"
#include "playground/ScreenShake.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

void PlaygroundHazard::Describe(Engine::Fields& fields) {
  fields("shakeSeconds", shakeSeconds)("shakeStrength", shakeStrength);
  fields.State("cuts", cuts_);
}

void PlaygroundHazard::OnLineBreak() {
  ++cuts_;
  Engine::Log::Info(gameObject().name() + " cut the line");
  // The shake and the sound are each optional, so a scene lacking either still counts the cut.
  if (auto* shake = gameObject().world().FindObjectOfType<ScreenShake>()) shake->Shake(shakeSeconds, shakeStrength);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPlayerDamageNoise();
}
