/*
 * Decides where the game keeps its data and cache, which identifier the device reports, and
 * whether this process holds the data folder's lock. An empty dataDir_ or deviceId_ means "look it
 * up", so the environment is read on each such call. The identifier comes from the one given, then
 * the machine id, then a file in the data folder. Current gives the running world's instance, or
 * one shared default.
 */
#include "platform/files/AppFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <random>

#include "platform/core/World.h"
#include "platform/files/AtomicFile.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppName = "critterloop";

fs::path XdgDir(const char* variable, const char* homeFallback) {
  // A relative XDG folder counts as unset, as the XDG rules say: it would put the player's
  // data wherever the game happened to be started from.
  if (const char* v = std::getenv(variable); v && *v && fs::path(v).is_absolute())
    return fs::path(v) / kAppName;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / homeFallback / kAppName;
  return fs::temp_directory_path() / kAppName;
}

// A failed creation is not reported here: the path comes back all the same, and the failure shows
// when a file is opened in it.
fs::path Ensure(fs::path dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

// FNV-1a, 64 bits: enough to turn the machine id into an identifier of our own.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Hex(std::uint64_t a, std::uint64_t b) {
  // Two zero-padded groups of 16 digits and the closing null make 33, so the text is 32 characters
  // for any input, the length the kept id is checked against.
  char buffer[33];
  std::snprintf(buffer, sizeof buffer, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return buffer;
}

}  // namespace

AppFolders::AppFolders(World& world) : dataDir_(world.definition().dataDir), deviceId_(world.definition().deviceId) {}

AppFolders::AppFolders(fs::path dataDir, std::string deviceId)
    : dataDir_(std::move(dataDir)), deviceId_(std::move(deviceId)) {}

const AppFolders& AppFolders::Current() {
  static const AppFolders xdg;
  World* world = World::TryCurrent();
  return world ? world->Service<AppFolders>() : xdg;
}

fs::path AppFolders::DataDir() const {
  return Ensure(dataDir_.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : dataDir_);
}

fs::path AppFolders::CacheDir() const {
  return Ensure(dataDir_.empty() ? XdgDir("XDG_CACHE_HOME", ".cache") : dataDir_ / "cache");
}

std::string AppFolders::DeviceUniqueIdentifier() const {
  if (!deviceId_.empty()) return deviceId_;
  for (const char* source : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (auto id = AtomicFile::Read(source)) {
      while (!id->empty() && (id->back() == '\n' || id->back() == ' ')) id->pop_back();
      if (!id->empty()) {
        const std::string salted = std::string(kAppName) + ":" + *id;
        // Two hashes of different texts fill the 32 digits. Changing either text changes the
        // identifier on every machine that has a machine id.
        return Hex(Fnv1a(salted), Fnv1a(salted + ":device"));
      }
    }
  }
  const fs::path kept = DataDir() / "device.id";
  if (auto id = AtomicFile::Read(kept); id && id->size() == 32) return *id;
  // Not the game's generator: making an id must not change a seeded run.
  std::random_device entropy;
  auto word = [&] { return (static_cast<std::uint64_t>(entropy()) << 32) | entropy(); };
  const std::string made = Hex(word(), word());
  AtomicFile::Write(kept, made);
  return made;
}

AppFolders::FolderLock::FolderLock(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // Close-on-exec keeps a program started by the game from inheriting the descriptor, and with it
  // the lock.
  fd_ = ::open((dataDir / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  // errno is read before close, which may overwrite it.
  state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
  ::close(fd_);
  fd_ = -1;
}

AppFolders::FolderLock::~FolderLock() {
  // Closing the descriptor releases the lock; the ".lock" file itself stays in the folder.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace Engine
