#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

/// The level screen's line of information while a level is played: "Level 3 · 4 bugs left"
/// (the critters not yet caught). It shows only in a level: the endless run has its clock.
class LevelStatusText : public Engine::Component {
  ENGINE_TYPE_NAME(LevelStatusText)

 public:
  Engine::Handle<Engine::Text> text;  // setting
  /// Setting: what shows and hides with the line (a plate behind it); the text's own object
  /// when not set.
  Engine::Handle<Engine::GameObject> plate;

  /// The line for a level (from 0) with this many critters left.
  static std::string Line(int levelIndex, int bugsLeft);

  void Describe(Engine::Fields& fields) override;

 protected:
  void Update() override;
};

/// The won panel's account of the level just won, filled in each time it shows: which level
/// ("Level 3 done!"), how long it took ("Time: 12.34 s", as every time is written) and the
/// hearts left of those it began with (the rest shown empty; the fourth and fifth only when
/// the reinforced net gave them).
class LevelResultDisplay : public Engine::Component {
  ENGINE_TYPE_NAME(LevelResultDisplay)

 public:
  // Settings.
  Engine::Handle<Engine::Text> titleText;
  Engine::Handle<Engine::Text> timeText;
  std::vector<Engine::Handle<Engine::Image>> hearts;
  std::string fullHeart = "ui/heart";
  std::string emptyHeart = "ui/heart_empty";

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  // Where the designer put the row of heart slots: every showing is centred on it, not on
  // wherever the last showing moved the hearts.
  std::vector<float> slotX_;
};
