#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameTypes.h"
#include "platform/assets/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/box2d/Box2DPhysics.h"

namespace Fuzz {

/// What each input runs in: the game's types, an empty content set and a world with physics,
/// its data in a folder of this process's own. Log lines are collected rather than printed:
/// bad input is expected to be reported, and only a crash is a finding.
class FuzzWorld {
 public:
  FuzzWorld() : dataDir_(std::filesystem::temp_directory_path() / ("critterloop-fuzz-" + std::to_string(::getpid()))) {
    RegisterGameTypes(content.types());
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dataDir_;
    world_.emplace(def);
    Engine::InstallBox2DPhysics(*world_);
  }
  ~FuzzWorld() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  Engine::World& world() { return *world_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  Engine::Content content;
  Engine::LogCapture log;

 private:
  std::filesystem::path dataDir_;
  std::optional<Engine::World> world_;
};

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
