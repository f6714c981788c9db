/*
 * Converts points between screen pixels, the viewport (0 to 1 across the screen) and the world for
 * an orthographic camera, and picks the current world's main camera. Conversions between screen
 * and world pass through the viewport, where HalfExtents() supplies the size of the view and the
 * transform its position and rotation. Awake() enters a camera in its world's CameraList, which
 * main() scans and the destructor removes it from.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/core/WorldService.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {

// A world's awoken cameras, in the order they woke; a camera leaves when it is destroyed.
// Cameras are few, so main() scans this rather than the scene tree.
struct CameraList final : WorldService {
  explicit CameraList(World&) {}
  std::vector<Camera*> cameras;
};

// A smallest view height, so a zero or negative size from content never divides by zero.
constexpr float kMinOrthographicSize = 1e-4f;

}  // namespace

Camera::~Camera() {
  // A camera that never awoke was not listed, so there is nothing to remove.
  if (!awake_) return;
  if (auto* list = gameObject().world().FindService<CameraList>()) std::erase(list->cameras, this);
}

void Camera::Awake() {
  gameObject().world().Service<CameraList>().cameras.push_back(this);
  awake_ = true;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Camera* Camera::main() {
  const World* world = World::TryCurrent();
  const auto* list = world ? world->FindService<CameraList>() : nullptr;
  if (!list) return nullptr;
  Camera* firstLive = nullptr;
  for (Camera* c : list->cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject().destroyPending()) continue;
    // A live tagged camera wins wherever it stands in the list; otherwise the live one that woke
    // first is used.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!firstLive) firstLive = c;
  }
  return firstLive;
}

Vector2 Camera::HalfExtents() const {
  // orthographicSize is half the view's height: 5 at an aspect of 1.6 gives half extents of 8 by
  // 5.
  const float half = std::max(orthographicSize, kMinOrthographicSize);
  return {half * aspect(), half};
}

Vector2 Camera::ScreenToViewportPoint(Vector2 screenPixels) const {
  return {screenPixels.x / static_cast<float>(Screen::width()),
          screenPixels.y / static_cast<float>(Screen::height())};
}

Vector2 Camera::ViewportToScreenPoint(Vector2 viewport) const {
  return {viewport.x * static_cast<float>(Screen::width()),
          viewport.y * static_cast<float>(Screen::height())};
}

Vector2 Camera::ViewportToWorldPoint(Vector2 viewport) const {
  const Vector2 half = HalfExtents();
  // Maps 0..1 to -1..1 around the centre: with half extents 8 by 5, viewport (0.75, 0.5) gives the
  // offset (4, 0), which is then rotated and moved with the camera.
  const Vector2 offset{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y};
  const Transform& t = transform();
  return t.position() + offset.Rotated(t.rotation());
}

Vector2 Camera::WorldToViewportPoint(Vector2 world) const {
  const Transform& t = transform();
  // Undoes ViewportToWorldPoint in reverse order: the position comes off first, then the rotation.
  const Vector2 offset = (world - t.position()).Rotated(-t.rotation());
  const Vector2 half = HalfExtents();
  return {(offset.x / half.x + 1.0f) * 0.5f, (offset.y / half.y + 1.0f) * 0.5f};
}

WorldView Camera::View() const {
  const Transform& t = transform();
  WorldView view;
  view.cameraPosition = t.position();
  view.cameraRotation = t.rotation();
  // A screen 1080 pixels high with a half height of 5 gives 1080 / 10 = 108 pixels per unit.
  view.pixelsPerUnit = static_cast<float>(Screen::height()) / (2.0f * HalfExtents().y);
  view.screenCenter = {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
  return view;
}

Vector2 Camera::ScreenToWorldPoint(Vector2 screenPixels) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPixels));
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

void Camera::Describe(Fields& fields) {
  fields("orthographicSize", orthographicSize)("backgroundColor", backgroundColor);
  fields.State("aspect", aspect());
}

}  // namespace Engine
