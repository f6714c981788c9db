/*
 * Takes a picture through a camera, writes it to the cache folder and gives it to the share sheet.
 * Share settles which camera to use and starts a routine, which waits for the end of the frame,
 * renders the file and passes it on with a callback. Each missing piece (capture service, camera,
 * sheet) ends the routine early, and onShared then does not run.
 */
#include "services/ShareButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Text.h"

namespace {
/// "Pictures/critterloop-2026-12-24-100000.png": the folder a player knows it by, and the file.
std::string ShortPlace(const std::string& target) {
  const std::filesystem::path path(target);
  // A path without a folder gives just the file name.
  return (path.parent_path().filename() / path.filename()).string();
}
}  // namespace

void ShareButton::Describe(Engine::Fields& fields) {
  fields("renderCamera", renderCamera)("subject", subject)("text", text)("width", width, Engine::Range<int>{1, 8192})(
      "height", height, Engine::Range<int>{1, 8192})("resultText", resultText)("onShared", onShared);
  fields.Operation("Share", &ShareButton::Share);
}

void ShareButton::Share() {
  // The main camera found here is kept in renderCamera, so later shares use it again while its
  // handle holds.
  if (!renderCamera)
    if (Engine::Camera* main = Engine::Camera::main()) renderCamera = main->handleAs<Engine::Camera>();
  StartRoutine(TakeScreenshotAndShare());
}

Engine::Routine ShareButton::TakeScreenshotAndShare() {
  // The frame as the player saw it: taken once it has been drawn.
  auto drawn = Engine::EndOfFrame();
  co_await drawn;
  Engine::World& world = gameObject().world();
  Engine::CameraCapture* capture = world.FindService<Engine::CameraCapture>();
  // Read after the wait, since the camera may have gone during the frame.
  Engine::Camera* camera = renderCamera.Get();
  if (!capture || !camera) {
    Engine::Log::Warning(capture ? "No camera to take the picture with" : "This game cannot take pictures here");
    co_return;
  }
  const std::filesystem::path file = world.Service<Engine::AppFolders>().CacheDir() / kFileName;
  if (!capture->RenderToPng(*camera, width, height, file)) co_return;
  Engine::ShareSheet* sheet = Engine::ShareSheet::Current();
  if (!sheet) {
    Engine::Log::Warning("No share sheet here: the picture stays in " + file.string());
    co_return;
  }
  // The sheet may answer after this component is destroyed; the handle then gives null and just
  // the log line is written.
  auto self = handleAs<ShareButton>();
  sheet->Share(file, subject, text, [self](const std::string& result, const std::string& target) {
    Engine::Log::Info("Share result: " + result + ", selected app: " + target);
    ShareButton* button = self.Get();
    if (!button) return;
    if (Engine::Text* label = button->resultText.Get())
      label->text = result == "Shared" ? "Saved in " + ShortPlace(target) : "The picture could not be saved";
    // Runs for any result, failure included; the label alone tells the two apart.
    button->onShared.Invoke();
  });
}
