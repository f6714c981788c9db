#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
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

// One collision world per scene World that has live colliders; main thread only.
std::vector<std::unique_ptr<PhysicsWorld2D>>& Registry() {
  static std::vector<std::unique_ptr<PhysicsWorld2D>> worlds;
  return worlds;
}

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

}  // namespace

// The collision world only answers queries and never simulates, so it keeps Box2D's dynamic
// tree and shapes itself rather than a b2World of bodies: a b2World queues every re-filed
// proxy for contact pairing, and with critters walking every frame, emptying that queue (a
// step) cost nearly as much as moving them, for contacts that never exist.
struct PhysicsWorld2D::Impl {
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
    ClosestHit(const b2DynamicTree& tree, std::uint32_t mask) : tree_(tree), mask_(mask) {}
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
      const Part* part = static_cast<const Part*>(tree_.GetUserData(proxy));
      Collider2D* c = part->entry->collider;
      if (!Accepts(c, mask_)) return -1.0f;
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

  explicit Impl(const World& w) : owner(&w) {}
  ~Impl() {
    for (auto& e : entries) DestroyParts(*e);
  }

  static bool Moved(Entry& e);
  void DestroyParts(Entry& e);
  void AddPart(Entry& e, std::unique_ptr<b2Shape> shape);
  void RebuildParts(Entry& e, Vector2 ka, Vector2 kb, float scale);
  void SyncEntry(Entry& e);

  const World* owner;
  b2DynamicTree tree;
  std::vector<std::unique_ptr<Entry>> entries;  // by slot; an entry keeps its address when slots move
  // Transform::changeCount() when every entry was last brought up to date, and whether a
  // collider has come or changed its shape since: what lets a query skip the check.
  std::uint64_t syncedAt = 0;
  bool stale = true;
};

// The first query after any transform was set checks every collider, so the check compares
// the local values up the tree (no trigonometry) and records them for the next one.
bool PhysicsWorld2D::Impl::Moved(Entry& e) {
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

void PhysicsWorld2D::Impl::DestroyParts(Entry& e) {
  for (const auto& part : e.parts) tree.DestroyProxy(part->proxy);
  e.parts.clear();
}

void PhysicsWorld2D::Impl::AddPart(Entry& e, std::unique_ptr<b2Shape> shape) {
  auto& part = e.parts.emplace_back(std::make_unique<Part>());
  part->entry = &e;
  part->shape = std::move(shape);
  b2AABB box;
  part->shape->ComputeAABB(&box, e.xf, 0);
  part->proxy = tree.CreateProxy(box, part.get());
}

void PhysicsWorld2D::Impl::RebuildParts(Entry& e, Vector2 ka, Vector2 kb, float scale) {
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

void PhysicsWorld2D::Impl::SyncEntry(Entry& e) {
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
      angle = std::atan2(m.b.y, m.b.x) - 1.5707963267948966f;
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

PhysicsWorld2D::PhysicsWorld2D(const World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

PhysicsWorld2D* PhysicsWorld2D::For(const World& world) {
  for (const auto& p : Registry()) {
    if (p->impl_->owner == &world) return p.get();
  }
  return nullptr;
}

void PhysicsWorld2D::Add(Collider2D& collider) {
  if (collider.physics_) return;
  const World& world = collider.gameObject().world();
  PhysicsWorld2D* p = For(world);
  if (!p) {
    p = new PhysicsWorld2D(world);  // the constructor is private to this file's registry
    Registry().emplace_back(p);
  }
  auto& e = *p->impl_->entries.emplace_back(std::make_unique<Impl::Entry>());
  e.collider = &collider;
  e.transform = &collider.transform();
  e.xf.SetIdentity();  // no parts until the first query places them
  collider.physics_ = p;
  collider.slot_ = static_cast<int>(p->impl_->entries.size()) - 1;
  p->impl_->stale = true;
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
  PhysicsWorld2D* p = collider.physics_;
  if (!p) return;
  auto& entries = p->impl_->entries;
  const std::size_t slot = static_cast<std::size_t>(collider.slot_);
  p->impl_->DestroyParts(*entries[slot]);
  if (slot + 1 != entries.size()) {
    entries[slot] = std::move(entries.back());
    entries[slot]->collider->slot_ = static_cast<int>(slot);
  }
  entries.pop_back();
  collider.physics_ = nullptr;
  collider.slot_ = -1;
  if (entries.empty()) {
    auto& all = Registry();
    all.erase(std::find_if(all.begin(), all.end(), [p](const auto& q) { return q.get() == p; }));
  }
}

void PhysicsWorld2D::ShapeChanged(Collider2D& collider) {
  impl_->entries[static_cast<std::size_t>(collider.slot_)]->shapeDirty = true;
  impl_->stale = true;
}

int PhysicsWorld2D::colliderCount() const { return static_cast<int>(impl_->entries.size()); }

void PhysicsWorld2D::Sync() {
  // A line is cast segment by segment, many queries in a row with nothing moving between
  // them: only the first needs to look at every collider.
  const std::uint64_t changes = Transform::changeCount();
  if (!impl_->stale && changes == impl_->syncedAt) return;
  for (const auto& e : impl_->entries) impl_->SyncEntry(*e);
  impl_->syncedAt = changes;
  impl_->stale = false;
}

RaycastHit2D PhysicsWorld2D::Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask) {
  if (!Finite(start) || !Finite(end)) return {};
  const float lengthSq = (end - start).SqrMagnitude();
  if (lengthSq <= kMinCastLengthSq) return {};  // Box2D asserts on a ray with no length
  Sync();
  Impl::ClosestHit cb(impl_->tree, layerMask);
  b2RayCastInput input;
  input.p1 = B2(start);
  input.p2 = B2(end);
  input.maxFraction = 1.0f;
  impl_->tree.RayCast(&cb, input);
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

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  if (!Finite(point)) return nullptr;
  Sync();
  Impl::PointQuery cb(impl_->tree, B2(point), layerMask);
  b2AABB box;
  box.lowerBound = box.upperBound = B2(point);
  impl_->tree.Query(&cb, box);
  return cb.found;
}

bool PhysicsWorld2D::TestPoint(const Collider2D& collider, Vector2 point) {
  if (!Finite(point) || collider.physics_ != this) return false;
  Impl::Entry& e = *impl_->entries[static_cast<std::size_t>(collider.slot_)];
  impl_->SyncEntry(e);
  for (const auto& part : e.parts) {
    if (part->shape->TestPoint(e.xf, B2(point))) return true;
  }
  return false;
}

}  // namespace Engine
