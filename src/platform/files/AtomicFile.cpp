#include "platform/files/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {
bool Failed(const fs::path& path) {
  if (World* world = World::TryCurrent()) world->Service<FailedWrites>().files.push_back(path);
  return false;
}
}  // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failed(path);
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
  // The rename itself must reach the disk too: sync the folder.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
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
