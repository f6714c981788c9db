#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundations/Singleton.h"
#include "foundations/pool/ObjectPoolItem.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

/// Critters and projectiles made once, switched off, at creation and handed out by tag, so
/// that play creates no scene objects. A copy is in use exactly while it is switched on: a
/// user takes one, switches it on, and gives it back by switching it off (the capture net
/// does this for caught critters). The copies are scene roots and live with the scene.
/// Instance() is the pool every user asks: the world's newest pool; none once that one is
/// destroyed.
class ObjectPool : public Singleton<ObjectPool, SingletonPolicy::TakeNewest> {
  ENGINE_TYPE_NAME(ObjectPool)

 public:
  /// Setting: what to make, in this order.
  std::vector<ObjectPoolItem> itemsToPool;
  /// Every copy ever made, in creation order; a copy destroyed by someone reads as none.
  std::vector<Engine::Handle<Engine::GameObject>> pooledObjects;

  /// A switched-off copy with this tag, or nullptr when every one is in use and its item may
  /// not expand (or no item has the tag). The caller switches it on. The pointer is for this
  /// frame; keep a handle to hold on to it.
  Engine::GameObject* GetPooledObject(std::string_view tag);
  /// The tag a copy of the template gets (its own or the one it inherits), which is what
  /// users ask the pool for.
  static std::string TemplateTag(const Engine::Template& tmpl);
  /// Switches every copy off: everything is back in the pool.
  void DisableAllObjects();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // A new copy of the item's template, switched off and listed; nullptr if it cannot be made.
  Engine::GameObject* AddCopy(const ObjectPoolItem& item);
};
