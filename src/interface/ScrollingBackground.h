#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Camera;
class Fields;
class GameObject;
}  // namespace Engine

/// One layer of a scrolling background (a settings record).
struct ScrollObject {
  /// A note for the level designer; the game does not read it.
  std::string comment;
  /// The layer: an object with a sprite-shaped 2D light whose picture is one tile of it.
  Engine::Handle<Engine::GameObject> m_object;
  /// The layer's speed in world units a second; positive scrolls to the right.
  float m_scrollMultiplier = 0.0f;

  void Describe(Engine::Fields& fields);
};

/// An endless side-scrolling background of several layers, each moving at its own speed
/// (parallax). When it starts, each layer's tile is copied side by side, enough to span
/// twice the view's width, and the copies scroll; a tile that leaves the view on one side
/// is moved round to the other end, so the strip never runs out. Its own position is taken
/// as the centre of the view, so it belongs where the camera looks.
class ScrollingBackground : public Engine::Component {
  ENGINE_TYPE_NAME(ScrollingBackground)

 public:
  /// The most tiles one layer is given: a tile far narrower than the view is a mistake, and
  /// would otherwise fill the scene with copies.
  static constexpr int kMostTiles = 100;

  // Settings.
  std::vector<ScrollObject> levels;
  /// How far neighbouring tiles overlap, in world units, so no seam shows between them.
  float choke = 0.0f;

  // State.
  Engine::Handle<Engine::Camera> mainCamera;
  /// The world position of the screen's top-right corner, taken when the background starts.
  Engine::Vector2 screenBounds;

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void loadChildObjects(ScrollObject& layer);
  void repositionChildObjects(ScrollObject& layer);

  /// Half the view's width in world units.
  float halfView_ = 0.0f;
};
