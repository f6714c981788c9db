#include "app/playground/PlaygroundDirector.h"

#include "capture/GameCursor.h"
#include "platform/core/Log.h"

void PlaygroundDirector::Update() {
  if (started_) return;
  started_ = true;
  // The cursor switches itself off as it starts, waiting for a play mode.
  if (GameCursor* cursor = GameCursor::Instance()) {
    cursor->ResetActivateCursor();
  } else {
    Engine::Log::Warning("The playground has no cursor to draw with");
  }
}
