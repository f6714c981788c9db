#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Animator;
}
class TerrariumDecoration;

/// A critter placed in the terrarium: it rests a while, then wanders slowly, head first,
/// turning gently, and turns back in at the edge of the terrarium's ground (the manager's
/// area), which it never leaves; dropped outside it, it walks straight back in. It stands
/// still while a finger holds it, and its walk frames play only while it walks.
class TerrariumCritter : public Engine::Component {
  ENGINE_TYPE_NAME(TerrariumCritter)

 public:
  float speed = 0.35f;         // world units a second
  float turnSpeed = 40.0f;     // degrees a second it can turn
  float margin = 0.45f;        // how far its middle keeps inside the edge
  Engine::Vector2 restTime{1.5f, 4.0f};  // seconds, least and most
  Engine::Vector2 walkTime{2.5f, 6.0f};  // seconds, least and most

  bool walking() const { return walking_; }

  void Describe(Engine::Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void StartRest();
  void StartWalk();

  Engine::Handle<Engine::Animator> animator_;
  Engine::Handle<TerrariumDecoration> decoration_;
  bool walking_ = false;
  float left_ = 0.0f;        // seconds left of the rest or the walk
  float heading_ = 0.0f;     // degrees it is turning towards
  float wanderLeft_ = 0.0f;  // seconds until it picks a new heading
};
