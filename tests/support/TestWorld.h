#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/assets/Content.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/box2d/Box2DPhysics.h"

namespace TestSupport {

/// What each behaviour test starts from: every game type registered, an empty content set,
/// and a world with Box2D physics, a private data folder, the build's sounds, seed 1 and a
/// phone screen. The world owns every service a test touches, so nothing carries over to
/// the next test.
class TestWorld : public ::testing::Test {
 protected:
  TestWorld() : world(Definition(content, dataDir)) {
    RegisterGameTypes(content.types());
    Engine::InstallBox2DPhysics(world);
  }
  // The world is emptied before the fixture's own members go, since the objects' last
  // callbacks may still write to them.
  void TearDown() override { world.Clear(); }
  ~TestWorld() override {
    world.Clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  /// Steps frames of 1/60 s.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }

  /// Builds objects from a JSON description, as a scene file would.
  Engine::GameObject* Build(const Engine::Json& spec) {
    Engine::ObjectBuilder builder(world, &content, "test");
    Engine::GameObject* o = builder.Build(spec);
    builder.Finish();
    return o;
  }

  Engine::Content content;
  std::filesystem::path dataDir = FreshDataDir();
  Engine::World world;

 private:
  static std::filesystem::path FreshDataDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("critterloop-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    return dir;
  }
  static Engine::WorldDef Definition(Engine::Content& content, const std::filesystem::path& dataDir) {
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dataDir;
    def.soundFolder = CRITTERLOOP_SOUND_DIR;
    def.seed = 1;
    return def;
  }
};

}  // namespace TestSupport
