#pragma once

#include <memory>

namespace Engine {

class Component;
class GameObject;
class Transform;

/// What a tween moves: the object or component whose life it follows (the tween ends
/// quietly once that is destroyed), and who it is, so that a newer tween of the same
/// property on the same target can replace an older one.
class TweenTarget {
 public:
  TweenTarget(Component& component);   // NOLINT: any component is a target
  TweenTarget(GameObject& object);     // NOLINT: so is any object
  TweenTarget(Transform& transform);   // NOLINT: an object's transform lives with the object

  bool alive() const { return !life_.expired(); }
  const void* identity() const { return identity_; }

 private:
  std::weak_ptr<const int> life_;
  const void* identity_ = nullptr;
};

}  // namespace Engine
