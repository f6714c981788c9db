// One frame's tween update with 1,000 tweens running, beside the 16.7 ms a frame has at
// 60 Hz: panels, critters and lights all move through the library.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

namespace {

void BM_TweenUpdate_1000Running(benchmark::State& state) {
  Engine::World world;
  for (int i = 0; i < 1000; ++i) {
    Engine::Transform& t = world.CreateObject("Mover").transform();
    Engine::TweenSettings s;
    s.duration = 1.0e6f;  // never ends during the run
    s.ease = i % 2 ? Engine::EaseKind::InOut : Engine::EaseKind::Bounce;
    if (i % 3 == 0) {
      Engine::Tween::Scale(t, {2.0f, 2.0f}, s);
    } else {
      Engine::Tween::Move(t, {static_cast<float>(i % 10), 5.0f}, s);
    }
  }
  auto& tweens = world.Service<Engine::TweenSystem>();
  world.Step(1.0f / 60.0f);  // every tween takes its start value
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
  }
  state.counters["running"] = tweens.runningCount();
}
BENCHMARK(BM_TweenUpdate_1000Running)->Unit(benchmark::kMicrosecond);

}  // namespace
