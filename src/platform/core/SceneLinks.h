#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Engine {

/// Loads another scene in place of this one, at the end of the frame: what a button or a
/// loading screen's hook calls.
class SceneLoader : public Component {
  ENGINE_TYPE_NAME(SceneLoader)

 public:
  void LoadScene(const std::string& name);
  void Describe(Fields& fields) override;
};

/// Keeps its (root) object alive when another scene is loaded: the managers a loading
/// screen starts carry on into the game.
class KeepAcrossLoads : public Component {
  ENGINE_TYPE_NAME(KeepAcrossLoads)

 protected:
  void Awake() override;
};

}  // namespace Engine
