/*
 * Builds rectangles, discs, lines, strips and radial fills as triangle meshes and appends them to
 * the command list. Each shape is assembled in a local Mesh and moved in through Add, so the order
 * of calls is the order of drawing. Indices count from the mesh's own first vertex. Input that
 * cannot make a shape, such as a one-point line or lists of unequal length, adds no command.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends to whatever the mesh already holds, so indices start from its present vertex count. The
// first rim point is repeated at the end, which closes the circle without wrapping an index: 12
// segments add 14 vertices and 36 indices.
void AddFan(DrawList::Mesh& mesh, Vector2 center, float radius, Color color, int segments) {
  const int first = static_cast<int>(mesh.vertices.size());
  mesh.vertices.push_back({center, color, {}});
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    mesh.vertices.push_back({center + Vector2{std::cos(a), std::sin(a)} * radius, color, {}});
  }
  for (int i = 0; i < segments; ++i) {
    mesh.indices.insert(mesh.indices.end(), {first, first + 1 + i, first + 2 + i});
  }
}

}  // namespace

DrawList::Mesh& DrawList::AddRect(const Rect& r, Color color) {
  Mesh mesh;
  mesh.vertices = {{{r.x, r.y}, color, {0, 0}},
                   {{r.x + r.width, r.y}, color, {1, 0}},
                   {{r.x + r.width, r.y + r.height}, color, {1, 1}},
                   {{r.x, r.y + r.height}, color, {0, 1}}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  Add(std::move(mesh));
  return std::get<Mesh>(commands_.back());
}

DrawList::Mesh& DrawList::AddDisc(Vector2 center, float radius, Color color, int segments) {
  Mesh mesh;
  // Fewer than three segments enclose no area, and zero would divide by zero in AddFan.
  AddFan(mesh, center, radius, color, std::max(segments, 3));
  Add(std::move(mesh));
  return std::get<Mesh>(commands_.back());
}

void DrawList::AddPolyline(const std::vector<Vector2>& points, float width, Color startColor,
                           Color endColor) {
  if (points.size() < 2) return;
  // Colours run along the drawn length, so closely spaced points do not bunch the gradient.
  std::vector<float> along(points.size(), 0.0f);
  for (std::size_t i = 1; i < points.size(); ++i)
    along[i] = along[i - 1] + Vector2::Distance(points[i - 1], points[i]);
  const float total = along.back();
  std::vector<Color> colors(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. If all points coincide the length is 0
    // and the index gives t instead; the size check above keeps that divisor at least 1.
    const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
    colors[i] = Color::Lerp(startColor, endColor, t);
  }
  AddPolyline(points, std::vector<float>(points.size(), width), colors);
}

void DrawList::AddPolyline(const std::vector<Vector2>& points, const std::vector<float>& widths,
                           const std::vector<Color>& colors) {
  if (points.size() < 2 || widths.size() != points.size() || colors.size() != points.size()) return;
  Mesh mesh;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i], b = points[i + 1];
    const Vector2 along = (b - a).Normalized();
    // A repeated point gives no direction to widen in, so its segment is skipped; the disc below
    // still marks the point if its width is positive.
    if (along == Vector2{}) continue;
    const Vector2 side{-along.y, along.x};
    const Vector2 ha = side * (widths[i] * 0.5f), hb = side * (widths[i + 1] * 0.5f);
    const int first = static_cast<int>(mesh.vertices.size());
    mesh.vertices.push_back({a + ha, colors[i], {}});
    mesh.vertices.push_back({a - ha, colors[i], {}});
    mesh.vertices.push_back({b - hb, colors[i + 1], {}});
    mesh.vertices.push_back({b + hb, colors[i + 1], {}});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // Round joints and ends: a disc of the line's width at every point.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float radius = widths[i] * 0.5f;
    if (radius <= 0.0f) continue;
    AddFan(mesh, points[i], radius, colors[i], radius > 12.0f ? 20 : 12);
  }
  if (!mesh.indices.empty()) Add(std::move(mesh));
}

void DrawList::AddStrip(const std::vector<Vector2>& points, const std::vector<float>& widths,
                        const std::vector<Color>& colors) {
  const std::size_t n = points.size();
  if (n < 2 || widths.size() != n || colors.size() != n) return;
  Mesh mesh;
  mesh.vertices.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // The direction through the point: from its neighbour before to its neighbour after.
    Vector2 along = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
    // Where the path doubles back, the points before and after can coincide and cancel out. The
    // incoming segment then gives the direction, so the strip does not pinch to nothing there.
    if (along == Vector2{} && i > 0) along = (points[i] - points[i - 1]).Normalized();
    const Vector2 side = Vector2{-along.y, along.x} * (widths[i] * 0.5f);
    mesh.vertices.push_back({points[i] + side, colors[i], {}});
    mesh.vertices.push_back({points[i] - side, colors[i], {}});
  }
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Point i owns vertices 2i and 2i + 1, one on each side. Neighbouring quads share them, so
    // they meet at a joint instead of overlapping.
    const int a = static_cast<int>(2 * i);
    mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  Add(std::move(mesh));
}

void DrawList::AddRadialFill(const std::string& art, const Rect& rect, float fillAmount, Color tint,
                             bool clockwise, float startDegreesFromTop) {
  fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  // An empty rectangle would divide by zero in the uv below.
  if (fillAmount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  const Vector2 c = rect.center();
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  // A point on the rectangle's edge in the direction of the angle (radians from the top,
  // growing in the fill's turning direction), so the fill covers the whole picture.
  auto edge = [&](float angle) {
    const float dir = clockwise ? 1.0f : -1.0f;
    const Vector2 d{std::sin(angle) * dir, std::cos(angle)};
    // Distances along d to the vertical and the horizontal sides; the nearer one is where the ray
    // leaves. In a 100 x 50 rectangle, angle 0 gives tx = 1e30 and ty = 25: the middle of the top
    // edge.
    const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  auto vertex = [&](Vector2 p) {
    return DrawVertex{p, tint, {(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height}};
  };
  Mesh mesh;
  mesh.art = art;
  mesh.vertices.push_back(vertex(c));
  const float start = startDegreesFromTop * kPi / 180.0f;
  const float sweep = fillAmount * 2.0f * kPi;
  // Steps of at most 5 degrees, and the rectangle's corners exactly, keep the edges straight.
  std::vector<float> angles;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (5.0f * kPi / 180.0f))));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / static_cast<float>(steps));
  // Angle from the top to the first corner: 45 degrees in a square, about 63 in a 100 x 50
  // rectangle; the others mirror it. Later turns count too: a half fill starting at 300 degrees
  // runs to 480 and passes the first corner again at 405.
  const float corner = std::atan2(hw, hh);
  for (float k : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) {
    for (float turn : {0.0f, 2.0f * kPi, 4.0f * kPi}) {
      const float a = k + turn;
      if (a > start && a < start + sweep) angles.push_back(a);
    }
  }
  // The corners were appended after the steps, but both std::unique and the fan work on
  // neighbouring angles, so they must be in order first.
  std::sort(angles.begin(), angles.end());
  // A corner that falls on a step would make a zero-area triangle, which the software
  // rasteriser can mishandle.
  angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-4f; }),
               angles.end());
  for (float a : angles) mesh.vertices.push_back(vertex(edge(a)));
  for (int i = 1; i < static_cast<int>(mesh.vertices.size()) - 1; ++i)
    mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
  Add(std::move(mesh));
}

}  // namespace Engine
