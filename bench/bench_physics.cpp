// What the capture line costs: each frame a 50-segment stroke is cast, segment by segment,
// against 100 critter-sized circles on the critter layer that all moved since the last frame.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

constexpr int kCritterLayer = 8;

void BM_StrokeLinecasts_50Segments_100MovingCircles(benchmark::State& state) {
  Engine::World world;
  Engine::InstallBox2DPhysics(world);
  std::vector<Engine::Transform*> critters;
  for (int i = 0; i < 100; ++i) {
    Engine::GameObject& o = world.CreateObject("Critter");
    o.SetLayer(kCritterLayer);
    o.transform().SetPosition({static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 1.8f - 8.0f});
    o.AddComponent<Engine::CircleCollider2D>().SetRadius(0.4f);
    critters.push_back(&o.transform());
  }
  // A wavy stroke down the portrait view, 0.5 world units between points.
  std::vector<Engine::Vector2> stroke;
  for (int i = 0; i <= 50; ++i) {
    const float t = static_cast<float>(i);
    stroke.push_back({4.0f * std::sin(t * 0.3f), 9.0f - t * 0.36f});
  }
  int frame = 0;
  int hits = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < critters.size(); ++i) {
      const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
      critters[i]->Translate({0.02f * std::cos(phase), 0.02f * std::sin(phase)}, Engine::Space::World);
    }
    for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
      if (Engine::Physics2D::Linecast(stroke[i], stroke[i + 1], 1u << kCritterLayer)) ++hits;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_StrokeLinecasts_50Segments_100MovingCircles);

}  // namespace
