/*
 * Joins the cursor's capture list at start, then answers each catch with a log line, sparks, a
 * sound and a hop. The hop is a routine that scales the object over several frames.
 */
#include "playground/PlaygroundTarget.h"

#include <cmath>
#include <numbers>

#include "capture/GameCursor.h"
#include "gameflow/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/reflection/Fields.h"

void PlaygroundTarget::Describe(Engine::Fields& fields) {
  fields("burst", burst, Engine::Clamp<int>{0, Engine::ParticleSystem::kMostParticles});
  fields.State("catches", catches_);
}

void PlaygroundTarget::Start() {
  // Taken before any hop, so each one works from the original size and returns to it.
  restScale_ = transform().localScale();
  if (GameCursor* cursor = GameCursor::Instance()) {
    cursor->AddCaptureObject(this);
  } else {
    Engine::Log::Warning(gameObject().name() + ": no cursor to be caught by");
  }
}

Engine::Vector2 PlaygroundTarget::GetVec2Position() { return transform().position(); }

void PlaygroundTarget::OnCaptureSuccess() {
  ++catches_;
  Engine::Log::Info(gameObject().name() + " caught (" + std::to_string(catches_) + ")");
  if (auto* sparks = gameObject().GetComponentInChildren<Engine::ParticleSystem>()) sparks->Emit(burst);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySuccessNoise();
  // A catch during a hop replaces it; two routines would both write the scale.
  StopRoutine(hop_);
  transform().SetLocalScale(restScale_);
  hop_ = StartRoutine(Hop());
}

Engine::Routine PlaygroundTarget::Hop() {
  // A quick squash and bounce back, a quarter of a second.
  const float duration = 0.25f;
  float t = 0.0f;
  while (t < duration) {
    // Half a sine wave: the factor is 1 at the start, 1.35 at t = 0.125 and back near 1 at the
    // end.
    const float k = 1.0f + 0.35f * std::sin(std::numbers::pi_v<float> * t / duration);
    transform().SetLocalScale(restScale_ * k);
    auto next = Engine::NextFrame();
    co_await next;
    t += Engine::Time::deltaTime();
  }
  // The last frame rarely lands exactly on the duration, so the rest scale is set outright.
  transform().SetLocalScale(restScale_);
}
