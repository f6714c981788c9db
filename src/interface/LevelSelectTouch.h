#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace Engine {
class Text;
}

/// A simple level counter with a caption, "Level 3", stepped by a screen's previous and next
/// buttons. The number never goes below 1, nor above maxLevel when one is set.
class LevelSelectTouch : public Engine::Component {
  ENGINE_TYPE_NAME(LevelSelectTouch)

 public:
  /// The number shown (a setting: where the counter starts).
  int level = 1;
  /// The caption (a setting).
  Engine::Handle<Engine::Text> text;
  /// The highest number the counter goes to (a setting); 0 for no limit.
  int maxLevel = 0;

  /// One up, unless it is at maxLevel; then the caption.
  void IncrementLevel();
  /// One down, unless it is at 1; then the caption.
  void DecrementLevel();
  /// The caption: "Level " and the number.
  void UpdateLevelText();
  /// Only logs the vector it is given.
  void GetTouchInput(Engine::Vector2 input);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Start() override;

 private:
  /// Sets the number, kept between 1 and maxLevel (when there is one).
  void SetLevel(long long wanted);
};
