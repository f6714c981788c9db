// The engine's fixed costs: what one frame step costs with many idle objects, and what a pool
// lookup costs with a realistic number of pooled copies.
#include <benchmark/benchmark.h>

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

}  // namespace
