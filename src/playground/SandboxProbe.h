#pragma once

#include <string>

#include "platform/core/Component.h"

/// A development object for the Sandbox scene and runner scripts: it logs what it is told
/// to say and counts its frames, so that a script can check the runner end to end.
class SandboxProbe : public Engine::Component {
  ENGINE_TYPE_NAME(SandboxProbe)

 public:
  std::string greeting = "Sandbox probe awake";

  void Describe(Engine::Fields& fields) override;

  /// Logs the text at information level.
  void Say(const std::string& text);
  /// Logs the text as a warning.
  void Warn(const std::string& text);
  int framesSeen() const { return framesSeen_; }

 protected:
  void Start() override;
  void Update() override { ++framesSeen_; }

 private:
  int framesSeen_ = 0;
};
