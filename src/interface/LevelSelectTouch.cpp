#include "interface/LevelSelectTouch.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Text.h"

namespace {
constexpr int kMostLevels = std::numeric_limits<int>::max();
}  // namespace

void LevelSelectTouch::Describe(Engine::Fields& fields) {
  fields("level", level, Engine::Clamp<int>{1, kMostLevels})("text", text)(
      "maxLevel", maxLevel, Engine::Range<int>{0, kMostLevels});
  fields.Operation("IncrementLevel", &LevelSelectTouch::IncrementLevel);
  fields.Operation("DecrementLevel", &LevelSelectTouch::DecrementLevel);
  fields.Operation("UpdateLevelText", &LevelSelectTouch::UpdateLevelText);
  fields.Operation("GetTouchInput", &LevelSelectTouch::GetTouchInput);
}

// The screen opens on the number it starts with, inside the bounds, so the caption never
// shows a level the buttons could not reach.
void LevelSelectTouch::Start() {
  SetLevel(level);
  UpdateLevelText();
}

// The counter stops at its ends rather than wrapping round: a player pressing "next" on the
// last level expects to stay there, not to be thrown back to level 1. Without a maxLevel it
// stops only at the largest number it can hold.
void LevelSelectTouch::IncrementLevel() {
  SetLevel(static_cast<long long>(level) + 1);
  UpdateLevelText();
}

void LevelSelectTouch::DecrementLevel() {
  SetLevel(static_cast<long long>(level) - 1);
  UpdateLevelText();
}

void LevelSelectTouch::SetLevel(long long wanted) {
  const long long top = maxLevel > 0 ? maxLevel : kMostLevels;
  level = static_cast<int>(std::clamp(wanted, 1LL, top));
}

void LevelSelectTouch::UpdateLevelText() {
  Engine::Text* caption = text.Get();
  if (!caption) {
    Engine::Log::WarnOnce(gameObject().Path() + " has a level counter but no caption text to show it in");
    return;
  }
  caption->text = "Level " + std::to_string(level);
}

void LevelSelectTouch::GetTouchInput(Engine::Vector2 input) {
  std::ostringstream line;
  line << "(" << input.x << ", " << input.y << ")";
  Engine::Log::Info(line.str());
}
