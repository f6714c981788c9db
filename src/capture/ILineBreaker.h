#pragma once

/// Something that cuts the drawn line when the line touches its collider (critters, webs,
/// fire). It applies the consequences itself, such as costing the player a life.
class ILineBreaker {
 public:
  virtual ~ILineBreaker() = default;
  /// Once when the line touches the object's collider.
  virtual void OnLineBreak() = 0;
};
