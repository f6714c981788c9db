#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/clock/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Operations.h"
#include "platform/sdl/OffscreenTarget.h"

namespace TestSupport {

/// The game's own Main scene, as a fresh install starts it headless (its content, a private
/// data folder, no game services, seed 0), for tests that play it as a player would and look
/// at what it draws. Buttons are clicked by path; the picture is drawn offscreen.
class MainScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The desktop's own settings are this test's: none, whatever the machine's user chose.
    if (const char* was = std::getenv("XDG_CONFIG_HOME")) savedConfigHome_ = was;
    ::setenv("XDG_CONFIG_HOME", (dataDir / "config").c_str(), 1);
    CommandLine options;
    options.headless = true;
    options.scene = "Main";
    options.dataDir = dataDir.string();
    options.services = CommandLine::Services::None;
    options.noAnalytics = true;
    // A June morning: no seasonal gift or menu comes in front of what these tests look at,
    // whatever day they run on.
    options.now = Engine::ClockTime{std::chrono::sys_days{std::chrono::year{2026} / 6 / 10} + std::chrono::hours{10}};
    ASSERT_TRUE(session.Start(options, "Main"));
    Step(3);  // everything has started
    // A fresh install asks for the terms before anything else; these players accept them.
    if (Showing("/Canvas/Terms/Panel")) {
      Click("/Canvas/Terms/Panel/Card/Accept");
      Step(3);
    }
  }
  void TearDown() override {
    session.world().Clear();
    if (savedConfigHome_) ::setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  ~MainScene() override {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  Engine::World& world() { return session.world(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world().Step(1.0f / 60.0f);
  }
  /// Steps until this many more seconds have passed: real seconds, which go on while the
  /// game is paused (unpaused, the game's seconds are the same).
  void Seconds(double seconds) {
    const double real = world().time().realTime + seconds;
    while (world().time().realTime + 1e-9 < real) Step();
  }

  bool Showing(const std::string& path) {
    Engine::GameObject* object = world().Find(path);
    return object && object->activeInHierarchy();
  }
  /// Calls an operation as a designer's hook or a script does ("Button.Click").
  void Call(const std::string& path, const std::string& operation, const Engine::Json& args = Engine::Json::array()) {
    Engine::GameObject* object = world().Find(path);
    ASSERT_NE(object, nullptr) << "no object at " << path;
    const Engine::World::Scope current(world());
    const Engine::CallOutcome outcome = Engine::CallOperation(*object, operation, args);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
  }
  void Click(const std::string& path) { Call(path, "Button.Click"); }
  /// Taps "Got it" on the cards of species new to this fresh install, as a player would.
  void DismissCritterCards() {
    for (int i = 0; i < 10 && Showing("/Canvas/Critter Card"); ++i) Click("/Canvas/Critter Card/Card/Got it");
  }

  /// The picture as the player sees it now.
  std::unique_ptr<Engine::OffscreenTarget> Picture(int width = 270, int height = 480) {
    auto target = std::make_unique<Engine::OffscreenTarget>(width, height);
    if (target->ok()) target->DrawWorld(world());
    return target;
  }

  /// The mean colour of a box of the picture (screen pixels, bottom-left origin).
  static Engine::OffscreenTarget::Pixel Mean(const Engine::OffscreenTarget& picture, int x0, int y0, int w, int h) {
    long r = 0, g = 0, b = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const auto p = picture.At(x, y);
        r += p.r;
        g += p.g;
        b += p.b;
      }
    const long n = std::max(1L, static_cast<long>(w) * h);
    return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255};
  }

  Engine::LogCapture log;  // a fresh install's reads of files it has not written yet say so
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                  ("critterloop-main-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  GameSession session;

 private:
  std::optional<std::string> savedConfigHome_;
};

}  // namespace TestSupport
