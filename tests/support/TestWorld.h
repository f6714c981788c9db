#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/assets/Content.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"

namespace TestSupport {

/// A fresh world with every game type registered, an empty content set, a private data
/// folder and a fixed seed: what each behaviour test starts from.
class TestWorld : public ::testing::Test {
 protected:
  TestWorld() : world(&content) {
    RegisterGameTypes(content.types());
    content.Attach(world);
    Engine::Input::Attach(world);
    dataDir = std::filesystem::temp_directory_path() /
              ("critterloop-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    Engine::AppFolders::SetOverride(dataDir);
    Engine::PlayerPrefs::Reload();
    Engine::Random::InitState(1);
    Engine::Screen::Reset();  // the screen size is shared by every test
  }
  // The world is emptied before the fixture's own members go, since the objects' last
  // callbacks may still write to them.
  void TearDown() override { world.Clear(); }
  ~TestWorld() override {
    world.Clear();
    Engine::PlayerPrefs::Reload();
    Engine::AppFolders::SetOverride({});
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
  Engine::World world;
  std::filesystem::path dataDir;
};

}  // namespace TestSupport
