/*
 * Keeps a game's lives, active critters and play mode, and shows the player each lost life.
 * Critters enter through the assign and add methods, which hand them to both the cursor and the
 * active list, and leave when caught or when the field is cleared. ResetHealth sets the lives a
 * game begins with; TakeDamage lowers them and, at zero in a level, raises the event that ends it.
 * The damage feedback chains a tween out and a tween back, keeping the handles so that a new hit
 * can interrupt either half.
 */
#include "gameflow/GameManager.h"

#include "gameflow/InfiniteModeManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "foundations/variables/BoolVariable.h"
#include "gameflow/AudioManager.h"
#include "gameflow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SystemPreferences.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"
#include "services/AdManager.h"
#include "services/TOSMenu.h"
#include "services/Wallet.h"

namespace {
constexpr const char* kTutorialKey = "tutorial";
constexpr const char* kFlashLightTag = "Light";
constexpr float kHealthImageSeconds = 0.5f;
constexpr float kFlashSeconds = 0.25f;
constexpr float kFlashIntensity = 1.5f;
constexpr Engine::Color kFlashColour{1, 0, 0, 1};
constexpr Engine::Vector2 kShakeStrength{0.7f, 0.7f};
constexpr float kShakeSeconds = 0.2f;
// How strongly the edges go red, at the height of the gentle feedback.
constexpr float kVignetteAlpha = 0.75f;

Engine::TweenSettings Eased(float seconds) {
  Engine::TweenSettings s;
  s.duration = seconds;
  s.ease = Engine::EaseKind::InOut;
  return s;
}
}  // namespace

void GameManager::Describe(Engine::Fields& fields) {
  fields("healthImages", healthImages)("rnActiveText", rnActiveText)("reinforcedNetButton", reinforcedNetButton)(
      "reinforcedNet", reinforcedNet)("sceneBackgroundRenderer", sceneBackgroundRenderer)(
      "sceneForegroundRenderer", sceneForegroundRenderer)("tutScreen", tutScreen)("noAdsObject", noAdsObject)(
      "damageVignette", damageVignette);
  fields.State("currentMode", currentMode);
  fields.State("currentPlayerLives", currentPlayerLives_);
  fields.State("reinforcedNetEnabled", reinforcedNetEnabled);
  fields.State("activeCritterList", GetActiveCritterCount());
  std::vector<std::string> caught;
  // An entry without data is reported as an empty name, so the list keeps its length.
  for (const auto& data : lastCrittersCaughtList) caught.push_back(data ? data->name() : std::string());
  fields.State("lastCrittersCaughtList", caught);
  fields.Operation("ResetHealth", &GameManager::ResetHealth);
  fields.Operation("TakeDamage", &GameManager::TakeDamage);
  fields.Operation("ClearActiveCritters", &GameManager::ClearActiveCritters);
  fields.Operation("ClearField", &GameManager::ClearField);
  fields.Operation("StartInfiniteMode", &GameManager::StartInfiniteMode);
  fields.Operation("StopInfiniteMode", &GameManager::StopInfiniteMode);
  fields.Operation("GiveUp", &GameManager::GiveUp);
  fields.Operation("ActivateReinforcedNet", &GameManager::ActivateReinforcedNet);
  fields.Operation("DisableReinfocedNet", &GameManager::DisableReinfocedNet);
  fields.Operation("tutActive", &GameManager::tutActive);
}

void GameManager::Awake() {
  Singleton<GameManager>::Awake();
  if (!IsInstance()) return;
  if (auto* lm = gameObject().GetComponent<LevelManager>()) levelManager = lm->handleAs<LevelManager>();
  // One seed per run of the scene, so every game in the window plays differently. A
  // headless run or a test keeps the seed it was given, so that it replays.
  if (!Engine::Random::seedFixed()) {
    // The seed is a hash of this object's address, cut to 32 bits.
    const auto identity = reinterpret_cast<std::uintptr_t>(&gameObject());
    Engine::Random::InitState(static_cast<std::uint32_t>(std::hash<std::uintptr_t>{}(identity)));
  }
}

void GameManager::Start() {
  // The critter methods look the cursor up themselves while this handle is empty.
  if (GameCursor* cursor = GameCursor::Instance()) gameCursor = cursor->handleAs<GameCursor>();
  if (Engine::Camera* camera = Engine::Camera::main()) mainCamera = camera->gameObject().handle();
  // Adverts need the player's consent, which accepting the terms gives.
  if (TOSMenu* terms = TOSMenu::Instance()) {
    // If the terms are accepted already, the adverts start at once; otherwise the handler waits in
    // termsAccepted_. Without a TOSMenu nothing is started here.
    if (terms->HasAcceptedTOS()) StartAdverts();
    else termsAccepted_ = terms->onAccepted.Subscribe([this] { StartAdverts(); });
  }
}

void GameManager::StartAdverts() {
  termsAccepted_.Reset();
  AdManager::Initialise(noAdsObject);
}

// Lives and damage.

void GameManager::ResetHealth() {
  const bool reinforced = reinforcedNetEnabled;
  currentPlayerLives_ = reinforced ? reinforcedPlayerLives : totalPlayerLives;
  // Stays as it is while TakeDamage lowers the other count, so the two can be compared during a
  // game.
  startingPlayerLives_ = currentPlayerLives_;
  for (std::size_t i = 0; i < healthImages.size(); ++i) {
    Engine::GameObject* image = healthImages[i].Get();
    if (!image) continue;
    // With five images and no net, indexes 0 to 2 grow to full size and 3 and 4 are hidden.
    if (!reinforced && i >= static_cast<std::size_t>(totalPlayerLives)) {
      image->SetActive(false);
      continue;
    }
    // A game without the net may have switched the last images off, and scaling alone would not
    // show them.
    if (reinforced) image->SetActive(true);
    // TakeDamage shrinks images to nothing but leaves them switched on, so growing them is enough
    // to bring them back.
    Engine::Tween::Scale(image->transform(), {1.0f, 1.0f}, Eased(kHealthImageSeconds));
  }
}

void GameManager::TakeDamage() {
  // Lowered before the event, so its handlers read the lives that are left.
  --currentPlayerLives_;
  HealthLostDelegate.Raise();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPlayerDamageNoise();
  // Only a level loses a health image and can end here; in an endless run the hit brings just the
  // event, the sound and the feedback.
  if (currentMode == GameModes::levels) {
    // The life just lost; damage after the last life has no image left to take.
    if (currentPlayerLives_ >= 0 && static_cast<std::size_t>(currentPlayerLives_) < healthImages.size()) {
      // The new count is also the index of the image to shrink: going from 3 lives to 2 shrinks
      // image 2, the last of three.
      if (Engine::GameObject* image = healthImages[static_cast<std::size_t>(currentPlayerLives_)].Get())
        Engine::Tween::Scale(image->transform(), {0.0f, 0.0f}, Eased(kHealthImageSeconds));
    }
    if (currentPlayerLives_ <= 0) {
      NoHealthDelegate.Raise();  // the level ends before this returns
      // Disarmed only after the handlers have run, so they still find the net as it was during the
      // level. The next ResetHealth gives 3 lives unless the net is armed again.
      DisableReinfocedNet();
    }
  } else if (currentMode == GameModes::None) {
    Engine::Log::Warning("Lives lost called on main menu");
  }
  FlashAndShake();
}

// Gives null when no tagged light is active, and the caller then leaves the flash out.
Engine::Light2D* GameManager::FlashLight() {
  // The light of the mood showing now: each mood's main light carries the tag, and only
  // the mood's set-up is switched on.
  for (Engine::GameObject* object : gameObject().world().FindGameObjectsWithTag(kFlashLightTag)) {
    if (auto* light = object->GetComponent<Engine::Light2D>(); light && light->isActiveAndEnabled()) return light;
  }
  return nullptr;
}

bool GameManager::ReduceFlashing() {
  // A stored choice wins even when it is 0: the full flash then stays on a desktop that asks for
  // less motion.
  if (Engine::PlayerPrefs::HasKey(kReduceFlashingKey)) return Engine::PlayerPrefs::GetInt(kReduceFlashingKey) > 0;
  return Engine::SystemPreferences::ReduceMotion();
}

void GameManager::FlashAndShake() {
  // The vignette needs both the reduced-flashing choice and an image to fade; if either is
  // missing, the light flashes instead.
  if (ReduceFlashing() && damageVignette) {
    FlashVignette();
  } else {
    FlashLightRed();
  }
  // The shake goes with both kinds of feedback, and is left out if Start found no camera.
  if (Engine::GameObject* camera = mainCamera.Get()) {
    // Around where the camera rests, not where a shake still running has pushed it.
    cameraShake_.Cancel();
    cameraShake_ = Engine::Tween::Shake(camera->transform(), kShakeStrength, kShakeSeconds);
  }
}

void GameManager::FlashVignette() {
  Engine::Image* vignette = damageVignette.Get();
  if (!vignette) return;
  // Red creeping in from the edges and out again, as long as the flash would last; the
  // middle of the field, where the player looks, never changes.
  vignette->gameObject().SetActive(true);
  // A fade still running would go on writing the same colour, so it is stopped before the new one
  // starts from alpha 0.
  vignetteFade_.Stop();
  vignette->color = {kFlashColour.r, kFlashColour.g, kFlashColour.b, 0.0f};
  // The callbacks hold handles, not pointers, because the image or the manager may be gone when a
  // fade ends.
  const Engine::Handle<Engine::Image> image = damageVignette;
  Engine::TweenSettings in = Eased(kFlashSeconds);
  // Runs when the alpha has reached 0.75, a quarter of a second after the hit; the way back takes
  // as long again and then switches the image off.
  in.onComplete = [image, self = handleAs<GameManager>()] {
    Engine::Image* shown = image.Get();
    if (!shown) return;
    Engine::TweenSettings out = Eased(kFlashSeconds);
    out.onComplete = [image] {
      if (Engine::Image* faded = image.Get()) faded->gameObject().SetActive(false);
    };
    auto back = Engine::UiTween::Colour(*shown, {kFlashColour.r, kFlashColour.g, kFlashColour.b, 0.0f}, out);
    // The way back takes the place of the finished fade, so a new hit can stop whichever half is
    // running.
    if (GameManager* game = self.Get()) game->vignetteFade_ = back;
  };
  vignetteFade_ = Engine::UiTween::Colour(*vignette, {kFlashColour.r, kFlashColour.g, kFlashColour.b, kVignetteAlpha}, in);
}

void GameManager::FlashLightRed() {
  Engine::Light2D* light = flashLight_.Get();
  // During a flash the light has an in-between look, so its resting look is read only when neither
  // tween runs. Otherwise a second hit would save a reddened light as the look to return to.
  const bool flashing = light && (flashIntensity_.running() || flashColour_.running());
  if (!flashing) {
    // Searched for again at each fresh flash, since the mood, and with it the active light, may
    // have changed since the last one.
    light = FlashLight();
    flashLight_ = light ? light->handleAs<Engine::Light2D>() : Engine::Handle<Engine::Light2D>();
    if (light) {
      lightRestIntensity_ = light->intensity;
      lightRestColor_ = light->color;
    }
  }
  if (light) {
    // Up to one and a half times as bright and red, then back to the mood's own look.
    flashIntensity_.Stop();
    flashColour_.Stop();
    const auto setIntensity = [light](float v) { light->intensity = v; };
    const auto setColour = [light](Engine::Color c) { light->color = c; };
    const auto getColour = [light] { return light->color; };
    // Copied into the callbacks, so the way back can finish without reading the manager.
    const float rest = lightRestIntensity_;
    const Engine::Color restColour = lightRestColor_;
    // The way back is started by the way up; the manager may be gone by then.
    const Engine::Handle<GameManager> self = handleAs<GameManager>();
    Engine::TweenSettings up = Eased(kFlashSeconds);
    // A light resting at 0.8 rises to 1.2 on the way up, and this brings it from 1.2 back to 0.8.
    up.onComplete = [self, light, rest, setIntensity] {
      auto back = Engine::Tween::Value(*light, "intensity", rest * kFlashIntensity, rest, setIntensity, Eased(kFlashSeconds));
      // Storing the second half keeps running() true until the light is at rest; without it, a hit
      // during the way back would count as a fresh flash and save the wrong look.
      if (GameManager* game = self.Get()) game->flashIntensity_ = back;
    };
    flashIntensity_ = Engine::Tween::Value(*light, "intensity", rest, rest * kFlashIntensity, setIntensity, up);
    Engine::TweenSettings red = Eased(kFlashSeconds);
    red.onComplete = [self, light, restColour, setColour, getColour] {
      auto back = Engine::Tween::Colour(*light, "color", getColour, setColour, restColour, Eased(kFlashSeconds));
      if (GameManager* game = self.Get()) game->flashColour_ = back;
    };
    // The colour tween takes its start from the light itself, which a hit in mid-flash finds
    // partly red, so the resting colour is put back first. The intensity tween is given its start
    // value and needs no such step.
    light->color = restColour;
    // Only red, green and blue change; the target keeps the alpha of the resting colour.
    flashColour_ = Engine::Tween::Colour(*light, "color", getColour, setColour,
                                         {kFlashColour.r, kFlashColour.g, kFlashColour.b, restColour.a}, red);
  }
}

// Critters.

void GameManager::AssignBugsToCursor(const std::vector<Critter*>& bugList) {
  // The cached cursor is used when there is one; the lookup covers calls made before Start has
  // filled the handle.
  if (GameCursor* cursor = gameCursor ? gameCursor.Get() : GameCursor::Instance()) {
    std::vector<ICaptureObject*> objects;
    for (Critter* c : bugList) {
      if (c) objects.push_back(c);
    }
    cursor->AssignCaptureObjects(objects);
  }
  // Unlike the cursor's list, the active list is added to, not replaced: critters already on it
  // stay until they are caught or cleared.
  for (Critter* c : bugList) {
    if (c) activeCritterList.push_back(c->handleAs<Critter>());
  }
  CrittersJoined.Raise();
}

// Raises no CrittersJoined itself, which lets the group version below add many critters and
// announce them once.
void GameManager::AddNewActiveCritter(Critter* critter) {
  if (!critter) return;
  if (GameCursor* cursor = gameCursor ? gameCursor.Get() : GameCursor::Instance()) cursor->AddCaptureObject(critter);
  activeCritterList.push_back(critter->handleAs<Critter>());
}

void GameManager::AddNewActiveCritter(const std::vector<Critter*>& critters) {
  // Null entries are skipped by the single version.
  for (Critter* c : critters) AddNewActiveCritter(c);
  CrittersJoined.Raise();
}

void GameManager::RemoveFromActiveCritterList(Critter* critter) {
  if (!critter) return;
  const auto it = std::find(activeCritterList.begin(), activeCritterList.end(), critter);
  if (it != activeCritterList.end()) activeCritterList.erase(it);
  // Keeps the species data, not the critter, so the record does not depend on the critter's object
  // staying alive.
  lastCrittersCaughtList.push_back(critter->critterData);
}

std::vector<Critter*> GameManager::GetActiveCritterArray() const {
  std::vector<Critter*> out;
  for (const auto& c : activeCritterList) {
    // Handles whose critter has been destroyed are passed over, so the pointers returned are not
    // null at the time of the call.
    if (Critter* critter = c.Get()) out.push_back(critter);
  }
  return out;
}

int GameManager::GetActiveCritterCount() const {
  // A critter destroyed on the field can never be caught, so it no longer counts.
  return static_cast<int>(std::count_if(activeCritterList.begin(), activeCritterList.end(),
                                        [](const Engine::Handle<Critter>& c) { return static_cast<bool>(c); }));
}

void GameManager::ClearActiveCritters() {
  // Loops over a separate array, so a change to activeCritterList while objects are being switched
  // off does not disturb the loop.
  for (Critter* critter : GetActiveCritterArray()) critter->gameObject().SetActive(false);
  if (LevelManager* lm = levelManager.Get()) lm->ClearCritters();
  activeCritterList = {};
  // The record of caught species goes too, so whoever needs it must read it before the field is
  // cleared.
  lastCrittersCaughtList = {};
}

void GameManager::ClearField() {
  ClearActiveCritters();
  // No list of webs or fire is kept here; they are reached only through this event.
  LevelManager::ClearArtifacts.Raise();
}

// Modes.

void GameManager::GiveUp() {
  if (currentMode == GameModes::levels) {
    if (LevelManager* levels = LevelManager::Instance()) levels->GiveUp();
  } else if (currentMode == GameModes::Infinite) {
    if (InfiniteModeManager* mode = InfiniteModeManager::Instance()) mode->GiveUp();
  }
}

void GameManager::StartInfiniteMode() {
  // Set before Begin, so code that runs inside it already finds the endless mode.
  currentMode = GameModes::Infinite;
  if (InfiniteModeManager* mode = InfiniteModeManager::Instance()) mode->Begin();
}

void GameManager::DisableReinfocedNet() {
  // Stops a second call from writing the variable again: every SetValue raises OnChangeValue, even
  // for an equal value, and listeners may count each one.
  if (!reinforcedNetEnabled) return;
  reinforcedNetEnabled = false;
  // The flag is already false when the variable's handlers run, but the label and button have not
  // been updated yet.
  if (reinforcedNet) reinforcedNet->SetValue(false);
  if (Engine::GameObject* label = rnActiveText.Get()) label->SetActive(false);
  if (Engine::Button* button = reinforcedNetButton.Get()) button->interactable = true;
}

void GameManager::tutActive() {
  const bool tutorialDone = Engine::PlayerPrefs::HasKey(kTutorialKey) && Engine::PlayerPrefs::GetInt(kTutorialKey) != 0;
  const LevelManager* lm = levelManager.Get();
  const bool wonALevel = lm && lm->maxPlayableLevel > 0;
  // Either reason is enough to skip the tutorial; without a level manager, the preference alone
  // decides.
  if (tutorialDone || wonALevel) return;
  if (Engine::GameObject* screen = tutScreen.Get()) screen->SetActive(true);
}
