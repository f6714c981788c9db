// The engine's fixed costs: what one frame step costs with many idle objects, and what a pool
// lookup costs with a realistic number of pooled copies.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "foundations/pool/ObjectPool.h"
#include "platform/assets/Content.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace {

class Idle : public Engine::Component {
  ENGINE_TYPE_NAME(Idle)

 protected:
  void Update() override {}
};

void BM_FrameStep_1000IdleObjects(benchmark::State& state) {
  Engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateObject("Object").AddComponent<Idle>();
  world.Step(1.0f / 60.0f);  // the first frame runs every Start
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameStep_1000IdleObjects);

// 200 pooled copies of two kinds, every one in use but the last: the longest scan a lookup
// can make without expanding.
void BM_PoolLookup_200Pooled(benchmark::State& state) {
  Engine::Content content;
  RegisterGameTypes(content.types());
  content.projectSettings().tags = {"Untagged", "Critter", "SpiderWeb Projectile"};
  content.LoadAssets({{"Ant.json", {{"type", "Template"}, {"name", "Ant"}, {"tag", "Critter"}}},
                      {"Web.json", {{"type", "Template"}, {"name", "Web"}, {"tag", "SpiderWeb Projectile"}}}});
  Engine::WorldDef def;
  def.content = &content;
  Engine::World world(def);
  auto& pool = world.CreateObject("Pool", nullptr, false).AddComponent<ObjectPool>();
  ObjectPoolItem webs, ants;
  webs.amountToPool = 100;
  webs.objectToPool = content.Find<Engine::Template>("Web");
  ants.amountToPool = 100;
  ants.objectToPool = content.Find<Engine::Template>("Ant");
  pool.itemsToPool = {webs, ants};
  pool.gameObject().SetActive(true);
  for (int i = 0; i < 99; ++i) pool.GetPooledObject("Critter")->SetActive(true);
  for (auto _ : state) benchmark::DoNotOptimize(pool.GetPooledObject("Critter"));
}
BENCHMARK(BM_PoolLookup_200Pooled);

}  // namespace
