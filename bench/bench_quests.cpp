// The quests' share of a frame: one game event delivered to many active quests, and the
// quest screen building its cards, beside the frame budget of 16.7 ms.
//
//   BM_QuestEvent/N/cards:C   one critter caught, heard by N active catch quests (each
//                             counts it and raises its change), with C=1 the quest screen
//                             open on them, each card refreshing its labels and bar
//   BM_QuestScreenRebuild/N   the quest screen's cards made anew for N quests from the
//                             game's own card template (3 in the game)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "critters/Critter.h"
#include "critters/LadyBug.h"
#include "platform/assets/Content.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "quests/QuestDisplays.h"
#include "quests/QuestList.h"

namespace {

using Engine::Json;

/// The game's content with N extra catch quests in a list of their own, switched on by a
/// quest manager, and the game's quest screen over that list.
class QuestBench {
 public:
  QuestBench(int quests, bool screen) {
    RegisterGameTypes(content_.types());
    content_.Load(CRITTERLOOP_CONTENT_DIR);
    std::vector<std::pair<std::string, Json>> files;
    Json names = Json::array();
    for (int i = 0; i < quests; ++i) {
      const std::string name = "BenchQuest" + std::to_string(i);
      files.push_back({name + ".json", Json{{"type", "CatchBugsQuest"}, {"name", name}, {"requiredAmount", 1000000},
                                            {"reward", "Gems"}, {"rewardQuantity", 10},
                                            {"description", "Catch <requiredAmount> bugs"}}});
      names.push_back(name);
    }
    files.push_back({"BenchList.json", Json{{"type", "QuestList"}, {"name", "BenchList"}, {"quests", names}}});
    content_.LoadAssets(files);
    Engine::WorldDef def;
    def.content = &content_;
    world_ = std::make_unique<Engine::World>(def);
    scope_ = std::make_unique<Engine::World::Scope>(*world_);
    Build(R"({"name": "Quests", "components": [{"type": "QuestManager", "currentQuests": "BenchList"}]})");
    if (screen)
      Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "List", "components": [
          {"type": "RectTransform"}, {"type": "QuestListDisplay", "questList": "BenchList", "cardTemplate": "QuestCard"}]}]})");
    Build(R"({"name": "Bug", "components": [{"type": "LadyBug"}]})");
    world_->Step(1.0f / 60.0f);
    bug_ = world_->Find("/Bug")->GetComponent<Critter>();
    display_ = screen ? world_->Find("/Canvas/List")->GetComponent<Vesprin::Quests::QuestListDisplay>() : nullptr;
  }
  ~QuestBench() {
    world_->Clear();
    scope_.reset();
  }

  void Catch() { Critter::critterCaptureDelegate.Raise(bug_); }
  /// Every quest back to 0, short of its goal again.
  void ResetQuests() {
    for (const auto& quest : *content_.Find<Vesprin::Quests::QuestList>("BenchList")) quest->Reset();
  }
  Vesprin::Quests::QuestListDisplay& display() { return *display_; }
  void Step() { world_->Step(1.0f / 60.0f); }

 private:
  void Build(const char* spec) {
    Engine::ObjectBuilder builder(*world_, &content_, "bench");
    builder.Build(Json::parse(spec));
    builder.Finish();
  }

  Engine::Content content_;
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<Engine::World::Scope> scope_;
  Critter* bug_ = nullptr;
  Vesprin::Quests::QuestListDisplay* display_ = nullptr;
};

void BM_QuestEvent(benchmark::State& state) {
  Engine::LogCapture quiet;
  QuestBench bench(static_cast<int>(state.range(0)), state.range(1) != 0);
  long n = 0;
  for (auto _ : state) {
    if (++n % 500000 == 0) {
      state.PauseTiming();
      bench.ResetQuests();  // never complete: every catch is counted
      state.ResumeTiming();
    }
    bench.Catch();
  }
}
BENCHMARK(BM_QuestEvent)->ArgsProduct({{3, 50}, {0, 1}})->ArgNames({"", "cards"})->Unit(benchmark::kMicrosecond);

void BM_QuestScreenRebuild(benchmark::State& state) {
  Engine::LogCapture quiet;
  QuestBench bench(static_cast<int>(state.range(0)), true);
  auto& display = bench.display();
  const auto list = display.questList;
  for (auto _ : state) {
    state.PauseTiming();
    display.questList = nullptr;
    display.CreateDisplays();  // every card goes, at the end of the frame
    bench.Step();
    display.questList = list;
    state.ResumeTiming();
    display.CreateDisplays();
  }
}
BENCHMARK(BM_QuestScreenRebuild)->Arg(3)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
