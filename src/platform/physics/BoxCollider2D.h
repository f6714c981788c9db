#pragma once

#include "platform/physics/Collider2D.h"

namespace Engine {

/// A rectangle centred on the object's origin plus offset, turning and scaling with it.
class BoxCollider2D : public Collider2D {
  ENGINE_TYPE_NAME(BoxCollider2D)

 public:
  /// Full width and height in the object's own units; 1 x 1 by default.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  void Describe(Fields& fields) override;

 protected:
  void BuildPieces(std::vector<Piece>& out) const override;

 private:
  Vector2 size_{1.0f, 1.0f};
};

}  // namespace Engine
