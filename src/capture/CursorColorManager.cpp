/*
 * Turns the health left on the field into two gradient positions, half the gradient apart, for the
 * ends of the cursor's line. It runs once at start and again whenever GameCursor raises
 * OnObjectCapture; with no active critters the colours stay as they were.
 */
#include "capture/CursorColorManager.h"

#include <algorithm>

#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "gameflow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/LineRenderer.h"

void CursorColorManager::Describe(Engine::Fields& fields) {
  fields("lineGradient", lineGradient);
  fields.Operation("UpdateLineColor", &CursorColorManager::UpdateLineColor);
}

void CursorColorManager::Awake() {
  if (auto* line = gameObject().GetComponent<Engine::LineRenderer>())
    cursorLineRenderer = line->handleAs<Engine::LineRenderer>();
  // Kept for the object's whole life: the cursor switches itself off and on between games.
  ListenForLife(GameCursor::OnObjectCapture, &CursorColorManager::UpdateLineColor);
}

void CursorColorManager::Start() { UpdateLineColor(); }

void CursorColorManager::UpdateLineColor() {
  const GameManager* game = GameManager::Instance();
  Engine::LineRenderer* line = cursorLineRenderer.Get();
  if (!game || !line || game->GetActiveCritterCount() <= 0) return;
  float most = 0.0f, left = 0.0f;
  for (const Critter* critter : game->GetActiveCritterArray()) {
    most += static_cast<float>(critter->maxHealthPoints());
    left += static_cast<float>(critter->currentHealthPoints());
  }
  // No health left gives the same colours as full health, and the division below never meets a
  // zero total.
  if (left <= 0.0f || most <= 0.0f) {
    line->startColor = lineGradient.Evaluate(1.0f);
    line->endColor = lineGradient.Evaluate(0.5f);
    return;
  }
  // With 30 of 60 points left, x is 0.25 and the line runs from 0.75 to 0.25. With 6 left, x is
  // 0.05: the start is 0.55 and the end is held at 0.1.
  const float x = left / most * 0.5f;
  line->startColor = lineGradient.Evaluate(std::clamp(x + 0.5f, lowestPosition, 1.0f));
  line->endColor = lineGradient.Evaluate(std::clamp(x, lowestPosition, 1.0f));
}
