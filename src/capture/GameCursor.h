#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "capture/ICaptureObject.h"
#include "foundations/Singleton.h"
#include "foundations/variables/BoolVariable.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/LineRenderer.h"

/// The player's finger: while it is down the cursor records its path as a line, cuts the line
/// when a hazard touches it, and when the path crosses itself cuts the loop out, tells every
/// listed capture object whether the loop caught it, and raises OnObjectCapture. One stroke
/// can close several loops in a row. Exactly one cursor exists; play modes switch it on/off.
/// Its marker (a sprite on its object) shows only while the finger is down.
class GameCursor : public Singleton<GameCursor> {
  ENGINE_TYPE_NAME(GameCursor)

 public:
  using ObjectCapture = Engine::Event<>;
  /// Raised after every closed loop.
  static inline ObjectCapture OnObjectCapture;
  /// Raised when a lifted stroke came back near where it began without ever crossing
  /// itself: a loop meant but not closed. What catches is not changed by it.
  static inline Engine::Event<> OnLoopNearlyClosed;

  // Instance(): the single cursor, or nullptr. Its position is the finger's last world position.

  // Settings.
  /// Physics layers whose colliders cut the line (bit n for layer n).
  std::uint32_t TargetCollisionLayer = 0;
  /// World units the finger must move from the last recorded point before the next one.
  float lineInterval = 0.5f;
  /// The line keeps at most this many points plus the newest.
  int lineMaxLength = 50;
  /// The most points lineMaxLength may ask for: a line across the whole field many times.
  static constexpr int kMostLinePoints = 1000;
  /// A stroke is a loop meant but not closed when it is at least this long (world units)
  /// and ends at most `nearlyClosedDistance` from where it began.
  float nearlyClosedLength = 6.0f;
  float nearlyClosedDistance = 1.5f;
  Engine::Handle<Engine::GameObject> muteIconVibrate;
  std::shared_ptr<BoolVariable> doubleDamage;
  std::string goldenCUrsor;
  std::string normalCursor;
  Engine::Handle<Engine::GameObject> indicator;

  // State.
  Engine::Handle<Engine::LineRenderer> lineRenderer;  // found on the same object
  std::vector<Engine::Vector2> linePositions;         // the recorded path, oldest first
  std::vector<Engine::Vector2> captureShape;          // the loop being resolved
  bool canDrawLine = false;
  bool vibrate = true;

  void Describe(Engine::Fields& fields) override;

  void ToggleVibrate();
  void AssignCaptureObjects(std::vector<ICaptureObject*> objects);
  void AddCaptureObject(ICaptureObject* object);
  void ClearCaptureObjectList();
  /// The capture objects listed now, in the order they were added (gone ones left out).
  std::vector<ICaptureObject*> CaptureObjects() const;
  void ResetActivateCursor();
  void DeactivateCursor();
  void BreakCircle();
  std::vector<Engine::Vector2> GetLinePoints() const { return linePositions; }
  /// The recorded point at index (0 = oldest); index must be below the count.
  Engine::Vector2 GetLinePoint(int index) const;
  int GetLinePositionsCount() const { return static_cast<int>(linePositions.size()); }

  // The steps of a stroke, driven by the first finger each frame.
  void InputStart();
  void InputUpdate(Engine::Vector2 screenPosition);
  void InputEnd();
  void CompleteCircle();
  void CalculateLineRenderer();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool CloseLoop(Engine::Vector2 cursor);
  /// The stroke's course begins where the finger went down.
  void StrokeFrom(Engine::Vector2 screenPosition);
  /// Whether the stroke ending now came back near its start without closing a loop.
  bool NearlyClosed() const;
  void ResolveLoop();
  void Vibrate() const;

  /// A listed capture object. One that is a component is held through its handle as well,
  /// so that once it is destroyed it is skipped, never called.
  struct CaptureEntry {
    ICaptureObject* object = nullptr;  // raw: a component's is used only while `life` reads alive
    Engine::Handle<Engine::Component> life;  // set when the object is a component
    bool isComponent = false;
    bool alive() const { return !isComponent || static_cast<bool>(life); }
  };

  std::vector<CaptureEntry> captureObjects_;
  // The stroke being drawn: where it began, how far it went, whether it closed a loop.
  Engine::Vector2 strokeStart_{};
  Engine::Vector2 strokeEnd_{};
  float strokeLength_ = 0.0f;
  bool strokeStarted_ = false;
  bool strokeClosed_ = false;
};
