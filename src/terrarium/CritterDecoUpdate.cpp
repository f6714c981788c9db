/*
 * Fills the after-game panel in two passes. Awake resolves each row's label and icon from its row
 * object, and each enable then looks the row's species up in the game's last catches, shows or
 * hides the row, and refreshes the ones shown. A row whose object is gone is skipped.
 */
#include "terrarium/CritterDecoUpdate.h"

#include <algorithm>

#include "critters/CritterData.h"
#include "gameflow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "terrarium/TerrariumDecorationData.h"

void CritterDisplayObject::UpdateData() {
  Engine::GameObject* row = parentObj.Get();
  if (!row) return;
  if (auto* t = row->GetComponentInChildren<Engine::Text>(true)) updateText = t->handleAs<Engine::Text>();
  if (auto* i = row->GetComponentInChildren<Engine::Image>(true)) iconImage = i->handleAs<Engine::Image>();
  if (Engine::Image* image = iconImage.Get(); image && critter) image->sprite = critter->GetIcon();
}

void CritterDisplayObject::UpdateObj() {
  Engine::Text* label = updateText.Get();
  // Without a label or a critter entry the text stays as it was.
  if (!label || !critter) return;
  label->text = std::to_string(critter->ProgressToNextUnlock()) + "/" + std::to_string(critter->amountPerUnlock);
}

std::shared_ptr<CritterData> CritterDisplayObject::GetCritter() const { return critter ? critter->critter : nullptr; }

void CritterDecoUpdate::Describe(Engine::Fields& fields) { fields("displayObjects", displayObjects); }

void CritterDecoUpdate::Awake() {
  for (CritterDisplayObject& row : displayObjects) row.UpdateData();
}

void CritterDecoUpdate::OnEnable() {
  const GameManager* game = GameManager::Instance();
  for (CritterDisplayObject& row : displayObjects) {
    Engine::GameObject* object = row.parentObj.Get();
    if (!object) continue;
    const std::shared_ptr<CritterData> species = row.GetCritter();
    bool caught = false;
    // With no game or no species the row counts as not caught and is hidden. The match compares
    // pointers, so the list must hold the same species asset the row's entry refers to.
    if (game && species) {
      const auto& list = game->GetLastCrittersCaught();
      caught = std::find(list.begin(), list.end(), species) != list.end();
    }
    object->SetActive(caught);
    // caught implies that GetCritter gave a species, so row.critter is set in this block.
    if (caught) {
      // The icon again: the gentler look may have been switched on since.
      if (Engine::Image* image = row.iconImage.Get()) image->sprite = row.critter->GetIcon();
      row.UpdateObj();
    }
  }
}
