/*
 * Logs a greeting at start and offers two operations that log the text they are given, one as
 * information and one as a warning.
 */
#include "playground/SandboxProbe.h"

#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"

void SandboxProbe::Describe(Engine::Fields& fields) {
  fields("greeting", greeting);
  fields.State("framesSeen", framesSeen_);
  fields.Operation("Say", &SandboxProbe::Say);
  fields.Operation("Warn", &SandboxProbe::Warn);
}

void SandboxProbe::Start() { Engine::Log::Info(greeting); }

void SandboxProbe::Say(const std::string& text) { Engine::Log::Info(text); }

void SandboxProbe::Warn(const std::string& text) { Engine::Log::Warning(text); }
