// Content files: any JSON a designer (or a damaged disk) could put under content/. It is
// read as the project settings, as an asset or template file, and as a scene, and whatever
// loads is run for a few frames, so bad settings meet the components that use them.
#include <string>

#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Template.h"
#include "platform/core/reflection/LoadContext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto j = Engine::ParseJson(Fuzz::Text(data, size), error);
  if (!j) return 0;
  Fuzz::FuzzWorld fuzz;
  Engine::LoadContext ctx;
  fuzz.world().projectSettings() = Engine::ProjectSettings::FromJson(*j, ctx);

  const auto type = j->is_object() ? j->find("type") : j->end();
  const bool scene = type != j->end() && type->is_string() && type->get_ref<const std::string&>() == "Scene";
  if (scene) {
    fuzz.content.BuildSceneJson(fuzz.world(), *j, "fuzz.json");
  } else {
    fuzz.content.LoadAssets({{"fuzz.json", *j}});
    for (const auto& tmpl : fuzz.content.FindAll<Engine::Template>()) fuzz.world().Instantiate(*tmpl);
  }
  for (int i = 0; i < 3; ++i) fuzz.world().Step(1.0f / 60.0f);
  return 0;
}
