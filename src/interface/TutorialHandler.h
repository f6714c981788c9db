#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Engine {
class GameObject;
}

/// The two-page tutorial a new player sees: shown until the player has finished it once
/// after winning the first level. The preference "tutorial" holds 0 while it is still to be
/// shown and 1 once it is done.
class TutorialHandler : public Engine::Component {
  ENGINE_TYPE_NAME(TutorialHandler)

 public:
  Engine::Handle<Engine::GameObject> tutorial1;  // settings: the two pages
  Engine::Handle<Engine::GameObject> tutrial2;

  void NextScreen();
  /// Closes the tutorial; it is marked done only once the first level has been won, so a
  /// player who closes it before that sees it again next time.
  void TutDone();

  void Describe(Engine::Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void ShowFirstPage();
};
