// Runner scripts: any JSON given to --script, played against the Sandbox scene for a few
// dozen frames, so calls, spawns, touches and services controls with strange arguments
// reach the game.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/services/FolderGameServices.h"

namespace {
// The project's own content, read once: every input plays against the real Sandbox.
const Engine::Content& ProjectContent() {
  static const std::unique_ptr<Engine::Content> content = [] {
    auto c = std::make_unique<Engine::Content>();
    RegisterGameTypes(c->types());
    Engine::LogCapture quiet;
    c->Load(CRITTERLOOP_CONTENT_DIR);
    return c;
  }();
  return *content;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto j = Engine::ParseJson(Fuzz::Text(data, size), error);
  if (!j) return 0;
  Engine::LogCapture log;
  const Script script = Script::FromJson(*j, "fuzz.json");
  Engine::WorldDef def;
  def.content = const_cast<Engine::Content*>(&ProjectContent());
  def.dataDir = std::filesystem::temp_directory_path() / ("critterloop-fuzz-script-" + std::to_string(::getpid()));
  Engine::World world(def);
  Engine::InstallBox2DPhysics(world);
  // Services actions reach real services: sign-ins, failures and delays of every kind.
  Engine::InstallFolderGameServices(world, {def.dataDir / "services", "fuzz"});
  world.LoadSceneNow("Sandbox");
  ScriptPlayer player(script, world, nullptr);
  player.AfterFrame(false);
  for (int frame = 0; frame < 40 && !player.done(); ++frame) {
    world.Step(1.0f / 60.0f);
    player.AfterFrame(true);
  }
  return 0;
}
