/*
 * Drives a game's frames and owns its scene objects, frame systems and services. A step makes the
 * world current, advances its clocks, then runs frame systems, component callbacks and routines in
 * a fixed order, with destruction and scene loads held back until just before drawing. Objects
 * belong to the root list or to their parent's child list, while a flat list of raw component
 * pointers drives the callbacks. Because callbacks may create or destroy things in the middle of a
 * pass, removals only null a slot in that list, and compaction closes the gaps later.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>

#include "platform/core/ContentLibrary.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/reflection/Operations.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("World");

// Every world alive, oldest first. The current one is the newest, or one while it steps.
// Main thread only, like the rest of the game.
std::vector<World*> liveWorlds;

}  // namespace

// The world pointer and the clocks that Time reads change together here, so the two cannot name
// different worlds. With no world, Time reads the stopped clocks.
void World::MakeCurrent(World* world) {
  current_ = world;
  Time::current_ = world ? &world->time_ : &Time::stopped_;
}

World::Scope::Scope(World& world) : previous_(current_) { MakeCurrent(&world); }

World::Scope::~Scope() {
  // The previous world may have been destroyed inside the scope, so its address is looked up among
  // the living before use. A null previous is not found either, and the newest living world takes
  // over.
  const bool alive = std::find(liveWorlds.begin(), liveWorlds.end(), previous_) != liveWorlds.end();
  MakeCurrent(alive ? previous_ : (liveWorlds.empty() ? nullptr : liveWorlds.back()));
}

std::size_t detail::NextServiceId() {
  // One counter serves the whole program, so ids are small and dense enough to index services_
  // directly. Relaxed order is enough because only uniqueness matters.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// screen_ is read from def_, not from the moved-from parameter; this relies on def_ being declared
// before screen_ in the class.
World::World(WorldDef def) : def_(std::move(def)), screen_(def_.screen) {
  if (def_.content) projectSettings_ = def_.content->projectSettings();
  liveWorlds.push_back(this);
  MakeCurrent(this);
}

World::~World() {
  {
    Scope scope(*this);  // the last callbacks still read this world's services
    Clear();
    routines_.Clear();
    // Reverse order lets a service still use those made before it. One whose constructor asks for
    // another is recorded after it, and so is destroyed first.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
  }
  std::erase(liveWorlds, this);
  // If this world was current on entry, the scope above has put it back, since it was still listed
  // then. The newest remaining world takes over now.
  if (current_ == this) MakeCurrent(liveWorlds.empty() ? nullptr : liveWorlds.back());
}

World& World::Current() {
  ENGINE_CRASH_IF(!current_, "a world must exist before scene objects, routines or the clocks are used");
  return *current_;
}

WorldService& World::AddService(std::size_t id, std::unique_ptr<WorldService> service) {
  // Ids are shared by all worlds, so the slots may have gaps: id 5 with two slots grows the list
  // to six and leaves 2 to 4 null.
  if (id >= services_.size()) services_.resize(id + 1);
  services_[id] = std::move(service);
  serviceOrder_.push_back(id);
  return *services_[id];
}

void World::PutService(std::size_t id, std::unique_ptr<WorldService> service) {
  if (id >= services_.size()) services_.resize(id + 1);
  // The old one goes before the new one arrives: both may hold a place in the frame.
  services_[id].reset();
  services_[id] = std::move(service);
  // An id already listed keeps its place, so a replacement is destroyed at the point in the order
  // where the first one stood.
  if (services_[id] && std::find(serviceOrder_.begin(), serviceOrder_.end(), id) == serviceOrder_.end())
    serviceOrder_.push_back(id);
}

GameObject& World::CreateObject(std::string name, Transform* parent, bool active) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  ref.activeSelf_ = active;
  if (parent) {
    ref.parent_ = &parent->gameObject();
    ref.parent_->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  // Activation comes last, once the object is linked into the tree and its parent can be asked.
  // Under an inactive parent it stays inactive, though its own switch is on.
  if (active && ref.ParentActive()) ref.Activate();
  return ref;
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
  // The cast gives null both for a missing asset and for one that is not a template, so both end
  // in the same error. The shared pointer holds the template while it is copied.
  auto tmpl = def_.content ? std::dynamic_pointer_cast<Template>(def_.content->FindAsset(templateName)) : nullptr;
  if (!tmpl) {
    Log::Error("No template \"" + std::string(templateName) + "\" exists");
    return nullptr;
  }
  return Instantiate(*tmpl, parent);
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
  if (!def_.content) {
    Log::Error("No content is loaded to copy the template \"" + tmpl.name() + "\" from");
    return nullptr;
  }
  return def_.content->Instantiate(*this, tmpl, parent);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  if (!def_.content) {
    Log::Error("No content is loaded to copy \"" + original.Path() + "\" with");
    return nullptr;
  }
  return def_.content->BuildCopy(*this, DescribeForCopy(original), parent, "copy of " + original.Path());
}

GameObject* World::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // "/A/B" arrives here as root "A" and rest "B". Roots may share a name: if the first "A" has no
  // "B", the search goes on to the next one.
  for (const auto& root : roots_) {
    if (root->name() != rootName || root->destroyPending()) continue;
    if (rest.empty()) return root.get();
    if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto visit = [&](auto&& self, GameObject& o) -> void {
    // An inactive or doomed object hides its whole subtree. Results follow the tree, each parent
    // ahead of its children.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    if (o.CompareTag(tag)) out.push_back(&o);
    for (const auto& child : o.children_) self(self, *child);
  };
  for (const auto& root : roots_) visit(visit, *root);
  return out;
}

void World::Register(Component& component) {
  // The component remembers its slot, so unregistering needs no search. CompactComponents must
  // renew this index whenever slots move.
  component.updateIndex_ = components_.size();
  components_.push_back(&component);
}

void World::Step(float deltaTime, float realDeltaTime) {
  Scope scope(*this);
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realDeltaTime;
  // Only the game clock is scaled: a step of 0.02 at scale 0.5 adds 0.01 to time, and at scale 0
  // time stands still while realTime runs on.
  t.deltaTime = deltaTime * t.timeScale;
  t.time += t.deltaTime;
  t.realTime += realDeltaTime;

  RunFrameSystems(FramePhase::Input);
  RunFrameSystems(FramePhase::Answers);
  RunStarts();
  RunUpdates();
  routines_.RunDue();
  RunFrameSystems(FramePhase::Animation);
  RunLateUpdates();
  RunFrameSystems(FramePhase::Tweens);
  routines_.RunEndOfFrame();
  // Destruction waits until the callbacks and routines are done, and comes before Draw so that
  // drawing sees the scene after removals and loads.
  RunDestructions();
  RunFrameSystems(FramePhase::Draw);
}

// Both deltas are zero and neither running clock moves, but the frame count goes up. Destructions
// and scene loads asked for here wait for a full step.
void World::StepAnswersOnly() {
  Scope scope(*this);
  ++time_.frameCount;
  time_.unscaledDeltaTime = 0.0f;
  time_.deltaTime = 0.0f;
  RunFrameSystems(FramePhase::Answers);
}

void World::RunStarts() {
  // Index loop: a Start may create objects, whose components start in this same pass.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->live_ && !c->started_ && !c->destroyPending_) {
      // Set before the call, so nothing needs to touch the component after its Start returns.
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunUpdates() {
  // Components created during this pass first update next frame, after their Start.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_ && !c->destroyPending_) c->Update();
  }
}

void World::RunLateUpdates() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // A component created during this frame's updates is within the count but not yet started, so
    // its first LateUpdate also waits until the next frame.
    if (c && c->live_ && c->started_ && !c->destroyPending_) c->LateUpdate();
  }
}

int World::AddFrameSystem(FramePhase phase, std::function<void()> system) {
  const int id = nextSystemId_++;
  systems_.push_back({id, phase, std::move(system)});
  return id;
}

void World::RemoveFrameSystem(int id) {
  std::erase_if(systems_, [id](const FrameSystem& s) { return s.id == id; });
}

void World::RunFrameSystems(FramePhase phase) {
  // A system may add or remove systems while it runs: run a copy.
  const auto snapshot = systems_;
  // Systems run in the order they were added. One removed by an earlier system still has its turn
  // in this pass, so what it captures must last that long.
  for (const auto& system : snapshot) {
    if (system.phase == phase) system.run();
  }
}

void World::QueueDestroy(GameObject& object) {
  if (object.destroyPending_) return;
  // Only the object is marked: Find skips it at once, but its components keep getting callbacks
  // until the queue is worked off. A second request does nothing.
  object.destroyPending_ = true;
  destroyQueue_.push_back(object.handle());
}

void World::QueueDestroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  componentDestroyQueue_.push_back(component.handle());
}

void World::RunDestructions() {
  // OnDestroy callbacks may destroy more: run until nothing is left to do.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The batch is taken out first, so requests made by callbacks gather in the emptied queue for
    // the next round.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& handle : objects) {
      // A handle may come up empty here, for instance when the object already went with its
      // parent.
      if (GameObject* o = handle.Get()) DestroyNow(*o);
    }
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& handle : components) {
      if (Component* c = handle.Get()) DestroyNow(*c);
    }
  }
  if (sceneLoadPending_) {
    // Cleared before loading, so a LoadScene call made while the new scene is built stays pending
    // for the next frame.
    sceneLoadPending_ = false;
    const std::string name = std::move(pendingScene_);
    LoadSceneNow(name);
  }
  CompactComponents();
}

void World::CallOnDestroy(GameObject& object) {
  // Children get OnDestroy before their parent. Nothing is freed in this walk, so callbacks can
  // still reach the rest of the tree.
  for (const auto& child : object.children_) CallOnDestroy(*child);
  for (const auto& c : object.components_) {
    c->destroyPending_ = true;
    routines_.StopAll(*c);
    if (c->awoken_) {
      c->awoken_ = false;  // OnDestroy runs once
      c->OnDestroy();
    }
    c->whileEnabled_.clear();
    c->forLife_.clear();
  }
}

void World::Unregister(GameObject& object) {
  for (const auto& child : object.children_) Unregister(*child);
  for (const auto& c : object.components_) {
    if (c->updateIndex_ < components_.size() && components_[c->updateIndex_] == c.get()) {
      // Nulled rather than erased, because a pass over the list may be running and relies on its
      // indexes.
      components_[c->updateIndex_] = nullptr;
      ++nullComponents_;
    }
  }
}

void World::Detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
  if (it == list.end()) return;
  // Ownership leaves the list before the object is freed, so its destructor does not run in the
  // middle of the list's erase.
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  doomed.reset();
}

// The order matters: callbacks run while the tree is whole, then the raw component pointers are
// dropped, and Detach frees the object last. The reference is dangling afterwards.
void World::DestroyNow(GameObject& object) {
  object.destroyPending_ = true;
  if (object.activeInHierarchy_) object.Deactivate();
  CallOnDestroy(object);
  Unregister(object);
  std::erase_if(kept_, [&](const Handle<GameObject>& h) { return h.Get() == &object || !h; });
  Detach(object);
}

void World::DestroyNow(Component& component) {
  GameObject& owner = *component.owner_;
  routines_.StopAll(component);
  owner.MakeNotLive(component);
  if (component.awoken_) {
    component.awoken_ = false;
    component.OnDestroy();
  }
  component.whileEnabled_.clear();
  component.forLife_.clear();
  if (component.updateIndex_ < components_.size() &&
      components_[component.updateIndex_] == &component) {
    components_[component.updateIndex_] = nullptr;
    ++nullComponents_;
  }
  // This frees the component, so nothing may use the reference after it.
  std::erase_if(owner.components_,
                [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void World::CompactComponents() {
  if (nullComponents_ == 0) return;
  std::erase(components_, nullptr);
  // With A, null, B the list becomes A, B, and B's index goes from 2 to 1.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->updateIndex_ = i;
  nullComponents_ = 0;
}

void World::KeepAcrossLoads(GameObject& object) {
  // The request climbs to the root, so asking for a child keeps its whole tree.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (std::none_of(kept_.begin(), kept_.end(),
                   [&](const Handle<GameObject>& h) { return h.Get() == root; }))
    kept_.push_back(root->handle());
}

void World::LoadScene(std::string name) {
  // A later call in the same frame replaces the earlier name; only the last scene is loaded.
  pendingScene_ = std::move(name);
  sceneLoadPending_ = true;
}

bool World::LoadSceneNow(const std::string& name) {
  // Checked before anything is destroyed, so without content the present scene stays as it was.
  if (!def_.content) {
    Log::Error("Scene \"" + name + "\" cannot be loaded: no content is loaded");
    return false;
  }
  // Everything but the kept objects goes, with its callbacks, before the new scene arrives.
  std::vector<GameObject*> doomed;
  // The roots to remove are gathered first because DestroyNow edits roots_ itself.
  for (const auto& root : roots_) {
    const bool keep = std::any_of(kept_.begin(), kept_.end(),
                                  [&](const Handle<GameObject>& h) { return h.Get() == root.get(); });
    if (!keep) doomed.push_back(root.get());
  }
  for (GameObject* o : doomed) {
    o->world().QueueDestroy(*o);
    DestroyNow(*o);
  }
  CompactComponents();
  // Set before building, so code that runs during the build reads the new name; it stays set even
  // if the build fails.
  sceneName_ = name;
  return def_.content->BuildScene(*this, name);
}

void World::Clear() {
  // The list is read afresh each time, so roots created by OnDestroy callbacks go too. Objects
  // kept across loads are not spared.
  while (!roots_.empty()) {
    GameObject& last = *roots_.back();
    DestroyNow(last);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  CompactComponents();
}

}  // namespace Engine
