/*
 * Checks how JSON content becomes live objects: assets, templates and scenes are read, their
 * fields filled through Describe, and names and paths turned into references. Two small types made
 * for the tests, SpeciesAsset and Spawner, supply the kinds of field to be read. The fixture
 * registers them before anything is loaded, since a file's type is looked up by name. Bad input is
 * checked through the captured log, with a look at what was still built. Operations and hooks rest
 * on the same descriptions, being called by name on the objects made.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/assets/Content.h"
#include "platform/core/reflection/Hook.h"
#include "platform/core/reflection/Operations.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;

class SpeciesAsset : public Engine::Asset {
  ENGINE_TYPE_NAME(SpeciesAsset)

 public:
  int totalHealthPoints = 1;
  float movementSpeed = 1.0f;
  // Written in the file as the name of another asset and shared with it, so two species may point
  // at one golden form.
  std::shared_ptr<SpeciesAsset> golden;
  // Ties the names used in files to the members. A member left out of the file keeps the value it
  // was given in its declaration, which the tests on bad fields lean on.
  void Describe(Engine::Fields& f) override {
    f("totalHealthPoints", totalHealthPoints)("movementSpeed", movementSpeed)("golden", golden);
  }
};

// A plain struct nested in a component's list. It needs no base class or type name: having
// Describe is enough for its entries, and the asset named within them, to be read.
struct SpawnEntry {
  int amount = 0;
  std::shared_ptr<SpeciesAsset> species;
  void Describe(Engine::Fields& f) { f("amount", amount)("species", species); }
};

// Has one field of each sort the loader must bind: a list of structs, an object, a component, a
// hook and plain text. It also counts calls, so that a test can tell whether an operation really
// ran.
class Spawner : public Engine::Component {
  ENGINE_TYPE_NAME(Spawner)

 public:
  std::vector<SpawnEntry> entries;
  // Given in files as a path: a child's name such as Egg, or a path from the root such as /Game.
  Engine::Handle<Engine::GameObject> target;
  // Also given as the path of an object, with the Spawner on that object being what is bound; a
  // single dot means the object itself.
  Engine::Handle<Spawner> partner;
  Engine::Hook onDone;
  std::string label = "none";
  int calls = 0;
  // Recorded in Awake because a later look could not tell whether the reference was bound before
  // or after it.
  bool seenTargetInAwake = false;

  void Describe(Engine::Fields& f) override {
    f("entries", entries)("target", target)("partner", partner)("onDone", onDone)("label", label);
    // Declared as state and not as a setting: the count appears in the dump beside the fields.
    f.State("calls", calls);
    f.Operation("Add", &Spawner::Add);  // its argument codecs come from the method's parameters
    // Takes no arguments and sets off the hook, which gives the tests a way to fire designer-wired
    // calls by name.
    f.Operation("Finish", [this] { onDone.Invoke(); });
  }
  void Add(int n, std::string_view why) {
    calls += n;
    label = why;
  }

 protected:
  void Awake() override { seenTargetInAwake = static_cast<bool>(target); }
};

class ContentTest : public TestSupport::TestWorld {
 protected:
  ContentTest() {
    content.types().AddAsset<SpeciesAsset>();
    content.types().AddComponent<Spawner>();
  }
};

// Snail names GoldSnail, which stands in a later file, so references cannot be settled while files
// are read one by one. Comparing the pointers shows that golden is the loaded asset itself and not
// a copy of it.
TEST_F(ContentTest, AssetsReferToEachOtherByNameWhateverTheOrder) {
  ASSERT_TRUE(content.LoadAssets({
      {"a.json", {{"type", "SpeciesAsset"}, {"name", "Snail"}, {"totalHealthPoints", 4}, {"golden", "GoldSnail"}}},
      {"b.json", {{"type", "SpeciesAsset"}, {"name", "GoldSnail"}, {"movementSpeed", 0.5}}},
  }));
  auto snail = content.Find<SpeciesAsset>("Snail");
  ASSERT_TRUE(snail);
  EXPECT_EQ(snail->totalHealthPoints, 4);
  EXPECT_EQ(snail->golden, content.Find<SpeciesAsset>("GoldSnail"));
  EXPECT_FLOAT_EQ(snail->golden->movementSpeed, 0.5f);
  EXPECT_EQ(snail->file(), "a.json");
}

// One load with a different mistake in each file, apart from Snail, which has two. A mistake is
// reported and passed over, and loading goes on with the next field or file.
TEST_F(ContentTest, BadFieldsNameTheFileTheFieldAndWhatWasExpected) {
  LogCapture log;
  content.LoadAssets({
      {"content/assets/Snail.json",
       {{"type", "SpeciesAsset"}, {"name", "Snail"}, {"totalHealthPoints", "three"}, {"movementSpeed", 2},
        {"speeed", 1}}},
      {"content/assets/Ant.json", {{"type", "SpeciesAsset"}, {"name", "Ant"}, {"golden", "Nobody"}}},
      {"content/assets/Odd.json", {{"type", "Critter"}, {"name", "Odd"}}},
      {"content/assets/Nameless.json", {{"type", "SpeciesAsset"}}},
      {"content/assets/Again.json", {{"type", "SpeciesAsset"}, {"name", "Snail"}}},
  });
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "content/assets/Snail.json: field \"totalHealthPoints\": expected an integer, got the string \"three\""));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "content/assets/Snail.json: field \"speeed\": unknown setting"));
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "content/assets/Ant.json: field \"golden\": expected the name of a SpeciesAsset asset, but there is no asset \"Nobody\""));
  EXPECT_TRUE(log.Has(LogLevel::Error, "content/assets/Odd.json: field \"type\": no asset type \"Critter\""));
  EXPECT_TRUE(log.Has(LogLevel::Error, "content/assets/Nameless.json: field \"name\": expected the asset's name"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "content/assets/Again.json: field \"name\": an asset named \"Snail\" is already loaded from content/assets/Snail.json"));
  // The rest of a bad file still loads, and the bad field keeps its default.
  auto snail = content.Find<SpeciesAsset>("Snail");
  ASSERT_TRUE(snail);
  // The text three was refused, leaving the default of 1, while the speed of 2 after it was read.
  // That speed also shows that the first Snail was kept, since the later file of the same name
  // sets none.
  EXPECT_EQ(snail->totalHealthPoints, 1);
  EXPECT_FLOAT_EQ(snail->movementSpeed, 2.0f);
}

// Goes through real files, as broken JSON text cannot be handed over as an already parsed value.
TEST_F(ContentTest, MalformedFilesFailWithTheFileNameAndNoCrash) {
  const auto root = dataDir / "content";
  std::filesystem::create_directories(root / "assets");
  std::filesystem::create_directories(root / "scenes");
  // These streams are temporaries, closed at the end of their statement, so the text is on disk
  // before Load reads it.
  std::ofstream(root / "assets" / "Broken.json") << "{\"type\": \"SpeciesAsset\", \"name\": ";
  std::ofstream(root / "assets" / "Fine.json") << R"({"type": "SpeciesAsset", "name": "Fine"})";
  std::ofstream(root / "scenes" / "Bad.json") << R"({"type": "Scene", "objects": [{"name": 7, "components": [{"type": "Nope"}]}]})";
  LogCapture log;
  // False means that something in the folder failed, not that nothing was loaded: Fine is found
  // right after.
  EXPECT_FALSE(content.Load(root));
  EXPECT_TRUE(log.Has(LogLevel::Error, "content/assets/Broken.json: is not valid JSON"));
  EXPECT_TRUE(content.Find<SpeciesAsset>("Fine"));

  // The scene likewise reports failure and still leaves its one object in the world, without the
  // wrong name and the unknown component. A caller must not take false to mean an empty world.
  EXPECT_FALSE(world.LoadSceneNow("Bad"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "content/scenes/Bad.json: field \"objects[0].name\": expected a string, got the number 7"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "no component type \"Nope\" exists"));
  EXPECT_EQ(world.roots().size(), 1u) << "the object itself is still built, with defaults";

  EXPECT_FALSE(world.LoadSceneNow("Missing"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "No scene \"Missing\" exists"));
}

// The whole tree is made before its paths are looked up, and Awake comes last. Awake can therefore
// use references to children, even though the component is listed before the child it names.
TEST_F(ContentTest, TemplatesBuildWholeTreesWithReferencesBoundBeforeAwake) {
  content.LoadAssets({
      {"Species.json", {{"type", "SpeciesAsset"}, {"name", "Snail"}}},
      {"Nest.json", Json::parse(R"({
        "type": "Template", "name": "Nest", "tag": "Critter", "layer": 3,
        "components": [{"type": "Spawner", "target": "Egg", "partner": ".",
                        "entries": [{"amount": 2, "species": "Snail"}]}],
        "children": [{"name": "Egg", "position": [1, 2], "active": false}]
      })")},
  });
  Engine::GameObject* nest = world.Instantiate("Nest");
  ASSERT_NE(nest, nullptr);
  EXPECT_EQ(nest->name(), "Nest");
  EXPECT_EQ(nest->tag(), "Critter");
  EXPECT_EQ(nest->layer(), 3);
  auto* spawner = nest->GetComponent<Spawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_TRUE(spawner->seenTargetInAwake);
  EXPECT_EQ(spawner->target.Get(), &nest->transform().GetChild(0)->gameObject());
  EXPECT_EQ(spawner->partner.Get(), spawner);
  // Egg is switched off in the file and was bound all the same, so a path also finds inactive
  // objects.
  EXPECT_FALSE(spawner->target->activeSelf());
  ASSERT_EQ(spawner->entries.size(), 1u);
  EXPECT_EQ(spawner->entries[0].species, content.Find<SpeciesAsset>("Snail"));

  // A second copy is a separate tree whose references point into itself.
  Engine::GameObject* other = world.Instantiate("Nest");
  EXPECT_EQ(other->GetComponent<Spawner>()->target.Get(), &other->transform().GetChild(0)->gameObject());
}

// A component listed by the instance is matched by type to the template's and changes its
// settings. Hence one Spawner, labelled scene, rather than two.
TEST_F(ContentTest, SceneInstancesOverrideTheirTemplate) {
  content.LoadAssets({{"Nest.json", Json::parse(R"({
      "type": "Template", "name": "Nest",
      "components": [{"type": "Spawner", "label": "template"}]})")}});
  Build(Json::parse(R"({"template": "Nest", "name": "Left", "position": [-2, 0],
                        "components": [{"type": "Spawner", "label": "scene"}]})"));
  Engine::GameObject* left = world.Find("/Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetComponent<Spawner>()->label, "scene");
  EXPECT_EQ(left->components().size(), 1u);
  EXPECT_EQ(left->transform().position(), (Engine::Vector2{-2, 0}));
}

// An operation may be named with its component or alone. Arguments are checked for number and type
// before the method runs, and a failure comes back as text in error, which is empty on success.
TEST_F(ContentTest, OperationsAreCalledByNameWithCheckedArguments) {
  Build(Json::parse(R"({"name": "Game", "components": [{"type": "Spawner"}]})"));
  Engine::GameObject* game = world.Find("/Game");
  auto* spawner = game->GetComponent<Spawner>();

  EXPECT_TRUE(Engine::CallOperation(*game, "Spawner.Add", Json::array({2, "twice"})).error.empty());
  EXPECT_TRUE(Engine::CallOperation(*game, "Add", Json::array({1, "once"})).error.empty());
  // 2 from the full name and 1 from the short one.
  EXPECT_EQ(spawner->calls, 3);
  EXPECT_EQ(spawner->label, "once");

  struct Case {
    const char* call;
    Json args;
    // Just a part of the expected message, searched for within the whole, so the cases do not hang
    // on the wording around it.
    const char* error;
  };
  const Case cases[] = {
      {"Spawner.Add", Json::array({1}), "operation \"Add\" takes 2 arguments, got 1"},
      {"Spawner.Add", Json::array({"x", "y"}), "argument 1\": expected an integer, got the string \"x\""},
      {"Spawner.Jump", Json::array(), "\"/Game\" has no operation \"Spawner.Jump\""},
      {"Critter.Add", Json::array(), "\"/Game\" has no component Critter"},
      {"GameObject.SetActive", Json::array({"off"}), "argument 1\": expected true or false, got the string \"off\""},
      {"GameObject.Destroy", Json::array(), "\"/Game\" has no operation \"GameObject.Destroy\""},
  };
  for (const auto& c : cases) {
    const auto outcome = Engine::CallOperation(*game, c.call, c.args);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << c.call << " gave: " << outcome.error;
  }
  // Still 3 after all the refused calls: none of them got as far as running Add.
  EXPECT_EQ(spawner->calls, 3);
  EXPECT_TRUE(Engine::CallOperation(*game, "GameObject.SetActive", Json::array({false})).error.empty());
  EXPECT_FALSE(game->activeSelf()) << "the object's own switch, as designers wire it";
  // The object is switched on again before it is dumped, undoing the call just tested.
  game->SetActive(true);

  const Json dump = Engine::DumpObject(*game);
  EXPECT_EQ(dump["path"], "/Game");
  EXPECT_EQ(dump["components"][0]["type"], "Spawner");
  EXPECT_EQ(dump["components"][0]["calls"], 3);
  EXPECT_EQ(dump["components"][0]["label"], "once");
}

// A hook holds a list of calls, and one that fails does not stop those after it. Add is given one
// argument and wants two, and Jump does not exist, so two errors are logged and the count stays at
// 0.
TEST_F(ContentTest, DesignerWiredHooksCallTheirTargetsInOrder) {
  // The button comes first in the scene: references bind once the whole scene exists.
  ASSERT_TRUE(content.BuildSceneJson(world, Json::parse(R"({"type": "Scene", "objects": [
      {"name": "Button", "components": [{"type": "Spawner", "onDone": [
          {"target": "/Game", "call": "Spawner.Add", "arg": 5},
          {"target": "/Game", "call": "Spawner.Jump"}]}]},
      {"name": "Game", "components": [{"type": "Spawner"}]}]})"), "test"));
  // Begins after the scene is built, so the errors counted are those of calling the hook, not of
  // loading it.
  LogCapture log;
  // The hook's own argument list has one entry; Add wants two, so that call fails cleanly too.
  Engine::CallOperation(*world.Find("/Button"), "Finish", Json::array());
  EXPECT_EQ(log.Count(LogLevel::Error, "A hooked call failed"), 2);
  EXPECT_EQ(world.Find("/Game")->GetComponent<Spawner>()->calls, 0);
}

// A path without an object costs just the field that holds it. The error names object, component
// and field, and partner, which leads back to the object's own Spawner, is bound as usual.
TEST_F(ContentTest, ObjectPathsThatLeadNowhereAreErrors) {
  LogCapture log;
  Build(Json::parse(R"({"name": "Lonely", "components": [{"type": "Spawner", "target": "/Nowhere", "partner": "/Lonely"}]})"));
  EXPECT_TRUE(log.Has(LogLevel::Error, "field \"Lonely/Spawner.target\": no object at \"/Nowhere\""));
  EXPECT_TRUE(world.Find("/Lonely")->GetComponent<Spawner>()->partner);
}

}  // namespace
