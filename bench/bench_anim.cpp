// What the critters' animation costs: one frame of a field of 100 animated critters, each
// walking through four frames with a behaviour on its walk and a bool that stops and starts
// it. The 60 Hz frame budget is 16.7 ms for everything the game does; the animators' share
// should stay a small slice of it. Measured in a Release build on a 15-core 2.4 GHz machine:
// about 9 us a frame, some 0.05 % of the budget.
#include <string>

#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/assets/Content.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"

namespace {

/// About the least a critter's behaviour does: counts its steps and reads where it is.
class StepCounter : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(StepCounter)

 public:
  int steps = 0;
  float lastTime = 0.0f;

  void Describe(Engine::Fields& fields) override { fields("steps", steps); }
  void OnStateUpdate(Engine::Animator&, const Engine::AnimatorStateInfo& state, int) override {
    ++steps;
    lastTime = state.normalizedTime;
  }
};

constexpr const char* kController = R"({"type": "AnimatorController", "name": "Crawler",
  "parameters": [{"name": "walking", "type": "Bool", "default": true}],
  "layers": [{"name": "Base", "defaultState": "Walk", "states": [
    {"name": "Walk", "frames": ["critters/crawl_0", "critters/crawl_1", "critters/crawl_2", "critters/crawl_3"],
     "frameRate": 8, "loop": true, "behaviours": [{"type": "StepCounter"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "walking", "mode": "IfNot"}]}]},
    {"name": "Idle", "frames": ["critters/crawl_idle"],
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "walking", "mode": "If"}]}]}]}]})";

void BM_Frame_100Animators(benchmark::State& state) {
  Engine::Content content;
  RegisterGameTypes(content.types());
  content.types().AddAsset<StepCounter>();
  content.LoadAssets({{"Crawler.json", Engine::Json::parse(kController)}});
  Engine::WorldDef def;
  def.content = &content;
  Engine::World world(def);
  constexpr int kCritters = 100;
  std::vector<Engine::Animator*> animators;
  for (int i = 0; i < kCritters; ++i) {
    Engine::ObjectBuilder builder(world, &content, "bench");
    Engine::GameObject* o = builder.Build(
        {{"name", "Crawler" + std::to_string(i)},
         {"components", {{{"type", "SpriteRenderer"}}, {{"type", "Animator"}, {"controller", "Crawler"}}}}});
    builder.Finish();
    animators.push_back(o->GetComponent<Engine::Animator>());
  }
  world.Step(1.0f / 60.0f);  // the first frame enters every default state
  int frame = 0;
  for (auto _ : state) {
    // One critter a frame stops or starts, so transitions happen as in play.
    Engine::Animator& a = *animators[static_cast<std::size_t>(frame % kCritters)];
    a.SetBool("walking", (frame / kCritters) % 2 != 0);
    world.Step(1.0f / 60.0f);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kCritters);
}
BENCHMARK(BM_Frame_100Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
