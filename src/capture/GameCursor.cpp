/*
 * Turns the first finger's touches into a drawn line and resolves the loops it makes. Update
 * passes each touch phase to InputStart, InputUpdate or InputEnd. InputUpdate moves the marker,
 * tests the line against hazards, then against itself, and last records the new point. CloseLoop
 * moves a loop's points from linePositions to captureShape, and ResolveLoop tells the listed
 * objects the outcome. canDrawLine gates all of this: InputStart sets it, and a cut, BreakCircle
 * or InputEnd clears it, after which the finger only moves the marker until the next touch.
 */
#include "capture/GameCursor.h"

#include <algorithm>
#include <string>

#include "capture/ILineBreaker.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/input/Handheld.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/reflection/Fields.h"

using Engine::Vector2;

namespace {
ENGINE_SUBSYSTEM("GameCursor");
constexpr const char* kVibrateKey = "vibrate";
}  // namespace

void GameCursor::Describe(Engine::Fields& fields) {
  fields("TargetCollisionLayer", TargetCollisionLayer)("lineInterval", lineInterval)(
      "lineMaxLength", lineMaxLength, Engine::Clamp<int>{0, kMostLinePoints})(
      "muteIconVibrate", muteIconVibrate)("doubleDamage", doubleDamage)("goldenCUrsor", goldenCUrsor)(
      "normalCursor", normalCursor)("indicator", indicator)("nearlyClosedLength", nearlyClosedLength)(
      "nearlyClosedDistance", nearlyClosedDistance);
  fields.State("linePositions", linePositions);
  fields.State("canDrawLine", canDrawLine);
  fields.State("vibrate", vibrate);
  fields.State("captureObjects", captureObjects_.size());
  fields.Operation("ToggleVibrate", &GameCursor::ToggleVibrate);
  fields.Operation("ResetActivateCursor", &GameCursor::ResetActivateCursor);
  fields.Operation("DeactivateCursor", &GameCursor::DeactivateCursor);
  fields.Operation("BreakCircle", &GameCursor::BreakCircle);
  fields.Operation("ClearCaptureObjectList", &GameCursor::ClearCaptureObjectList);
}

void GameCursor::Awake() {
  Singleton::Awake();  // there is only ever one cursor
  if (!IsInstance()) return;
  if (auto* line = gameObject().GetComponent<Engine::LineRenderer>()) lineRenderer = line->handleAs<Engine::LineRenderer>();
}

// A surplus cursor must not reset or activate itself, hence the check.
void GameCursor::OnEnable() {
  if (IsInstance()) ResetActivateCursor();
}

void GameCursor::Start() {
  if (indicator) indicator->SetActive(false);
  // The first run stores 1, so vibration starts switched on. A stored 1 makes the flag false below
  // and ToggleVibrate turns it true; a stored 0 ends as false.
  if (!Engine::PlayerPrefs::HasKey(kVibrateKey)) Engine::PlayerPrefs::SetInt(kVibrateKey, 1);
  // Flipped once more by ToggleVibrate, which also shows the mute icon and stores the value.
  vibrate = !(Engine::PlayerPrefs::GetInt(kVibrateKey) == 1);
  ToggleVibrate();
  gameObject().SetActive(false);  // the play modes switch the cursor on
}

void GameCursor::Update() {
  if (Engine::Input::touchCount() == 0) return;
  const Engine::Touch touch = Engine::Input::GetTouch(0);  // other fingers are ignored
  switch (touch.phase) {
    case Engine::TouchPhase::Moved:
    case Engine::TouchPhase::Stationary: InputUpdate(touch.position); break;
    case Engine::TouchPhase::Began:
      // InputStart clears strokeStarted_, so StrokeFrom has to come after it or the starting point
      // would be lost.
      InputStart();
      StrokeFrom(touch.position);
      break;
    case Engine::TouchPhase::Ended:
      // Asked before InputEnd, which clears canDrawLine and would make the answer false.
      if (NearlyClosed()) OnLoopNearlyClosed.Raise();
      InputEnd();
      break;
    case Engine::TouchPhase::Canceled: break;
  }
}

void GameCursor::ToggleVibrate() {
  vibrate = !vibrate;
  if (muteIconVibrate) muteIconVibrate->SetActive(!vibrate);
  Engine::PlayerPrefs::SetInt(kVibrateKey, vibrate ? 1 : 0);
}

void GameCursor::AssignCaptureObjects(std::vector<ICaptureObject*> objects) {
  ClearCaptureObjectList();
  for (ICaptureObject* o : objects) AddCaptureObject(o);
}

// Null is ignored, but duplicates are not filtered: an object added twice is told twice. An object
// that is no component always reads as alive, so its owner must take it off the list before
// destroying it.
void GameCursor::AddCaptureObject(ICaptureObject* object) {
  if (!object) return;
  auto* component = dynamic_cast<Engine::Component*>(object);
  captureObjects_.push_back({object, component ? component->handle() : Engine::Handle<Engine::Component>(),
                             component != nullptr});
}

std::vector<ICaptureObject*> GameCursor::CaptureObjects() const {
  std::vector<ICaptureObject*> out;
  for (const CaptureEntry& e : captureObjects_) {
    if (e.alive()) out.push_back(e.object);
  }
  return out;
}

void GameCursor::ClearCaptureObjectList() { captureObjects_.clear(); }

void GameCursor::ResetActivateCursor() {
  InputEnd();
  gameObject().SetActive(true);
}

void GameCursor::DeactivateCursor() {
  // Ends the stroke while the list is still full, so the listed objects get their last
  // OnCaptureMiss before they are dropped.
  InputEnd();
  ClearCaptureObjectList();
  gameObject().SetActive(false);
}

// Stops the recording but leaves the points drawn; they go when InputEnd runs.
void GameCursor::BreakCircle() {
  canDrawLine = false;
  Vibrate();
}

Vector2 GameCursor::GetLinePoint(int index) const {
  ENGINE_FAIL_IF_V(index < 0 || index >= GetLinePositionsCount(),
                   "GetLinePoint: point " + std::to_string(index) + " of a line of " +
                       std::to_string(GetLinePositionsCount()),
                   Vector2{});
  return linePositions[static_cast<std::size_t>(index)];
}

void GameCursor::Vibrate() const {
  if (vibrate) Engine::Handheld::Vibrate();
}

void GameCursor::InputStart() {
  canDrawLine = true;
  strokeStarted_ = false;
  strokeClosed_ = false;
  strokeLength_ = 0.0f;
  if (indicator) indicator->SetActive(true);
  if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>()) {
    // Chosen once per touch: a change of doubleDamage during a stroke shows at the next one.
    sprite->sprite = doubleDamage && doubleDamage->Value() ? goldenCUrsor : normalCursor;
    sprite->SetEnabled(true);
  }
}

void GameCursor::InputUpdate(Vector2 screenPosition) {
  const Engine::Camera* camera = Engine::Camera::main();
  // Without a main camera, screen pixels are taken as world units.
  const Vector2 cursor = camera ? camera->ScreenToWorldPoint(screenPosition) : screenPosition;
  transform().SetPosition(cursor);
  if (!canDrawLine) return;
  // The stroke's own course, kept apart from the line (which forgets its oldest points).
  if (!strokeStarted_) {
    // Update has already set the start through StrokeFrom; this serves callers that drive
    // InputStart and InputUpdate themselves.
    strokeStarted_ = true;
    strokeStart_ = strokeEnd_ = cursor;
  }
  strokeLength_ += Vector2::Distance(strokeEnd_, cursor);
  strokeEnd_ = cursor;

  // Three points are the fewest that leave CloseLoop a segment to test. The hazard test comes
  // first, so a line that is touched and crosses itself in the same update is cut and catches
  // nothing.
  if (linePositions.size() >= 3) {
    Engine::RaycastHit2D hit;
    if (ShapeUtilities::Poly::LineCast2DShape(linePositions, TargetCollisionLayer, hit)) {
      canDrawLine = false;
      Vibrate();
      // Control still reaches the recording below, which adds the cursor as the only point and
      // redraws, so the cut line disappears at once.
      linePositions.clear();
      captureShape.clear();
      if (Engine::Collider2D* collider = hit.collider.Get()) {
        for (const auto& c : collider->gameObject().components()) {
          if (auto* breaker = dynamic_cast<ILineBreaker*>(c.get())) {
            breaker->OnLineBreak();
            // Just the first line breaker found on the object is told.
            break;
          }
        }
      }
    } else if (Vector2::Distance(cursor, linePositions.back()) > 0.0f && CloseLoop(cursor)) {
      ResolveLoop();
    }
  }

  // Recording. The cap is read as it stands (code may set it), so a line never runs away
  // and the oldest point goes only when there is one.
  const int cap = std::clamp(lineMaxLength, 0, kMostLinePoints);
  // With a cap of 50, a line of 51 points drops to 50 here and the push below brings it back to
  // 51.
  if (!linePositions.empty() && static_cast<int>(linePositions.size()) > cap) linePositions.erase(linePositions.begin());
  if (!linePositions.empty() && Vector2::Distance(linePositions.back(), transform().position()) <= lineInterval) return;
  linePositions.push_back(cursor);
  CalculateLineRenderer();
}

// Tests the live segment, from the last recorded point to the cursor, against the older ones. The
// oldest crossing wins, which gives the largest loop. The caller must make sure the line is not
// empty.
bool GameCursor::CloseLoop(Vector2 cursor) {
  const std::size_t count = linePositions.size();
  const Vector2 last = linePositions.back();
  // The segment ending at the last point is never tested: it always touches the live one.
  for (std::size_t i = 0; i + 2 < count; ++i) {
    if (!ShapeUtilities::Poly::LineSegmentIntersection(linePositions[i], linePositions[i + 1], last, cursor)) continue;
    // With points 0 to 5 and a crossing between 1 and 2, captureShape receives points 1 to 4 and
    // the line keeps 0 and 5. The points are appended, so captureShape must be empty beforehand;
    // ResolveLoop sees to that.
    captureShape.insert(captureShape.end(), linePositions.begin() + static_cast<std::ptrdiff_t>(i),
                        linePositions.end() - 1);
    // What remains is the part before the crossing, then the last point: a second loop can
    // close on it in the same stroke.
    linePositions.erase(linePositions.begin() + static_cast<std::ptrdiff_t>(i), linePositions.end() - 1);
    return true;
  }
  return false;
}

void GameCursor::StrokeFrom(Vector2 screenPosition) {
  const Engine::Camera* camera = Engine::Camera::main();
  strokeStart_ = strokeEnd_ = camera ? camera->ScreenToWorldPoint(screenPosition) : screenPosition;
  strokeStarted_ = true;
}

// With the default settings, a stroke 7 units long that ends 1 unit from its start counts, while
// one 5 units long does not. A cut stroke never counts, since canDrawLine is false by then.
bool GameCursor::NearlyClosed() const {
  return canDrawLine && strokeStarted_ && !strokeClosed_ && strokeLength_ >= nearlyClosedLength &&
         Vector2::Distance(strokeStart_, strokeEnd_) <= nearlyClosedDistance;
}

void GameCursor::ResolveLoop() {
  strokeClosed_ = true;
  std::vector<ICaptureObject*> caught;
  // A callback may add to the list; those wait for the next loop. Entries are copied, so
  // the list may grow under the pass.
  const std::size_t n = captureObjects_.size();
  // The second bound ends the pass early if a callback shortens the list.
  for (std::size_t i = 0; i < n && i < captureObjects_.size(); ++i) {
    const CaptureEntry entry = captureObjects_[i];
    if (!entry.alive()) continue;
    if (ShapeUtilities::Poly::ContainsPoint(captureShape, entry.object->GetVec2Position())) {
      entry.object->OnCaptureSuccess();
      if (entry.object->ShouldRemoveFromList()) caught.push_back(entry.object);
    } else {
      entry.object->OnCaptureMiss();
    }
  }
  // Removed after the pass, never while it runs.
  std::erase_if(captureObjects_, [&](const CaptureEntry& e) {
    return std::find(caught.begin(), caught.end(), e.object) != caught.end();
  });
  // Listeners run after the caught objects have left the list but before captureShape is cleared,
  // so they can still read the loop.
  CompleteCircle();
  captureShape.clear();
  // Needed here because InputUpdate returns before its own redraw when the finger is within
  // lineInterval of the last point.
  CalculateLineRenderer();
}

// Also runs when the cursor is enabled, reset or deactivated, so listed objects can get a miss
// without any stroke having been drawn.
void GameCursor::InputEnd() {
  linePositions.clear();
  captureShape.clear();
  CalculateLineRenderer();
  canDrawLine = false;
  // A copy: a miss may change the list.
  const std::vector<CaptureEntry> listed = captureObjects_;
  for (const CaptureEntry& e : listed) {
    if (e.alive()) e.object->OnCaptureMiss();
  }
  if (indicator) indicator->SetActive(false);
  // A finger that is up has no place on the screen: the marker shows only while it draws.
  if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

void GameCursor::CompleteCircle() { OnObjectCapture.Raise(); }

void GameCursor::CalculateLineRenderer() {
  Engine::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  // The count is set before the points are filled in; an empty path sets it to 0 and leaves
  // nothing to draw.
  line->SetPositionCount(static_cast<int>(linePositions.size()));
  for (std::size_t i = 0; i < linePositions.size(); ++i) line->SetPosition(static_cast<int>(i), linePositions[i]);
}
