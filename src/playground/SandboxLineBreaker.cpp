/*
 * Counts and logs each line break, and exposes the count as state.
 */
#include "playground/SandboxLineBreaker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void SandboxLineBreaker::OnLineBreak() {
  ++breaks_;
  Engine::Log::Info(gameObject().name() + ": line break");
}

void SandboxLineBreaker::Describe(Engine::Fields& fields) { fields.State("breaks", breaks_); }
