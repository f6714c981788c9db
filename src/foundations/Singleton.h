#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/core/WorldService.h"

/// What happens when a second copy of a single-instance component wakes in a world.
enum class SingletonPolicy {
  KeepFirst,   // the first copy stays at work; the second removes itself (see the claimer)
  TakeNewest,  // the newest copy takes over; an older one stays, no longer published
};

/// A world's live single-instance components, one slot a type. Each world has its own, so
/// two worlds in one process (two tests, a test beside a benchmark) never see each other's
/// managers, and a closed world leaves nothing behind.
class SingleInstances final : public Engine::WorldService {
 public:
  explicit SingleInstances(Engine::World&) {}

  /// The world's live T, or nullptr (also for no world).
  template <class T>
  static T* Of(const Engine::World* world) {
    const SingleInstances* self = world ? world->FindService<SingleInstances>() : nullptr;
    if (!self) return nullptr;
    const std::size_t slot = Slot<T>();
    return slot < self->live_.size() ? static_cast<T*>(self->live_[slot].Get()) : nullptr;
  }
  /// The current world's live T.
  template <class T>
  static T* Current() {
    return Of<T>(Engine::World::TryCurrent());
  }

  /// Publishes the component as its world's T by the policy. False when the world's first
  /// copy is kept instead: the caller is a second copy and removes itself.
  template <class T>
  static bool Claim(T& component, SingletonPolicy policy) {
    Engine::Handle<Engine::Component>& live = In(component).At(Slot<T>());
    if (policy == SingletonPolicy::KeepFirst && live && live.Get() != &component) return false;
    live = component.handle();
    return true;
  }
  /// Unpublishes the component if it is its world's T (a newer one may have taken over).
  template <class T>
  static void Release(T& component) {
    Engine::Handle<Engine::Component>& live = In(component).At(Slot<T>());
    if (live.Get() == &component) live = nullptr;
  }

 private:
  static SingleInstances& In(Engine::Component& component) {
    return component.gameObject().world().Service<SingleInstances>();
  }
  Engine::Handle<Engine::Component>& At(std::size_t slot) {
    if (slot >= live_.size()) live_.resize(slot + 1);
    return live_[slot];
  }
  static std::size_t NextSlot();
  template <class T>
  static std::size_t Slot() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  std::vector<Engine::Handle<Engine::Component>> live_;  // by slot; none where no T is live
};

/// A component the game has one of in each world, published as `Instance()` (the current
/// world's) once it wakes. With KeepFirst a second one wakes to find the first at work and
/// removes itself (its whole object), so a scene loaded over one that kept its manager never
/// ends up with two; with TakeNewest the newest one serves.
template <class T, SingletonPolicy Policy = SingletonPolicy::KeepFirst>
class Singleton : public Engine::Component {
 public:
  /// The current world's live instance, or nullptr before it wakes and once it is destroyed.
  static T* Instance() { return SingleInstances::Current<T>(); }

 protected:
  void Awake() override {
    if (!SingleInstances::Claim<T>(static_cast<T&>(*this), Policy)) Engine::Destroy(&gameObject());
  }
  void OnDestroy() override { SingleInstances::Release<T>(static_cast<T&>(*this)); }
  /// Whether this copy is its world's instance (false for a second copy removing itself):
  /// what an Awake that goes on after Singleton's asks.
  bool IsInstance() {
    return SingleInstances::Of<T>(&gameObject().world()) == static_cast<T*>(this);
  }
};
