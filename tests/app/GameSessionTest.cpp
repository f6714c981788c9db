/*
 * Starts sessions in the test process from command-line arguments and looks at the services their
 * worlds were given. The arguments go through the same parser as the program's, then the fixture
 * forces a headless run in a temporary folder. Sessions of one process share that folder's path,
 * so each stands in a block of its own and is gone before the next begins.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "platform/clock/Clock.h"
#include "platform/files/AppFolders.h"
#include "platform/net/NetworkClock.h"
#include "platform/services/FolderGameServices.h"

namespace {

namespace fs = std::filesystem;

/// A session started as the program would start it from these arguments.
struct StartedSession {
  // The checks are EXPECT because googletest's ASSERT macros cannot be used in a constructor. The
  // headless flag and the folder are set after parsing, so they override whatever the arguments
  // say.
  explicit StartedSession(const std::vector<std::string>& args) {
    std::string error;
    auto options = CommandLine::Parse(args, error);
    EXPECT_TRUE(options) << error;
    options->headless = true;
    options->dataDir = dataDir.string();
    EXPECT_TRUE(session.Start(*options, "Sandbox"));
  }
  ~StartedSession() {
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }
  fs::path dataDir = fs::temp_directory_path() / ("critterloop-session-" + std::to_string(::getpid()));
  GameSession session;
};

TEST(GameSessionTest, TheSessionGetsTheFolderServicesUnlessToldNoneAndTheClockAndDeviceItIsGiven) {
  {
    StartedSession started({"--now", "2026-12-24T10:00:00Z", "--device-id", "bench-7", "--services-user", "tester"});
    Engine::World& world = started.session.world();
    EXPECT_EQ(world.Service<Engine::WorldClock>().fixedStart(), Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
    EXPECT_EQ(world.Service<Engine::AppFolders>().DeviceUniqueIdentifier(), "bench-7");
    // The cast gives null both for no services and for services of another kind, so the assertion
    // covers both before the pointer is used.
    auto* services = dynamic_cast<Engine::FolderGameServices*>(Engine::GameServicesOf(world));
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->folder(), started.dataDir / "services") << "the data folder's, by default";
    EXPECT_EQ(services->profileName(), "tester");
  }
  {
    StartedSession started({"--services", "none"});
    EXPECT_EQ(Engine::GameServicesOf(started.session.world()), nullptr);
    // Without --now the clock has no fixed start.
    EXPECT_FALSE(started.session.world().Service<Engine::WorldClock>().fixedStart());
  }
  {
    StartedSession started({"--services-dir", "/tmp/critterloop-elsewhere"});
    auto* services = dynamic_cast<Engine::FolderGameServices*>(Engine::GameServicesOf(started.session.world()));
    ASSERT_NE(services, nullptr);
    // The given folder is used as it stands, not placed below the data folder.
    EXPECT_EQ(services->folder(), "/tmp/critterloop-elsewhere");
  }
}

// A headless run keeps to the device clock unless a time server is given, so that it
// replays from --now and never asks the network on its own.
TEST(GameSessionTest, AHeadlessSessionAsksTheTimeServerItIsGivenAndNoneByDefault) {
  {
    StartedSession started({});
    EXPECT_FALSE(started.session.world().Service<Engine::NetworkClock>().server());
  }
  {
    StartedSession started({"--time-server", "127.0.0.1:12323"});
    // The text is split at the colon into the host and a numeric port.
    EXPECT_EQ(started.session.world().Service<Engine::NetworkClock>().server(), (Engine::TimeServer{"127.0.0.1", 12323}));
  }
}

}  // namespace
