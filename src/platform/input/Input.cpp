/*
 * A static front for the current world's InputSystem, which holds all the state. Reads of touches,
 * keys and the wheel go through frame(), which falls back to an empty frame when no world is
 * running. The sources, the pointer kind and the calls that feed or reset input go through
 * System() and have no such fallback.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <string>

#include "platform/core/Guard.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Input");

InputSystem& System() { return World::Current().Service<InputSystem>(); }

const InputFrame& NoInput() {
  // Static, because frame() returns a reference that must outlive the call.
  static const InputFrame none;
  return none;
}

}  // namespace

const InputFrame& Input::frame() {
  World* world = World::TryCurrent();
  return world ? world->Service<InputSystem>().frame() : NoInput();
}

int Input::touchCount() { return static_cast<int>(frame().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = frame().touches;
  // The index is a place in this frame's list, from 0 to touchCount() - 1; anything else gives a
  // default Touch.
  ENGINE_FAIL_IF_V(index < 0 || index >= static_cast<int>(touches.size()),
                   "GetTouch: index " + std::to_string(index) + " is outside this frame's " +
                       std::to_string(touches.size()) + " touches",
                   Touch{});
  return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(Key key) {
  const auto& keys = frame().keysDown;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

float Input::mouseWheel() { return frame().wheel; }

ScriptedTouchSource& Input::script() { return System().script(); }
MouseTouchSource& Input::mouse() { return System().mouse(); }
FingerTouchSource& Input::fingers() { return System().fingers(); }
PointerKind Input::pointerKind() { return System().pointerKind(); }
void Input::SetPointerKind(PointerKind kind) { System().SetPointerKind(kind); }
void Input::PressKey(Key key) { System().PressKey(key); }
void Input::PlayFrame(InputFrame frame) { System().PlayFrame(std::move(frame)); }
void Input::Reset() { System().Reset(); }

}  // namespace Engine
