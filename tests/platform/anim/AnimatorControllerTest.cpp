/*
 * Loads animator controllers and override controllers from JSON and checks what loading makes of
 * them. Names of states and parameters become indexes into their lists, and a name or value that
 * does not fit is logged as an error with the file and the path of the field. Small helpers splice
 * JSON fragments into a whole controller, so a bad case spells out little more than its faulty
 * part. The last test goes on to play a controller that loaded with errors.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/anim/AnimTestWorld.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Log.h"

namespace {

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using AnimatorControllerTest = TestSupport::AnimTestWorld;

// Joins the captured lines, one per row, so that a failed expectation can show what was really
// logged.
std::string Lines(const LogCapture& log) {
  std::string all;
  for (const auto& line : log.lines()) all += line.text + "\n";
  return all;
}

// A controller file with the given parameters and the layers' JSON.
std::string Controller(const std::string& name, const std::string& parameters, const std::string& layers) {
  // The parameters and layers are the inside of their lists, without brackets. An empty string
  // therefore gives an empty list, and several entries are separated by commas in the argument
  // itself.
  return R"({"type": "AnimatorController", "name": ")" + name + R"(", "parameters": [)" + parameters +
         R"(], "layers": [)" + layers + "]}";
}

// One Base layer of a Walk state with the given extra settings, and a Run state.
std::string WalkLayer(const std::string& walk, const std::string& layer = "") {
  // Extra settings come without a leading comma, which is added here only when there is something
  // to add. The walk settings land in the first state and the layer settings beside "states",
  // which is why the expected errors speak of layers[0].states[0] or of layers[0] directly.
  return R"({"name": "Base", "states": [{"name": "Walk")" + (walk.empty() ? "" : ", " + walk) +
         R"(}, {"name": "Run"}])" + (layer.empty() ? "" : ", " + layer) + "}";
}

// One parameter of each type, since the modes a condition may use depend on the type. There are no
// enclosing brackets, as Controller adds them.
constexpr const char* kParameters = R"({"name": "Attack", "type": "Bool"}, {"name": "Stunned", "type": "Trigger"},
    {"name": "hp", "type": "Int", "default": 3}, {"name": "speed", "type": "Float", "default": 1.0})";

// A transition to the Run state that WalkLayer always provides, so its target is valid and only
// the condition can be at fault.
std::string When(const std::string& condition) {
  return R"("transitions": [{"to": "Run", "conditions": [)" + condition + "]}]";
}

// The states are listed as Dead, Walk, Stunned and the parameters as Stunned, Attack, hp, speed.
// The indexes expected below are positions in those two lists, counted from zero.
TEST_F(AnimatorControllerTest, TheLadyBugControllerLoadsWithEveryNameLinked) {
  ASSERT_TRUE(LoadController("content/assets/LadyBugController.json", R"({"type": "AnimatorController", "name": "LadyBugController",
    "parameters": [{"name": "Stunned", "type": "Trigger"}, {"name": "Attack", "type": "Bool", "default": false},
                   {"name": "hp", "type": "Int", "default": 3}, {"name": "speed", "type": "Float", "default": 1.0}],
    "layers": [{"name": "Base", "defaultState": "Walk",
      "states": [
        {"name": "Dead", "frames": ["critters/ladybug_dead"], "loop": false},
        {"name": "Walk", "frames": ["critters/ladybug_walk_0", "critters/ladybug_walk_1"], "frameRate": 8, "loop": true, "speed": 1,
         "behaviours": [{"type": "JournalBehaviour", "label": "walk"}],
         "transitions": [{"to": "Stunned", "conditions": [{"parameter": "Stunned", "mode": "If"}]}]},
        {"name": "Stunned", "frames": ["critters/ladybug_stunned"], "frameRate": 1, "loop": false,
         "transitions": [{"to": "Walk", "hasExitTime": true, "exitTime": 1.0}]}],
      "anyStateTransitions": [{"to": "Dead", "conditions": [{"parameter": "hp", "mode": "Less", "threshold": 1}]}]}]})"));
  auto ladybug = content.Find<Engine::AnimatorController>("LadyBugController");
  ASSERT_TRUE(ladybug);
  // A plain controller is its own state machine.
  ASSERT_EQ(ladybug->stateMachine(), ladybug.get());
  const auto& base = ladybug->layers.at(0);
  // The default is Walk, the second state, so the result cannot be confused with falling back to
  // the first one.
  EXPECT_EQ(base.defaultIndex, 1);
  EXPECT_EQ(base.anyStateTransitions.at(0).target, 0);
  // The condition is on hp, the third parameter.
  EXPECT_EQ(base.anyStateTransitions.at(0).conditions.at(0).parameterIndex, 2);
  EXPECT_EQ(base.states.at(1).transitions.at(0).target, 2);
  // This transition has no conditions; its exit time is what makes it valid.
  EXPECT_TRUE(base.states.at(2).transitions.at(0).usable);
  // Two frames at 8 frames a second last 0.25 seconds.
  EXPECT_FLOAT_EQ(base.states.at(1).length(), 0.25f);
  EXPECT_TRUE(ladybug->behavioursChecked());
  EXPECT_EQ(ladybug->FindParameter("speed"), 3);
  EXPECT_EQ(ladybug->parameters.at(3).defaultFloat, 1.0f);
}

// Each case holds a single mistake in an otherwise valid controller and expects exactly one error
// for it.
TEST_F(AnimatorControllerTest, BadControllerFilesNameTheFileAndTheField) {
  struct Case {
    std::string json;
    // The message without the file name, which the loop puts in front.
    const char* error;
  };
  // Paths count from zero and lead to the innermost wrong field. Of two equal names the second is
  // blamed, as in states[1].name and parameters[1].name. A mode is checked in two ways: "Above" is
  // no mode at all and the error lists all six, while "Greater" on a Bool is a known mode that
  // does not suit the type, and the error lists only those that do.
  const Case cases[] = {
      {R"({"type": "AnimatorController", "name": "C"})", "field \"layers\": expected at least one layer, got none"},
      {Controller("C", "", R"({"name": "Base", "states": []})"),
       "field \"layers[0].states\": expected at least one state, got none"},
      {Controller("C", "", WalkLayer(R"("transitions": [{"to": "Dead", "hasExitTime": true}])")),
       "field \"layers[0].states[0].transitions[0].to\": expected the name of a state of layer \"Base\", got the string \"Dead\""},
      {Controller("C", kParameters, WalkLayer("", R"("anyStateTransitions": [{"to": "Run", "conditions": [{"parameter": "hpp", "mode": "Less"}]}])")),
       "field \"layers[0].anyStateTransitions[0].conditions[0].parameter\": expected the name of one of the controller's parameters, got the string \"hpp\""},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "Attack", "mode": "Greater"})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].mode\": expected one of \"If\" \"IfNot\" for the Bool parameter \"Attack\", got the string \"Greater\""},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "Stunned", "mode": "Less"})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].mode\": expected one of \"If\" \"IfNot\" for the Trigger parameter \"Stunned\", got the string \"Less\""},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "hp", "mode": "If"})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].mode\": expected one of \"Greater\" \"Less\" \"Equals\" \"NotEqual\" for the Int parameter \"hp\", got the string \"If\""},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "speed", "mode": "Equals", "threshold": 1})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].mode\": expected one of \"Greater\" \"Less\" for the Float parameter \"speed\", got the string \"Equals\""},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "hp", "mode": "Equals", "threshold": 1.5})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].threshold\": expected a whole number for the Int parameter \"hp\", got the number 1.5"},
      {Controller("C", kParameters, WalkLayer(When(R"({"parameter": "hp", "mode": "Above"})"))),
       "field \"layers[0].states[0].transitions[0].conditions[0].mode\": expected one of \"If\" \"IfNot\" \"Greater\" \"Less\" \"Equals\" \"NotEqual\", got the string \"Above\""},
      {Controller("C", "", WalkLayer(R"("transitions": [{"to": "Run"}])")),
       "field \"layers[0].states[0].transitions[0].hasExitTime\": expected true for a transition without conditions, got false"},
      {Controller("C", "", WalkLayer("", R"("defaultState": "Fly")")),
       "field \"layers[0].defaultState\": expected the name of a state of layer \"Base\", got the string \"Fly\""},
      {Controller("C", "", R"({"name": "Base", "states": [{"name": "Walk"}, {"name": "Walk"}]})"),
       "field \"layers[0].states[1].name\": expected a name no other state of layer \"Base\" has, got the string \"Walk\""},
      {Controller("C", R"({"name": "hp", "type": "Int"}, {"name": "hp", "type": "Float"})", WalkLayer("")),
       "field \"parameters[1].name\": expected a name no other parameter has, got the string \"hp\""},
      {Controller("C", R"({"name": "hp", "type": "Int", "default": 1.5})", WalkLayer("")),
       "field \"parameters[0].default\": expected an integer, got the number 1.5"},
      {Controller("C", "", WalkLayer(R"("frameRate": 0)")),
       "field \"layers[0].states[0].frameRate\": expected a number above 0, got the number 0"},
      {Controller("C", "", WalkLayer(R"("behaviours": [{"type": "Wobble"}])")),
       "field \"layers[0].states[0].behaviours[0].type\": no state machine behaviour type \"Wobble\" exists"},
      {Controller("C", "", WalkLayer(R"("behaviours": [{"type": "AnimatorController"}])")),
       "field \"layers[0].states[0].behaviours[0].type\": no state machine behaviour type \"AnimatorController\" exists"},
      {Controller("C", "", WalkLayer(R"("behaviours": [{"label": "walk"}])")),
       "field \"layers[0].states[0].behaviours[0].type\": expected the type name of a state machine behaviour, got nothing"},
      {Controller("C", "", WalkLayer(R"("behaviours": [{"type": "JournalBehaviour", "label": 5}])")),
       "field \"layers[0].states[0].behaviours[0].label\": expected a string, got the number 5"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The counter goes up here, so the file Bad0.json holds the asset Bad1. Both differ from case
    // to case, and the expected error carries the name of the file, not of the asset.
    const std::string file = "content/assets/Bad" + std::to_string(n++) + ".json";
    Json json = Json::parse(c.json);
    // Replaces the name "C" that the cases share, as they all load into the same content.
    json["name"] = "Bad" + std::to_string(n);
    // A new capture for each case, so the count below covers this load alone.
    LogCapture log;
    EXPECT_FALSE(content.LoadAssets({{file, json}}));
    EXPECT_TRUE(log.Has(LogLevel::Error, file + ": " + c.error)) << Lines(log);
    // A mistake must not set off further errors, such as a second complaint about a transition
    // whose target is already reported.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Lines(log);
  }
}

TEST_F(AnimatorControllerTest, BadOverrideFilesNameTheFileAndTheField) {
  // The overrides refer to this controller by name, so it has to be loaded first. Its states are
  // Walk and Run, which makes "Fly" the unknown one below.
  ASSERT_TRUE(LoadController("Base.json", Controller("Base", "", WalkLayer(""))));
  struct Case {
    const char* json;
    const char* error;
  };
  // In the first case Walk is a valid override next to the bad Fly, and only Fly may be reported.
  // The second shows that even a single frame has to be given as a list.
  const Case cases[] = {
      {R"({"controller": "Base", "overrides": {"Walk": ["soft"], "Fly": ["soft"]}})",
       "field \"overrides.Fly\": expected the name of a state of \"Base\", got the string \"Fly\""},
      {R"({"controller": "Base", "overrides": {"Walk": "soft"}})",
       "field \"overrides.Walk\": expected a list, got the string \"soft\""},
      {R"({"controller": "Base", "overrides": ["soft"]})",
       "field \"overrides\": expected an object of state names and the frames each shows instead, got a list"},
      {R"({"controller": "Nope"})",
       "field \"controller\": expected the name of a AnimatorController asset, but there is no asset \"Nope\""},
      {R"({"overrides": {}})", "field \"controller\": expected the name of an AnimatorController asset, got nothing"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The same name serves the file and the asset here: the first case is Soft0 in Soft0.json.
    const std::string name = "Soft" + std::to_string(n++);
    Json json = Json::parse(c.json);
    // The type and name are filled in here, so the cases leave them out.
    json["type"] = "AnimatorOverrideController";
    json["name"] = name;
    LogCapture log;
    EXPECT_FALSE(content.LoadAssets({{name + ".json", json}}));
    EXPECT_TRUE(log.Has(LogLevel::Error, name + ".json: " + c.error)) << Lines(log);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << Lines(log);
  }
}

// Loading reports failure, yet the controller can still be found by name and played with its valid
// parts.
TEST_F(AnimatorControllerTest, ABadControllerStillPlaysWhatLoaded) {
  LogCapture log;
  // The parameter "go" is true from the start, so the condition of the transition to "Dead" would
  // hold at once. Staying in Walk therefore shows that the broken transition is out of use, not
  // merely waiting.
  EXPECT_FALSE(LoadController("Sloppy.json", Controller("Sloppy", R"({"name": "go", "type": "Bool", "default": true})",
      R"({"name": "Base", "defaultState": "Fly", "states": [
        {"name": "Walk", "frames": ["walk"], "behaviours": [{"type": "Wobble"}, {"type": "JournalBehaviour", "label": "walk"}],
         "transitions": [{"to": "Dead", "conditions": [{"parameter": "go", "mode": "If"}]},
                         {"to": "Run", "conditions": [{"parameter": "go", "mode": "Greater"}]}]},
        {"name": "Run", "frames": ["run"]}]})")));
  // One error each for the default state "Fly", the behaviour "Wobble", the target "Dead" and the
  // mode "Greater" on a Bool.
  EXPECT_EQ(log.Count(LogLevel::Error), 4) << Lines(log);
  // Drops the four load errors, so the last check sees only what building and playing the critter
  // logs.
  log.Clear();
  Engine::Animator& bug = Critter("Sloppy");
  Step(3);
  // The first state plays in place of the missing default, with the behaviour that loaded;
  // the broken transitions never fire, and nothing more is said.
  EXPECT_EQ(StateOf(bug), "Walk");
  EXPECT_EQ(SpriteOf(bug), "walk");
  // The journal line is made of the label, the callback and the state. Being first, it shows that
  // the valid behaviour was told of the entry even though the one listed before it failed to load.
  EXPECT_EQ(TakeJournal().front(), "walk enter Walk");
  // The faults were reported at load and must not be repeated with each step.
  EXPECT_TRUE(log.lines().empty()) << Lines(log);
}

}  // namespace
