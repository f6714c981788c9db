// The terrarium scene with 200 placed objects, 50 of them critters walking (ten of each
// species) and 150 decorations (the eighteen kinds in turn, over the three layers), the
// bag open beside them and one object selected with its options overlay following it.
//
//   BM_TerrariumFrame_Logic        one headless world step: the critters' walks and their
//                                  animations, the placement's touch handling, the overlay
//   BM_TerrariumFrame_Draw/W/H/N   the drawing of the frame on the offscreen (software)
//                                  backend, with N objects placed
//   BM_TerrariumSave               building the arrangement's record of 200 objects and
//                                  saving it to its local file (scrambled, written whole)
//   BM_TerrariumLoad               reading that file and restoring the 200 objects: the old
//                                  ones removed, each new one made from its template
//
// Targets: a frame's logic and drawing together inside the 16.7 ms of a 60 Hz frame;
// saving and restoring well under a frame's time, so the 15 s saves never hitch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/render/SceneDrawer.h"
#include "platform/sdl/OffscreenTarget.h"
#include "terrarium/DecorationMover.h"
#include "terrarium/TerrariumCatalogue.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"
#include "terrarium/TerrariumManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FullTerrarium {
 public:
  /// `placed` objects, a quarter of them critters.
  explicit FullTerrarium(int placed = 200) {
    Engine::LogCapture quiet;
    RegisterGameTypes(content_.types());
    content_.Load(CRITTERLOOP_CONTENT_DIR);
    Engine::WorldDef def;
    def.content = &content_;
    def.artFolder = std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "art";
    def.dataDir = std::filesystem::temp_directory_path() / "critterloop-bench-terrarium";
    std::filesystem::remove_all(def.dataDir);
    def.seed = 7;
    world_ = std::make_unique<Engine::World>(def);
    Engine::InstallBox2DPhysics(*world_);
    world_->LoadSceneNow("Terrarium");
    for (int i = 0; i < 5; ++i) Step();  // signed out: the (missing) records answer at once
    const std::vector<std::string> critters = {"TerrariumLadyBug", "TerrariumSlaterBug", "TerrariumSnail",
                                               "TerrariumSpider", "TerrariumFireAnt"};
    std::vector<std::shared_ptr<TerrariumDecorationData>> decorations;
    for (const auto& asset : TerrariumDecorationData::decorations())
      if (!dynamic_cast<TerrariumCritterData*>(asset.get())) decorations.push_back(asset);
    TerrariumManager& manager = *TerrariumManager::Instance();
    for (int i = 0; i < placed; ++i) {
      const bool critter = i < placed / 4;
      auto asset = critter ? content_.Find<TerrariumDecorationData>(critters[static_cast<std::size_t>(i % 5)])
                           : decorations[static_cast<std::size_t>(i) % decorations.size()];
      asset->SetOwnedWithoutNotify(asset->Owned() + 1);
      asset->Use();
      const float x = -4.5f + static_cast<float>((i * 37) % 90) / 10.0f;
      const float y = -7.0f + static_cast<float>((i * 53) % 140) / 10.0f;
      TerrariumDecoration* placed = manager.InstantiateDecoration(asset, {x, y}, static_cast<float>((i * 29) % 360));
      if (!critter) placed->SetLayer(manager.layers.LayerIDs()[static_cast<std::size_t>(i % 3)]);
    }
    // The last one placed stays selected, its overlay following it; the rest walk on.
    for (int i = 0; i < 240; ++i) Step();
  }
  ~FullTerrarium() { world_->Clear(); }

  void Step() { world_->Step(kFrame); }
  Engine::World& world() { return *world_; }
  TerrariumManager& manager() { return *TerrariumManager::Instance(); }

 private:
  Engine::Content content_;
  std::unique_ptr<Engine::World> world_;
};

void Report(benchmark::State& state, FullTerrarium& terrarium) {
  int walking = 0;
  for (const auto& d : terrarium.manager().decorations)
    if (const TerrariumDecoration* o = d.Get(); o && dynamic_cast<TerrariumCritterData*>(o->data.get())) ++walking;
  state.counters["placed"] = static_cast<double>(terrarium.manager().Count());
  state.counters["critters"] = static_cast<double>(walking);
}

void BM_TerrariumFrame_Logic(benchmark::State& state) {
  FullTerrarium terrarium;
  for (auto _ : state) terrarium.Step();
  Report(state, terrarium);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerrariumFrame_Logic)->Unit(benchmark::kMicrosecond);

void BM_TerrariumFrame_Draw(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  FullTerrarium terrarium(static_cast<int>(state.range(2)));
  Engine::OffscreenTarget target(width, height);
  if (!target.ok()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  Engine::DrawList list;
  // The first frames rasterise the pictures and turn each at the headings it is drawn at.
  for (int i = 0; i < 120; ++i) {
    terrarium.Step();
    Engine::SceneDrawer::Build(terrarium.world(), list, width, height);
    target.Draw(list);
  }
  for (auto _ : state) {
    state.PauseTiming();
    terrarium.Step();
    state.ResumeTiming();
    Engine::SceneDrawer::Build(terrarium.world(), list, width, height);
    target.Draw(list);
  }
  Report(state, terrarium);
  state.SetItemsProcessed(state.iterations());
}
// The third argument is how many objects are placed: the 200 of the workload, and 60, a
// well-filled tank as a player arranges one.
BENCHMARK(BM_TerrariumFrame_Draw)->Args({1080, 1920, 200})->Args({1080, 1920, 60})->Unit(benchmark::kMillisecond);

void BM_TerrariumSave(benchmark::State& state) {
  FullTerrarium terrarium;
  Engine::LogCapture quiet;  // each save logs its record
  for (auto _ : state) terrarium.manager().SaveTerrarium();
  Report(state, terrarium);
}
BENCHMARK(BM_TerrariumSave)->Unit(benchmark::kMillisecond);

void BM_TerrariumLoad(benchmark::State& state) {
  FullTerrarium terrarium;
  Engine::LogCapture quiet;
  terrarium.manager().SaveTerrarium();
  for (auto _ : state) {
    terrarium.manager().LoadTerrarium();
    state.PauseTiming();
    terrarium.Step();  // the replaced objects go at the frame's end
    state.ResumeTiming();
  }
  Report(state, terrarium);
}
BENCHMARK(BM_TerrariumLoad)->Unit(benchmark::kMillisecond);

}  // namespace
