#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "capture/CaptureNet.h"
#include "capture/GameCursor.h"
#include "critters/Critter.h"
#include "critters/CritterData.h"
#include "gameflow/GameManager.h"
#include "gameflow/LevelManager.h"
#include "gameflow/LevelScriptableObject.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace TestSupport {

using Engine::Json;

/// A small play field as the game's scenes build it: a camera showing 11.25 x 20 units, the
/// cursor cutting on the critter layer, a pool of ladybugs, the game and level managers on
/// one object with five health images and three levels, and a capture net with two nets
/// and the back button it disables. Species: "LadyBug" (1 hit point, speed 1) and
/// "ToughBug" (3 hit points, the same template). Nothing is stepped yet.
class LevelField : public TestWorld {
 protected:
  LevelField() {
    world.projectSettings().tags = {"Untagged", "MainCamera", "LadyBug", "Light"};
    world.projectSettings().layers[8] = "Critter";
    content.LoadAssets({
        {"DoubleDamage.json", Json::parse(R"({"type": "BoolVariable", "name": "DoubleDamage"})")},
        {"ReinforcedNet.json", Json::parse(R"({"type": "BoolVariable", "name": "ReinforcedNet"})")},
        {"LadyBugController.json", Json::parse(R"({"type": "AnimatorController", "name": "LadyBugController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [
              {"name": "Walk", "frames": ["critters/ladybug_walk_0"],
               "transitions": [{"to": "Stunned", "conditions": [{"parameter": "Stunned", "mode": "If"}]}]},
              {"name": "Stunned", "frames": ["critters/ladybug_stunned_0"], "loop": false,
               "transitions": [{"to": "Walk", "hasExitTime": true, "exitTime": 1.0}]}]}]})")},
        {"LadyBugCritter.json", Json::parse(R"({"type": "Template", "name": "LadyBugCritter", "tag": "LadyBug", "layer": 8,
            "components": [{"type": "CircleCollider2D", "radius": 0.4},
                           {"type": "Animator", "controller": "LadyBugController"},
                           {"type": "SpriteRenderer"}, {"type": "LadyBug", "doubleDamage": "DoubleDamage"}],
            "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})")},
        {"LadyBugData.json", Json::parse(R"({"type": "CritterData", "name": "LadyBug", "objectName": "LadyBug",
            "prefabBug": "LadyBugCritter", "totalHealthPoints": 1.9, "movementSpeed": 1, "animatorSpeed": 1,
            "critterAnimator": "LadyBugController"})")},
        {"ToughBugData.json", Json::parse(R"({"type": "CritterData", "name": "ToughBug", "objectName": "ToughBug",
            "prefabBug": "LadyBugCritter", "totalHealthPoints": 3, "movementSpeed": 1, "animatorSpeed": 1,
            "critterAnimator": "LadyBugController"})")},
        {"Level1.json", Json::parse(R"({"type": "LevelScriptableObject", "name": "Level 1",
            "levelBackground": "levels/one", "levelForeground": "levels/one_front", "bugScriptableObjects": ["LadyBug"]})")},
        {"Level2.json", Json::parse(R"({"type": "LevelScriptableObject", "name": "Level 2", "lighting": "Night",
            "bugScriptableObjects": ["LadyBug", "ToughBug"]})")},
        {"Level3.json", Json::parse(R"({"type": "LevelScriptableObject", "name": "Level 3",
            "bugScriptableObjects": ["LadyBug", "LadyBug", "LadyBug"]})")},
    });
    Build(Json::parse(R"({"name": "Camera", "tag": "MainCamera",
        "components": [{"type": "Camera", "orthographicSize": 10}]})"));
    Build(Json::parse(R"({"name": "Cursor", "components": [{"type": "LineRenderer"},
        {"type": "GameCursor", "TargetCollisionLayer": 256, "doubleDamage": "DoubleDamage"}]})"));
    Build(Json::parse(R"({"name": "Pool", "components": [{"type": "ObjectPool",
        "itemsToPool": [{"amountToPool": 6, "objectToPool": "LadyBugCritter"}]}]})"));
    Build(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Next", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Net A", "components": [{"type": "Image"}]},
        {"name": "Net B", "components": [{"type": "Image"}]},
        {"name": "Health", "children": [
          {"name": "0", "components": [{"type": "Image"}]}, {"name": "1", "components": [{"type": "Image"}]},
          {"name": "2", "components": [{"type": "Image"}]}, {"name": "3", "components": [{"type": "Image"}]},
          {"name": "4", "components": [{"type": "Image"}]}]}],
        "components": [{"type": "Canvas"},
          {"type": "CaptureNet", "nets": ["/Canvas/Net A", "/Canvas/Net B"],
           "disableUntilComplete": "/Canvas/Next", "backButton": "/Canvas/Back"}]})"));
    Build(Json::parse(R"({"name": "Game", "components": [
        {"type": "GameManager", "healthImages": ["/Canvas/Health/0", "/Canvas/Health/1", "/Canvas/Health/2",
                                                 "/Canvas/Health/3", "/Canvas/Health/4"],
         "reinforcedNet": "ReinforcedNet"},
        {"type": "LevelManager", "levels": ["Level 1", "Level 2", "Level 3"],
         "doubleDamage": "DoubleDamage", "reinforcedNet": "ReinforcedNet"}]})"));
    Step();  // every Start has run: the cursor is off until a level or a test switches it on
    cursor = GameCursor::Instance();
    game = GameManager::Instance();
    levels = LevelManager::Instance();
    net = CaptureNet::Instance();
  }

  std::shared_ptr<CritterData> Species(const std::string& name) { return content.Find<CritterData>(name); }
  std::shared_ptr<BoolVariable> Variable(const std::string& name) { return content.Find<BoolVariable>(name); }
  Engine::Button& Button(const std::string& path) { return *world.Find(path)->GetComponent<Engine::Button>(); }
  Engine::GameObject& Object(const std::string& path) { return *world.Find(path); }

  /// A critter of the species standing still at a point, on the cursor's list and the game's.
  Critter& Place(const std::string& species, Engine::Vector2 at) {
    Critter* critter = Species(species)->SpawnBug();
    critter->StopBugMovement();
    critter->transform().SetPosition(at);
    critter->transform().SetRotation(0.0f);
    game->AddNewActiveCritter(critter);
    return *critter;
  }

  /// One stroke of the finger circling the point `turns` times at the given radius, 16
  /// points a turn: every turn closes one loop around the point. The finger comes up after.
  void Loop(Engine::Vector2 centre, float radius, int turns = 1, bool lift = true) {
    if (!cursor->gameObject().activeSelf()) cursor->ResetActivateCursor();
    cursor->InputStart();
    constexpr int steps = 16;
    for (int i = 0; i <= turns * steps + 1; ++i) {
      const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
      Finger(centre + Engine::Vector2{std::cos(a), std::sin(a)} * radius);
    }
    if (lift) cursor->InputEnd();
  }
  /// The finger at a world point.
  void Finger(Engine::Vector2 at) { cursor->InputUpdate(Engine::Camera::main()->WorldToScreenPoint(at)); }

  /// Steps whole seconds of 1/60 s frames.
  void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f))); }

  GameCursor* cursor = nullptr;
  GameManager* game = nullptr;
  LevelManager* levels = nullptr;
  CaptureNet* net = nullptr;
};

}  // namespace TestSupport
