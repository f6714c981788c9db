#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "persistence/DataSaveLoad.h"
#include "platform/assets/Content.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/FolderGameServices.h"
#include "services/SocialIntegration.h"

namespace TestSupport {

/// A kill campaign's test, run signed out (false) and signed in (true): the game's types in
/// its content, and a data folder of its own, named after the test and removed after it.
class KillCampaignTest : public ::testing::TestWithParam<bool> {
 protected:
  explicit KillCampaignTest(const std::string& folderPrefix) {
    RegisterGameTypes(content.types());
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dataDir = std::filesystem::temp_directory_path() / (folderPrefix + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dataDir);
  }
  ~KillCampaignTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  /// `rounds` times: `work` runs in a child, which is killed with SIGKILL after
  /// `waitMicroseconds(round, random)`; then `check(round)` reads what a new run finds, and
  /// the campaign ends early when it returns false.
  template <class Wait, class Work, class Check>
  void Campaign(int rounds, Wait waitMicroseconds, Work work, Check check) {
    std::mt19937 random(2026);
    for (int round = 0; round < rounds; ++round) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        Engine::LogCapture quiet;
        work();
        ::_exit(0);
      }
      ::usleep(static_cast<useconds_t>(waitMicroseconds(round, random)));
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      if (!check(round)) return;
    }
  }

  Engine::Content content;
  std::filesystem::path dataDir;
};

/// One run of the game on a campaign's data folder, signed in to folder services in that
/// folder or not. A campaign's run builds its records' objects, then calls SignIn.
class CampaignRun {
 public:
  CampaignRun(Engine::Content& content, const std::filesystem::path& dataDir, bool signedIn, std::uint32_t seed = 1)
      : content_(content) {
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dataDir;
    def.seed = seed;
    world_ = std::make_unique<Engine::World>(def);
    scope_ = std::make_unique<Engine::World::Scope>(*world_);
    if (signedIn) services_ = &Engine::InstallFolderGameServices(*world_, {dataDir / "services", "tester"});
  }
  ~CampaignRun() {
    world_->Clear();
    scope_.reset();
  }
  CampaignRun(const CampaignRun&) = delete;
  CampaignRun& operator=(const CampaignRun&) = delete;

  Engine::World& world() { return *world_; }
  void Build(const char* spec) {
    Engine::ObjectBuilder builder(*world_, &content_, "kill campaign");
    builder.Build(Engine::Json::parse(spec));
    builder.Finish();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step(1.0f / 60.0f);
  }
  /// The sign-in attempt ends, as the game's start ends it, and the records load (and
  /// whatever else `settled` waits for), then three frames more.
  void SignIn(const std::function<bool()>& settled = {}) {
    if (services_) {
      services_->Authenticate({});
      Step(2);
    }
    SocialIntegration::SignInCallback(services_ && services_->IsAuthenticated());
    for (int i = 0; i < 40 && (DataSaveLoad::IsLoading() || (settled && !settled())); ++i) Step();
    Step(3);
  }

 protected:
  Engine::Content& content_;

 private:
  std::unique_ptr<Engine::World> world_;
  std::unique_ptr<Engine::World::Scope> scope_;
  Engine::FolderGameServices* services_ = nullptr;
};

}  // namespace TestSupport
