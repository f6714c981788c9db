#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"

namespace Engine {

class Content;

/// Engine systems that run at fixed points of the frame, around the components' callbacks.
enum class FramePhase {
  Input,   // before the each-frame callbacks: this frame's touches are read
  Tweens,  // after the after-frame callbacks
  Draw,    // last, once the frame's destructions and scene loads are done
};

/// The running scene and its frame loop. One world is current at a time (the newest one);
/// the game's static services (Time, Destroy, the routines) act on it.
///
/// Every frame runs, in this order: input -> Start of newly live components -> Update ->
/// routines whose waits are over -> LateUpdate -> tweens -> end-of-frame routines ->
/// deferred destruction and scene loads -> drawing.
class World {
 public:
  explicit World(Content* content = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  /// The project's loaded content, or nullptr for a world built in code alone.
  Content* content() const { return content_; }

  /// A new object at the root of the scene or under the given parent, switched on unless
  /// asked otherwise (the content builder makes whole trees switched off, then turns them on).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// An object by its path from the scene root ("/A/B" or "A/B"); nullptr if none.
  GameObject* Find(std::string_view path) const;
  /// The first live component of that type in creation order (any component when asked).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_) {
      if (!c || c->destroyPending_) continue;
      if (!includeInactive && !c->live_) continue;
      if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
  }
  /// Every live component of that type (any, when asked), in creation order. The pointers
  /// are good for this frame only.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_) {
      if (!c || c->destroyPending_) continue;
      if (!includeInactive && !c->live_) continue;
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
  }
  /// The switched-on objects with this tag, in creation order of their first component.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  /// Steps one frame; headless runs give the same fixed time to both clocks.
  void Step(float deltaTime) { Step(deltaTime, deltaTime); }
  void Step(float deltaTime, float realDeltaTime);

  /// Adds an engine system to a phase of every frame; the id removes it.
  int AddFrameHook(FramePhase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  RoutineScheduler& routines() { return routines_; }

  /// Keeps a root object alive when another scene is loaded in place of this one.
  void KeepAcrossLoads(GameObject& object);
  /// Loads a scene in place of the current one at the end of this frame.
  void LoadScene(std::string name);
  /// How scenes are found by name; set by the content layer.
  using SceneLoader = std::function<bool(World&, const std::string&)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// Loads a scene in place of the current one now (used at start-up, outside the frame).
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  void SetSceneName(std::string name) { sceneName_ = std::move(name); }

  /// Destroys every object now, with their callbacks: what closing the world does.
  void Clear();

  // The objects' and components' side of the bookkeeping.
  void Register(Component& component);
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);

 private:
  friend class Transform;  // moves objects between the roots and parents' child lists

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunHooks(FramePhase phase);
  void RunDestructions();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void CallOnDestroy(GameObject& object);
  void Unregister(GameObject& object);
  void Detach(GameObject& object);
  void CompactComponents();

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };

  Content* content_;
  World* previous_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // every component, in creation order; null when gone
  std::size_t nullComponents_ = 0;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
  RoutineScheduler routines_;
  std::vector<Handle<GameObject>> kept_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;
  SceneLoader sceneLoader_;
  std::string sceneName_;
};

}  // namespace Engine
