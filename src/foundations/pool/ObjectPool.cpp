#include "foundations/pool/ObjectPool.h"

#include "platform/core/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

void ObjectPool::Awake() {
  Singleton::Awake();
  pooledObjects.clear();
  // Every pre-made copy draws in an order of its own, later copies in front, so that
  // critters crossing each other never flicker; the count runs on across items.
  int sortingOrder = 0;
  for (const ObjectPoolItem& item : itemsToPool) {
    for (int i = 0; i < item.amountToPool; ++i) {
      Engine::GameObject* copy = AddCopy(item);
      if (!copy) break;
      if (auto* sprite = copy->GetComponentInChildren<Engine::SpriteRenderer>(true))
        sprite->sortingOrder = sortingOrder;
      ++sortingOrder;
    }
  }
}

std::string ObjectPool::TemplateTag(const Engine::Template& tmpl) {
  const Engine::World* world = Engine::World::TryCurrent();
  const Engine::ContentLibrary* content = world ? world->content() : nullptr;
  const Engine::Json spec = content ? content->Expand(tmpl) : tmpl.spec();
  const auto it = spec.find("tag");
  return it != spec.end() && it->is_string() ? it->get<std::string>() : "Untagged";
}

Engine::GameObject* ObjectPool::AddCopy(const ObjectPoolItem& item) {
  if (!item.objectToPool) {
    Engine::Log::Warning("The object pool has an item with no object to pool");
    return nullptr;
  }
  Engine::GameObject* copy = gameObject().world().Instantiate(*item.objectToPool);
  if (!copy) return nullptr;
  copy->SetActive(false);
  pooledObjects.push_back(copy->handle());
  return copy;
}

Engine::GameObject* ObjectPool::GetPooledObject(std::string_view tag) {
  for (const auto& pooled : pooledObjects) {
    Engine::GameObject* object = pooled.Get();
    // An object being destroyed this frame is gone by the next one: never hand it out.
    if (object && !object->activeInHierarchy() && !object->destroyPending() && object->CompareTag(tag))
      return object;
  }
  for (const ObjectPoolItem& item : itemsToPool) {
    if (!item.objectToPool || TemplateTag(*item.objectToPool) != tag) continue;
    if (!item.shouldExpand) continue;
    // Made during play, it keeps the template's own sorting order.
    return AddCopy(item);
  }
  return nullptr;
}

void ObjectPool::DisableAllObjects() {
  for (const auto& pooled : pooledObjects) {
    if (Engine::GameObject* object = pooled.Get()) object->SetActive(false);
  }
}

void ObjectPool::Describe(Engine::Fields& fields) {
  fields("itemsToPool", itemsToPool);
  fields.State("pooledObjects", pooledObjects.size());
  fields.Operation("GetPooledObject", &ObjectPool::GetPooledObject);
  fields.Operation("DisableAllObjects", &ObjectPool::DisableAllObjects);
}
