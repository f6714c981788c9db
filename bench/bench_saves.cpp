// Saving and reading the game's records, as a level end and the start of a run do: the
// progress record and a statistics table of 50 species, to a local scrambled file and
// through the desktop game services kept in a folder (the cloud route, answers a frame
// later, so each operation here steps the world until it has answered).
//
//   BM_Save/Progress|Statistics/Local|Cloud   one save
//   BM_Read/Progress|Statistics/Local|Cloud   one read
//   BM_LoadStatistics/N                        a statistics table of N names loaded into
//                                              the game's table (a start; it grows with N,
//                                              not with N squared)
//
// The frame budget is 16.7 ms; a level end saves both records once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/SaveDataClass.h"
#include "persistence/Statistics.h"
#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/FolderGameServices.h"

namespace {

class SaveBench {
 public:
  explicit SaveBench(bool cloud) {
    RegisterGameTypes(content_.types());
    dir_ = std::filesystem::temp_directory_path() / ("critterloop-bench-saves-" + std::string(cloud ? "cloud" : "local"));
    std::filesystem::remove_all(dir_);
    Engine::WorldDef def;
    def.content = &content_;
    def.dataDir = dir_;
    world_ = std::make_unique<Engine::World>(def);
    scope_ = std::make_unique<Engine::World::Scope>(*world_);
    if (cloud) {
      auto& services = Engine::InstallFolderGameServices(*world_, {dir_ / "services", "bench"});
      services.Authenticate({});
      Frames(2);
    }
    for (int i = 0; i < 50; ++i) statistics_.stats.push_back({"Species" + std::to_string(i), static_cast<std::uint32_t>(i * 7)});
    progress_.maxPlayableLevel = 17;
  }
  ~SaveBench() {
    scope_.reset();
    world_.reset();
    std::filesystem::remove_all(dir_);
  }

  template <class T>
  void Save(const char* file, const T& record) {
    bool done = false;
    DataSaveLoad::SaveObject(file, record, false, [&](bool) { done = true; });
    while (!done) Frames(1);
  }
  template <class T>
  void Read(const char* file) {
    bool done = false;
    DataSaveLoad::ReadSavedObject<T>(file, [&](T) { done = true; }, [&] { done = true; });
    while (!done) Frames(1);
  }
  /// A new world on the same folder: an empty statistics table, as at a start.
  void Reset() {
    Engine::WorldDef def;
    def.content = &content_;
    def.dataDir = dir_;
    scope_.reset();
    world_ = std::make_unique<Engine::World>(def);
    scope_ = std::make_unique<Engine::World::Scope>(*world_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(1.0f / 60.0f);
  }

  SaveDataClass progress_;
  SavedStatistics statistics_;

 private:
  Engine::Content content_;
  std::filesystem::path dir_;
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<Engine::World::Scope> scope_;  // the saves are the world's
};

void BM_Save(benchmark::State& state) {
  Engine::LogCapture quiet;  // each save logs its whole text
  SaveBench bench(state.range(1) != 0);
  for (auto _ : state) {
    if (state.range(0) == 0) bench.Save("CritterSaveDataTest.sav", bench.progress_);
    else bench.Save(Statistics::SAVE_FILE_NAME, bench.statistics_);
  }
}
BENCHMARK(BM_Save)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"statistics", "cloud"})->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
  Engine::LogCapture quiet;
  SaveBench bench(state.range(1) != 0);
  bench.Save("CritterSaveDataTest.sav", bench.progress_);
  bench.Save(Statistics::SAVE_FILE_NAME, bench.statistics_);
  for (auto _ : state) {
    if (state.range(0) == 0) bench.Read<SaveDataClass>("CritterSaveDataTest.sav");
    else bench.Read<SavedStatistics>(Statistics::SAVE_FILE_NAME);
  }
}
BENCHMARK(BM_Read)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"statistics", "cloud"})->Unit(benchmark::kMicrosecond);

void BM_LoadStatistics(benchmark::State& state) {
  Engine::LogCapture quiet;
  SaveBench bench(false);
  SavedStatistics many;
  for (long i = 0; i < state.range(0); ++i) many.stats.push_back({"Species" + std::to_string(i), 1u});
  bench.Save(Statistics::SAVE_FILE_NAME, many);
  for (auto _ : state) {
    bench.Reset();
    Statistics::Load();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadStatistics)->Arg(1000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
