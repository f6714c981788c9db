#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace Engine {

class Fields;
class GameObject;
class Transform;
class World;

/// Gives a component or asset class its registered type name, the name content files and
/// designer-wired hooks use for it.
#define ENGINE_TYPE_NAME(Name)                                                    \
 public:                                                                         \
  static constexpr std::string_view StaticTypeName = #Name;                       \
  std::string_view TypeName() const override { return StaticTypeName; }          \
                                                                                  \
 private:

/// Behaviour attached to a scene object. The object owns it; the world calls it back:
///   Awake       once, the first time its object is switched on (at once if created on one);
///   OnEnable    every time it becomes live (its object on in the scene and itself enabled);
///   Start       once, before its first Update;
///   Update      every frame while live;
///   LateUpdate  every frame while live, after every Update and the routines;
///   OnDisable   every time it stops being live, and before OnDestroy;
///   OnDestroy   once, when its destruction runs at the end of the frame (only if awoken).
/// Switching an object on calls the parent's components before the children's; switching it
/// off calls the children's before the parent's. Within an object, components go in order.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The registered type name (see ENGINE_TYPE_NAME).
  virtual std::string_view TypeName() const = 0;
  /// The component's settings and operations: what content files set, what a dump shows and
  /// what hooks and scripts may call by name.
  virtual void Describe(Fields& fields);

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Handle<Component> handle() { return {this, life_}; }
  template <class T>
  Handle<T> handleAs() {
    return {static_cast<T*>(this), life_};
  }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// True while the component's object is on in the scene and the component is enabled.
  bool isActiveAndEnabled() const { return live_; }

  /// Starts a timed routine owned by this component (see Routine).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  LifeToken life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  std::size_t updateIndex_ = 0;  // this component's slot in the world's update list
};

}  // namespace Engine
