#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Engine {

InputSystem::InputSystem(World& world)
    : world_(world), system_(world.AddFrameSystem(FramePhase::Input, [this] { BuildFrame(); })) {}

InputSystem::~InputSystem() { world_.RemoveFrameSystem(system_); }

ITouchSource& InputSystem::PointerSource(PointerKind kind) {
  return kind == PointerKind::Mouse ? static_cast<ITouchSource&>(mouse_) : fingers_;
}

void InputSystem::BuildFrame() {
  std::vector<TouchEvent>& events = scratch_;
  const PointerKind other = pointer_ == PointerKind::Mouse ? PointerKind::Touch : PointerKind::Mouse;
  // The stream not read is emptied every frame, so it never delivers a stale stroke later.
  events.clear();
  PointerSource(other).Drain(events);
  events = std::move(handover_);
  handover_.clear();
  script_.Drain(events);
  PointerSource(pointer_).Drain(events);
  // The wheel is the mouse's: it counts while the mouse is the pointer, and is dropped with
  // the rest of the mouse's stream while a touch screen is.
  const float mouseWheel = mouse_.TakeWheel();
  const float wheel = script_.TakeWheel() + (pointer_ == PointerKind::Mouse ? mouseWheel : 0.0f);

  if (!replay_.empty()) {
    frame_ = std::move(replay_.front());
    replay_.pop_front();
    tracker_.Adopt(frame_.touches);
    keys_.clear();
    return;
  }
  tracker_.Advance(events);
  frame_.touches = tracker_.touches();
  frame_.keysDown = std::move(keys_);
  keys_.clear();
  frame_.wheel = wheel;
}

void InputSystem::SetPointerKind(PointerKind kind) {
  if (kind == pointer_) return;
  ITouchSource& old = PointerSource(pointer_);
  old.CancelAll();
  old.Drain(handover_);
  pointer_ = kind;
}

void InputSystem::PressKey(Key key) {
  if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

void InputSystem::PlayFrame(InputFrame frame) { replay_.push_back(std::move(frame)); }

void InputSystem::Reset() {
  frame_ = {};
  tracker_.Reset();
  script_.Reset();
  mouse_.Reset();
  fingers_.Reset();
  pointer_ = PointerKind::Mouse;
  handover_.clear();
  keys_.clear();
  replay_.clear();
}

}  // namespace Engine
