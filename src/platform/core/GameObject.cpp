/*
 * Runs the life of a scene object: switching it on or off, attaching components and asking for
 * destruction. SetActive records the object's own switch, then Activate or Deactivate carries the
 * change down the tree, and MakeLive and MakeNotLive turn it into Awake, OnEnable and OnDisable
 * calls. Those callbacks may change the very object being walked, so the state flags are set
 * before a callback and read again after it. Destroy only queues the target with its world.
 */
#include "platform/core/GameObject.h"

#include <string>

#include "platform/core/Guard.h"
#include "platform/core/World.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("GameObject");
}  // namespace

// Members are built in declaration order, so parent_, children_ and components_ do not exist yet
// when transform_ receives *this.
GameObject::GameObject(World& world, std::string name)
    : world_(world), life_(MakeLifeToken()), name_(std::move(name)), transform_(*this, world.transformChanges_) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  // Physics layers are the bits of a 32-bit mask.
  ENGINE_FAIL_IF(layer < 0 || layer >= 32, "SetLayer: \"" + Path() + "\" cannot go on layer " +
                                               std::to_string(layer) + "; layers run from 0 to 31");
  layer_ = layer;
}

bool GameObject::ParentActive() const { return !parent_ || parent_->activeInHierarchy_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (destroyPending_ && active) return;  // a dying object is not switched back on
  // Under a parent that is off only the switch changes; the parent's Activate reads it later.
  if (!ParentActive()) return;
  if (active) {
    Activate();
  } else {
    Deactivate();
  }
}

void GameObject::MakeLive(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so a nested MakeLive cannot run Awake a second time.
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched this object off or disabled the component again.
    if (!activeInHierarchy_ || !c.enabled_) return;
  }
  if (c.live_) return;
  c.live_ = true;
  c.OnEnable();
}

void GameObject::MakeNotLive(Component& c) {
  if (!c.live_) return;
  // Cleared first, so a nested call from OnDisable returns at the check above.
  c.live_ = false;
  c.OnDisable();
  c.whileEnabled_.clear();
}

void GameObject::Activate() {
  if (activeInHierarchy_) return;
  activeInHierarchy_ = true;
  // Index loops: a callback may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!activeInHierarchy_) return;  // a callback switched this object off again
    if (c.destroyPending_) continue;
    // A disabled component still gets its Awake here; MakeLive then stops before OnEnable.
    if (!c.awoken_ || c.enabled_) MakeLive(c);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (!activeInHierarchy_) return;
    GameObject& child = *children_[i];
    if (child.activeSelf_ && !child.destroyPending_) child.Activate();
  }
}

void GameObject::Deactivate() {
  if (!activeInHierarchy_) return;
  for (std::size_t i = children_.size(); i-- > 0;) {
    // The index is checked again because a callback in the previous step may have shortened the
    // list.
    if (i < children_.size()) children_[i]->Deactivate();
  }
  // Turned off only after the children, so their OnDisable still sees this object as on.
  activeInHierarchy_ = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Routines end when their object is switched off; they do not come back when it is on.
    world_.routines().StopAll(c);
    MakeNotLive(c);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  ENGINE_FAIL_IF_V(!component, "AddComponent: no component given to \"" + Path() + "\"", nullptr);
  ENGINE_FAIL_IF_V(component->owner_, "AddComponent: a component belongs to one object, and this " +
                                          std::string(component->TypeName()) + " already has one", nullptr);
  Component& ref = *component;
  // Owner, list and world registration come before MakeLive, so Awake runs on a component that is
  // fully attached.
  ref.owner_ = this;
  components_.push_back(std::move(component));
  world_.Register(ref);
  if (activeInHierarchy_) MakeLive(ref);
  return &ref;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (!c->destroyPending_ && c->TypeName() == typeName) return c.get();
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path = "/" + name_;
  // Walks up and puts each ancestor in front: "Gun" under "Tank" becomes "/Gun", then "/Tank/Gun".
  for (const GameObject* p = parent_; p; p = p->parent_) path = "/" + p->name_ + path;
  return path;
}

void Destroy(GameObject* object) {
  if (object) object->world().QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (component) component->gameObject().world().QueueDestroy(*component);
}

}  // namespace Engine
