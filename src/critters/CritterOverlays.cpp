#include "critters/CritterOverlays.h"

#include <algorithm>
#include <string>

#include "critters/Critter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorOverrideController.h"
#include "platform/anim/RuntimeAnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

using Engine::Color;
using Engine::Vector2;

namespace {

/// The share of hit points left, 0 to 1 (0 for a critter with none to lose).
float HealthShare(const Critter& critter) {
  if (critter.maxHealthPoints() <= 0) return 0.0f;
  return static_cast<float>(critter.currentHealthPoints()) / static_cast<float>(critter.maxHealthPoints());
}

Critter* RootCritter(const Engine::Transform& t) {
  const Engine::Transform* root = &t;
  while (root->parent()) root = root->parent();
  return root->gameObject().GetComponent<Critter>();
}

}  // namespace

// ---- HealthBar -------------------------------------------------------------------------

void HealthBar::Describe(Engine::Fields& fields) {
  fields("yOffset", yOffset)("size", size)("emptyTex", emptyTex)("fullTex", fullTex);
  fields.State("barDisplay", barDisplay);
  fields.State("pos", pos);
}

void HealthBar::Awake() {
  if (Engine::Camera* camera = Engine::Camera::main()) mainCamera = camera->gameObject().handle();
  if (Engine::Transform* parent = transform().parent()) {
    if (auto* bug = parent->gameObject().GetComponent<Critter>()) parentBug = bug->handleAs<Critter>();
  }
}

void HealthBar::LateUpdate() {
  Place();
  if (const Critter* bug = parentBug.Get()) barDisplay = HealthShare(*bug);
}

void HealthBar::Place() {
  Engine::GameObject* cameraObject = mainCamera.Get();
  const Engine::Camera* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
  if (camera) {
    // The world point mirrored in y: for a camera on the world's origin, its upward screen
    // height is the downward one of the bar's own screen-pixel layout.
    const Vector2 at = transform().position();
    const Vector2 screen = camera->WorldToScreenPoint({at.x, -at.y});
    pos = {screen.x - size.x * 0.5f, screen.y + yOffset};
  }
}

// GCC 12 wrongly takes the clip commands' moves into the command list for reads of
// uninitialised variant storage.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void HealthBar::DrawOverlay(Engine::DrawList& list) {
  Place();  // for the screen being drawn, which a screenshot may size apart from the game's
  // The layout is y down from the top of the screen; drawing is y up from the bottom.
  const float top = static_cast<float>(Engine::Screen::height()) - pos.y;
  const Engine::Rect box{pos.x, top - size.y, size.x, size.y};
  const auto bar = [&](const std::string& art) {
    Engine::DrawList::Sprite s;
    s.art = art;
    s.center = {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    s.size = size;
    list.Add(std::move(s));
  };
  Engine::DrawList::PushClip whole;
  whole.rect = box;
  Engine::DrawList::PushClip filled;
  filled.rect = {box.x, box.y, size.x * std::clamp(barDisplay, 0.0f, 1.0f), size.y};
  list.Add(whole);
  bar(emptyTex);
  list.Add(filled);
  bar(fullTex);  // the whole bar, of which the clip shows the filled part
  list.Add(Engine::DrawList::PopClip{});
  list.Add(Engine::DrawList::PopClip{});
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// ---- HealthBarCircle -------------------------------------------------------------------

void HealthBarCircle::Describe(Engine::Fields& fields) {
  fields("fullHealthColor", fullHealthColor)("noHealthColor", noHealthColor);
}

void HealthBarCircle::Awake() {
  if (auto* image = gameObject().GetComponent<Engine::SpriteRenderer>()) {
    image->radialFill = true;
    healthbar = image->handleAs<Engine::SpriteRenderer>();
  }
  if (Critter* bug = RootCritter(transform())) parentBug = bug->handleAs<Critter>();
}

void HealthBarCircle::LateUpdate() {
  Engine::SpriteRenderer* image = healthbar.Get();
  const Critter* bug = parentBug.Get();
  if (!image || !bug) return;
  image->fillAmount = HealthShare(*bug);
  image->color = Color::Lerp(noHealthColor, fullHealthColor, image->fillAmount);
}

// ---- HitPointText ----------------------------------------------------------------------

void HitPointText::Describe(Engine::Fields& fields) {
  fields("displayTime", displayTime)("text", text)("softMaxCombo", softMaxCombo)("startColor", startColor)(
      "endColor", endColor);
  fields.State("currentTimeActive", currentTimeActive);
  fields.Operation("ShowHit", &HitPointText::ShowHit);
}

void HitPointText::Awake() {
  if (!text) {
    if (auto* label = gameObject().GetComponent<Engine::TextMesh>()) text = label->handleAs<Engine::TextMesh>();
  }
}

void HitPointText::ShowHit(int point) {
  if (!text) Awake();  // shown for the first time: the label may not have been looked up yet
  if (Engine::TextMesh* label = text.Get()) {
    label->text = std::to_string(point);
    const float share = softMaxCombo > 0.0f ? static_cast<float>(point) / softMaxCombo : 1.0f;
    label->color = Color::Lerp(startColor, endColor, std::clamp(share, 0.0f, 1.0f));
  }
  gameObject().SetActive(true);
  currentTimeActive = 0.0f;
  transform().SetLocalPosition(Vector2::zero());
  Engine::Tween::Shake(transform(), {0.0f, 1.0f}, 0.2f);
}

void HitPointText::Update() {
  currentTimeActive += Engine::Time::deltaTime();
  if (currentTimeActive > displayTime) gameObject().SetActive(false);
  transform().SetRotation(0.0f);  // upright while the critter turns
}

// ---- CritterCensor ---------------------------------------------------------------------

void CritterCensor::Describe(Engine::Fields& fields) {
  fields("animator", animator)("playerPrefsKey", playerPrefsKey)("overrideController", overrideController)(
      "defaultController", defaultController);
  fields.State("censored", IsCensored());
}

bool CritterCensor::IsCensored() const {
  return Engine::PlayerPrefs::HasKey(playerPrefsKey) && Engine::PlayerPrefs::GetInt(playerPrefsKey) > 0;
}

std::shared_ptr<Engine::RuntimeAnimatorController> CritterCensor::ChosenController() const {
  if (IsCensored() && overrideController) return overrideController;
  return defaultController;
}

void CritterCensor::Awake() {
  if (!animator) {
    if (auto* a = gameObject().GetComponent<Engine::Animator>()) animator = a->handleAs<Engine::Animator>();
  }
  if (!defaultController) {
    if (const Engine::Animator* a = animator.Get()) defaultController = a->controller();
  }
}

void CritterCensor::OnEnable() {
  Engine::Animator* a = animator.Get();
  const auto chosen = ChosenController();
  if (a && chosen && a->controller() != chosen) a->SetController(chosen);
}
