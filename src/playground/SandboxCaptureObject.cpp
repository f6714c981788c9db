/*
 * Joins the cursor's capture list at start, then counts and logs each success and miss reported to
 * it.
 */
#include "playground/SandboxCaptureObject.h"

#include "capture/GameCursor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void SandboxCaptureObject::Describe(Engine::Fields& fields) {
  fields("catchesToLeave", catchesToLeave);
  fields.State("successes", successes_);
  fields.State("misses", misses_);
}

void SandboxCaptureObject::Start() {
  if (GameCursor* cursor = GameCursor::Instance()) {
    cursor->AddCaptureObject(this);
  } else {
    Engine::Log::Warning(gameObject().name() + ": no cursor to be caught by");
  }
}

void SandboxCaptureObject::OnCaptureSuccess() {
  // ShouldRemoveFromList reads this count: with catchesToLeave at 2 it turns true after the second
  // success. Misses do not count towards leaving.
  ++successes_;
  Engine::Log::Info(gameObject().name() + ": capture success");
}

void SandboxCaptureObject::OnCaptureMiss() {
  ++misses_;
  Engine::Log::Info(gameObject().name() + ": capture miss");
}

Engine::Vector2 SandboxCaptureObject::GetVec2Position() { return transform().position(); }
