#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;
using Engine::AppFolders;

namespace {

/// Gives each test its own HOME and XDG variables under a temporary root, and puts the
/// originals back afterwards.
class AppFoldersTest : public ::testing::Test {
 protected:
  AppFoldersTest() {
    root = fs::temp_directory_path() /
           ("critterloop-folders-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // Work inside the root, so that a relative folder wrongly taken from a variable lands
    // there rather than in the source tree.
    fs::create_directories(root);
    startDir = fs::current_path();
    fs::current_path(root);
    for (auto& v : saved) v.value = Get(v.name);
    Set("HOME", (root / "home").string());
    Unset("XDG_DATA_HOME");
    Unset("XDG_CACHE_HOME");
  }
  ~AppFoldersTest() override {
    for (auto& v : saved) v.value ? Set(v.name, *v.value) : Unset(v.name);
    std::error_code ec;
    fs::current_path(startDir, ec);
    fs::remove_all(root, ec);
  }

  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
  static void Unset(const char* name) { ::unsetenv(name); }

  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  Saved saved[3] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}, {"XDG_CACHE_HOME", {}}};
  fs::path root;
  fs::path startDir;
};

TEST_F(AppFoldersTest, FoldersFollowTheXdgVariablesWithHomeFallbacks) {
  const fs::path home = root / "home";
  struct Case {
    const char* label;
    std::optional<std::string> variable;  // the same value for both variables
    fs::path data, cache;
  };
  const Case cases[] = {
      {"absolute", (root / "xdg").string(), root / "xdg/critterloop", root / "xdg/critterloop"},
      {"unset", std::nullopt, home / ".local/share/critterloop", home / ".cache/critterloop"},
      {"empty", "", home / ".local/share/critterloop", home / ".cache/critterloop"},
      // The XDG rules call a relative path invalid: it would land wherever the game was
      // started from.
      {"relative", "relative/xdg", home / ".local/share/critterloop", home / ".cache/critterloop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME"}) c.variable ? Set(name, *c.variable) : Unset(name);
    const AppFolders xdg;
    EXPECT_EQ(xdg.DataDir(), c.data);
    EXPECT_EQ(xdg.CacheDir(), c.cache);
    EXPECT_TRUE(fs::is_directory(c.data)) << "made on first use";
    EXPECT_TRUE(fs::is_directory(c.cache)) << "made on first use";
  }
}

TEST_F(AppFoldersTest, AWorldsDataFolderHoldsItsDataAndItsCacheOthersUseTheXdgOnes) {
  Set("XDG_DATA_HOME", (root / "xdg-data").string());
  Set("XDG_CACHE_HOME", (root / "xdg-cache").string());
  const fs::path chosen = root / "chosen";

  Engine::WorldDef def;
  def.dataDir = chosen;
  Engine::World world(def);
  EXPECT_EQ(AppFolders::Current().DataDir(), chosen);
  EXPECT_EQ(AppFolders::Current().CacheDir(), chosen / "cache");
  EXPECT_TRUE(fs::is_directory(chosen / "cache"));

  Engine::World plain;  // the newest world is current
  EXPECT_EQ(AppFolders::Current().DataDir(), root / "xdg-data/critterloop");
  EXPECT_EQ(AppFolders::Current().CacheDir(), root / "xdg-cache/critterloop");
}

TEST_F(AppFoldersTest, DeviceIdentifierIsStableHexAndNotTheMachineId) {
  const AppFolders first(root / "first");
  const std::string id = first.DeviceUniqueIdentifier();
  EXPECT_EQ(first.DeviceUniqueIdentifier(), id);

  ASSERT_EQ(id.size(), 32u) << id;
  for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;

  // The machine id is shared by every program on the machine; handing it out would let
  // anyone link the player's data across them.
  for (const char* source : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (auto machine = Engine::AtomicFile::Read(source); machine && machine->size() >= 32) {
      EXPECT_EQ(id.find(machine->substr(0, 32)), std::string::npos) << source;
      // With a machine id, the identifier belongs to the machine, not to one data folder.
      EXPECT_EQ(AppFolders(root / "second").DeviceUniqueIdentifier(), id);
    }
  }
}

TEST_F(AppFoldersTest, AWorldMadeWithADeviceIdentifierReportsThatOneAndKeepsNone) {
  Engine::WorldDef def;
  def.dataDir = root / "replay";
  def.deviceId = "test-device.1";
  Engine::World world(def);
  EXPECT_EQ(AppFolders::Current().DeviceUniqueIdentifier(), "test-device.1");
  EXPECT_FALSE(fs::exists(root / "replay/device.id")) << "a chosen identifier is not the machine's to keep";
  EXPECT_NE(AppFolders(root / "replay").DeviceUniqueIdentifier(), "test-device.1");
}

}  // namespace
