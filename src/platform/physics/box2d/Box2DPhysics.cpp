#include "platform/physics/box2d/Box2DPhysics.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PolygonDecomposition.h"

namespace Engine {
namespace {

// Box2D merges polygon points closer than half its linear slop and asserts on what is left
// when it spans no area: every part is checked against the same rule before it goes in.
constexpr float kWeld = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-5f;    // square world units; Box2D asserts below FLT_EPSILON
constexpr float kMinRadius = 1e-4f;  // world units
constexpr float kMinCastLengthSq = 1e-12f;
constexpr float kMaxPredictedMove = 0.5f;  // world units between two queries

bool Finite(const Affine2D& m) {
  return std::isfinite(m.a.x) && std::isfinite(m.a.y) && std::isfinite(m.b.x) && std::isfinite(m.b.y) &&
         std::isfinite(m.t.x) && std::isfinite(m.t.y);
}
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool Near(Vector2 x, Vector2 y, float scale) {
  // Turning an object changes its body-local shape by rounding only; that must not cost a
  // rebuild every frame.
  return (x - y).SqrMagnitude() <= 1e-10f * (1.0f + scale * scale);
}

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(const b2Vec2& v) { return {v.x, v.y}; }

bool Accepts(const Collider2D* c, std::uint32_t layerMask) {
  if (!c || !c->isActiveAndEnabled()) return false;
  const GameObject& o = c->gameObject();
  if (((layerMask >> static_cast<unsigned>(o.layer())) & 1u) == 0) return false;
  // An object destroyed this frame (itself or through an ancestor) is gone for the game
  // even before its removal runs at the end of the frame.
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->gameObject().destroyPending()) return false;
  }
  return true;
}

// The collision world only answers queries and never simulates, so it keeps Box2D's dynamic
// tree and shapes itself rather than a b2World of bodies: a b2World queues every re-filed
// proxy for contact pairing, and with critters walking every frame, emptying that queue (a
// step) cost nearly as much as moving them, for contacts that never exist.
class Box2DBackend final : public PhysicsBackend {
 public:
  explicit Box2DBackend(const World& world) : owner(&world) {}
  ~Box2DBackend() override {
    for (auto& e : entries) {
      DestroyParts(*e);
      SetMembership(*e->collider, nullptr, -1);
    }
  }

  void Add(Collider2D& collider) override;
  void Remove(Collider2D& collider) override;
  void ShapeChanged(Collider2D& collider) override;
  RaycastHit2D Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask, bool startInside) override;
  Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask) override;
  bool TestPoint(const Collider2D& collider, Vector2 point) override;
  int colliderCount() const override { return static_cast<int>(entries.size()); }

 private:
  void Sync();

  struct Placement {
    Vector2 position;
    float rotation;
    Vector2 scale;
    bool operator==(const Placement&) const = default;
  };
  struct Entry;
  // One convex part of a collider's shape in the tree, in its body's local frame.
  struct Part {
    Entry* entry = nullptr;
    std::unique_ptr<b2Shape> shape;
    int32 proxy = b2_nullNode;
  };
  struct Entry {
    Collider2D* collider = nullptr;
    Transform* transform = nullptr;
    std::vector<Placement> placed;  // the object's and its ancestors' when last synced
    b2Transform xf;                 // the body: the object's world position and turn
    std::vector<std::unique_ptr<Part>> parts;  // owned here; the tree's proxies point at them
    Vector2 shapeA{}, shapeB{};  // the body-local linear map the parts were built with
    bool shapeDirty = true;
    bool warned = false;
  };

  // What b2World::RayCast does per proxy: the game's filter, then the exact cast against the
  // part's shape; the fraction returned clips the rest of the cast, -1 looks past the part.
  class ClosestHit {
   public:
    ClosestHit(const b2DynamicTree& tree, std::uint32_t mask, bool startInside)
        : tree_(tree), mask_(mask), startInside_(startInside) {}
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      const Part* part = static_cast<const Part*>(tree_.GetUserData(proxy));
      Collider2D* c = part->entry->collider;
      if (!Accepts(c, mask_)) return -1.0f;
      // Box2D's own cast only reports shapes it enters; a line lying over a shape from its
      // start touches that shape all the same.
      if (startInside_ && part->shape->TestPoint(part->entry->xf, input.p1)) {
        hit = c;
        fraction = 0.0f;
        point = V2(input.p1);
        b2Vec2 back = input.p1 - input.p2;
        back.Normalize();
        normal = V2(back);
        return 0.0f;  // nothing is closer than the start
      }
      b2RayCastOutput out;
      if (!part->shape->RayCast(&out, input, part->entry->xf, 0)) return -1.0f;
      hit = c;
      fraction = out.fraction;
      point = V2((1.0f - fraction) * input.p1 + fraction * input.p2);
      normal = V2(out.normal);
      return fraction;  // only closer hits from here on
    }
    Collider2D* hit = nullptr;
    Vector2 point, normal;
    float fraction = 1.0f;

   private:
    const b2DynamicTree& tree_;
    std::uint32_t mask_;
    bool startInside_;
  };

  class PointQuery {
   public:
    PointQuery(const b2DynamicTree& tree, b2Vec2 p, std::uint32_t mask) : tree_(tree), p_(p), mask_(mask) {}
    bool QueryCallback(int32 proxy) {
      const Part* part = static_cast<const Part*>(tree_.GetUserData(proxy));
      Collider2D* c = part->entry->collider;
      if (!Accepts(c, mask_) || !part->shape->TestPoint(part->entry->xf, p_)) return true;
      found = c;
      return false;
    }
    Collider2D* found = nullptr;

   private:
    const b2DynamicTree& tree_;
    b2Vec2 p_;
    std::uint32_t mask_;
  };

  static bool Moved(Entry& e);
  void DestroyParts(Entry& e);
  void AddPart(Entry& e, std::unique_ptr<b2Shape> shape);
  void RebuildParts(Entry& e, Vector2 ka, Vector2 kb, float scale);
  void SyncEntry(Entry& e);

  const World* owner;
  b2DynamicTree tree;
  std::vector<std::unique_ptr<Entry>> entries;  // by slot; an entry keeps its address when slots move
  // The world's transformChanges() when every entry was last brought up to date, and whether
  // a collider has come or changed its shape since: what lets a query skip the check.
  std::uint64_t syncedAt = 0;
  bool stale = true;
};

// The first query after any transform was set checks every collider, so the check compares
// the local values up the tree (no trigonometry) and records them for the next one.
bool Box2DBackend::Moved(Entry& e) {
  bool moved = false;
  std::size_t depth = 0;
  for (const Transform* t = e.transform; t; t = t->parent(), ++depth) {
    const Placement now{t->localPosition(), t->localRotation(), t->localScale()};
    if (depth == e.placed.size()) {
      e.placed.push_back(now);
      moved = true;
    } else if (!(e.placed[depth] == now)) {
      e.placed[depth] = now;
      moved = true;
    }
  }
  if (depth != e.placed.size()) {
    e.placed.resize(depth);
    moved = true;
  }
  return moved;
}

void Box2DBackend::DestroyParts(Entry& e) {
  for (const auto& part : e.parts) tree.DestroyProxy(part->proxy);
  e.parts.clear();
}

void Box2DBackend::AddPart(Entry& e, std::unique_ptr<b2Shape> shape) {
  auto& part = e.parts.emplace_back(std::make_unique<Part>());
  part->entry = &e;
  part->shape = std::move(shape);
  b2AABB box;
  part->shape->ComputeAABB(&box, e.xf, 0);
  part->proxy = tree.CreateProxy(box, part.get());
}

void Box2DBackend::RebuildParts(Entry& e, Vector2 ka, Vector2 kb, float scale) {
  DestroyParts(e);
  e.shapeA = ka;
  e.shapeB = kb;
  e.shapeDirty = false;
  auto map = [&](Vector2 p) { return ka * p.x + kb * p.y; };
  bool skipped = false;
  for (const Collider2D::Piece& piece : e.collider->pieces()) {
    if (piece.circle) {
      const float r = piece.radius * scale;
      if (!(r >= kMinRadius)) {
        skipped = true;
        continue;
      }
      auto circle = std::make_unique<b2CircleShape>();
      circle->m_p = B2(map(piece.center));
      circle->m_radius = r;
      AddPart(e, std::move(circle));
      continue;
    }
    std::vector<Vector2> mapped;
    mapped.reserve(piece.points.size());
    for (Vector2 p : piece.points) mapped.push_back(map(p));
    const std::vector<Vector2> hull = PolygonDecomposition::ConvexHull(mapped, kWeld);
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices ||
        PolygonDecomposition::SignedArea(hull) < kMinArea) {
      skipped = true;
      continue;
    }
    b2Vec2 vs[b2_maxPolygonVertices];
    for (std::size_t i = 0; i < hull.size(); ++i) vs[i] = B2(hull[i]);
    auto polygon = std::make_unique<b2PolygonShape>();
    polygon->Set(vs, static_cast<int32>(hull.size()));
    AddPart(e, std::move(polygon));
  }
  if (skipped && !e.warned) {
    Log::Warning(std::string(e.collider->TypeName()) + " on " + e.collider->gameObject().Path() +
                 ": part of its shape is too small at the object's current scale; queries will miss that part");
  }
  e.warned = skipped;
}

void Box2DBackend::SyncEntry(Entry& e) {
  const bool moved = Moved(e);
  if (!e.shapeDirty && !moved) return;
  const Affine2D m = e.transform->LocalToWorld();
  if (!Finite(m)) {
    DestroyParts(e);
    e.shapeDirty = true;  // rebuilt once the object is somewhere real again
    if (!e.warned) {
      Log::Warning(std::string(e.collider->TypeName()) + " on " + e.collider->gameObject().Path() +
                   ": its object's transform is not finite; queries will not find it");
    }
    e.warned = true;
    return;
  }
  // The body carries the position and the turn of the object's x axis; what is left of the
  // world map (scale, and the shear of a turned, unevenly scaled parent) goes into the shape.
  // An object that never turned, as most never do, needs no trigonometry.
  float c = 1.0f, s = 0.0f;
  if (m.a.y != 0.0f || !(m.a.x > 0.0f)) {
    float angle = 0.0f;
    if (m.a.SqrMagnitude() > 0.0f) {
      angle = std::atan2(m.a.y, m.a.x);
    } else if (m.b.SqrMagnitude() > 0.0f) {
      angle = std::atan2(m.b.y, m.b.x) - std::numbers::pi_v<float> / 2.0f;
    }
    c = std::cos(angle);
    s = std::sin(angle);
  }
  auto unturn = [&](Vector2 v) { return Vector2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
  const Vector2 ka = unturn(m.a), kb = unturn(m.b);
  const float scale = std::max(m.a.Magnitude(), m.b.Magnitude());
  const b2Vec2 before = e.xf.p;
  e.xf.p = B2(m.t);
  e.xf.q.s = s;
  e.xf.q.c = c;
  if (e.shapeDirty || !Near(ka, e.shapeA, scale) || !Near(kb, e.shapeB, scale)) {
    RebuildParts(e, ka, kb, scale);
    return;
  }
  // The tree keeps each part in a box a little larger than it and only re-files a part that
  // has left its box. Told how far the object went since the last query, it stretches the
  // box ahead along that move, as Box2D does for a simulated body: a critter walking a
  // fortieth of a unit a frame is then re-filed about half as often. A jump (a respawn)
  // is no walk and predicts nothing, so it leaves no long box behind.
  b2Vec2 move = e.xf.p - before;
  if (move.LengthSquared() > kMaxPredictedMove * kMaxPredictedMove) move.SetZero();
  for (const auto& part : e.parts) {
    b2AABB box;
    part->shape->ComputeAABB(&box, e.xf, 0);
    tree.MoveProxy(part->proxy, box, move);
  }
}

void Box2DBackend::Add(Collider2D& collider) {
  if (BackendOf(collider)) return;
  auto& e = *entries.emplace_back(std::make_unique<Entry>());
  e.collider = &collider;
  e.transform = &collider.transform();
  e.xf.SetIdentity();  // no parts until the first query places them
  SetMembership(collider, this, static_cast<int>(entries.size()) - 1);
  stale = true;
}

void Box2DBackend::Remove(Collider2D& collider) {
  if (BackendOf(collider) != this) return;
  const std::size_t slot = static_cast<std::size_t>(SlotOf(collider));
  DestroyParts(*entries[slot]);
  if (slot + 1 != entries.size()) {
    entries[slot] = std::move(entries.back());
    SetMembership(*entries[slot]->collider, this, static_cast<int>(slot));
  }
  entries.pop_back();
  SetMembership(collider, nullptr, -1);
}

void Box2DBackend::ShapeChanged(Collider2D& collider) {
  if (BackendOf(collider) != this) return;
  entries[static_cast<std::size_t>(SlotOf(collider))]->shapeDirty = true;
  stale = true;
}

void Box2DBackend::Sync() {
  // A line is cast segment by segment, many queries in a row with nothing moving between
  // them: only the first needs to look at every collider.
  const std::uint64_t changes = owner->transformChanges();
  if (!stale && changes == syncedAt) return;
  for (const auto& e : entries) SyncEntry(*e);
  syncedAt = changes;
  stale = false;
}

RaycastHit2D Box2DBackend::Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask, bool startInside) {
  if (!Finite(start) || !Finite(end)) return {};
  const float lengthSq = (end - start).SqrMagnitude();
  if (lengthSq <= kMinCastLengthSq) return {};  // Box2D asserts on a ray with no length
  Sync();
  ClosestHit cb(tree, layerMask, startInside);
  b2RayCastInput input;
  input.p1 = B2(start);
  input.p2 = B2(end);
  input.maxFraction = 1.0f;
  tree.RayCast(&cb, input);
  if (!cb.hit) return {};
  RaycastHit2D hit;
  hit.collider = cb.hit->handleAs<Collider2D>();
  hit.transform = cb.hit->transform().handle();
  hit.point = cb.point;
  hit.normal = cb.normal;
  hit.fraction = cb.fraction;
  hit.distance = cb.fraction * std::sqrt(lengthSq);
  return hit;
}

Collider2D* Box2DBackend::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  if (!Finite(point)) return nullptr;
  Sync();
  PointQuery cb(tree, B2(point), layerMask);
  b2AABB box;
  box.lowerBound = box.upperBound = B2(point);
  tree.Query(&cb, box);
  return cb.found;
}

bool Box2DBackend::TestPoint(const Collider2D& collider, Vector2 point) {
  if (!Finite(point) || BackendOf(collider) != this) return false;
  Entry& e = *entries[static_cast<std::size_t>(SlotOf(collider))];
  SyncEntry(e);
  for (const auto& part : e.parts) {
    if (part->shape->TestPoint(e.xf, B2(point))) return true;
  }
  return false;
}

}  // namespace

void InstallBox2DPhysics(World& world) {
  world.Service<PhysicsScene>().SetBackend(std::make_unique<Box2DBackend>(world));
}

}  // namespace Engine
