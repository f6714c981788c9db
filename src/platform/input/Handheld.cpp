#include "platform/input/Handheld.h"

#include "platform/core/Log.h"

namespace Engine {
namespace {
std::function<void()>& Vibrator() {
  static std::function<void()> vibrator;
  return vibrator;
}
}  // namespace

void Handheld::Vibrate() {
  if (const auto& v = Vibrator()) {
    v();
    return;
  }
  Log::Info("Vibrate");
}

void Handheld::SetVibrator(std::function<void()> vibrate) { Vibrator() = std::move(vibrate); }

}  // namespace Engine
