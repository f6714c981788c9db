#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/WorldService.h"

namespace Engine {

class World;

/// The phone's share sheet: a file handed on with a subject and a text. The answer comes in
/// a later frame, with the result ("Shared", "Failed") and where the file went.
class ShareSheet : public WorldService {
 public:
  using Done = std::function<void(const std::string& result, const std::string& target)>;
  virtual void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text, Done done) = 0;
  /// The current world's share sheet, or nullptr.
  static ShareSheet* Current();
};

/// The desktop's share sheet: the picture is copied into the player's pictures folder (the
/// XDG one: XDG_PICTURES_DIR in user-dirs.dirs, else ~/Pictures) as
/// "critterloop-YYYY-MM-DD-HHMMSS.png" in local time (a second share in the same second
/// gets "-2", "-3", ...), never over another file. The answer's target is the copy's path.
class PicturesFolderShare final : public ShareSheet {
 public:
  /// `folder` empty: the XDG pictures folder, looked up at each share.
  PicturesFolderShare(World& world, std::filesystem::path folder = {});
  ~PicturesFolderShare() override;
  void Share(const std::filesystem::path& file, const std::string& subject, const std::string& text, Done done) override;

  /// The XDG pictures folder of this user.
  static std::filesystem::path XdgPicturesFolder();

 private:
  World& world_;
  std::filesystem::path folder_;
  struct Answer {
    std::int64_t dueFrame;
    std::function<void()> call;
  };
  std::vector<Answer> answers_;
  int system_ = 0;
};

}  // namespace Engine
