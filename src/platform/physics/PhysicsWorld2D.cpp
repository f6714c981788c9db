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

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

class ClosestHit : public b2RayCastCallback {
 public:
  explicit ClosestHit(std::uint32_t mask) : mask_(mask) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    if (!Accepts(c, mask_)) return -1.0f;  // look past it
    hit = c;
    this->point = V2(point);
    this->normal = V2(normal);
    this->fraction = fraction;
    return fraction;  // only closer hits from here on
  }
  Collider2D* hit = nullptr;
  Vector2 point, normal;
  float fraction = 1.0f;

 private:
  std::uint32_t mask_;
};

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, std::uint32_t mask) : p_(p), mask_(mask) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (!Accepts(c, mask_) || !fixture->TestPoint(p_)) return true;
    found = c;
    return false;
  }
  Collider2D* found = nullptr;

 private:
  b2Vec2 p_;
  std::uint32_t mask_;
};

}  // namespace

struct PhysicsWorld2D::Impl {
  struct Placement {
    Vector2 position;
    float rotation;
    Vector2 scale;
    bool operator==(const Placement&) const = default;
  };
  struct Entry {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    Transform* transform = nullptr;
    std::vector<Placement> placed;  // the object's and its ancestors' when last synced
    Vector2 shapeA{}, shapeB{};  // the body-local linear map the fixtures were built with
    bool shapeDirty = true;
    bool warned = false;
  };

  explicit Impl(const World& w) : owner(&w), world(b2Vec2(0.0f, 0.0f)) {}

  static bool Moved(Entry& e);
  void RebuildFixtures(Entry& e, Vector2 ka, Vector2 kb, float scale);
  bool SyncEntry(Entry& e);

  const World* owner;
  b2World world;
  std::vector<Entry> entries;
};

// Every query checks every collider, so the check compares the local values up the tree
// (no trigonometry) and records them for the next one.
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

void PhysicsWorld2D::Impl::RebuildFixtures(Entry& e, Vector2 ka, Vector2 kb, float scale) {
  while (b2Fixture* f = e.body->GetFixtureList()) e.body->DestroyFixture(f);
  e.shapeA = ka;
  e.shapeB = kb;
  e.shapeDirty = false;
  b2FixtureDef def;
  def.userData.pointer = reinterpret_cast<uintptr_t>(e.collider);
  auto map = [&](Vector2 p) { return ka * p.x + kb * p.y; };
  bool skipped = false;
  for (const Collider2D::Piece& piece : e.collider->pieces()) {
    if (piece.circle) {
      const float r = piece.radius * scale;
      if (!(r >= kMinRadius)) {
        skipped = true;
        continue;
      }
      b2CircleShape circle;
      circle.m_p = B2(map(piece.center));
      circle.m_radius = r;
      def.shape = &circle;
      e.body->CreateFixture(&def);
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
    b2PolygonShape polygon;
    polygon.Set(vs, static_cast<int32>(hull.size()));
    def.shape = &polygon;
    e.body->CreateFixture(&def);
  }
  if (skipped && !e.warned) {
    Log::Warning(std::string(e.collider->TypeName()) + " on " + e.collider->gameObject().Path() +
                 ": part of its shape is too small at the object's current scale; queries will miss that part");
  }
  e.warned = skipped;
}

bool PhysicsWorld2D::Impl::SyncEntry(Entry& e) {
  const bool moved = Moved(e);
  if (!e.shapeDirty && !moved) return false;
  const Affine2D m = e.transform->LocalToWorld();
  if (!Finite(m)) {
    while (b2Fixture* f = e.body->GetFixtureList()) e.body->DestroyFixture(f);
    e.shapeDirty = true;  // rebuilt once the object is somewhere real again
    if (!e.warned) {
      Log::Warning(std::string(e.collider->TypeName()) + " on " + e.collider->gameObject().Path() +
                   ": its object's transform is not finite; queries will not find it");
    }
    e.warned = true;
    return true;
  }
  // The body carries the position and the turn of the object's x axis; what is left of the
  // world map (scale, and the shear of a turned, unevenly scaled parent) goes into the shape.
  float angle = 0.0f;
  if (m.a.SqrMagnitude() > 0.0f) {
    angle = std::atan2(m.a.y, m.a.x);
  } else if (m.b.SqrMagnitude() > 0.0f) {
    angle = std::atan2(m.b.y, m.b.x) - 1.5707963267948966f;
  }
  const float c = std::cos(angle), s = std::sin(angle);
  auto unturn = [&](Vector2 v) { return Vector2{c * v.x + s * v.y, -s * v.x + c * v.y}; };
  const Vector2 ka = unturn(m.a), kb = unturn(m.b);
  const float scale = std::max(m.a.Magnitude(), m.b.Magnitude());
  e.body->SetTransform(B2(m.t), angle);
  if (e.shapeDirty || !Near(ka, e.shapeA, scale) || !Near(kb, e.shapeB, scale)) RebuildFixtures(e, ka, kb, scale);
  return true;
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
  b2BodyDef def;
  def.type = b2_staticBody;  // moved by hand, never simulated
  Impl::Entry& e = p->impl_->entries.emplace_back();
  e.collider = &collider;
  e.body = p->impl_->world.CreateBody(&def);
  e.transform = &collider.transform();
  collider.physics_ = p;
  collider.slot_ = static_cast<int>(p->impl_->entries.size()) - 1;
}

void PhysicsWorld2D::Remove(Collider2D& collider) {
  PhysicsWorld2D* p = collider.physics_;
  if (!p) return;
  auto& entries = p->impl_->entries;
  const std::size_t slot = static_cast<std::size_t>(collider.slot_);
  p->impl_->world.DestroyBody(entries[slot].body);
  if (slot + 1 != entries.size()) {
    entries[slot] = entries.back();
    entries[slot].collider->slot_ = static_cast<int>(slot);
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
  impl_->entries[static_cast<std::size_t>(collider.slot_)].shapeDirty = true;
}

int PhysicsWorld2D::colliderCount() const { return static_cast<int>(impl_->entries.size()); }

void PhysicsWorld2D::Sync() {
  bool moved = false;
  for (Impl::Entry& e : impl_->entries) moved = impl_->SyncEntry(e) || moved;
  // Moving a body updates the broad-phase tree at once, so casts see it without a step; but
  // every move is also queued for contact pairing, and only a step empties that queue. A
  // step of zero time pairs nothing here (static bodies never touch) and keeps it bounded.
  if (moved) impl_->world.Step(0.0f, 0, 0);
}

RaycastHit2D PhysicsWorld2D::Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask) {
  if (!Finite(start) || !Finite(end)) return {};
  const float lengthSq = (end - start).SqrMagnitude();
  if (lengthSq <= kMinCastLengthSq) return {};  // Box2D asserts on a ray with no length
  Sync();
  ClosestHit cb(layerMask);
  impl_->world.RayCast(&cb, B2(start), B2(end));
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
  PointQuery cb(B2(point), layerMask);
  b2AABB box;
  box.lowerBound = box.upperBound = B2(point);
  impl_->world.QueryAABB(&cb, box);
  return cb.found;
}

bool PhysicsWorld2D::TestPoint(const Collider2D& collider, Vector2 point) {
  if (!Finite(point) || collider.physics_ != this) return false;
  Impl::Entry& e = impl_->entries[static_cast<std::size_t>(collider.slot_)];
  if (impl_->SyncEntry(e)) impl_->world.Step(0.0f, 0, 0);
  for (const b2Fixture* f = e.body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->TestPoint(B2(point))) return true;
  }
  return false;
}

}  // namespace Engine
