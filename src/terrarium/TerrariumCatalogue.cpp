#include "terrarium/TerrariumCatalogue.h"

#include "platform/core/ContentLibrary.h"
#include "platform/core/World.h"
#include "terrarium/TerrariumDecorationData.h"

TerrariumCatalogue& TerrariumCatalogue::Of(Engine::World& world) {
  TerrariumCatalogue& catalogue = world.Service<TerrariumCatalogue>();
  if (!catalogue.started_) {
    // Marked first: a handler of OnAdd that looks at the registry sees it filling up rather
    // than starting it again.
    catalogue.started_ = true;
    catalogue.EnableAll();
  }
  return catalogue;
}

TerrariumCatalogue* TerrariumCatalogue::Current() {
  Engine::World* world = Engine::World::TryCurrent();
  return world ? &Of(*world) : nullptr;
}

void TerrariumCatalogue::EnableAll() {
  const Engine::ContentLibrary* content = world_.content();
  if (!content) return;
  const Engine::World::Scope current(world_);
  for (const auto& asset : content->Assets())
    if (auto entry = std::dynamic_pointer_cast<TerrariumDecorationData>(asset)) entry->OnEnable(*this);
}

TerrariumCatalogue::~TerrariumCatalogue() {
  // Last enabled, first disabled; each takes itself out of the list.
  const auto entries = decorations;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) (*it)->OnDisable(*this);
}
