/*
 * Signs the player in to the game services and tells listeners how the attempt ended. Initialize
 * marks the world and calls SignIn, which ends in SignInCallback either at once, without services,
 * or when the services answer. The two progress flags live in a world service, so they belong to
 * one world, while the OnSignInAttempt event is static and shared.
 */
#include "services/SocialIntegration.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/GameServices.h"

namespace {

struct SocialState final : Engine::WorldService {
  explicit SocialState(Engine::World&) {}
  bool initialized = false;
  bool attemptFinished = false;
};


}  // namespace

bool SocialIntegration::Initialized() {
  Engine::World* world = Engine::World::TryCurrent();
  // Looked up without a reference being assumed: no world or no state yet both read as false.
  const SocialState* state = world ? world->FindService<SocialState>() : nullptr;
  return state && state->initialized;
}

bool SocialIntegration::IsSignedIn() {
  const Engine::GameServices* services = Engine::GameServices::Current();
  return services && services->IsAuthenticated();
}

std::string SocialIntegration::UserName() {
  const Engine::GameServices* services = Engine::GameServices::Current();
  return services ? services->UserName() : std::string();
}

void SocialIntegration::Initialize() {
  // Set before SignIn, which can raise OnSignInAttempt within this same call when there are no
  // services.
  if (Engine::World* world = Engine::World::TryCurrent()) world->Service<SocialState>().initialized = true;
  SignIn();
}

void SocialIntegration::SignIn() {
  // A player already signed in makes no new attempt, so no event is raised and AttemptFinished
  // does not change.
  if (IsSignedIn()) return;
  Engine::GameServices* services = Engine::GameServices::Current();
  if (!services) {
    SignInCallback(false);  // a game run without services plays signed out
    return;
  }
  services->Authenticate([](bool success) { SignInCallback(success); });
}

bool SocialIntegration::AttemptFinished() {
  Engine::World* world = Engine::World::TryCurrent();
  const SocialState* state = world ? world->FindService<SocialState>() : nullptr;
  return state && state->attemptFinished;
}

void SocialIntegration::SignInCallback(bool success) {
  // Set before the event, so that a listener asking AttemptFinished gets true.
  if (Engine::World* world = Engine::World::TryCurrent()) world->Service<SocialState>().attemptFinished = true;
  Engine::Log::Info(success ? "(Vesprin/SocialIntegration): Signed in as: " + UserName()
                            : std::string("(Vesprin/SocialIntegration): Sign-in failed"));
  if (!OnSignInAttempt.Empty()) OnSignInAttempt.Raise(success);
}

void SocialIntegration::SignOut() {
  Engine::Log::Info("Signed out");
  if (Engine::GameServices* services = Engine::GameServices::Current()) services->SignOut();
}
