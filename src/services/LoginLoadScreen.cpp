#include "services/LoginLoadScreen.h"

#include "persistence/DataSaveLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "services/RecieveDateTime.h"
#include "services/SocialIntegration.h"

void LoginLoadScreen::Describe(Engine::Fields& fields) {
  fields("onLogin", onLogin)("onLoad", onLoad)("loadingTextMesh", loadingTextMesh)("loadingText", loadingText)(
      "maxLoadingDots", maxLoadingDots)("addNewDotTime", addNewDotTime);
  fields.State("currentLoadingDots", currentLoadingDots);
  fields.State("loadingTime", loadingTime);
  fields.State("loaded", loaded_);
  fields.Operation("Login", &LoginLoadScreen::Login);
}

void LoginLoadScreen::Start() {
  // The time server is asked while the saves load, so that the daily quests usually find
  // its answer in; nothing waits for it.
  Vesprin::LiveOps::RecieveDateTime::BeginQuery();
  // A scene opened after the loading screen (the game itself) finds the sign-in done and
  // its records loading or loaded: it only waits for the reads, it does not sign in again.
  if (SocialIntegration::Initialized()) {
    StartRoutine(WaitForReads());
    return;
  }
  Login();
}

void LoginLoadScreen::Login() {
  if (!signIn_.active()) signIn_ = SocialIntegration::OnSignInAttempt.Subscribe(this, &LoginLoadScreen::OnSignInAttempt);
  // Signed in already (a second loading screen in one run): no attempt will come, so this
  // one counts as a successful attempt and the game still loads.
  if (SocialIntegration::IsSignedIn()) {
    SocialIntegration::Initialize();
    SocialIntegration::SignInCallback(true);
    return;
  }
  SocialIntegration::Initialize();
}

void LoginLoadScreen::OnSignInAttempt(bool /*success*/) {
  onLogin.Invoke();
  StartRoutine(WaitForReads());
}

Engine::Routine LoginLoadScreen::WaitForReads() {
  auto next = Engine::NextFrame();
  co_await next;
  for (;;) {
    auto end = Engine::EndOfFrame();
    co_await end;
    if (!DataSaveLoad::IsLoading()) break;
  }
  loaded_ = true;
  onLoad.Invoke();
}

void LoginLoadScreen::Update() {
  Engine::Text* label = loadingTextMesh.Get();
  if (!label) return;
  loadingTime += Engine::Time::deltaTime();
  if (loadingTime <= addNewDotTime) return;
  loadingTime = 0.0f;
  if (currentLoadingDots > maxLoadingDots) currentLoadingDots = 0;
  label->text = loadingText + std::string(static_cast<std::size_t>(currentLoadingDots + 1), '.');
  ++currentLoadingDots;
}
