#include "capture/GameCursor.h"

#include <cassert>

#include "capture/ILineBreaker.h"
#include "foundations/utilities/ShapeUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/input/Handheld.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/reflection/Fields.h"

using Engine::Vector2;

namespace {
constexpr const char* kVibrateKey = "vibrate";
}  // namespace

void GameCursor::Describe(Engine::Fields& fields) {
  fields("TargetCollisionLayer", TargetCollisionLayer)("lineInterval", lineInterval)("lineMaxLength", lineMaxLength)(
      "muteIconVibrate", muteIconVibrate)("doubleDamage", doubleDamage)("goldenCUrsor", goldenCUrsor)(
      "normalCursor", normalCursor)("indicator", indicator);
  fields.State("linePositions", linePositions);
  fields.State("canDrawLine", canDrawLine);
  fields.State("vibrate", vibrate);
  fields.State("captureObjects", captureObjects_.size());
  fields.Operation("ToggleVibrate", [this] { ToggleVibrate(); });
  fields.Operation("ResetActivateCursor", [this] { ResetActivateCursor(); });
  fields.Operation("DeactivateCursor", [this] { DeactivateCursor(); });
  fields.Operation("BreakCircle", [this] { BreakCircle(); });
  fields.Operation("ClearCaptureObjectList", [this] { ClearCaptureObjectList(); });
}

void GameCursor::Awake() {
  if (_instance && _instance.Get() != this) {
    Engine::Destroy(&gameObject());  // there is only ever one cursor
    return;
  }
  _instance = handleAs<GameCursor>();
  if (auto* line = gameObject().GetComponent<Engine::LineRenderer>()) lineRenderer = line->handleAs<Engine::LineRenderer>();
}

void GameCursor::OnDestroy() {
  if (_instance.Get() == this) _instance = nullptr;
}

void GameCursor::OnEnable() {
  if (_instance.Get() == this) ResetActivateCursor();
}

void GameCursor::Start() {
  if (indicator) indicator->SetActive(false);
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
    case Engine::TouchPhase::Began: InputStart(); break;
    case Engine::TouchPhase::Ended: InputEnd(); break;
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

void GameCursor::AddCaptureObject(ICaptureObject* object) {
  if (!object) return;
  captureObjects_.push_back(object);
  auto* component = dynamic_cast<Engine::Component*>(object);
  captureLives_.push_back(component ? component->handle() : Engine::Handle<Engine::Component>());
  captureTracked_.push_back(component != nullptr);
}

void GameCursor::RemoveCaptureObject(std::size_t index) {
  captureObjects_.erase(captureObjects_.begin() + static_cast<std::ptrdiff_t>(index));
  captureLives_.erase(captureLives_.begin() + static_cast<std::ptrdiff_t>(index));
  captureTracked_.erase(captureTracked_.begin() + static_cast<std::ptrdiff_t>(index));
}

void GameCursor::ClearCaptureObjectList() {
  captureObjects_.clear();
  captureLives_.clear();
  captureTracked_.clear();
}

void GameCursor::ResetActivateCursor() {
  InputEnd();
  gameObject().SetActive(true);
}

void GameCursor::DeactivateCursor() {
  InputEnd();
  ClearCaptureObjectList();
  gameObject().SetActive(false);
}

void GameCursor::BreakCircle() {
  canDrawLine = false;
  Vibrate();
}

Vector2 GameCursor::GetLinePoint(int index) const {
  assert(index >= 0 && index < GetLinePositionsCount());  // callers ask only for recorded points
  return linePositions[static_cast<std::size_t>(index)];
}

void GameCursor::Vibrate() const {
  if (vibrate) Engine::Handheld::Vibrate();
}

void GameCursor::InputStart() {
  canDrawLine = true;
  if (indicator) indicator->SetActive(true);
  if (auto* sprite = gameObject().GetComponent<Engine::SpriteRenderer>())
    sprite->sprite = doubleDamage && doubleDamage->Value() ? goldenCUrsor : normalCursor;
}

void GameCursor::InputUpdate(Vector2 screenPosition) {
  const Engine::Camera* camera = Engine::Camera::main();
  const Vector2 cursor = camera ? camera->ScreenToWorldPoint(screenPosition) : screenPosition;
  transform().SetPosition(cursor);
  if (!canDrawLine) return;

  if (linePositions.size() >= 3) {
    Engine::RaycastHit2D hit;
    if (ShapeUtilities::Poly::LineCast2DShape(linePositions, TargetCollisionLayer, hit)) {
      canDrawLine = false;
      Vibrate();
      linePositions.clear();
      captureShape.clear();
      if (Engine::Collider2D* collider = hit.collider.Get()) {
        for (const auto& c : collider->gameObject().components()) {
          if (auto* breaker = dynamic_cast<ILineBreaker*>(c.get())) {
            breaker->OnLineBreak();
            break;
          }
        }
      }
    } else if (Vector2::Distance(cursor, linePositions.back()) > 0.0f && CloseLoop(cursor)) {
      ResolveLoop();
    }
  }

  // Recording.
  if (static_cast<int>(linePositions.size()) > lineMaxLength) linePositions.erase(linePositions.begin());
  if (!linePositions.empty() && Vector2::Distance(linePositions.back(), transform().position()) <= lineInterval) return;
  linePositions.push_back(cursor);
  CalculateLineRenderer();
}

bool GameCursor::CloseLoop(Vector2 cursor) {
  const std::size_t count = linePositions.size();
  const Vector2 last = linePositions.back();
  // The segment ending at the last point is never tested: it always touches the live one.
  for (std::size_t i = 0; i + 2 < count; ++i) {
    if (!ShapeUtilities::Poly::LineSegmentIntersection(linePositions[i], linePositions[i + 1], last, cursor)) continue;
    captureShape.insert(captureShape.end(), linePositions.begin() + static_cast<std::ptrdiff_t>(i),
                        linePositions.end() - 1);
    // What remains is the part before the crossing, then the last point: a second loop can
    // close on it in the same stroke.
    linePositions.erase(linePositions.begin() + static_cast<std::ptrdiff_t>(i), linePositions.end() - 1);
    return true;
  }
  return false;
}

void GameCursor::ResolveLoop() {
  std::vector<std::size_t> caught;
  const std::size_t n = captureObjects_.size();
  for (std::size_t i = 0; i < n && i < captureObjects_.size(); ++i) {
    if (!Alive(i)) continue;
    ICaptureObject* object = captureObjects_[i];
    if (ShapeUtilities::Poly::ContainsPoint(captureShape, object->GetVec2Position())) {
      object->OnCaptureSuccess();
      if (object->ShouldRemoveFromList()) caught.push_back(i);
    } else {
      object->OnCaptureMiss();
    }
  }
  // Removed after the pass, never while it runs.
  for (auto it = caught.rbegin(); it != caught.rend(); ++it) RemoveCaptureObject(*it);
  CompleteCircle();
  captureShape.clear();
  CalculateLineRenderer();
}

void GameCursor::InputEnd() {
  linePositions.clear();
  captureShape.clear();
  CalculateLineRenderer();
  canDrawLine = false;
  for (std::size_t i = 0; i < captureObjects_.size(); ++i) {
    if (Alive(i)) captureObjects_[i]->OnCaptureMiss();
  }
  if (indicator) indicator->SetActive(false);
}

void GameCursor::CompleteCircle() { OnObjectCapture.Raise(); }

void GameCursor::CalculateLineRenderer() {
  Engine::LineRenderer* line = lineRenderer.Get();
  if (!line) return;
  line->SetPositionCount(static_cast<int>(linePositions.size()));
  for (std::size_t i = 0; i < linePositions.size(); ++i) line->SetPosition(static_cast<int>(i), linePositions[i]);
}
