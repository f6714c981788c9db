#pragma once

#include <memory>
#include <string>

#include "persistence/DataSaveLoad.h"
#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"
#include "terrarium/DecorationMover.h"
#include "terrarium/DecorationSaveLoad.h"
#include "terrarium/TerrariumCatalogue.h"
#include "terrarium/TerrariumDecoration.h"
#include "terrarium/TerrariumDecorationData.h"
#include "terrarium/TerrariumManager.h"

namespace TerrariumTest {

/// A small terrarium: sorting layers Background, A, B, C, UI (A to C allowed, back to
/// front), a camera of the game's size (96 screen pixels a unit, the origin at the screen's
/// middle), three decorations (Fern, Stone, Moss, each with a one-unit-wide round template)
/// and a critter entry (Bug, for the species LadyBug, 10 catches a unit).
class TerrariumFixture : public TestSupport::TestWorld {
 protected:
  TerrariumFixture() {
    world.projectSettings().sortingLayers = {"Background", "A", "B", "C", "UI"};
    const char* pot = R"({"type": "Template", "name": "%s", "components": [
        {"type": "SpriteRenderer", "sortingLayer": "B"}, {"type": "CircleCollider2D", "radius": 0.5},
        {"type": "TerrariumDecoration"}]})";
    auto tmpl = [&](const std::string& name) {
      std::string text(pot);
      text.replace(text.find("%s"), 2, name);
      return std::pair<std::string, Engine::Json>{name + ".json", Engine::Json::parse(text)};
    };
    content.LoadAssets({tmpl("FernObject"), tmpl("StoneObject"), tmpl("MossObject"), tmpl("BugObject"),
                        {"Fern.json", Engine::Json::parse(R"({"type": "TerrariumDecorationData", "name": "Fern",
                            "sceneObject": "FernObject", "menuIcon": "fern", "owned": 2})")},
                        {"Stone.json", Engine::Json::parse(R"({"type": "TerrariumDecorationData", "name": "Stone",
                            "sceneObject": "StoneObject", "menuIcon": "stone", "owned": 1})")},
                        {"Moss.json", Engine::Json::parse(R"({"type": "TerrariumDecorationData", "name": "Moss",
                            "sceneObject": "MossObject", "menuIcon": "moss"})")},
                        {"LadyBug.json", Engine::Json::parse(R"({"type": "CritterData", "name": "LadyBug",
                            "objectName": "LadyBug", "displayName": "Ladybug"})")},
                        {"Bug.json", Engine::Json::parse(R"({"type": "TerrariumCensorCritterData", "name": "Bug",
                            "critter": "LadyBug", "amountPerUnlock": 10, "sceneObject": "BugObject",
                            "menuIcon": "bug", "censoredIcon": "soft_bug", "playerPrefsKey": "censor"})")}});
    // Enabled as the game's start-up enables them: each critter entry hears its catches.
    TerrariumCatalogue::Of(world);
    Build(Engine::Json::parse(R"({"name": "Main Camera", "tag": "MainCamera",
                                  "components": [{"type": "Camera", "orthographicSize": 10}]})"));
  }

  std::shared_ptr<TerrariumDecorationData> Asset(const std::string& name) {
    return content.Find<TerrariumDecorationData>(name);
  }
  std::shared_ptr<TerrariumCritterData> Bug() { return content.Find<TerrariumCritterData>("Bug"); }

  /// The terrarium object: a manager (A, B, C allowed; new objects on B) and a mover, plus
  /// whatever the test adds to its components.
  TerrariumManager& BuildTerrarium(const std::string& extraComponents = "") {
    Build(Engine::Json::parse(R"({"name": "Terrarium", "components": [
        {"type": "TerrariumManager", "layers": ["A", "B", "C"], "defaultLayerIndex": 1},
        {"type": "DecorationMover", "terrariumManager": "/Terrarium"})" +
                              extraComponents + "]}"));
    Step();
    return *TerrariumManager::Instance();
  }

  /// Takes a unit and places it at a world point.
  TerrariumDecoration* Place(const std::string& name, Engine::Vector2 at, float rotation = 0.0f) {
    auto asset = Asset(name);
    if (!asset->Use()) return nullptr;
    return TerrariumManager::Instance()->InstantiateDecoration(asset, at, rotation);
  }

  /// A world point on the screen: the touches' pixels.
  static Engine::Vector2 Screen(Engine::Vector2 world) { return {540.0f + world.x * 96.0f, 960.0f + world.y * 96.0f}; }
};

}  // namespace TerrariumTest
