/*
 * Checks the shared variable assets: loading a starting value from content, rejecting bad values,
 * raising an event on writes, and holding a scene object without keeping it alive. Most of the
 * loading tests pass JSON straight to the content store and look the results up by name, while the
 * last one reads the game's own files from disk. The event tests rely on subscription objects,
 * whose lifetime decides how long a handler stays attached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundations/variables/BoolVariable.h"
#include "foundations/variables/FloatVariable.h"
#include "foundations/variables/IntegerVariable.h"
#include "foundations/variables/MaterialVariable.h"
#include "foundations/variables/StringVariable.h"
#include "foundations/variables/TransformVariable.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

using Engine::Json;
using Engine::LogLevel;

namespace {

class VariableTest : public TestSupport::TestWorld {};

TEST_F(VariableTest, EachKindLoadsItsStartingValueFromContent) {
  ASSERT_TRUE(content.LoadAssets({
      {"Glow.json",
       Json::parse(
           R"({"type": "Material", "name": "Glow", "tint": [1, 0.5, 0.25, 1], "shader": "Additive"})")},
      {"b.json", Json::parse(R"({"type": "BoolVariable", "name": "DoubleDamage", "value": true})")},
      {"f.json", Json::parse(R"({"type": "FloatVariable", "name": "float_speed", "value": 2.5})")},
      {"i.json", Json::parse(R"({"type": "IntegerVariable", "name": "integer_lives", "value": -7})")},
      {"s.json", Json::parse(R"({"type": "StringVariable", "name": "string_title", "value": "Garden"})")},
      {"m.json", Json::parse(R"({"type": "MaterialVariable", "name": "mat_glow", "value": "Glow"})")},
      {"t.json", Json::parse(R"({"type": "TransformVariable", "name": "transform_target", "value": null})")},
  }));

  EXPECT_TRUE(content.Find<BoolVariable>("DoubleDamage")->Value());
  EXPECT_FLOAT_EQ(content.Find<FloatVariable>("float_speed")->Value(), 2.5f);
  EXPECT_EQ(content.Find<IntegerVariable>("integer_lives")->Value(), -7);
  EXPECT_EQ(content.Find<StringVariable>("string_title")->Value(), "Garden");
  const auto glow = content.Find<Engine::Material>("Glow");
  // The variable names its material as text, and loading resolves that to the same shared Material
  // that a direct lookup returns.
  EXPECT_EQ(content.Find<MaterialVariable>("mat_glow")->Value(), glow);
  EXPECT_EQ(glow->tint, (Engine::Material::Tint{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(glow->shader, "Additive");
  // null is a valid start for a transform variable and gives an empty handle, to be filled in at
  // run time.
  EXPECT_FALSE(content.Find<TransformVariable>("transform_target")->Value());
}

TEST_F(VariableTest, BadValuesFailTheLoadNamingTheFileAndField) {
  // Values aren't converted to fit: 1 isn't accepted as a bool, and 3000000000 is above the 32-bit
  // limit of 2147483647. A tint needs four components, and one of 2 is out of range.
  const std::vector<Json> bad = {
      Json::parse(R"({"type": "IntegerVariable", "value": "three"})"),
      Json::parse(R"({"type": "IntegerVariable", "value": 3000000000})"),
      Json::parse(R"({"type": "BoolVariable", "value": 1})"),
      Json::parse(R"({"type": "MaterialVariable", "value": "NoSuchMaterial"})"),
      Json::parse(R"({"type": "TransformVariable", "value": "/Player"})"),  // no scene to look in
      Json::parse(R"({"type": "Material", "tint": [2, 0, 0, 1]})"),
      Json::parse(R"({"type": "Material", "tint": [1, 1, 1]})"),
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(bad[i].dump());
    Json asset = bad[i];
    asset["name"] = "Bad" + std::to_string(i);
    const std::string file = "bad" + std::to_string(i) + ".json";
    // Materials are the rows with a tint, and there the tint is at fault; in the other rows it is
    // the value.
    const std::string field = asset.contains("tint") ? "tint" : "value";
    // A new capture for each row keeps earlier errors out of the count, so exactly one message
    // must name this file and field.
    Engine::LogCapture log;
    EXPECT_FALSE(content.LoadAssets({{file, asset}}));
    EXPECT_EQ(log.Count(LogLevel::Error, file + ": field \"" + field + "\""), 1);
  }
}

TEST_F(VariableTest, EveryWriteIsRaisedAndLateSubscribersWaitForTheNextOne) {
  BoolVariable doubleDamage;
  std::vector<bool> seen;
  std::vector<bool> seenLate;
  bool storedBeforeRaise = true;
  // Declared outside the handler because the subscription made inside it has to outlive that call.
  Engine::Subscription late;
  auto key = doubleDamage.OnChangeValue.Subscribe([&](bool v) {
    seen.push_back(v);
    // The value must be stored before the event is raised, so a handler that reads the variable
    // sees the new value and not the previous one.
    storedBeforeRaise = storedBeforeRaise && doubleDamage.Value() == v;
    // Subscribes from inside a raise, once. The new handler misses the raise in progress, so after
    // two writes it has seen one value and the first handler two.
    if (!late.active()) late = doubleDamage.OnChangeValue.Subscribe([&](bool added) { seenLate.push_back(added); });
  });

  doubleDamage.SetValue(true);
  doubleDamage.SetValue(true);  // the same value still counts as a write
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_EQ(seenLate, (std::vector<bool>{true}));
  EXPECT_TRUE(storedBeforeRaise);

  // Ending the first subscription leaves the late one attached: seen stays at two entries while
  // seenLate receives the false.
  key.Reset();
  doubleDamage.SetValue(false);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seenLate, (std::vector<bool>{true, false}));
}

TEST_F(VariableTest, TransformVariableLetsGoOfADestroyedObject) {
  auto& player = world.CreateObject("Player");
  TransformVariable target;
  // The variable stores a handle, not a pointer, so it reads as empty once the player is gone
  // instead of dangling.
  target.SetValue(player.transform().handle());
  EXPECT_EQ(target.Value().Get(), &player.transform());

  Json dump = Json::object();
  // The dumper writes what Describe visits into the JSON object, where a scene object appears as
  // its path.
  Engine::Fields dumper = Engine::Fields::Dumper(dump);
  target.Describe(dumper);
  EXPECT_EQ(dump["value"], "/Player");

  Engine::Destroy(&player);
  Step();
  EXPECT_FALSE(target.Value());
}

// The powerup switches the game ships with must load and start switched off.
TEST_F(VariableTest, ShippedPowerupSwitchesStartOff) {
  // The folder comes from a build-time definition, so the test doesn't depend on the working
  // directory.
  const std::filesystem::path folder =
      std::filesystem::path(CRITTERLOOP_CONTENT_DIR) / "assets" / "variables";
  std::vector<std::pair<std::string, Json>> files;
  for (const char* name : {"DoubleDamage", "ReinforcedNet"}) {
    Engine::LoadContext ctx;
    const auto json = Engine::ReadJsonFile(folder / (std::string(name) + ".json"), ctx);
    ASSERT_TRUE(json) << name;
    files.emplace_back(name, *json);
  }
  // Both files are parsed first and then loaded in one call, so a file that can't be read fails by
  // name before any loading starts.
  ASSERT_TRUE(content.LoadAssets(files));
  for (const char* name : {"DoubleDamage", "ReinforcedNet"}) {
    const auto variable = content.Find<BoolVariable>(name);
    ASSERT_TRUE(variable) << name;
    EXPECT_FALSE(variable->Value()) << name;
  }
}

}  // namespace
