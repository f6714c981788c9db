/*
 * Turns a species asset into a live critter. SpawnBug asks the object pool for an object by the
 * template's tag, falls back to instantiating the template in the current world, then initialises
 * the critter and switches it on. Callers must be ready for nullptr.
 */
#include "critters/CritterData.h"

#include "critters/Critter.h"
#include "foundations/pool/ObjectPool.h"
#include "platform/anim/AnimatorOverrideController.h"
#include "platform/anim/RuntimeAnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

void CritterData::Describe(Engine::Fields& fields) {
  fields("objectName", objectName)("displayName", displayName)("prefabBug", prefabBug)(
      "totalHealthPoints", totalHealthPoints)("movementSpeed", movementSpeed)("animatorSpeed", animatorSpeed)(
      "aggression", aggression)("golden", golden)("critterAnimator", critterAnimator)(
      "censorController", censorController)("additionalTimeOnCapture", additionalTimeOnCapture)(
      "timeLostOnDamage", timeLostOnDamage)("introText", introText)("introPicture", introPicture);
}

Critter* CritterData::SpawnBug() {
  if (!prefabBug) {
    Engine::Log::Error("The species " + name() + " has no scene object to spawn (prefabBug)");
    return nullptr;
  }
  const std::string tag = ObjectPool::TemplateTag(*prefabBug);
  Engine::GameObject* object = nullptr;
  // The object stays null both when there is no pool and when the pool hands nothing out; either
  // way a new one is made below.
  if (ObjectPool* pool = ObjectPool::Instance()) object = pool->GetPooledObject(tag);
  if (!object) {
    // A level asked for more critters than the pool was made for: play goes on with a new one.
    Engine::World* world = Engine::World::TryCurrent();
    if (world) object = world->Instantiate(*prefabBug);
    // Logged even when the new object was made, and also when there is no world to make it in.
    Engine::Log::Warning("No Object pool exists for " + tag);
    if (!object) return nullptr;
    object->SetActive(false);  // switched on below, after it is initialised, like a pooled one
  }
  auto* critter = object->GetComponent<Critter>();
  if (!critter) {
    Engine::Log::Error("The scene object of the species " + name() + " has no critter on it");
    return nullptr;
  }
  // Must come before SetActive: CritterCensor::OnEnable picks the look from the controllers that
  // Initialise stores.
  critter->Initialise(*this);
  object->SetActive(true);
  return critter;
}
