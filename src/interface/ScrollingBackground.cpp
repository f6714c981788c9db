#include "interface/ScrollingBackground.h"

#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

Engine::Light2D* SpriteLight(const Engine::GameObject& object) {
  for (Engine::Light2D* light : object.GetComponents<Engine::Light2D>()) {
    if (light->lightType == Engine::Light2D::Type::Sprite && !light->sprite.empty()) return light;
  }
  return nullptr;
}

/// The width of the light's picture in world units, as it is drawn: its natural width times
/// the object's scale.
float TileWidth(const Engine::Light2D& light) {
  return Engine::Art::WorldSize(light.sprite).x * std::fabs(light.transform().lossyScale().x);
}

std::string Number(double value) { return Engine::DumpJson(Engine::Json(value)); }

}  // namespace

void ScrollObject::Describe(Engine::Fields& fields) {
  fields("comment", comment)("m_object", m_object)("m_scrollMultiplier", m_scrollMultiplier);
}

void ScrollingBackground::Describe(Engine::Fields& fields) {
  fields("levels", levels)("choke", choke);
  fields.State("mainCamera", mainCamera);
  fields.State("screenBounds", screenBounds);
}

void ScrollingBackground::Start() {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) {
    Engine::Log::Error(gameObject().Path() + " is a scrolling background but there is no camera; its layers stay as they are");
    return;
  }
  mainCamera = camera->handleAs<Engine::Camera>();
  screenBounds = camera->ScreenToWorldPoint(
      {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())});
  // The game's camera sits at the origin, where this is screenBounds.x itself; measured from
  // the camera, the strip is as wide as the view wherever the camera is.
  halfView_ = screenBounds.x - camera->transform().position().x;
  for (ScrollObject& layer : levels) loadChildObjects(layer);
}

void ScrollingBackground::loadChildObjects(ScrollObject& layer) {
  Engine::GameObject* object = layer.m_object.Get();
  if (!object) {
    Engine::Log::Warning(gameObject().Path() + ": a scrolling layer (\"" + layer.comment + "\") has no object");
    return;
  }
  const std::string name = gameObject().Path() + ": the scrolling layer " + object->Path();
  if (transform().IsChildOf(object->transform())) {
    // Its copies would hold this background too, and each would tile its layers again.
    Engine::Log::Error(name + " holds the scrolling background itself; it is not tiled");
    return;
  }
  Engine::Light2D* light = SpriteLight(*object);
  if (!light) {
    Engine::Log::Error(name + " has no sprite-shaped 2D light to make its tiles of; it is not tiled");
    return;
  }
  const float width = TileWidth(*light);
  const float step = width - choke;
  if (!(step > 0.0f)) {
    Engine::Log::Error(name + " is " + Number(width) + " units wide, no wider than the choke of " + Number(choke) +
                       "; it is not tiled");
    return;
  }
  const double wanted = std::ceil(2.0 * static_cast<double>(halfView_) / static_cast<double>(step)) + 1.0;
  int count = wanted < 1.0 ? 1 : (wanted > kMostTiles ? kMostTiles : static_cast<int>(wanted));
  if (wanted > kMostTiles)
    Engine::Log::Error(name + " would need " + Number(wanted) + " tiles to span the view; it gets " +
                       std::to_string(kMostTiles));

  // Every copy is made beside the layer before any joins it, so none copies the tiles made
  // before it; under the layer, each keeps the layer's look in the world.
  Engine::World& world = gameObject().world();
  Engine::Transform& home = object->transform();
  std::vector<Engine::Handle<Engine::GameObject>> tiles;
  for (int i = 0; i < count; ++i) {
    if (Engine::GameObject* tile = world.Instantiate(*object, home.parent())) tiles.push_back(tile->handle());
  }
  const float y = home.position().y;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    Engine::GameObject* tile = tiles[i].Get();
    if (!tile) continue;
    tile->transform().SetParent(&home, /*worldPositionStays=*/true);
    tile->SetName(object->name() + std::to_string(i));
    // A flat engine has no depth to keep: the tiles draw in their layer's sorting order.
    tile->transform().SetPosition({step * static_cast<float>(i), y});
  }
  // Only the tiles show the layer's picture now: the layer's own light goes, and a drawer of
  // the same picture on it stops drawing, or it would stand still under the moving tiles
  // and show every shape twice.
  const std::string picture = light->sprite;
  Engine::Destroy(light);
  for (Engine::SpriteRenderer* drawer : object->GetComponents<Engine::SpriteRenderer>()) {
    if (drawer->sprite == picture) drawer->SetEnabled(false);
  }
}

void ScrollingBackground::Update() {
  const float dt = Engine::Time::deltaTime();
  for (const ScrollObject& layer : levels) {
    Engine::GameObject* object = layer.m_object.Get();
    if (!object) continue;
    Engine::Transform& home = object->transform();
    for (int i = 0; i < home.childCount(); ++i)
      home.GetChild(i)->Translate({layer.m_scrollMultiplier * dt, 0.0f}, Engine::Space::Self);
  }
}

void ScrollingBackground::LateUpdate() {
  for (ScrollObject& layer : levels) repositionChildObjects(layer);
}

void ScrollingBackground::repositionChildObjects(ScrollObject& layer) {
  Engine::GameObject* object = layer.m_object.Get();
  if (!object) return;
  Engine::Transform& home = object->transform();
  const int count = home.childCount();
  if (count == 0) return;
  Engine::Transform& first = *home.GetChild(0);
  Engine::Transform& last = *home.GetChild(count - 1);
  const Engine::Light2D* light = SpriteLight(last.gameObject());
  if (!light) return;
  // Half a step: a tile moved round goes one whole step (its width less the choke) beyond
  // the end tile, the same spacing the tiles were laid out with, so every seam overlaps by
  // the choke alone however often the strip wraps.
  const float half = (TileWidth(*light) - choke) * 0.5f;
  const float centre = transform().position().x;
  const Engine::Vector2 firstAt = first.position();
  const Engine::Vector2 lastAt = last.position();
  if (centre + halfView_ > lastAt.x + half) {
    // The view's right edge has passed the last tile: the first one goes round to the end.
    first.SetSiblingIndex(count - 1);
    first.SetPosition({lastAt.x + 2.0f * half, lastAt.y});
  } else if (centre - halfView_ < firstAt.x - half) {
    last.SetSiblingIndex(0);
    last.SetPosition({firstAt.x - 2.0f * half, firstAt.y});
  }
}
