// One frame of play with a finger down: a full 51-point line cast against 100 critter-sized
// colliders and searched for a loop, with 100 objects on the cursor's capture list.
#include <benchmark/benchmark.h>

#include "capture/GameCursor.h"
#include "platform/core/World.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"

namespace {

class Bug : public Engine::Component, public ICaptureObject {
  ENGINE_TYPE_NAME(Bug)

 public:
  void OnCaptureSuccess() override {}
  void OnCaptureMiss() override {}
  Engine::Transform& GetTransform() override { return transform(); }
  bool ShouldRemoveFromList() override { return false; }
  Engine::Vector2 GetVec2Position() override { return transform().position(); }
};

void BM_CursorFrame_51PointLine_100CaptureObjects(benchmark::State& state) {
  Engine::WorldDef def;
  def.seed = 5;
  Engine::World world(def);
  Engine::InstallBox2DPhysics(world);
  world.CreateObject("Camera").AddComponent<Engine::Camera>();
  auto& cursorObject = world.CreateObject("Cursor");
  cursorObject.AddComponent<Engine::LineRenderer>();
  auto& cursor = cursorObject.AddComponent<GameCursor>();
  cursor.TargetCollisionLayer = 1u << 8;
  for (int i = 0; i < 100; ++i) {
    auto& bug = world.CreateObject("Bug");
    bug.SetLayer(8);
    bug.transform().SetPosition({Engine::Random::Range(-5.0f, 5.0f), Engine::Random::Range(-9.0f, -1.0f)});
    bug.AddComponent<Engine::CircleCollider2D>().SetRadius(0.4f);
    cursor.AddCaptureObject(&bug.AddComponent<Bug>());
  }
  // A line of 51 points across the top half, clear of every bug: the cast never hits.
  cursor.canDrawLine = true;
  std::vector<Engine::Vector2> line;
  for (int i = 0; i <= 50; ++i) line.push_back({-15.0f + 0.6f * static_cast<float>(i), 5.0f});
  const Engine::Camera* camera = Engine::Camera::main();
  // The finger rests a little off the last point: no point is recorded, but every frame casts
  // the whole line and searches it for a loop.
  const Engine::Vector2 a = camera->WorldToScreenPoint({15.1f, 5.1f});
  const Engine::Vector2 b = camera->WorldToScreenPoint({15.1f, 4.9f});
  bool flip = false;
  for (auto _ : state) {
    cursor.linePositions = line;  // back to 51 points: a resting finger trims one a frame
    cursor.InputUpdate((flip = !flip) ? a : b);
    benchmark::DoNotOptimize(cursor.linePositions.data());
  }
  if (cursor.linePositions.size() != 50 || !cursor.canDrawLine) state.SkipWithError("the line was cut or grew");
}
BENCHMARK(BM_CursorFrame_51PointLine_100CaptureObjects);

}  // namespace
