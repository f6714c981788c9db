#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

class CritterData;
class PauseMenu;

/// The short card a player sees the first time a species comes into a game: its name, its
/// picture, what it does and how to beat it. The game stands still while it shows; "Got it"
/// lets it run on. Each species' card shows once (kept in the preferences as
/// "critterIntro_" and the species key); species without a text have none. Several new
/// species at once show one after another. It sits on the in-game interface.
class NewCritterCard : public Engine::Component {
  ENGINE_TYPE_NAME(NewCritterCard)

 public:
  // Settings.
  Engine::Handle<Engine::GameObject> card;
  Engine::Handle<Engine::Text> titleText;
  Engine::Handle<Engine::Text> messageText;
  Engine::Handle<Engine::Image> picture;
  Engine::Handle<PauseMenu> pauseMenu;

  /// The card's "Got it": the next new species' card, or the game runs on.
  void Dismiss();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCrittersJoined();
  void ShowNext();

  std::vector<std::shared_ptr<CritterData>> waiting_;  // new species not yet shown
  bool showing_ = false;
};
