/*
 * Counts each line cut reported to it and logs it under its object's name.
 */
#include "app/sandbox/SandboxLineBreaker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void SandboxLineBreaker::OnLineBreak() {
  ++breaks_;
  Engine::Log::Info(gameObject().name() + ": line break");
}
