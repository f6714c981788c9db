#pragma once

#include "platform/render/DrawList.h"

namespace Engine {

class Camera;
class World;

/// Turns what a world shows into one frame's draw list: the main camera's view of every live
/// renderer, back to front by sorting layer and order, then the lights' map, then the screen
/// overlays (the interface). The same list feeds the window and offscreen pictures, so a
/// screenshot shows exactly what a player sees.
class SceneDrawer {
 public:
  /// Draws the world at width x height pixels. For the time of the drawing the screen is that
  /// size, so the camera's aspect and the interface's scaling follow the picture, as they
  /// would on a phone of that size.
  static void Build(World& world, DrawList& list, int width, int height);
  /// What one camera sees, without the interface: the picture a camera renders into an image
  /// (the share picture). No camera draws only the clear colour.
  static void BuildCameraView(World& world, DrawList& list, int width, int height, const Camera* camera);

 private:
  static void DrawWorld(World& world, DrawList& list, const Camera* camera);
};

}  // namespace Engine
