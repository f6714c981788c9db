/*
 * Gives pooled hazards their shared life cycle: enabling restarts clock and animation, and Clear,
 * called on fading or by the level's clean-up event, switches the object off for reuse.
 */
#include "critters/LineHazard.h"

#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void LineHazard::Awake() {
  ListenForLife(LevelManager::ClearArtifacts, &LineHazard::Clear);
  if (auto* a = gameObject().GetComponent<Engine::Animator>()) animator = a->handleAs<Engine::Animator>();
}

void LineHazard::OnEnable() {
  currentTimeActive = 0.0f;
  if (Engine::Animator* a = animator.Get()) a->Rebind();  // flies again, not landed from its last throw
}

bool LineHazard::FadedAfter(float fadeTime) {
  currentTimeActive += Engine::Time::deltaTime();
  // A hazard at exactly fadeTime stays; on true the object is already inactive, so the caller
  // should stop its update.
  if (currentTimeActive <= fadeTime) return false;
  Clear();
  return true;
}

void LineHazard::CostALife() {
  if (GameManager* game = GameManager::Instance()) game->TakeDamage();
}

void LineHazard::Clear() { gameObject().SetActive(false); }
