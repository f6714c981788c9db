/*
 * Shows a level's progress during play and its result afterwards. LevelStatusText polls the game
 * and level managers each update and hides its line outside level mode. LevelResultDisplay reads
 * the same managers once per enabling, so the result must be final before its object is switched
 * on. It then fills in the title, the time and a row of hearts for the lives.
 */
#include "interface/LevelStatus.h"

#include "foundations/utilities/TimeText.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void LevelStatusText::Describe(Engine::Fields& fields) { fields("text", text)("plate", plate); }

std::string LevelStatusText::Line(int levelIndex, int bugsLeft) {
  // The index counts from zero: index 2 with one bug left reads "Level 3" and "1 bug left".
  return "Level " + std::to_string(levelIndex + 1) + "  \u00b7  " + std::to_string(bugsLeft) +
         (bugsLeft == 1 ? " bug left" : " bugs left");
}

void LevelStatusText::Update() {
  Engine::Text* label = text.Get();
  if (!label) return;
  const GameManager* game = GameManager::Instance();
  const LevelManager* levels = LevelManager::Instance();
  const bool inLevel = game && levels && game->currentMode == GameModes::levels;
  // The plate, when set, is switched in place of the label's own object, so a backing and its text
  // can go together.
  Engine::GameObject& shown = plate ? *plate.Get() : label->gameObject();
  if (shown.activeSelf() != inLevel) shown.SetActive(inLevel);
  if (!inLevel) return;
  // Written only when it changes: a new text is a new picture to draw.
  std::string line = Line(levels->currentLevelNumber, game->GetActiveCritterCount());
  if (label->text != line) label->text = std::move(line);
}

void LevelResultDisplay::Describe(Engine::Fields& fields) {
  fields("titleText", titleText)("timeText", timeText)("hearts", hearts)("fullHeart", fullHeart)("emptyHeart",
                                                                                                emptyHeart);
}

void LevelResultDisplay::OnEnable() {
  const LevelManager* levels = LevelManager::Instance();
  const GameManager* game = GameManager::Instance();
  if (!levels || !game) return;
  if (Engine::Text* title = titleText.Get())
    title->text = "Level " + std::to_string(levels->currentLevelNumber + 1) + " done!";
  if (Engine::Text* time = timeText.Get()) time->text = "Time: " + TimeText::Seconds(levels->levelRunTime);
  const int began = game->startingPlayerLives();
  const int left = game->currentPlayerLives();
  // The hearts shown stand in a row centred where the whole row of slots is.
  if (slotX_.size() != hearts.size()) {
    // The slots are measured before the loop below moves the hearts, and kept: measuring again on
    // a later enabling would take the moved places for the original ones. Only a changed number of
    // hearts causes a new measurement.
    slotX_.clear();
    for (const auto& heart : hearts) {
      const Engine::RectTransform* place = heart ? heart->rectTransform() : nullptr;
      slotX_.push_back(place ? place->anchoredPosition.x : 0.0f);
    }
  }
  // The gap between the first two slots stands for all of them, so the row is expected to be
  // evenly spaced. With fewer than two slots it is 0 and no heart is moved.
  const float step = slotX_.size() > 1 ? slotX_[1] - slotX_[0] : 0.0f;
  const float middle = slotX_.empty() ? 0.0f : slotX_[0] + step * static_cast<float>(slotX_.size() - 1) / 2.0f;
  for (std::size_t i = 0; i < hearts.size(); ++i) {
    Engine::Image* heart = hearts[i].Get();
    if (!heart) continue;
    const int n = static_cast<int>(i);
    heart->gameObject().SetActive(n < began);
    // With three lives at the start and two left, hearts 0 and 1 are full, heart 2 is empty and
    // later ones are hidden.
    heart->sprite = n < left ? fullHeart : emptyHeart;
    // Five slots at 0, 50, 100, 150 and 200 give a step of 50 and a middle of 100; with three
    // starting lives the hearts stand at 50, 100 and 150.
    if (Engine::RectTransform* place = heart->rectTransform(); place && step != 0.0f)
      place->anchoredPosition.x = middle + step * (static_cast<float>(n) - static_cast<float>(began - 1) / 2.0f);
  }
}
