/*
 * Copies a picture into a folder at once and reports the outcome later through a queue. Share does
 * the file work and adds an Answer due in the next frame; the frame system registered by the
 * constructor calls the answers that have come due. With no folder given, each share looks one up
 * from the environment and user-dirs.dirs.
 */
#include "platform/services/ShareSheet.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace Engine {
namespace {

std::filesystem::path Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

/// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs: a path in quotes, "$HOME/" at
/// its start the only thing replaced.
std::filesystem::path FromUserDirs(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  // The first line starting with the key decides. A missing file, an unclosed quote or a relative
  // value gives an empty path, which makes XdgPicturesFolder fall back to Pictures.
  while (std::getline(in, line)) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    if (line.rfind(key, 0) != 0) continue;
    const auto end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    // The slash goes too: "$HOME/Art" leaves "Art". With "/Art" the right side would be absolute,
    // and operator/ would drop the home folder.
    if (value.rfind("$HOME/", 0) == 0) return Home() / value.substr(6);
    if (value == "$HOME") return Home();
    if (!value.empty() && value[0] == '/') return value;
    return {};
  }
  return {};
}

}  // namespace

ShareSheet* ShareSheet::Current() {
  World* world = World::TryCurrent();
  return world ? world->FindService<ShareSheet>() : nullptr;
}

std::filesystem::path PicturesFolderShare::XdgPicturesFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path configDir = config && *config ? std::filesystem::path(config) : Home() / ".config";
  std::filesystem::path folder = FromUserDirs(configDir / "user-dirs.dirs");
  if (folder.empty()) folder = Home() / "Pictures";
  return folder;
}

PicturesFolderShare::PicturesFolderShare(World& world, std::filesystem::path folder) : world_(world), folder_(std::move(folder)) {
  system_ = world.AddFrameSystem(FramePhase::Answers, [this] {
    const std::int64_t frame = world_.time().frameCount;
    // Due answers leave the queue before the first is called: a callback may call Share again,
    // whose push_back on answers_ would invalidate this loop's iterators.
    std::vector<Answer> due;
    for (auto it = answers_.begin(); it != answers_.end();) {
      if (it->dueFrame <= frame) {
        due.push_back(std::move(*it));
        it = answers_.erase(it);
      } else {
        ++it;
      }
    }
    for (Answer& a : due) a.call();
  });
}

// The system's lambda captures this, so it must not outlive the object. Answers still queued are
// dropped uncalled.
PicturesFolderShare::~PicturesFolderShare() { world_.RemoveFrameSystem(system_); }

void PicturesFolderShare::Share(const std::filesystem::path& file, const std::string& /*subject*/,
                                const std::string& /*text*/, Done done) {
  const std::filesystem::path folder = folder_.empty() ? XdgPicturesFolder() : folder_;
  const LocalTime now = Clock::LocalNow();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "critterloop-%04d-%02d-%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path target;
  bool copied = false;
  // A taken name makes copy_file return false without an error, so the next is tried: stamp.png,
  // stamp-2.png, up to stamp-99.png. An error ends the loop at once.
  for (int n = 1; n < 100 && !copied; ++n) {
    target = folder / (std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)) + ".png");
    ec.clear();
    // skip_existing: another picture of the same second is never written over.
    copied = std::filesystem::copy_file(file, target, std::filesystem::copy_options::skip_existing, ec) && !ec;
    if (ec) break;
  }
  std::string result = copied ? "Shared" : "Failed";
  std::string where = copied ? target.string() : std::string();
  if (!copied) Log::Warning("The picture could not be copied to " + folder.string() + (ec ? ": " + ec.message() : std::string()));
  answers_.push_back({world_.time().frameCount + 1, [done = std::move(done), result, where] {
                        if (done) done(result, where);
                      }});
}

}  // namespace Engine
