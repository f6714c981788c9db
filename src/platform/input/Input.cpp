#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "platform/core/World.h"
#include "platform/input/TouchTracker.h"

namespace Engine {
namespace {

struct InputState {
  const World* world = nullptr;  // only compared, never used: it may be gone
  int hook = 0;                  // the attached world's input hook
  InputFrame frame;
  TouchTracker tracker;
  ScriptedTouchSource script;
  MouseTouchSource mouse;
  FingerTouchSource fingers;
  PointerKind pointer = PointerKind::Mouse;
  std::vector<TouchEvent> handover;  // cancels from a pointer stream just switched off
  std::vector<Key> keys;
  std::deque<InputFrame> replay;
  std::vector<TouchEvent> scratch;
};

InputState& S() {
  static InputState s;
  return s;
}

ITouchSource& PointerSource(PointerKind kind) {
  return kind == PointerKind::Mouse ? static_cast<ITouchSource&>(S().mouse) : S().fingers;
}

PointerKind Other(PointerKind kind) {
  return kind == PointerKind::Mouse ? PointerKind::Touch : PointerKind::Mouse;
}

void BuildFrame() {
  InputState& s = S();
  std::vector<TouchEvent>& events = s.scratch;
  // The stream not read is emptied every frame, so it never delivers a stale stroke later.
  events.clear();
  PointerSource(Other(s.pointer)).Drain(events);
  events = std::move(s.handover);
  s.handover.clear();
  s.script.Drain(events);
  PointerSource(s.pointer).Drain(events);

  if (!s.replay.empty()) {
    s.frame = std::move(s.replay.front());
    s.replay.pop_front();
    s.tracker.Adopt(s.frame.touches);
    s.keys.clear();
    return;
  }
  s.tracker.Advance(events);
  s.frame.touches = s.tracker.touches();
  s.frame.keysDown = std::move(s.keys);
  s.keys.clear();
}

}  // namespace

void Input::Attach(World& world) {
  InputState& s = S();
  if (s.world == &world) world.RemoveFrameHook(s.hook);  // attached again: one build a frame
  s.world = &world;
  s.frame = {};
  s.tracker.Reset();
  s.script.Reset();
  s.mouse.Reset();
  s.fingers.Reset();
  s.pointer = PointerKind::Mouse;
  s.handover.clear();
  s.keys.clear();
  s.replay.clear();
  // A hook left in an older world that is still alive does nothing once another is attached.
  const World* mine = &world;
  s.hook = world.AddFrameHook(FramePhase::Input, [mine] {
    if (S().world == mine) BuildFrame();
  });
}

int Input::touchCount() { return static_cast<int>(S().frame.touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = S().frame.touches;
  // The game asks only for indices below touchCount().
  assert(index >= 0 && index < static_cast<int>(touches.size()));
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) {
  const auto& keys = S().frame.keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const InputFrame& Input::frame() { return S().frame; }

ScriptedTouchSource& Input::script() { return S().script; }
MouseTouchSource& Input::mouse() { return S().mouse; }
FingerTouchSource& Input::fingers() { return S().fingers; }

PointerKind Input::pointerKind() { return S().pointer; }

void Input::SetPointerKind(PointerKind kind) {
  InputState& s = S();
  if (kind == s.pointer) return;
  ITouchSource& old = PointerSource(s.pointer);
  old.CancelAll();
  old.Drain(s.handover);
  s.pointer = kind;
}

void Input::PressKey(Key key) {
  auto& keys = S().keys;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

void Input::PlayFrame(InputFrame frame) { S().replay.push_back(std::move(frame)); }

}  // namespace Engine
