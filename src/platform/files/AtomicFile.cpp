#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/World.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {
bool Failed(const fs::path& path) {
  if (World* world = World::TryCurrent()) world->Service<FailedWrites>().files.push_back(path);
  return false;
}


/// A temporary name beside `path` that is this write's alone: the process, a count and a
/// random part, opened with O_EXCL so that a name taken by anyone else is never reused.
int OpenOwnTemporary(const fs::path& path, fs::path& temp) {
  static std::atomic<unsigned> count{0};
  static const unsigned salt = std::random_device{}();
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u.%08x", static_cast<long>(::getpid()), count.fetch_add(1),
                  salt ^ static_cast<unsigned>(attempt * 2654435761u));
    temp = path.string() + suffix;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

/// Temporaries of `path` that a crashed write left behind: the plain "<name>.tmp" of older
/// versions, and those of a process that is no longer running. A live writer's is left be.
void RemoveLeftovers(const fs::path& path) {
  std::error_code ec;
  const std::string prefix = path.filename().string() + ".tmp";
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    bool stale = name.size() == prefix.size();
    if (!stale && name[prefix.size()] == '.') {
      const long pid = std::strtol(name.c_str() + prefix.size() + 1, nullptr, 10);
      stale = pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    if (stale) fs::remove(entry.path(), ec);
  }
}
}  // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path temp;
  const int fd = OpenOwnTemporary(path, temp);
  if (fd < 0) return Failed(path);
  // The file a player (or a tool of theirs) gave other permissions keeps them.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(temp.c_str());
      return Failed(path);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // Close whether or not the flush worked: a failed write must not keep the file open.
  const bool flushed = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!flushed || !closed) {
    ::unlink(temp.c_str());
    return Failed(path);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return Failed(path);
  }
  RemoveLeftovers(path);
  // The rename itself must reach the disk too: sync the folder.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<fs::path> AtomicFile::KeepAside(const fs::path& path) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path aside = path.string() + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n));
    // A hard link fails when the name is taken, so nothing kept aside before is ever
    // replaced; the original name goes only once the copy has its new one.
    if (::link(path.c_str(), aside.c_str()) == 0) {
      ::unlink(path.c_str());
      return aside;
    }
    if (errno == EEXIST) continue;
    // A folder that takes no hard links: a rename that refuses to replace.
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, std::uintmax_t maxBytes) {
  // A device or a pipe (/dev/zero) never ends, and an oversized file is no file of ours.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  if (const auto size = fs::file_size(path, ec); ec || size > maxBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

}  // namespace Engine
