#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Camera;
class Text;
}  // namespace Engine

/// Shares a picture of the game: the camera's view rendered at `width` x `height` into
/// "shared_img.png" in the cache folder (replacing the last one), then handed to the share
/// sheet (on the desktop: a dated copy in the pictures folder, whose place the label says).
class ShareButton : public Engine::Component {
  ENGINE_TYPE_NAME(ShareButton)

 public:
  static constexpr const char* kFileName = "shared_img.png";

  Engine::Handle<Engine::Camera> renderCamera;  // setting: the main camera when unset
  std::string subject;                          // setting
  std::string text;                             // setting
  int width = 1080;                             // setting: pixels
  int height = 1920;                            // setting
  Engine::Handle<Engine::Text> resultText;      // setting: tells the player where it went
  Engine::Hook onShared;                        // setting: after the share sheet answered

  void Share();
  void Describe(Engine::Fields& fields) override;

 private:
  Engine::Routine TakeScreenshotAndShare();
};
