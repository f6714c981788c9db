#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/WorldDef.h"
#include "platform/core/WorldService.h"

namespace Engine {

class ContentLibrary;
class Template;

/// Engine systems that run at fixed points of the frame, around the components' callbacks.
enum class FramePhase {
  Input,      // before the each-frame callbacks: this frame's touches are read
  Answers,    // after input, before Start: answers asked of outside services (sign-in,
              // cloud saves, leaderboards) in earlier frames, so the frame sees their effects
  Animation,  // after the each-frame callbacks and the routines, before the after-frame ones
  Tweens,     // after the after-frame callbacks
  Draw,       // last, once the frame's destructions and scene loads are done
};

/// The running game: the scene (its roots, its name, deferred loads, objects kept across
/// loads), its frame loop, and every service the game reaches through the engine's static
/// front doors (Time, Screen, Input, Physics2D, Random, PlayerPrefs, ...). One world is
/// current at a time: the newest one alive, and a world while it steps. A second world never
/// touches the first one's clocks, input or anything else.
///
/// Every frame runs, in this order: input -> answers of outside services -> Start of newly
/// live components -> Update ->
/// routines whose waits are over -> animation -> LateUpdate -> tweens -> end-of-frame
/// routines -> deferred destruction and scene loads -> drawing.
class World {
 public:
  explicit World(WorldDef def = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world; a program error (logged, then the program stops) when there is none.
  static World& Current();
  /// The current world, or nullptr.
  static World* TryCurrent() { return current_; }
  /// Makes a world current for the length of a scope (what stepping does; drawing a world
  /// and driving it from outside its frame do the same), then puts back the one before if
  /// it is still alive.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  const WorldDef& definition() const { return def_; }
  /// The authored content, or nullptr for a world built in code alone.
  ContentLibrary* content() const { return def_.content; }
  /// The project's names (sorting layers, tags, physics layers): the content's, or the
  /// defaults. Tests may change them before building objects.
  const ProjectSettings& projectSettings() const { return projectSettings_; }
  ProjectSettings& projectSettings() { return projectSettings_; }
  const TimeState& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
  const ScreenSize& screen() const { return screen_; }
  ScreenSize& screen() { return screen_; }

  /// The world's service of type T (see WorldService), made now if it does not exist yet.
  template <class T>
  T& Service() {
    const std::size_t id = detail::ServiceId<T>();
    if (id < services_.size() && services_[id]) return static_cast<T&>(*services_[id]);
    return static_cast<T&>(AddService(id, std::make_unique<T>(*this)));
  }
  /// Puts the world's service of type T in place: for a service chosen at start-up behind an
  /// interface of its layer (the game services: a folder, or none), which Service<T>() cannot
  /// make. A service already there is destroyed first; nullptr leaves the world without one.
  template <class T>
  T* InstallService(std::unique_ptr<T> service) {
    T* installed = service.get();
    PutService(detail::ServiceId<T>(), std::move(service));
    return installed;
  }
  /// The service of type T if it has been made, else nullptr.
  template <class T>
  T* FindService() const {
    const std::size_t id = detail::ServiceId<T>();
    return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
  }

  /// A new object at the root of the scene or under the given parent, switched on unless
  /// asked otherwise (the content builder makes whole trees switched off, then turns them on).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
  /// A copy of a template from the content under parent (nullptr: a scene root); nullptr,
  /// logged, when there is no such template or no content.
  GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
  /// A copy of a live object tree under parent (nullptr: a scene root): names, tags, layers,
  /// switches, local transforms, every component with the settings it has now (not its
  /// run-time state: each copy wakes and starts afresh) and every child. References inside
  /// the tree point into the copy; references outside it stay as they are. Built by the
  /// content (which knows the component types), so a world without content logs an error and
  /// gets nullptr; a component whose type content cannot name is left out, logged.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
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

  /// Steps one frame; headless runs give the same fixed time to both clocks. The world is
  /// current while it steps.
  void Step(float deltaTime) { Step(deltaTime, deltaTime); }
  void Step(float deltaTime, float realDeltaTime);
  /// A frame in which only the answers phase runs and the game stands still (no input, no
  /// updates, no drawing): how an orderly quit lets the services answer what it waits for.
  void StepAnswersOnly();

  /// Adds an engine system to a phase of every frame (after the ones added before it); the
  /// id removes it.
  int AddFrameSystem(FramePhase phase, std::function<void()> system);
  void RemoveFrameSystem(int id);

  RoutineScheduler& routines() { return routines_; }

  /// Keeps a root object alive when another scene is loaded in place of this one.
  void KeepAcrossLoads(GameObject& object);
  /// Loads a scene in place of the current one at the end of this frame.
  void LoadScene(std::string name);
  /// Loads a scene from the content in place of the current one now (used at start-up,
  /// outside the frame). False, logged, when it cannot be loaded.
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  void SetSceneName(std::string name) { sceneName_ = std::move(name); }

  /// Destroys every object now, with their callbacks: what closing the world does.
  void Clear();

  /// Goes up by at least one whenever a transform of this world has its position, rotation,
  /// scale or parent set. The physics queries keep it so that a query made when nothing has
  /// moved since the last one skips checking every collider; nothing else may be read into
  /// its value.
  std::uint64_t transformChanges() const { return transformChanges_; }

  // The objects' and components' side of the bookkeeping.
  void Register(Component& component);
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);

 private:
  friend class GameObject;  // gives each transform the world's change counter
  friend class Transform;   // moves objects between the roots and parents' child lists
  friend class Log;         // keeps the warnings said once in this world

  /// Makes `world` (or none) the current one, its clocks those Time reads.
  static void MakeCurrent(World* world);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFrameSystems(FramePhase phase);
  void RunDestructions();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void CallOnDestroy(GameObject& object);
  void Unregister(GameObject& object);
  void Detach(GameObject& object);
  void CompactComponents();
  WorldService& AddService(std::size_t id, std::unique_ptr<WorldService> service);
  void PutService(std::size_t id, std::unique_ptr<WorldService> service);

  struct FrameSystem {
    int id;
    FramePhase phase;
    std::function<void()> run;
  };

  static inline World* current_ = nullptr;  // see TryCurrent; only MakeCurrent writes it

  WorldDef def_;
  ProjectSettings projectSettings_;
  TimeState time_;
  ScreenSize screen_;
  std::uint64_t transformChanges_ = 0;
  std::set<std::string, std::less<>> warnedOnce_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // every component, in creation order; null when gone
  std::size_t nullComponents_ = 0;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<FrameSystem> systems_;
  int nextSystemId_ = 1;
  RoutineScheduler routines_;
  std::vector<Handle<GameObject>> kept_;
  std::string pendingScene_;
  bool sceneLoadPending_ = false;
  std::string sceneName_;
  std::vector<std::unique_ptr<WorldService>> services_;  // by service id; null where none
  std::vector<std::size_t> serviceOrder_;                // ids in the order they were made
};

}  // namespace Engine
