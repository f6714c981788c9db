// One frame of a busy level, from the game's own content and its Main scene: 100 critters
// walking and wandering over the field (the edge bounce keeping them in), either all
// ladybugs or 20 of each species (the slater bugs rolling at the finger when caught, the
// snails leaving slime that is checked against the line every frame, the spiders shooting
// webs, the fire ants raining fire every few seconds), the finger drawing
// a full line (51 points, every segment cast and checked for a closed loop each frame), and
// the nets carrying a caught critter off every 0.4 s, so four are in the air at once; each
// caught critter is replaced from the pool, as the endless mode does, to keep 100 on the
// field. The line is cast on a layer no critter is on: with 100 bugs on the field any real
// line would be cut within a few points, and an uncut full line is the most casting a frame
// can do.
//
//   BM_LevelFrame_Logic/S          the game logic alone: one headless world step, S 0 for
//                                  ladybugs, 1 for the five species mixed
//   BM_LevelFrame_Draw/1080/1920/M/S the drawing of the frame on the offscreen (software)
//                                  backend, in the day (M 0) and the night (M 1)
//   BM_LevelFrame_Window/M/S       whole frames (logic, drawing and showing) in a 1080 x 1920
//                                  window, unpaced, through the renderer the window chooses
//                                  (SDL_RENDER_DRIVER=software or opengl picks one); with the
//                                  window's own frame counter's figures. Needs a display.
//
// Targets: logic under 0.5 ms a frame; drawing at 60 frames a second or better.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "capture/CaptureNet.h"
#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "foundations/pool/ObjectPool.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "platform/assets/Content.h"
#include "platform/clock/Clock.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/OffscreenTarget.h"
#include "services/TOSMenu.h"

namespace {

constexpr int kCritters = 100;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesBetweenCatches = 24;  // 0.4 s: a net lasts 1.5 s, so about four fly

/// The Main scene playing a level of 100 ladybugs, driven one frame at a time.
class BusyLevel {
 public:
  explicit BusyLevel(LightingType mood = LightingType::Day, bool mixed = false) {
    RegisterGameTypes(content_.types());
    content_.Load(CRITTERLOOP_CONTENT_DIR);
    Engine::WorldDef def;
    def.content = &content_;
    def.artFolder = std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "art";
    def.dataDir = std::filesystem::temp_directory_path() / "critterloop-bench-level";
    def.soundFolder = CRITTERLOOP_SOUND_DIR;
    def.seed = 7;
    world_ = std::make_unique<Engine::World>(def);
    Engine::InstallBox2DPhysics(*world_);
    // A June morning, whatever day the benchmark runs on: no dated gift or seasonal menu
    // lays its card over the field, so every run draws the same frame.
    world_->Service<Engine::WorldClock>().FixStart(
        Engine::ClockTime{std::chrono::sys_days{std::chrono::year{2026} / 6 / 10} + std::chrono::hours{10}});
    world_->LoadSceneNow("Main");
    Step();
    // The player has accepted the terms long ago: their panel is not in the picture.
    if (Engine::GameObject* terms = world_->Find("/Canvas/Terms"))
      if (auto* menu = terms->GetComponent<TOSMenu>()) {
        const Engine::World::Scope current(*world_);
        menu->OnAccepted();
      }
    Step();

    auto level = std::make_shared<LevelScriptableObject>();
    level->SetName("Bench 100");
    level->levelBackground = "levels/background_meadow";
    level->levelForeground = "levels/foreground_meadow";
    level->lighting = mood;
    const std::vector<std::string> kinds =
        mixed ? std::vector<std::string>{"LadyBug", "SlaterBug", "Snail", "Spider", "FireAnt"} : std::vector<std::string>{"LadyBug"};
    for (int i = 0; i < kCritters; ++i)
      level->bugScriptableObjects.push_back(content_.Find<CritterData>(kinds[static_cast<std::size_t>(i) % kinds.size()]));
    LevelManager* levels = LevelManager::Instance();
    levels->levels.push_back(level);
    levels->SetupLevel(static_cast<int>(levels->levels.size()) - 1);
    levels->Begin();
    GameCursor::Instance()->TargetCollisionLayer = 1u << 10;  // see the top of the file
    // Past the walk-in: every critter wanders on its own.
    for (int i = 0; i < 4 * 60; ++i) Advance();
  }
  ~BusyLevel() { world_->Clear(); }

  Engine::World& world() { return *world_; }

  /// Webs and fire on the field now.
  int Projectiles() const {
    int n = 0;
    for (const auto& pooled : ObjectPool::Instance()->pooledObjects) {
      const Engine::GameObject* o = pooled.Get();
      if (o && o->activeSelf() && (o->CompareTag("SpiderWeb Projectile") || o->CompareTag("ProjectileFire"))) ++n;
    }
    return n;
  }

  /// The finger moves on, a critter may be caught and replaced, then one world step.
  void Advance() {
    ++frame_;
    MoveFinger();
    if (frame_ % kFramesBetweenCatches == 0) CatchOne();
    Step();
  }

 private:
  void Step() { world_->Step(kFrame); }

  // Round a tall ellipse, 0.55 units a frame: a point each frame, 51 of them are 28 units of
  // a 47-unit path, so the line never closes on itself and stays full.
  void MoveFinger() {
    const float a = static_cast<float>(frame_) * 0.55f / 7.5f;
    const Engine::Vector2 at{4.3f * std::cos(a), 8.2f * std::sin(a)};
    const Engine::Vector2 px = Engine::Camera::main()->WorldToScreenPoint(at);
    auto& touches = world_->Service<Engine::InputSystem>().script();
    if (!fingerDown_) {
      touches.Down(0, px);
      fingerDown_ = true;
    } else {
      touches.Move(0, px);
    }
  }

  // What loops round a critter do to it until it is caught; a fresh one of its species walks
  // in to replace it.
  void CatchOne() {
    GameManager* game = GameManager::Instance();
    const std::vector<Critter*> field = game->GetActiveCritterArray();
    if (field.empty()) return;
    Critter* caught = field[static_cast<std::size_t>(frame_ / kFramesBetweenCatches) % field.size()];
    const std::shared_ptr<CritterData> species = caught->critterData;
    while (caught->currentHealthPoints() > 0) caught->OnCaptureSuccess();
    if (Critter* fresh = species ? species->SpawnBug() : nullptr) {
      fresh->StopBugMovement();
      fresh->transform().SetPosition({0.0f, -Critter::actualScreenBounds().y - 1.0f});
      fresh->MoveCritterToPoint({0.0f, 0.0f});
      game->AddNewActiveCritter(fresh);
    }
  }

  Engine::Content content_;
  std::unique_ptr<Engine::World> world_;
  long frame_ = 0;
  bool fingerDown_ = false;
};

void Report(benchmark::State& state, BusyLevel& level) {
  state.counters["critters"] = static_cast<double>(GameManager::Instance()->GetActiveCritterCount());
  state.counters["linePoints"] = static_cast<double>(GameCursor::Instance()->GetLinePositionsCount());
  state.counters["netsFlying"] = static_cast<double>(CaptureNet::Instance()->netsFlying());
  state.counters["websAndFire"] = static_cast<double>(level.Projectiles());
}

void BM_LevelFrame_Logic(benchmark::State& state) {
  BusyLevel level(LightingType::Day, state.range(0) != 0);
  for (auto _ : state) level.Advance();
  Report(state, level);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame_Logic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame_Draw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  BusyLevel level(state.range(2) == 0 ? LightingType::Day : LightingType::Night, state.range(3) != 0);
  Engine::OffscreenTarget target(width, height);
  if (!target.ok()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  Engine::DrawList list;
  // The first frames rasterise every picture at the size the screen needs, and the software
  // renderer turns each critter's frames once for each heading it walks at; after two
  // seconds the pictures come from the caches, as they do through a level, with a few new
  // turns a frame as critters choose new headings.
  for (int i = 0; i < 120; ++i) {
    level.Advance();
    Engine::SceneDrawer::Build(level.world(), list, width, height);
    target.Draw(list);
  }
  for (auto _ : state) {
    state.PauseTiming();
    level.Advance();  // the next frame's state, not timed
    state.ResumeTiming();
    Engine::SceneDrawer::Build(level.world(), list, width, height);
    target.Draw(list);
  }
  Report(state, level);
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
}
// The third argument is the level's mood (0 the plain day, 1 the night with its point
// lights), the fourth the critters (0 ladybugs, 1 the five species).
BENCHMARK(BM_LevelFrame_Draw)
    ->Args({1080, 1920, 0, 0})
    ->Args({1080, 1920, 1, 0})
    ->Args({1080, 1920, 0, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LevelFrame_Window(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  BusyLevel level(state.range(0) == 0 ? LightingType::Day : LightingType::Night, state.range(1) != 0);
  auto window = Engine::GameWindow::Open("critterloop bench", 1080, 1920, /*paced=*/false);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  for (int i = 0; i < 120; ++i) {
    level.Advance();
    window->PumpEvents(level.world());
    window->Present(level.world());
  }
  const std::size_t warm = window->frameStats().Total().frames;
  for (auto _ : state) {
    level.Advance();
    window->PumpEvents(level.world());
    window->Present(level.world());
  }
  Report(state, level);
  const auto s = window->frameStats().Recent(window->frameStats().Total().frames - warm);
  state.counters["medianMs"] = s.medianMs;
  state.counters["p95Ms"] = s.p95Ms;
  state.counters["worstMs"] = s.worstMs;
  state.SetLabel(window->rendererName());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelFrame_Window)->Args({0, 0})->Args({1, 0})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
