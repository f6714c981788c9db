/*
 * Holds a line's points and draws them as one polyline in screen pixels. The count has to be set
 * before points are, since SetPosition only writes to points that exist. Draw converts the stored
 * points afresh on each call, so a line in local space follows its object.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("LineRenderer");
}  // namespace

void LineRenderer::SetPositionCount(int n) {
  ENGINE_FAIL_IF(n < 0, "SetPositionCount: " + std::to_string(n) + " points on " + gameObject().Path());
  positions_.resize(static_cast<std::size_t>(n));
}

void LineRenderer::SetPosition(int i, Vector2 p) {
  // Checked while i is still signed: cast to size_t, a negative index would become a huge one.
  ENGINE_FAIL_IF(i < 0 || i >= positionCount(), "SetPosition: point " + std::to_string(i) + " of a line of " +
                                                    std::to_string(positionCount()) + " on " + gameObject().Path());
  positions_[static_cast<std::size_t>(i)] = p;
}

Vector2 LineRenderer::GetPosition(int i) const {
  ENGINE_FAIL_IF_V(i < 0 || i >= positionCount(),
                   "GetPosition: point " + std::to_string(i) + " of a line of " + std::to_string(positionCount()) +
                       " on " + gameObject().Path(),
                   Vector2{});
  return positions_[static_cast<std::size_t>(i)];
}

void LineRenderer::Describe(Fields& fields) {
  fields("width", width)("startColor", startColor)("endColor", endColor)("useWorldSpace", useWorldSpace);
  DescribeSorting(fields);
  fields.State("positions", positions_);
}

void LineRenderer::Draw(DrawList& list, const WorldView& view) {
  if (positions_.size() < 2) return;
  std::vector<Vector2> screen;
  screen.reserve(positions_.size());
  for (Vector2 p : positions_) screen.push_back(view.ToScreen(useWorldSpace ? p : transform().TransformPoint(p)));
  // The width is scaled by the view alone, not by the object's transform: 0.15 units at 40 pixels
  // per unit draws 6 pixels wide.
  list.AddPolyline(screen, width * view.pixelsPerUnit, startColor, endColor);
}

}  // namespace Engine
