#pragma once

#include "platform/physics/Collider2D.h"

namespace Engine {

/// A disc around the object's origin plus offset. Under uneven scale it stays a disc whose
/// radius follows the larger of the two scale factors.
class CircleCollider2D : public Collider2D {
  ENGINE_TYPE_NAME(CircleCollider2D)

 public:
  /// In the object's own units; 0.5 by default.
  float radius() const { return radius_; }
  void SetRadius(float radius);

  void Describe(Fields& fields) override;

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Engine
