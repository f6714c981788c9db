#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/reflection/Hook.h"

class ConfirmationScreen;

/// A step the player is asked to confirm first (giving up a level, leaving the game): Ask
/// opens the yes/no dialog with this question, and the calls wired here run on the answer.
class ConfirmAction : public Engine::Component {
  ENGINE_TYPE_NAME(ConfirmAction)

 public:
  // Settings.
  Engine::Handle<ConfirmationScreen> dialog;
  std::string header;
  std::string message;
  std::string icon;  // an art name, or empty
  Engine::Hook onConfirm;
  Engine::Hook onDecline;

  /// Opens the dialog with this question.
  void Ask();

  void Describe(Engine::Fields& fields) override;
};

/// Ends the program in order, as closing its window does (the main menu's "leave the game").
class QuitGame : public Engine::Component {
  ENGINE_TYPE_NAME(QuitGame)

 public:
  void Quit();

  void Describe(Engine::Fields& fields) override;
};
