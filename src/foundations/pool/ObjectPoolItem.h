#pragma once

#include <memory>

#include "platform/core/Template.h"
#include "platform/core/reflection/Fields.h"

/// One kind of pooled object, a scene setting of the pool:
///   {"amountToPool": 6, "objectToPool": "LadyBug", "shouldExpand": true}
struct ObjectPoolItem {
  /// The most copies of one item: a level's critters and projectiles are dozens, and each
  /// copy is a whole object tree made at once.
  static constexpr int kMostCopies = 500;
  /// How many copies are made when the pool is created.
  int amountToPool = 0;
  /// The template copied; its tag is what users ask the pool for.
  std::shared_ptr<Engine::Template> objectToPool;
  /// Whether a further copy may be made when every copy is in use.
  bool shouldExpand = false;

  void Describe(Engine::Fields& fields) {
    fields("amountToPool", amountToPool, Engine::Clamp<int>{0, kMostCopies})("objectToPool", objectToPool)("shouldExpand", shouldExpand);
  }
};
