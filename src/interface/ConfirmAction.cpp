/*
 * Puts a yes/no question between a button and its consequence, and holds the step that ends the
 * program. Ask passes the configured texts and two callbacks to the shared dialog and returns at
 * once; the matching hook runs later, when the dialog reports the answer.
 */
#include "interface/ConfirmAction.h"

#include "interface/ConfirmationScreen.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void ConfirmAction::Describe(Engine::Fields& fields) {
  fields("dialog", dialog)("header", header)("message", message)("icon", icon)("onConfirm", onConfirm)(
      "onDecline", onDecline);
  fields.Operation("Ask", &ConfirmAction::Ask);
}

void ConfirmAction::Ask() {
  ConfirmationScreen* screen = dialog.Get();
  if (!screen) {
    Engine::Log::Warning(gameObject().Path() + " asks for a confirmation but has no dialog to ask it in");
    return;
  }
  // The answer may come after this object is gone (its screen closed): only then is it lost.
  const auto self = handleAs<ConfirmAction>();
  screen->SetupConfirmation(
      header, message, icon,
      [self] {
        // The handle is looked up at answer time, so an asker destroyed meanwhile gives null and
        // its hook is skipped.
        if (ConfirmAction* asker = self.Get()) asker->onConfirm.Invoke();
      },
      [self] {
        if (ConfirmAction* asker = self.Get()) asker->onDecline.Invoke();
      });
}

void QuitGame::Describe(Engine::Fields& fields) { fields.Operation("Quit", &QuitGame::Quit); }

// Only requests the end, so code after this call can still run.
void QuitGame::Quit() {
  Engine::Log::Info("The player left the game");
  Engine::Application::RequestQuit();
}
