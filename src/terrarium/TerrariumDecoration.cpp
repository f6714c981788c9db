/*
 * Treats the drawers of a placed object as one. Awake gathers them, the setters write to each one,
 * and the getters read the first that still exists. The drawers hold layer names while callers use
 * ids, and SortingLayerMask converts between the two. Handles are resolved at each use, so a
 * drawer that is gone is skipped.
 */
#include "terrarium/TerrariumDecoration.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/Renderer.h"
#include "terrarium/SortingLayerMask.h"
#include "terrarium/TerrariumDecorationData.h"

namespace {
// Goes depth first, an object before its children, and this order decides which drawer LayerId and
// SortingOrder read. Only children are tested for being switched on, and one that is off takes its
// whole subtree with it.
void CollectRenderers(Engine::GameObject& object, std::vector<Engine::Handle<Engine::Renderer>>& out) {
  for (auto* renderer : object.GetComponents<Engine::Renderer>()) out.push_back(renderer->handleAs<Engine::Renderer>());
  Engine::Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Engine::GameObject& child = t.GetChild(i)->gameObject();
    if (child.activeSelf()) CollectRenderers(child, out);
  }
}
}  // namespace

void TerrariumDecoration::Awake() {
  // The list is a snapshot: a drawer added or switched on after this is not reached by SetLayer or
  // SetLayerOrder.
  renderers.clear();
  CollectRenderers(gameObject(), renderers);
}

int TerrariumDecoration::LayerId() const {
  for (const auto& r : renderers)
    if (const Engine::Renderer* renderer = r.Get()) return SortingLayerMask::IdOf(renderer->sortingLayer);
  return 0;
}

int TerrariumDecoration::SortingOrder() const {
  for (const auto& r : renderers)
    if (const Engine::Renderer* renderer = r.Get()) return renderer->sortingOrder;
  return 0;
}

void TerrariumDecoration::OnDrag(Engine::Vector2 position) { transform().SetPosition(position); }

void TerrariumDecoration::Rotate(float angle) { transform().SetRotation(transform().rotation() + angle); }

void TerrariumDecoration::SetLayer(int layer) {
  const std::string name = SortingLayerMask::NameOf(layer);
  for (const auto& r : renderers)
    if (Engine::Renderer* renderer = r.Get()) renderer->sortingLayer = name;
  // Raised once the loop is done, so a listener finds all the drawers already written. There is no
  // test for an unchanged layer: setting the same one raises both events again.
  OnLayerChange.Raise(layer);
  OnAnyLayerChange.Raise(this, layer);
}

void TerrariumDecoration::SetLayerOrder(int order) {
  for (const auto& r : renderers)
    if (Engine::Renderer* renderer = r.Get()) renderer->sortingOrder = order;
}

float TerrariumDecoration::SavedRotation() const {
  // fmod keeps the sign, hence the shift below: -450 becomes -90 and then 270, while 725 becomes 5
  // and needs none.
  float degrees = std::fmod(transform().rotation(), 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  // Rounding may bring -0.00001 up to exactly 360: that is 0.
  return degrees >= 360.0f ? 0.0f : degrees;
}

void TerrariumDecoration::Describe(Engine::Fields& fields) {
  // The object's present state is written out for a dump only; in other modes just the operations
  // below are described.
  if (fields.mode() == Engine::Fields::Mode::Dump) {
    fields.State("data", data ? data->name() : std::string());
    fields.State("layer", SortingLayerMask::NameOf(LayerId()));
    fields.State("sortingOrder", SortingOrder());
    fields.State("position", transform().position());
    fields.State("rotation", SavedRotation());
  }
  fields.Operation("OnDrag", &TerrariumDecoration::OnDrag);
  fields.Operation("Rotate", &TerrariumDecoration::Rotate);
  fields.Operation("SetLayer", &TerrariumDecoration::SetLayer);
  fields.Operation("SetLayerOrder", &TerrariumDecoration::SetLayerOrder);
}
