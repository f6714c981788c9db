/*
 * Keeps a time-stamped list of world positions and draws it as one strip. LateUpdate drops expired
 * points and then records new ones at the back, as AddPosition does, which keeps the list ordered
 * from oldest to newest. Draw reads the list without changing it, and OnEnable empties it.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/reflection/Fields.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("TrailRenderer");
}  // namespace

Vector2 TrailRenderer::GetPosition(int i) const {
  ENGINE_FAIL_IF_V(i < 0 || i >= positionCount(),
                   "GetPosition: point " + std::to_string(i) + " of a trail of " + std::to_string(positionCount()) +
                       " on " + gameObject().Path(),
                   Vector2{});
  return points_[static_cast<std::size_t>(i)].position;
}

void TrailRenderer::OnEnable() {
  // A trail switched back on starts from where the object is now, not from where it was
  // switched off: no stripe across the field.
  points_.clear();
}

// Skips the emitting and distance checks of LateUpdate, which then measures its next distance from
// this point.
void TrailRenderer::AddPosition(Vector2 position) { points_.push_back({position, Time::timeAsDouble()}); }

void TrailRenderer::LateUpdate() {
  const double now = Time::timeAsDouble();
  // Ageing comes before the emitting check, so a trail that has stopped emitting still shrinks to
  // nothing.
  std::erase_if(points_, [&](const Point& p) { return now - p.born > static_cast<double>(time); });
  if (!emitting) return;
  const Vector2 here = transform().position();
  if (points_.empty() || Vector2::Distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::Draw(DrawList& list, const WorldView& view) {
  if (points_.empty()) return;
  std::vector<Vector2> screen;
  std::vector<float> widths;
  std::vector<Color> colors;
  const double now = Time::timeAsDouble();
  auto add = [&](Vector2 world, double age) {
    // Age as a share of the lifetime picks the colour: 0.5 seconds out of 2 gives 0.25, a quarter
    // of the way to endColor. A lifetime of 0 or less gives endColor without dividing.
    const float t = time > 0.0f ? std::clamp(static_cast<float>(age / time), 0.0f, 1.0f) : 1.0f;
    screen.push_back(view.ToScreen(world));
    widths.push_back(width * view.pixelsPerUnit);
    colors.push_back(Color::Lerp(startColor, endColor, t));
  };
  for (const Point& p : points_) add(p.position, now - p.born);
  // The trail reaches the object itself, not only its last recorded point.
  if (emitting) add(transform().position(), 0.0);
  list.AddStrip(screen, widths, colors);
}

void TrailRenderer::Describe(Fields& fields) {
  fields("time", time)("minVertexDistance", minVertexDistance)("width", width)("startColor", startColor)(
      "endColor", endColor)("emitting", emitting);
  DescribeSorting(fields);
  fields.State("positionCount", positionCount());
  fields.Operation("Clear", &TrailRenderer::Clear);
}

}  // namespace Engine
