#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace Engine {

class World;

/// A scene object: a name, a tag, a physics layer (0 to 31), an on/off switch, a transform
/// with children and the components it owns. Created through World::CreateObject or from a
/// template; destroyed with Destroy, which takes effect at the end of the frame.
class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Handle<GameObject> handle() { return {this, life_}; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own switch.
  bool activeSelf() const { return activeSelf_; }
  /// True when the object and all its ancestors are switched on.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off, calling its and its children's callbacks in order.
  void SetActive(bool active);
  /// True once Destroy has been asked for this object itself; its children go with it but
  /// are not marked (walk the parents to ask about a whole branch).
  bool destroyPending() const { return destroyPending_; }

  /// Adds a component; it is awoken and enabled at once when the object is on.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    AddComponent(std::move(component));
    return ref;
  }
  /// Adds a component made elsewhere (the content builder); nullptr when there is none or it
  /// already belongs to an object.
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    }
    return out;
  }
  /// The first such component on this object or below it, depth first; switched-off
  /// objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  /// A component by its registered type name, or nullptr.
  Component* GetComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The object's path from the scene root, "/Parent/Child".
  std::string Path() const;

 private:
  friend class Transform;
  friend class World;
  friend class Component;

  void Activate();    // becoming on in the scene: this object first, then its children
  void Deactivate();  // becoming off in the scene: the children first, then this object
  void MakeLive(Component& c);
  void MakeNotLive(Component& c);
  bool ParentActive() const;

  World& world_;
  LifeToken life_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Asks for the object (and everything under it) to be destroyed at the end of the frame.
void Destroy(GameObject* object);
/// Asks for the component to be destroyed at the end of the frame.
void Destroy(Component* component);

}  // namespace Engine
