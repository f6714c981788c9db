#pragma once

#include <memory>
#include <vector>

#include "platform/core/WorldService.h"

namespace Engine {
class World;
}
class TerrariumDecorationData;

/// A world's catalogue registry: the terrarium's assets enabled in that world, in the order
/// they were enabled. The first look at it enables every catalogue asset of the world's
/// content (in name order), as the engine enables a data asset once it is loaded; closing
/// the world disables them again. Each world keeps its own, so two worlds in one process
/// (two tests) never share a placed count or a registry.
class TerrariumCatalogue final : public Engine::WorldService {
 public:
  explicit TerrariumCatalogue(Engine::World& world) : world_(world) {}
  ~TerrariumCatalogue() override;

  /// The world's registry, its content's assets enabled on first use.
  static TerrariumCatalogue& Of(Engine::World& world);
  /// The current world's, or nullptr without a world.
  static TerrariumCatalogue* Current();

  std::vector<std::shared_ptr<TerrariumDecorationData>> decorations;

 private:
  void EnableAll();

  Engine::World& world_;
  bool started_ = false;
};
