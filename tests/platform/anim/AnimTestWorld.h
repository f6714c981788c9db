#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/reflection/Fields.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// A state machine behaviour with a setting, for controllers to name.
class JournalBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(JournalBehaviour)

 public:
  std::string label;

  void Describe(Engine::Fields& fields) override { fields("label", label); }
};

/// A test world whose content knows the journal behaviour, with a helper that loads
/// controllers.
class AnimTestWorld : public TestWorld {
 protected:
  AnimTestWorld() { content.types().AddAsset<JournalBehaviour>(); }

  /// Loads one controller file given as JSON text; false when it has errors.
  bool LoadController(const std::string& file, const std::string& json) {
    return content.LoadAssets({{file, Engine::Json::parse(json)}});
  }
};

}  // namespace TestSupport
