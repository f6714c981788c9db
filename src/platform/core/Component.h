#pragma once

#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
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
///
/// A component hears events through ListenWhileEnabled (from OnEnable: the handler goes
/// off as the component stops being live) or ListenForLife (from Awake: it goes off as the
/// component is destroyed), so no OnDisable or OnDestroy has to remove what was added.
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

  /// Subscribes a handler to an event (anything with Subscribe(handler): an Event, a
  /// UiEvent) until the component next stops being live, or is destroyed. The handler is a
  /// method of this component (`&T::OnCaught`) or a function. Call it from OnEnable.
  template <class Source, class H>
  void ListenWhileEnabled(Source& source, H handler) {
    whileEnabled_.push_back(source.Subscribe(Bind(std::move(handler))));
  }
  /// Subscribes a handler until the component is destroyed. Call it from Awake.
  template <class Source, class H>
  void ListenForLife(Source& source, H handler) {
    forLife_.push_back(source.Subscribe(Bind(std::move(handler))));
  }

 private:
  template <class H>
  auto Bind(H handler) {
    if constexpr (std::is_member_function_pointer_v<H>) {
      return [self = this, handler](auto&&... args) {
        (static_cast<MethodClass<H>*>(self)->*handler)(std::forward<decltype(args)>(args)...);
      };
    } else {
      return handler;
    }
  }
  template <class M>
  struct MethodOf;
  template <class R, class C, class... A>
  struct MethodOf<R (C::*)(A...)> {
    using Class = C;
  };
  template <class M>
  using MethodClass = typename MethodOf<M>::Class;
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
  std::vector<Subscription> whileEnabled_;  // ended as it stops being live
  std::vector<Subscription> forLife_;       // ended as it is destroyed
};

}  // namespace Engine
