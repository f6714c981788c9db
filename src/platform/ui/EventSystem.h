#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"

namespace Engine {

class World;

/// Turns each frame's touches into interface events: it finds what each finger is over
/// (the top-most raycast-target graphic across the canvases, front canvas first, then draw
/// order, masks honoured) and sends pointer down, up and click, and begin drag, drag and end
/// drag, to the nearest handler on that object or its ancestors (see ExecuteEvents).
///
/// It runs in the world's input phase, just after the touch record is built, so every
/// Update of the frame already sees the interface's answer for this frame's touches. A
/// scene need not place one: the first canvas to switch on makes one ("EventSystem", kept
/// across scene loads). One placed in a scene takes over from that one; a second placed
/// one stays idle with a warning.
class EventSystem : public Component {
  ENGINE_TYPE_NAME(EventSystem)

 public:
  /// How far (screen pixels) a finger must move from where it went down before a drag
  /// begins; smaller wobbles still click.
  int pixelDragThreshold = 10;

  /// The event system at work, or nullptr when none is (no canvas has switched on yet).
  static EventSystem* current();
  /// The event system at work, made in the world when there is none.
  static EventSystem& Ensure(World& world);

  /// Whether the game should leave this finger to the interface: from the frame it goes
  /// down to the frame it lifts, whether it went down over an interface element (a stroke
  /// begun on the playfield stays the game's even as it crosses a button). For a finger
  /// whose press this system did not see begin, whether it is over an element now. False
  /// for a finger not on the screen.
  bool IsPointerOverGameObject(int pointerId) const;
  /// What this system knows of a finger on the screen; nullptr for one that is not.
  /// Good for this frame only.
  const PointerEventData* GetPointer(int pointerId) const;

  /// Every object with a live raycast-target graphic under the screen point, top first.
  static void RaycastAll(Vector2 screenPixels, std::vector<Handle<GameObject>>& topFirst);

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    Vector2 lastEventPosition;  // where the previous drag event left off
    bool pressSeen = false;
    bool downOverInterface = false;
  };

  void Process();
  void Press(Pointer& p);
  void Drag(Pointer& p);
  void Release(Pointer& p, bool allowClick);

  std::map<int, std::unique_ptr<Pointer>> pointers_;
  int system_ = 0;  // the input-phase frame system that runs Process
  bool hooked_ = false;
  bool madeOnDemand_ = false;
};

}  // namespace Engine
