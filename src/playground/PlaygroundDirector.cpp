/*
 * Counts capture events into a label and switches the cursor on once, in the first Update.
 */
#include "playground/PlaygroundDirector.h"

#include "capture/GameCursor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "platform/core/reflection/Fields.h"

void PlaygroundDirector::Describe(Engine::Fields& fields) {
  fields("loopsLabel", loopsLabel);
  fields.State("loops", loops_);
}

void PlaygroundDirector::Awake() {
  ListenForLife(GameCursor::OnObjectCapture, &PlaygroundDirector::OnLoop);
  // Shows the zero count before any loop is closed.
  ShowLoops();
}

void PlaygroundDirector::Update() {
  if (started_) return;
  // Set before the cursor is looked up, so a scene without one logs the warning once, not every
  // frame.
  started_ = true;
  // The cursor switches itself off as it starts, waiting for a play mode.
  if (GameCursor* cursor = GameCursor::Instance()) {
    cursor->ResetActivateCursor();
  } else {
    Engine::Log::Warning("The playground has no cursor to draw with");
  }
}

void PlaygroundDirector::OnLoop() {
  ++loops_;
  ShowLoops();
}

void PlaygroundDirector::ShowLoops() {
  if (!loopsLabel) return;
  // A label object without a Text is left alone, while the count still goes on.
  if (auto* text = loopsLabel->GetComponent<Engine::Text>())
    text->text = loops_ == 1 ? "1 loop closed" : std::to_string(loops_) + " loops closed";
}
