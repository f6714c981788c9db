#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

/// A component the game has one of, published as `Instance()` once it wakes. A second one
/// wakes to find the first at work and removes itself (its whole object), so a scene loaded
/// over one that kept its manager never ends up with two.
template <class T>
class Singleton : public Engine::Component {
 public:
  /// The live instance, or nullptr before it wakes and once it is destroyed.
  static T* Instance() { return _instance.Get(); }

 protected:
  void Awake() override {
    if (_instance && _instance.Get() != this) {
      Engine::Destroy(&gameObject());
      return;
    }
    _instance = handleAs<T>();
  }
  void OnDestroy() override {
    if (_instance.Get() == this) _instance = nullptr;
  }

 private:
  static inline Engine::Handle<T> _instance;
};
