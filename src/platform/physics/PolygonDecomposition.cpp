/*
 * Cuts an outline into convex counter-clockwise parts, or explains in `problem` why it cannot. Of
 * rejects non-finite points, cleans the outline, checks its area, turns it counter-clockwise and
 * rejects crossing edges, in that order, since the later steps read a positive Cross as a left
 * turn. It then keeps a small convex outline whole, fans a large one or clips ears off a hollowed
 * one. ConvexHull stands apart from that path and ignores the order of its input.
 */
#include "platform/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Below this a part is a sliver that queries cannot hit reliably (square units).
constexpr float kMinArea = 1e-6f;

// Twice the signed area of triangle o, a, b, positive for a left turn: (0,0), (1,0), (1,1) gives
// 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Merges near-duplicate neighbours and drops points on a straight line between their
// neighbours, so that every remaining corner really turns.
std::vector<Vector2> Clean(const std::vector<Vector2>& in, float weld) {
  std::vector<Vector2> pts;
  for (Vector2 p : in) {
    if (!pts.empty() && Vector2::Distance(pts.back(), p) < weld) continue;
    pts.push_back(p);
  }
  while (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) < weld) pts.pop_back();
  // Dropping a corner changes the turn at both its neighbours, so the scan restarts after each
  // removal until a pass drops nothing.
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      const Vector2 prev = pts[(i + pts.size() - 1) % pts.size()];
      const Vector2 next = pts[(i + 1) % pts.size()];
      const float len = Vector2::Distance(prev, next);
      // Cross is an area, so the tolerance grows with length squared; the floor keeps it above
      // zero when prev and next coincide, as at the tip of a spike.
      if (std::fabs(Cross(prev, pts[i], next)) <= 1e-6f * std::max(len * len, 1e-6f)) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return pts;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b);
  const float d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  // The ends of each segment must lie strictly on opposite sides of the other; a mere touch gives
  // a zero and does not count.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfIntersects(const std::vector<Vector2>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Needs a counter-clockwise triangle; points on its border count as inside.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise outline into triangles.
bool Triangulate(std::vector<Vector2> p, std::vector<std::vector<Vector2>>& out) {
  while (p.size() > 3) {
    const std::size_t n = p.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (Cross(a, b, c) <= 0) continue;  // a reflex corner is never an ear
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        const Vector2 q = p[k];
        // Compared by value, so another corner at the same position does not block the ear either.
        if (q == a || q == b || q == c) continue;
        if (InTriangle(q, a, b, c)) empty = false;
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // Triangles clipped so far stay in `out`; the caller has to discard them.
    if (!clipped) return false;
  }
  out.push_back(p);
  return true;
}

}  // namespace

// Shoelace sum: the unit square from (0,0) adds 0 + 1 + 1 + 0, halved to 1. An empty outline gives
// 0.
float PolygonDecomposition::SignedArea(const std::vector<Vector2>& p) {
  float area = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

std::vector<Vector2> PolygonDecomposition::ConvexHull(const std::vector<Vector2>& in, float weld) {
  std::vector<Vector2> pts;
  for (Vector2 p : in) {
    // Checked against every kept point, not just the previous one, because near-duplicates may be
    // far apart in the list.
    const bool near = std::any_of(pts.begin(), pts.end(), [&](Vector2 q) { return Vector2::Distance(p, q) < weld; });
    if (!near) pts.push_back(p);
  }
  if (pts.size() < 3) return pts;
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Andrew's monotone chain; a turn of zero drops the middle point.
  std::vector<Vector2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain runs back from the second-last point; `lower` stops it from popping the
  // finished lower chain.
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends by pushing the starting point again, so that last copy is dropped.
  hull.resize(k - 1);
  return hull;
}

PolygonDecomposition PolygonDecomposition::Of(const std::vector<Vector2>& outline, int maxPoints, float weld) {
  PolygonDecomposition out;
  // Must come first: comparisons with NaN are false, so the area check below would let it through.
  for (Vector2 p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      out.problem = "a point is not a finite number";
      return out;
    }
  }
  std::vector<Vector2> p = Clean(outline, weld);
  if (p.size() < 3 || std::fabs(SignedArea(p)) < kMinArea) {
    out.problem = "its points enclose no area";
    return out;
  }
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  if (SelfIntersects(p)) {
    out.problem = "its edges cross each other";
    return out;
  }
  const std::size_t n = p.size();
  // Left turns alone do not prove convexity, as a pentagram has them too; this relies on crossing
  // edges having been refused above.
  const bool convex = std::all_of(p.begin(), p.end(), [&, i = std::size_t{0}](Vector2) mutable {
    const bool turnsLeft = Cross(p[(i + n - 1) % n], p[i], p[(i + 1) % n]) > 0;
    ++i;
    return turnsLeft;
  });
  // Below 3 the fan's step of cap - 2 would no longer move forward.
  const std::size_t cap = static_cast<std::size_t>(std::max(maxPoints, 3));
  if (convex && n <= cap) {
    out.parts.push_back(std::move(p));
  } else if (convex) {
    // A fan from the first corner: each part keeps the first point and a run of the rest.
    for (std::size_t i = 1; i + 1 < n; i += cap - 2) {
      std::vector<Vector2> part{p[0]};
      // Neighbouring parts share a point: with 10 points and a cap of 8 the parts are 0 to 7, then
      // 0, 7, 8, 9.
      for (std::size_t j = i; j < std::min(n, i + cap - 1); ++j) part.push_back(p[j]);
      out.parts.push_back(std::move(part));
    }
  } else if (!Triangulate(p, out.parts)) {
    out.parts.clear();
    out.problem = "its outline could not be cut into convex parts";
    return out;
  }
  // Slivers can appear even when the whole outline has enough area, so emptiness is checked again
  // and `split` counts only what remains.
  std::erase_if(out.parts, [](const std::vector<Vector2>& part) { return SignedArea(part) < kMinArea; });
  if (out.parts.empty()) out.problem = "its points enclose no area";
  out.split = out.parts.size() > 1;
  return out;
}

}  // namespace Engine
