/*
 * Starts the critter on a random heading, raises the attack flag on capture, and fires a pooled
 * web when WebAttack is run as a named operation.
 */
#include "critters/Spider.h"

#include <string>

#include "critters/SelfWandering.h"
#include "foundations/pool/ObjectPool.h"
#include "gameflow/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

void Spider::Describe(Engine::Fields& fields) {
  Critter::Describe(fields);
  fields.Operation("WebAttack", &Spider::WebAttack);
}

void Spider::BugInitialise() { transform().SetRotation(SelfWandering::RandomHeading()); }

void Spider::BugCapture() {
  Engine::Animator* a = animator.Get();
  if (a && !a->GetBool("Attack")) a->SetBool("Attack", true);
}

void Spider::WebAttack() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySpiderShotNoise();
  ObjectPool* pool = ObjectPool::Instance();
  Engine::GameObject* web = pool ? pool->GetPooledObject(webTag) : nullptr;
  // The shot has already been heard by now, even if no web comes out.
  if (!web) return;
  web->transform().SetPosition(transform().position());
  web->transform().SetRotation(transform().rotation());
  // Switched on last, because SpiderWeb works out its landing point from position and turn in
  // OnEnable.
  web->SetActive(true);
}
