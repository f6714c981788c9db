#include "platform/input/MouseTouchSource.h"

#include "platform/core/Screen.h"

namespace Engine {
namespace {
Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }
}  // namespace

void MouseTouchSource::OnMouseButton(bool down, float x, float y) {
  // A repeated press or a release with nothing pressed (the press happened outside the
  // window) would start or end a stroke the game never saw the other end of.
  if (down == pressed_) return;
  pressed_ = down;
  pending_.push_back({down ? TouchEvent::Kind::Down : TouchEvent::Kind::Up, kFingerId, FromWindow(x, y)});
}

void MouseTouchSource::OnMouseMove(float x, float y) {
  if (!pressed_) return;
  pending_.push_back({TouchEvent::Kind::Move, kFingerId, FromWindow(x, y)});
}

void MouseTouchSource::OnMouseCancel() {
  if (!pressed_) return;
  pressed_ = false;
  pending_.push_back({TouchEvent::Kind::Cancel, kFingerId, {}});
}

void MouseTouchSource::Drain(std::vector<TouchEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void MouseTouchSource::Reset() {
  pending_.clear();
  pressed_ = false;
  wheel_ = 0.0f;
}

}  // namespace Engine
