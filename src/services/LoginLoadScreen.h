#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/reflection/Hook.h"

namespace Engine {
class Text;
}

/// The loading screen: at its first frame it signs the player in; when the attempt ends it
/// calls `onLogin`, and once every read the attempt started has called back (cloud reads
/// included) it calls `onLoad`, which hands over to the game. Meanwhile "Loading" gains a
/// dot every half second.
class LoginLoadScreen : public Engine::Component {
  ENGINE_TYPE_NAME(LoginLoadScreen)

 public:
  Engine::Hook onLogin;
  Engine::Hook onLoad;
  Engine::Handle<Engine::Text> loadingTextMesh;  // setting; without it nothing animates
  std::string loadingText = "Loading";
  int maxLoadingDots = 3;
  int currentLoadingDots = 0;
  float addNewDotTime = 0.5f;
  float loadingTime = 0.0f;

  void Login();

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnSignInAttempt(bool success);
  Engine::Routine WaitForReads();
  Engine::Subscription signIn_;  // from the first Login on
  bool loaded_ = false;
};
