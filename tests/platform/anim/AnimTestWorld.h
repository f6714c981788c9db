#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/reflection/Fields.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace TestSupport {

/// What the journal behaviours of every animator write, in the order it happened.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

/// A state machine behaviour that writes "<label> <callback> <state>" to the journal for
/// every callback ("<object>: ..." first with "withObject"), and can set a bool in its
/// first OnStateUpdate or Play a state when entered, as a critter's own behaviours would.
class JournalBehaviour : public Engine::StateMachineBehaviour {
  ENGINE_TYPE_NAME(JournalBehaviour)

 public:
  std::string label;
  bool withObject = false;
  std::string setBoolOnUpdate;
  std::string playOnEnter;

  void Describe(Engine::Fields& fields) override {
    fields("label", label)("withObject", withObject)("setBoolOnUpdate", setBoolOnUpdate)("playOnEnter", playOnEnter);
  }
  void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override {
    Write(animator, "enter", state, layer);
    if (!playOnEnter.empty()) {
      const std::string target = playOnEnter;
      playOnEnter.clear();  // once, or entering it again would play it again
      animator.Play(target);
    }
  }
  void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override {
    Write(animator, "update", state, layer);
    if (!setBoolOnUpdate.empty()) animator.SetBool(setBoolOnUpdate, true);
  }
  void OnStateMove(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override {
    Write(animator, "move", state, layer);
  }
  void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override {
    Write(animator, "exit", state, layer);
  }

 private:
  void Write(Engine::Animator& animator, const char* callback, const Engine::AnimatorStateInfo& state, int layer) {
    std::string line = withObject ? animator.gameObject().name() + ": " : std::string();
    line += label + " " + callback + " " + state.name;
    if (layer != 0) line += " (layer " + std::to_string(layer) + ")";
    Journal().push_back(line);
  }
};

/// A test world whose content knows the journal behaviour, with helpers that load
/// controllers and build critters that play them.
class AnimTestWorld : public TestWorld {
 protected:
  AnimTestWorld() {
    content.types().AddAsset<JournalBehaviour>();
    Journal().clear();
  }

  /// Loads one controller file given as JSON text; false when it has errors.
  bool LoadController(const std::string& file, const std::string& json) {
    return content.LoadAssets({{file, Engine::Json::parse(json)}});
  }

  /// A critter with a sprite and an animator playing the named controller.
  Engine::Animator& Critter(const std::string& controller, const std::string& name = "Bug") {
    Engine::GameObject* o = Build({{"name", name},
                                   {"components",
                                    {{{"type", "SpriteRenderer"}},
                                     {{"type", "Animator"}, {"controller", controller}}}}});
    return *o->GetComponent<Engine::Animator>();
  }

  static std::string StateOf(const Engine::Animator& animator, int layer = 0) {
    return animator.GetCurrentAnimatorStateInfo(layer).name;
  }
  static std::string SpriteOf(const Engine::Animator& animator) {
    return animator.gameObject().GetComponent<Engine::SpriteRenderer>()->sprite;
  }
  /// The journal so far, emptied.
  static std::vector<std::string> TakeJournal() {
    std::vector<std::string> lines = std::move(Journal());
    Journal().clear();
    return lines;
  }
};

}  // namespace TestSupport
