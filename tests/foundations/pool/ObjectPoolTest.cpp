/*
 * Runs an ObjectPool inside a test world and checks how it fills itself, finds copies by tag,
 * grows, and exposes itself as a shared instance. The fixture loads four small templates, and each
 * test then builds a pool object from JSON text. The pool's list holds handles, and a copy counts
 * as free while it is switched off, so the tests take a copy by activating it and return it by
 * deactivating it. Destruction takes effect in Step, which is why some checks come both before and
 * after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/pool/ObjectPool.h"
#include "platform/core/reflection/Operations.h"
#include "platform/core/ProjectSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

using Engine::GameObject;
using Engine::Json;

namespace {

// Templates shaped like the game's: a critter whose sprite sits on a child, projectiles with
// a sprite on the root or none, and a bigger fire that takes its tag from another template.
class ObjectPoolTest : public TestSupport::TestWorld {
 protected:
  ObjectPoolTest() {
    world.projectSettings().tags = {"Untagged", "LadyBug", "SpiderWeb Projectile",
                                               "ProjectileFire"};
    content.LoadAssets({
        {"LadyBug.json", Json::parse(R"({"type": "Template", "name": "LadyBug", "tag": "LadyBug",
            "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "sprite": "ladybug"}]}]})")},
        {"Web.json", Json::parse(R"({"type": "Template", "name": "Web", "tag": "SpiderWeb Projectile",
            "components": [{"type": "SpriteRenderer", "sortingOrder": 40}]})")},
        {"Fire.json", Json::parse(R"({"type": "Template", "name": "Fire", "tag": "ProjectileFire"})")},
        {"BigFire.json",
         Json::parse(R"({"type": "Template", "name": "BigFire", "template": "Fire", "scale": 2})")},
    });
  }

  // Takes the itemsToPool setting as JSON text and loads it through the component's normal
  // settings. The pool is already filled on return, so tests may read pooledObjects without
  // stepping. The world owns the object, and the reference dies with it.
  ObjectPool& MakePool(const char* items) {
    GameObject* object =
        Build({{"name", "Pool"},
               {"components", Json::array({{{"type", "ObjectPool"}, {"itemsToPool", Json::parse(items)}}})}});
    return *object->GetComponent<ObjectPool>();
  }

  // The copies are switched off when this runs, so the search has to include inactive objects, and
  // it has to reach children because LadyBug keeps its sprite on Body. The result is dereferenced
  // unchecked, so don't pass a copy without a sprite, such as Fire.
  static int SortingOrder(GameObject* copy) {
    return copy->GetComponentInChildren<Engine::SpriteRenderer>(true)->sortingOrder;
  }

 private:
};

TEST_F(ObjectPoolTest, CopiesStartOffAndDrawInCreationOrderAcrossItems) {
  ObjectPool& pool = MakePool(R"([{"amountToPool": 3, "objectToPool": "LadyBug"},
                                 {"amountToPool": 3, "objectToPool": "Web"},
                                 {"amountToPool": 1, "objectToPool": "Fire"}])");
  EXPECT_EQ(ObjectPool::Instance(), &pool);
  ASSERT_EQ(pool.pooledObjects.size(), 7u);
  // Indices 0 to 2 are LadyBug, 3 to 5 Web and 6 Fire. The sorting order is the index in the whole
  // pool, not within one item: the second Web sits at index 4 and gets 4, replacing its template's
  // 40. Fire has no sprite to check.
  for (int i = 0; i < 7; ++i) {
    GameObject* copy = pool.pooledObjects[i].Get();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->tag(), i < 3 ? "LadyBug" : i < 6 ? "SpiderWeb Projectile" : "ProjectileFire");
    if (i < 6) {
      EXPECT_EQ(SortingOrder(copy), i);
    }
  }
}

TEST_F(ObjectPoolTest, HandsOutSwitchedOffCopiesByTag) {
  ObjectPool& pool = MakePool(R"([{"amountToPool": 2, "objectToPool": "LadyBug"},
                                 {"amountToPool": 1, "objectToPool": "Web"}])");
  GameObject* first = pool.GetPooledObject("LadyBug");
  ASSERT_EQ(first, pool.pooledObjects[0].Get());
  EXPECT_FALSE(first->activeSelf());  // taking it is the caller's business
  // Handing a copy out doesn't reserve it: until the caller activates it, the next request gets
  // the same one.
  EXPECT_EQ(pool.GetPooledObject("LadyBug"), first);

  first->SetActive(true);
  GameObject* second = pool.GetPooledObject("LadyBug");
  ASSERT_EQ(second, pool.pooledObjects[1].Get());
  second->SetActive(true);
  EXPECT_EQ(pool.GetPooledObject("LadyBug"), nullptr);  // all in use, may not expand

  first->SetActive(false);  // the net brings it back
  EXPECT_EQ(pool.GetPooledObject("LadyBug"), first);

  Engine::Destroy(first);
  EXPECT_EQ(pool.GetPooledObject("LadyBug"), nullptr);  // going this frame: not handed out
  // The destroyed copy's entry stays in the list with nothing behind it. Lookups must step over
  // it, and the size checked at the end is still 3 (two LadyBug, one Web).
  Step();
  EXPECT_EQ(pool.GetPooledObject("LadyBug"), nullptr);

  EXPECT_EQ(pool.GetPooledObject("Snail"), nullptr);
  EXPECT_EQ(pool.pooledObjects.size(), 3u);
}

TEST_F(ObjectPoolTest, ExpandsOnlyItemsThatMayWithCopiesKeepingTheirOwnOrder) {
  ObjectPool& pool = MakePool(R"([{"amountToPool": 1, "objectToPool": "Web", "shouldExpand": false},
                                 {"amountToPool": 1, "objectToPool": "Web", "shouldExpand": true},
                                 {"amountToPool": 0, "objectToPool": "BigFire", "shouldExpand": true}])");
  // Activating inside the loop matters: the second request would otherwise return the first copy
  // again and leave one Web free.
  for (int i = 0; i < 2; ++i) pool.GetPooledObject("SpiderWeb Projectile")->SetActive(true);

  // Two items share this tag and the first may not expand, so the pool has to go on to the second
  // instead of giving up at the first match.
  GameObject* extra = pool.GetPooledObject("SpiderWeb Projectile");
  ASSERT_TRUE(extra);
  ASSERT_EQ(pool.pooledObjects.size(), 3u);
  EXPECT_EQ(pool.pooledObjects.back(), extra);
  EXPECT_FALSE(extra->activeSelf());
  EXPECT_EQ(SortingOrder(extra), 40);  // the template's own, not the next pool order

  // An item with no copies made yet expands on demand, found by the tag its template inherits.
  GameObject* fire = pool.GetPooledObject("ProjectileFire");
  ASSERT_TRUE(fire);
  EXPECT_EQ(fire->tag(), "ProjectileFire");
  // Fire and BigFire carry the same tag. The scale of 2 shows the copy was made from BigFire, the
  // template the item names.
  EXPECT_EQ(fire->transform().localScale().x, 2.0f);
  EXPECT_EQ(pool.pooledObjects.size(), 4u);
}

TEST_F(ObjectPoolTest, TheNewestPoolIsSharedUntilItIsDestroyed) {
  ObjectPool& older = MakePool("[]");
  ObjectPool& newer = MakePool("[]");
  EXPECT_EQ(ObjectPool::Instance(), &newer);

  // Destroying a pool that is no longer the shared one must leave the shared pointer alone.
  // Clearing it unconditionally would lose the newer pool here.
  Engine::Destroy(&older.gameObject());
  Step();
  EXPECT_EQ(ObjectPool::Instance(), &newer);

  Engine::Destroy(&newer.gameObject());
  Step();
  EXPECT_EQ(ObjectPool::Instance(), nullptr);
}

TEST_F(ObjectPoolTest, ScriptsCanAskForCopiesAndSwitchThemAllOff) {
  ObjectPool& pool = MakePool(R"([{"amountToPool": 2, "objectToPool": "Fire", "shouldExpand": true}])");
  // With both copies in use, the scripted request below can succeed only by expanding, which takes
  // the pool from 2 to 3.
  for (const auto& copy : pool.pooledObjects) copy->SetActive(true);

  GameObject& object = pool.gameObject();
  const Engine::CallOutcome asked =
      Engine::CallOperation(object, "ObjectPool.GetPooledObject", "ProjectileFire");
  EXPECT_TRUE(asked.found);
  EXPECT_TRUE(asked.error.empty()) << asked.error;
  // The dump shows the list as its length, not its contents.
  EXPECT_EQ(Engine::DumpComponent(pool)["pooledObjects"], 3);

  const Engine::CallOutcome disabled = Engine::CallOperation(object, "ObjectPool.DisableAllObjects", nullptr);
  EXPECT_TRUE(disabled.found);
  for (const auto& copy : pool.pooledObjects) EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
