/*
 * Passes a world's collider changes and queries on to the one PhysicsBackend it owns, and gives
 * empty answers without one. It also defines the backend's membership helpers, which write the
 * link that Collider2D uses to reach its backend directly.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsBackend.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Physics2D");
}  // namespace

// Goes through the base class because Collider2D befriends PhysicsBackend alone, and friendship is
// not inherited by its implementations.
void PhysicsBackend::SetMembership(Collider2D& collider, PhysicsBackend* backend, int slot) {
  collider.physics_ = backend;
  collider.slot_ = slot;
}

int PhysicsBackend::SlotOf(const Collider2D& collider) { return collider.slot_; }

const PhysicsBackend* PhysicsBackend::BackendOf(const Collider2D& collider) { return collider.physics_; }

PhysicsScene::PhysicsScene(World&) {}

// Defined here, where PhysicsBackend is complete, as the unique_ptr needs that to delete it.
PhysicsScene::~PhysicsScene() = default;

void PhysicsScene::SetBackend(std::unique_ptr<PhysicsBackend> backend) {
  // An empty backend may still be replaced.
  ENGINE_FAIL_IF(backend_ && backend_->colliderCount() > 0,
                 "SetBackend: the collision library cannot change while colliders are in it");
  backend_ = std::move(backend);
}

PhysicsBackend* PhysicsScene::Backend() {
  if (!backend_) Log::WarnOnce("(Engine/Physics2D): this world has no collision library; queries find nothing");
  return backend_.get();
}

void PhysicsScene::Add(Collider2D& collider) {
  // Without a backend the collider is not remembered, so one installed later does not learn of it.
  if (PhysicsBackend* b = Backend()) b->Add(collider);
}

void PhysicsScene::Remove(Collider2D& collider) {
  // Tests the pointer itself rather than calling Backend(), so a removal does not log the warning.
  if (backend_) backend_->Remove(collider);
}

void PhysicsScene::ShapeChanged(Collider2D& collider) {
  if (backend_) backend_->ShapeChanged(collider);
}

RaycastHit2D PhysicsScene::Linecast(Vector2 start, Vector2 end, std::uint32_t layerMask) {
  PhysicsBackend* b = Backend();
  return b ? b->Linecast(start, end, layerMask, queriesStartInColliders) : RaycastHit2D{};
}

Collider2D* PhysicsScene::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  PhysicsBackend* b = Backend();
  return b ? b->OverlapPoint(point, layerMask) : nullptr;
}

bool PhysicsScene::TestPoint(const Collider2D& collider, Vector2 point) {
  return backend_ && backend_->TestPoint(collider, point);
}

int PhysicsScene::colliderCount() const { return backend_ ? backend_->colliderCount() : 0; }

}  // namespace Engine
