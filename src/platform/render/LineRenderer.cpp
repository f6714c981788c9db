#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"

namespace Engine {

void LineRenderer::Draw(DrawList& list, const WorldView& view) {
  if (positions_.size() < 2) return;
  std::vector<Vector2> screen;
  screen.reserve(positions_.size());
  for (Vector2 p : positions_) screen.push_back(view.ToScreen(useWorldSpace ? p : transform().TransformPoint(p)));
  list.AddPolyline(screen, width * view.pixelsPerUnit, startColor, endColor);
}

}  // namespace Engine
