#include "interface/FullScreenBackground.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"

std::optional<Engine::Vector2> FullScreenBackground::PictureSize() const {
  if (const auto* drawer = gameObject().GetComponent<Engine::SpriteRenderer>(); drawer && !drawer->sprite.empty())
    return drawer->worldSize();
  for (const auto* light : gameObject().GetComponents<Engine::Light2D>()) {
    if (light->lightType != Engine::Light2D::Type::Sprite || light->sprite.empty()) continue;
    // Drawn as the sprite drawer draws: the natural size times the object's scale.
    const Engine::Vector2 scale = transform().lossyScale();
    return Engine::Vector2::Scale(Engine::Art::WorldSize(light->sprite), {std::fabs(scale.x), std::fabs(scale.y)});
  }
  return std::nullopt;
}

// At Start rather than Awake: by then every camera of the scene has woken, whatever order
// the scene lists them in.
void FullScreenBackground::Start() {
  const std::optional<Engine::Vector2> picture = PictureSize();
  if (!picture) {
    Engine::Log::Warning(gameObject().Path() + " is a full-screen background without a picture to scale");
    return;
  }
  const Engine::Camera* camera = Engine::Camera::main();
  if (!camera) {
    Engine::Log::Warning(gameObject().Path() + " is a full-screen background but there is no camera to cover");
    return;
  }
  const float viewHeight = 2.0f * camera->orthographicSize;
  const float viewWidth = viewHeight * camera->aspect();
  if (picture->x <= 0.0f || picture->y <= 0.0f || viewHeight <= 0.0f) {
    Engine::Log::Warning(gameObject().Path() + " is a full-screen background with no size to scale, or no view to cover");
    return;
  }
  // The larger of the two factors: the picture then covers the view in both directions,
  // whatever the shapes of the screen and the picture (the overflow is cut by the screen's
  // edges). Fitting one direction alone leaves bands above and below a wide picture on a
  // landscape screen, or beside a narrow one on a portrait screen.
  const float factor = std::max(viewWidth / picture->x, viewHeight / picture->y);
  // Centred where the camera looks: the origin, in the game's scenes. The engine is flat, so
  // there is no depth to push the picture back to; drawing it behind the rest is its
  // sorting layer's work.
  transform().SetPosition(camera->transform().position());
  transform().SetLocalScale(transform().localScale() * factor);
}
