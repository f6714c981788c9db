/*
 * Computes world placement on demand from local position, rotation and scale by walking up the
 * parents; no world value is stored here. World setters work backwards, turning the wanted value
 * into a local one under the current parent, and then bump the shared change counter. The tree
 * itself lives in the scene objects: each child is owned by its parent's child list, or by the
 * world's root list, so reparenting and reordering move that ownership between or within lists.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Guard.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Transform");
}  // namespace

namespace {
constexpr float kRadians = static_cast<float>(std::numbers::pi / 180.0);
constexpr float kDegrees = static_cast<float>(180.0 / std::numbers::pi);
}  // namespace

// Inverts the two axis columns by their determinant, then picks t so that the old translation maps
// to the origin. For axes (2, 0) and (0, 4) with t (6, 4), det is 8, the new axes are (0.5, 0) and
// (0, 0.25), and the new t is (-3, -1).
Affine2D Affine2D::Inverse() const {
  const float det = a.x * b.y - b.x * a.y;
  if (std::fabs(det) < 1e-12f) return {{0, 0}, {0, 0}, {0, 0}};  // a zero scale sees nothing
  const float inv = 1.0f / det;
  Affine2D r;
  r.a = {b.y * inv, -a.y * inv};
  r.b = {-b.x * inv, a.x * inv};
  r.t = -(r.a * t.x + r.b * t.y);
  return r;
}

Handle<Transform> Transform::handle() { return {this, owner_.life_}; }

Affine2D Transform::Local() const {
  const float r = localRotation_ * kRadians;
  const float c = std::cos(r), s = std::sin(r);
  return {{c * localScale_.x, s * localScale_.x}, {-s * localScale_.y, c * localScale_.y},
          localPosition_};
}

Affine2D Transform::LocalToWorld() const {
  Affine2D m = Local();
  // The parent's map goes on the left, so a point passes through the child's map first and the
  // outermost parent's last.
  for (const Transform* p = parent(); p; p = p->parent()) m = p->Local() * m;
  return m;
}

Vector2 Transform::position() const {
  // An object's own rotation and scale do not move its origin, so the parent's map alone is
  // enough.
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector2 world) {
  const Transform* p = parent();
  // Under a parent with a zero scale the inverse is all zeros, so the local position becomes (0,
  // 0).
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Changed();
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float degrees) {
  const Transform* p = parent();
  // With parents adding up to 30 degrees, a world rotation of 90 is stored as 60.
  localRotation_ = p ? degrees - p->rotation() : degrees;
  Changed();
}

Vector2 Transform::lossyScale() const {
  Vector2 s = localScale_;
  for (const Transform* p = parent(); p; p = p->parent()) s = Vector2::Scale(s, p->localScale_);
  return s;
}

Vector2 Transform::up() const { return Vector2::up().Rotated(rotation()); }
Vector2 Transform::right() const { return Vector2::right().Rotated(rotation()); }

void Transform::SetUp(Vector2 direction) {
  if (direction.SqrMagnitude() < 1e-12f) return;  // no direction: keep the current turn
  // The angle is measured from the y axis, counter-clockwise: direction (1, 0) gives atan2(-1, 0),
  // which is -90 degrees, a clockwise quarter turn from up.
  SetRotation(std::atan2(-direction.x, direction.y) * kDegrees);
}

Vector2 Transform::TransformDirection(Vector2 local) const {
  return local.Rotated(rotation());
}

void Transform::Translate(Vector2 delta, Space space) {
  if (space == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

Transform* Transform::parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  // Naming the present parent again changes nothing, not even the sibling order; a real move puts
  // the object last in its new list.
  if (target == owner_.parent_) return;
  // A cycle would make the walks up the parents endless and cut the subtree off from the roots.
  ENGINE_FAIL_IF(newParent && (newParent == this || newParent->IsChildOf(*this)),
                 "SetParent: \"" + owner_.Path() + "\" cannot move under itself or its own child");

  // World values are taken while the old parent still applies; after the move they would be
  // computed from the new one.
  const Vector2 worldPos = position();
  const float worldRot = rotation();
  const Vector2 worldScale = lossyScale();

  auto& from = owner_.parent_ ? owner_.parent_->children_ : owner_.world_.roots_;
  auto it = std::find_if(from.begin(), from.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == &owner_; });
  ENGINE_FAIL_IF(it == from.end(), "SetParent: \"" + owner_.Path() + "\" is in no child list of its world");
  // Ownership is taken out before the erase, which would otherwise destroy the object and this
  // transform with it.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  auto& to = target ? target->children_ : owner_.world_.roots_;
  to.push_back(std::move(self));
  owner_.parent_ = target;
  Changed();  // the world placement changes even when the local values stay

  if (worldPositionStays) {
    // These setters read parent(), so they must come after parent_ is switched.
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector2 ps = target ? newParent->lossyScale() : Vector2::one();
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. An axis the parent flattens
    // to zero cannot be recovered and gets 0.
    localScale_ = {ps.x != 0.0f ? worldScale.x / ps.x : 0.0f,
                   ps.y != 0.0f ? worldScale.y / ps.y : 0.0f};
  }

  // Moving under a parent that is off (or on) switches the object off (or on) in the scene.
  const bool shouldBeActive = owner_.activeSelf_ && owner_.ParentActive();
  if (shouldBeActive && !owner_.activeInHierarchy_) owner_.Activate();
  if (!shouldBeActive && owner_.activeInHierarchy_) owner_.Deactivate();
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  ENGINE_FAIL_IF_V(index < 0 || index >= childCount(),
                   "GetChild: \"" + owner_.Path() + "\" has " + std::to_string(childCount()) +
                       " children, no child " + std::to_string(index),
                   nullptr);
  return &owner_.children_[static_cast<std::size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B" finds the same as "A/B", and an empty path returns this
    // transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& child : current->owner_.children_) {
      if (child->name_ == part) {
        // The first child of that name wins and the search does not go back: if it has no match
        // for the next part, a later sibling of the same name is not tried.
        next = &child->transform_;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  const auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.world_.roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == &owner_) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.world_.roots_;
  const int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final place, counted after removal: in A, B, C, D, moving A to 2 gives B, C,
  // A, D. Larger values mean last, negative ones first.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

}  // namespace Engine
