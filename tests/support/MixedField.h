/*
 * Builds a play field out of JSON held in the source: the constructor registers tags and a layer,
 * loads controllers, templates and critter data into the content, then builds one object pool over
 * those templates and steps a frame. The private helpers derive the asset names from the species
 * name, so template, data and controller find each other by matching strings, and a spelling
 * changed in one place has to change in the others. Tests then fetch a critter through
 * PlaceRunning, and read the pool's current state through Active.
 */
#pragma once

#include <string>
#include <vector>

#include "foundations/pool/ObjectPool.h"
#include "platform/anim/Animator.h"
#include "support/LevelField.h"

namespace TestSupport {

/// The small play field with every species on it: a slater bug, a snail (with its trail), a
/// spider and a fire ant, each on the critter layer with a controller laid out as the game's
/// are, plus webs and fire in a pool of their own, and the cursor cutting on the projectile
/// layer too. "Runner" is a critter (with no movement of its own) whose only state flees, at
/// speed 0.3. Every species has
/// 2 hit points and speed 1, the fire ant rains fire every second.
class MixedField : public LevelField {
 protected:
  // The base class has already set up the world, content and cursor used here. Assets are loaded
  // before the pool is built, because the pool's entries refer to the templates by name.
  MixedField() {
    // The two projectile tags differ from their template names: Web carries "SpiderWeb Projectile"
    // and Fire carries "ProjectileFire", so those are the strings to pass to Active.
    for (const char* tag : {"SlaterBug", "Snail", "Spider", "FireAnt", "Runner", "ProjectileFire", "SpiderWeb Projectile"})
      world.projectSettings().tags.push_back(tag);
    // Index 9 has to agree with the "layer": 9 in the Web and Fire templates and with the second
    // bit of the cursor mask below.
    world.projectSettings().layers[9] = "Projectile";
    // A mask with one bit per layer: 256 for layer 8, where CritterTemplate puts the critters,
    // plus 512 for layer 9, giving 768. It replaces the earlier mask, so layer 8 must be named
    // again.
    cursor->TargetCollisionLayer = (1u << 8) | (1u << 9);
    // Each attack is a loop of states steered by parameters. The slater goes from Walk to Charge
    // on ChargeAttack, to Roll on Attack, and back to Walk once ChargeAttack is false. The
    // spider's Attack state leaves by exit time instead: two frames at 5 per second, not looped,
    // last 0.4 seconds at normal speed, then it flees until Attack is false. The runner's Attack
    // defaults to true and its one state has no transitions, so it never leaves it. Web and Fire
    // share LandingController.
    content.LoadAssets({
        {"SlaterController.json", Json::parse(R"({"type": "AnimatorController", "name": "SlaterController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "ChargeAttack", "type": "Bool"},
                           {"name": "Attack", "type": "Bool"}, {"name": "RollingAnimation", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [
              {"name": "Walk", "behaviours": [{"type": "WanderState"}],
               "transitions": [{"to": "Charge", "conditions": [{"parameter": "ChargeAttack", "mode": "If"}]}]},
              {"name": "Charge", "behaviours": [{"type": "ChargeBehaviour"}],
               "transitions": [{"to": "Roll", "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
              {"name": "Roll", "behaviours": [{"type": "AttackBehaviour"}],
               "transitions": [{"to": "Walk", "conditions": [{"parameter": "ChargeAttack", "mode": "IfNot"}]}]}]}]})")},
        {"SpiderController.json", Json::parse(R"({"type": "AnimatorController", "name": "SpiderController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "Attack", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [
              {"name": "Walk", "behaviours": [{"type": "WanderState"}],
               "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
              {"name": "Attack", "frames": ["a", "b"], "frameRate": 5, "loop": false,
               "behaviours": [{"type": "SpiderAttackBehaviour"}],
               "transitions": [{"to": "Flee", "hasExitTime": true, "exitTime": 1.0}]},
              {"name": "Flee", "behaviours": [{"type": "FleeBehaviour"}],
               "transitions": [{"to": "Walk", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}]}]})")},
        {"FireAntController.json", Json::parse(R"({"type": "AnimatorController", "name": "FireAntController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "Attack", "type": "Bool"}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [
              {"name": "Walk", "behaviours": [{"type": "WanderState"}],
               "transitions": [{"to": "RainFire", "conditions": [{"parameter": "Attack", "mode": "If"}]}]},
              {"name": "RainFire", "behaviours": [{"type": "RainFireBehaviour", "attackTime": 0.5}],
               "transitions": [{"to": "Walk", "conditions": [{"parameter": "Attack", "mode": "IfNot"}]}]}]}]})")},
        {"PlainController.json", Json::parse(R"({"type": "AnimatorController", "name": "PlainController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [{"name": "Walk"}]}]})")},
        {"RunnerController.json", Json::parse(R"({"type": "AnimatorController", "name": "RunnerController",
            "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "Attack", "type": "Bool", "default": true}],
            "layers": [{"name": "Base", "defaultState": "Walk", "states": [
              {"name": "Walk", "behaviours": [{"type": "FleeBehaviour"}]}]}]})")},
        {"LandingController.json", Json::parse(R"({"type": "AnimatorController", "name": "LandingController",
            "parameters": [{"name": "Landed", "type": "Trigger"}],
            "layers": [{"name": "Base", "defaultState": "Fly", "states": [
              {"name": "Fly", "transitions": [{"to": "Landed", "conditions": [{"parameter": "Landed", "mode": "If"}]}]},
              {"name": "Landed"}]}]})")},
        CritterTemplate("SlaterBug", "SlaterBug", "SlaterController"),
        CritterTemplate("Snail", "Snail", "PlainController", R"({"type": "TrailRenderer", "minVertexDistance": 0.1, "time": 30})"),
        CritterTemplate("Spider", "Spider", "SpiderController"),
        CritterTemplate("FireAnt", "FireAntCritter", "FireAntController", "", R"(, "timeBetweenAttacks": 1)"),
        CritterTemplate("Runner", "SlaterBug", "RunnerController"),
        Data("SlaterBug"), Data("Snail"), Data("Spider"), Data("FireAnt"), Data("Runner", 0.3f),
        {"Web.json", Json::parse(R"({"type": "Template", "name": "Web", "tag": "SpiderWeb Projectile", "layer": 9,
            "components": [{"type": "CircleCollider2D", "radius": 0.5}, {"type": "Animator", "controller": "LandingController"},
                           {"type": "SpiderWeb"}]})")},
        {"Fire.json", Json::parse(R"({"type": "Template", "name": "Fire", "tag": "ProjectileFire", "layer": 9,
            "components": [{"type": "CircleCollider2D", "radius": 0.4}, {"type": "Animator", "controller": "LandingController"},
                           {"type": "FireProjectile"}]})")},
    });
    // Critter entries are the species name plus "Critter", as CritterTemplate names them. There is
    // a single Runner, and just Web and Fire ask to expand beyond their starting amounts.
    Build(Json::parse(R"({"name": "Species Pool", "components": [{"type": "ObjectPool", "itemsToPool": [
        {"amountToPool": 6, "objectToPool": "LadyBugCritter"},
        {"amountToPool": 2, "objectToPool": "SlaterBugCritter"}, {"amountToPool": 2, "objectToPool": "SnailCritter"},
        {"amountToPool": 2, "objectToPool": "SpiderCritter"}, {"amountToPool": 2, "objectToPool": "FireAntCritter"},
        {"amountToPool": 1, "objectToPool": "RunnerCritter"},
        {"amountToPool": 2, "objectToPool": "Web", "shouldExpand": true},
        {"amountToPool": 8, "objectToPool": "Fire", "shouldExpand": true}]}]})"));
    // Gives the newly built pool one frame before a test's own code runs.
    Step();
  }

  /// A critter placed as LevelField::Place does, in its controller's first state after one
  /// frame, then turned and with its behaviour running.
  ::Critter& PlaceRunning(const std::string& species, Engine::Vector2 at, float rotation = 0.0f) {
    ::Critter& critter = Place(species, at);
    Step();
    // The position is set a second time because the frame just stepped may have moved the critter
    // away from it.
    critter.transform().SetPosition(at);
    critter.transform().SetRotation(rotation);
    // Switched on last, so the first frame the test steps itself begins from exactly this position
    // and rotation.
    critter.activeAI = true;
    return critter;
  }
  // The component is dereferenced unchecked, so the critter must have an Animator; CritterTemplate
  // gives one to every species it makes.
  static Engine::Animator& AnimatorOf(::Critter& critter) { return *critter.gameObject().GetComponent<Engine::Animator>(); }
  /// The switched-on pooled objects with this tag.
  std::vector<Engine::GameObject*> Active(const std::string& tag) {
    std::vector<Engine::GameObject*> out;
    // Handles whose object is gone are skipped. The test is on the object's own switch, not on its
    // parents'. The pointers are a snapshot owned elsewhere, so call again after stepping; with no
    // match the list is empty.
    for (const auto& h : ObjectPool::Instance()->pooledObjects)
      if (Engine::GameObject* o = h.Get(); o && o->activeSelf() && o->CompareTag(tag)) out.push_back(o);
    return out;
  }

 private:
  // The arguments are pasted into the JSON text unescaped. `extra` is a whole further component,
  // such as the snail's trail, while `settings` goes inside the species component and must bring
  // its own leading comma: the fire ant's becomes {"type": "FireAntCritter", "timeBetweenAttacks":
  // 1}. Name and type are separate, which lets Runner reuse the SlaterBug component under its own
  // tag.
  static std::pair<std::string, Json> CritterTemplate(const std::string& name, const std::string& type, const std::string& controller,
                                              const std::string& extra = "", const std::string& settings = "") {
    // The comma is added only when something follows, since a trailing one would make the
    // component list invalid JSON.
    const std::string more = extra.empty() ? "" : ", " + extra;
    return {name + "Critter.json",
            Json::parse(R"({"type": "Template", "name": ")" + name + R"(Critter", "tag": ")" + name + R"(", "layer": 8,
              "components": [{"type": "CircleCollider2D", "radius": 0.4}, {"type": "Animator", "controller": ")" +
                        controller + R"("}, {"type": "SpriteRenderer"}, {"type": ")" + type + R"(")" + settings + "}" + more +
                        "]}")};
  }
  // Ties a species together by name: Data("Runner", 0.3f) yields RunnerData.json with prefabBug
  // "RunnerCritter", critterAnimator "RunnerController" and movementSpeed 0.3. The animator speed
  // stays 1 whatever the movement speed.
  static std::pair<std::string, Json> Data(const std::string& name, float speed = 1.0f) {
    Json data = Json::parse(R"({"type": "CritterData", "totalHealthPoints": 2, "animatorSpeed": 1})");
    data["name"] = name;
    data["objectName"] = name;
    data["prefabBug"] = name + "Critter";
    data["movementSpeed"] = speed;
    data["critterAnimator"] = ControllerOf(name);
    return {name + "Data.json", data};
  }
  // Must give the same controller as the matching CritterTemplate call. Names not listed, Snail
  // among them, get PlainController, so a new species with its own controller needs a line here or
  // its data and template will disagree.
  static std::string ControllerOf(const std::string& name) {
    if (name == "SlaterBug") return "SlaterController";
    if (name == "Spider") return "SpiderController";
    if (name == "FireAnt") return "FireAntController";
    if (name == "Runner") return "RunnerController";
    return "PlainController";
  }
};

}  // namespace TestSupport
