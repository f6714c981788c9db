// Frames per second of the offscreen drawing backend (SDL's software renderer, what
// screenshots and the share picture use): 100 turned critter-sized sprites, a full 51-point
// line and one text label over a cleared background, at the phone's full 1080 x 1920 and at
// half that, 540 x 960. One iteration builds the frame's draw list and draws it. The sprites
// keep their turns, so after the first frame their turned pictures come from the cache.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

void BM_OffscreenFrame_100Sprites_51PointLine_OneLabel(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Engine::WorldDef def;
  def.artFolder = std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "art";
  Engine::World world(def);
  world.CreateObject("Camera").AddComponent<Engine::Camera>();
  for (int i = 0; i < 100; ++i) {
    auto& bug = world.CreateObject("Bug");
    bug.transform().SetPosition({-4.5f + 1.0f * static_cast<float>(i % 10), -8.0f + 1.7f * static_cast<float>(i / 10)});
    bug.transform().SetLocalRotation(static_cast<float>(i) * 37.0f);
    auto& sprite = bug.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = "playground/target";
  }
  auto& line = world.CreateObject("Line").AddComponent<Engine::LineRenderer>();
  line.width = 0.22f;
  line.SetPositionCount(51);
  for (int i = 0; i < 51; ++i)
    line.SetPosition(i, {3.5f * std::cos(static_cast<float>(i) * 0.2f), 3.5f * std::sin(static_cast<float>(i) * 0.23f)});

  // The label is an interface text on a canvas, as the game's screens have them.
  auto& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Engine::Canvas>();
  auto& labelObject = world.CreateObject("Label", &canvas.transform());
  auto& rect = labelObject.AddComponent<Engine::RectTransform>();
  rect.anchorMin = {0.0f, 1.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.sizeDelta = {0.0f, 160.0f};
  auto& label = labelObject.AddComponent<Engine::Text>();
  label.text = "Level 12";
  label.fontSize = 72.0f;
  label.alignment = Engine::TextAlign::Center;

  Engine::OffscreenTarget target(width, height);
  if (!target.ok()) {
    state.SkipWithError("no offscreen target");
    return;
  }
  Engine::DrawList list;
  for (auto _ : state) {
    Engine::SceneDrawer::Build(world, list, width, height);
    target.Draw(list);
  }
  state.SetItemsProcessed(state.iterations());  // items per second = frames per second
  world.Clear();
}
BENCHMARK(BM_OffscreenFrame_100Sprites_51PointLine_OneLabel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond);

}  // namespace
