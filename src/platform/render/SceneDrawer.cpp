/*
 * Gathers a world's renderers, lights and overlays into one draw list. Both public calls make the
 * world current and hold the screen at the picture's size until they return, and both go through
 * DrawWorld, which clears the list, draws the sorted renderers and adds the lights last. Build
 * alone picks the main camera and adds the overlays afterwards, so they are drawn even when there
 * is no camera.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Art.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/core/Screen.h"

namespace Engine {
namespace {

/// The screen size for the length of one drawing.
class ScreenSizeScope {
 public:
  // Remembers the old size before changing it, so the destructor can put it back on every way out
  // of the drawing.
  ScreenSizeScope(int width, int height) : width_(Screen::width()), height_(Screen::height()) {
    if (width != width_ || height != height_) Screen::SetSize(width, height);
  }
  ~ScreenSizeScope() {
    if (Screen::width() != width_ || Screen::height() != height_) Screen::SetSize(width_, height_);
  }

 private:
  int width_;
  int height_;
};

int LayerIndex(const ProjectSettings& project, const std::string& name) {
  const int index = project.SortingLayerIndex(name);
  if (index >= 0) return index;
  // A renderer on a layer the project does not list is drawn on Default, and said once.
  Log::WarnOnce("No sorting layer \"" + name + "\" in the project; drawing it on Default");
  // The result is 0 or more: when Default is not listed either, the first layer is used.
  return std::max(0, project.SortingLayerIndex("Default"));
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }

// With no lights the list gets no lighting entry at all. Otherwise ambient starts black and Global
// lights add up: reds of 0.3 and 0.5 give 0.8, and without a Global light it stays black.
void AddLighting(const std::vector<Light2D*>& lights, const WorldView& view, DrawList& list) {
  if (lights.empty()) return;
  DrawList::Lighting lighting;
  lighting.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
  for (const Light2D* light : lights) {
    // A negative intensity counts as 0, so a light cannot take brightness away from the others.
    const Color c = Scaled(light->color, std::max(0.0f, light->intensity));
    const Transform& t = light->transform();
    switch (light->lightType) {
      case Light2D::Type::Global:
        lighting.ambient = {lighting.ambient.r + c.r, lighting.ambient.g + c.g, lighting.ambient.b + c.b, 1.0f};
        break;
      case Light2D::Type::Point:
        // The radius goes from world units to pixels: 2 units at 100 pixels per unit make 200.
        lighting.points.push_back({view.ToScreen(t.position()), light->radius * view.pixelsPerUnit,
                                   std::clamp(light->falloff, 0.0f, 1.0f), c});
        break;
      case Light2D::Type::Sprite: {
        if (light->sprite.empty()) break;
        DrawList::Sprite l;
        l.art = light->sprite;
        l.center = view.ToScreen(t.position());
        l.size = Vector2::Scale(Art::WorldSize(light->sprite), t.lossyScale()) * view.pixelsPerUnit;
        l.rotation = view.ToScreenRotation(t.rotation());
        l.tint = c;
        l.additive = true;
        lighting.sprites.push_back(std::move(l));
        break;
      }
    }
  }
  list.Add(std::move(lighting));
}

}  // namespace

void SceneDrawer::Build(World& world, DrawList& list, int width, int height) {
  const World::Scope current(world);
  // A side of 0 becomes 1 here, because Screen::SetSize would refuse it and keep the old size.
  const ScreenSizeScope screen(std::max(1, width), std::max(1, height));
  DrawWorld(world, list, Camera::main());
  std::vector<ScreenOverlay*> overlays = world.FindObjectsOfType<ScreenOverlay>();
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->overlayOrder < b->overlayOrder; });
  for (ScreenOverlay* o : overlays) o->DrawOverlay(list);
}

void SceneDrawer::BuildCameraView(World& world, DrawList& list, int width, int height, const Camera* camera) {
  const World::Scope current(world);
  const ScreenSizeScope screen(std::max(1, width), std::max(1, height));
  DrawWorld(world, list, camera);
}

void SceneDrawer::DrawWorld(World& world, DrawList& list, const Camera* camera) {
  list.Clear();
  if (camera) {
    list.clearColor = camera->backgroundColor;
    const WorldView view = camera->View();

    struct Entry {
      int layer;
      int order;
      Renderer* renderer;
    };
    std::vector<Entry> entries;
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) entries.push_back({LayerIndex(world.projectSettings(), r->sortingLayer), r->sortingOrder, r});
    // Stable: equal layer and order keep creation order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      // Layer decides before order: layer 1 with order 9 is drawn ahead of layer 2 with order -5,
      // and so ends up behind it.
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    for (const Entry& e : entries) e.renderer->Draw(list, view);
    AddLighting(world.FindObjectsOfType<Light2D>(), view, list);
  } else {
    list.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }
}

}  // namespace Engine
