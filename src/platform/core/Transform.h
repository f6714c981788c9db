#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {

class GameObject;

/// Whether a movement or direction is given in world space or in the object's own space.
enum class Space { World, Self };

/// A 2D affine map: columns a (x axis), b (y axis) and translation t.
struct Affine2D {
  Vector2 a{1.0f, 0.0f};
  Vector2 b{0.0f, 1.0f};
  Vector2 t{};

  Vector2 Point(Vector2 p) const { return a * p.x + b * p.y + t; }
  Vector2 Direction(Vector2 d) const { return a * d.x + b * d.y; }
  Affine2D operator*(const Affine2D& o) const {
    return {Direction(o.a), Direction(o.b), Point(o.t)};
  }
  Affine2D Inverse() const;
};

/// Where a scene object is: its position, rotation about the view axis (degrees,
/// counter-clockwise) and scale, relative to its parent, and the tree of children. Every scene
/// object has exactly one; it lives and dies with its object.
class Transform {
 public:
  /// `changes` is the world's transform change counter (see World::transformChanges).
  Transform(GameObject& owner, std::uint64_t& changes) : owner_(owner), changes_(&changes) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  /// A handle that reads as none once the object is destroyed.
  Handle<Transform> handle();

  // Local space: relative to the parent, or to the world for a root object.
  Vector2 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector2 p) {
    localPosition_ = p;
    Changed();
  }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
  }
  Vector2 localScale() const { return localScale_; }
  void SetLocalScale(Vector2 s) {
    localScale_ = s;
    Changed();
  }

  // World space.
  Vector2 position() const;
  void SetPosition(Vector2 world);
  /// World rotation in degrees (the sum of the rotations up the tree).
  float rotation() const;
  void SetRotation(float degrees);
  /// The world scale, exact when no parent is both rotated and unevenly scaled.
  Vector2 lossyScale() const;
  /// The object's own y axis in world space, unit length.
  Vector2 up() const;
  /// Turns the object so that its y axis points along the given world direction.
  void SetUp(Vector2 direction);
  /// The object's own x axis in world space, unit length.
  Vector2 right() const;

  void Translate(Vector2 delta, Space space = Space::Self);
  void Rotate(float degrees) {
    localRotation_ += degrees;
    Changed();
  }

  Vector2 TransformPoint(Vector2 local) const { return LocalToWorld().Point(local); }
  Vector2 InverseTransformPoint(Vector2 world) const {
    return LocalToWorld().Inverse().Point(world);
  }
  Vector2 TransformDirection(Vector2 local) const;
  Affine2D LocalToWorld() const;

  // The tree.
  Transform* parent() const;
  /// Moves this object under a new parent (nullptr: a root of the scene). With
  /// worldPositionStays the object keeps its place in the world; otherwise its local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  /// The child at index, 0 <= index < childCount(); nullptr (a program error) otherwise.
  Transform* GetChild(int index) const;
  /// The direct child of that name, or a descendant by a relative path "A/B"; nullptr if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);


 private:
  Affine2D Local() const;
  void Changed() { ++*changes_; }

  GameObject& owner_;
  std::uint64_t* changes_;
  Vector2 localPosition_{};
  float localRotation_ = 0.0f;
  Vector2 localScale_{1.0f, 1.0f};
};

}  // namespace Engine
