#pragma once

#include <memory>

namespace Engine {

/// The liveness token of a scene object or component. The owner keeps the only strong
/// reference; handles keep weak ones, so they read as none the moment the owner is freed.
using LifeToken = std::shared_ptr<const int>;

inline LifeToken MakeLifeToken() { return std::make_shared<const int>(0); }

/// A non-owning reference to a scene object or component that reads as none once its target
/// has been destroyed (at the end of the frame that destroyed it). Never dangles.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target, const LifeToken& life) : target_(target), life_(life) {
    if (!target) life_.reset();
  }
  /// A handle to a base class of the target.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

  /// The target, or nullptr once it has been destroyed or was never set.
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  const std::weak_ptr<const int>& Token() const { return life_; }

 private:
  template <class U> friend class Handle;
  T* target_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace Engine
