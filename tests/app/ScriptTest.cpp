/*
 * Feeds JSON to Script::FromJson and checks the actions and log lines that come out; no action is
 * ever played. The parser turns the list into a flat sequence in which a stroke becomes separate
 * touches and waits, so several tests write that sequence out as short texts and compare it whole.
 * A LogCapture is set up before each parse, because problems are reported through the log while
 * the rest of the script is kept. Both a bare array and an object with an "actions" list are
 * accepted as input.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "platform/core/Log.h"

namespace {

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;

// Each bad action is parsed together with a good one, which shows that an error drops only the
// action it names. Actions are numbered from 1 in the messages, so the first entry of the list is
// "action 1".
TEST(ScriptTest, EachBadActionIsOneErrorNamingItsFieldAndTheGoodOnesStillRun) {
  // Several inputs sit just past a numeric limit. 4294967296 is 2^32, which would wrap to 0 in 32
  // bits, and 2147483648 is one more than the largest signed 32-bit integer. 1e39 is a valid
  // double but exceeds the largest float, about 3.4e38, so it is refused as a coordinate. Other
  // cases have the right type but break a rule between fields, such as two fingers that share a
  // number.
  const struct {
    const char* action;
    // May be just the start of the message: the list of operations, for one, breaks off before its
    // closing bracket. The script's name is put in front when it is compared.
    const char* error;
  } cases[] = {
      {R"({"call": "SandboxProbe.Say", "dump": "/Probe"})",
       "action 1: an action does one thing, but this one has \"call\" and \"dump\""},
      {R"({"touch": "down", "at": [1, 2], "world": "yes"})",
       "action 1: field \"world\": expected true or false, got the string \"yes\""},
      {R"({"touch": "down", "at": [1, 2], "finger": "x"})",
       "action 1: field \"finger\": expected an integer, got the string \"x\""},
      {R"({"touch": "press", "at": [1, 2]})", "action 1: field \"touch\": expected one of \"down\" \"move\" \"up\""},
      {R"({"touch": "down", "at": [1e39, 0]})", "action 1: field \"at\": expected a point [x, y], got a list"},
      {R"({"touch": "down"})", "action 1: field \"at\": expected a point [x, y], got nothing"},
      {R"({"waitFrames": 4294967296})", "action 1: field \"waitFrames\": expected an integer from 0 to 100000000"},
      {R"({"waitFrames": 2147483648})", "action 1: field \"waitFrames\": expected an integer from 0 to 100000000"},
      {R"({"waitFrames": 1.5})", "action 1: field \"waitFrames\": expected an integer, got the number 1.5"},
      {R"({"waitSeconds": -2})", "action 1: field \"waitSeconds\": expected a number from 0.0 to 86400.0"},
      {R"({"call": 5, "target": "/Probe"})", "action 1: field \"call\": expected a string, got the number 5"},
      {R"({"call": "SandboxProbe.Say"})", "action 1: field \"target\": expected a string, got nothing"},
      {R"({"dump": ["/Probe"]})", "action 1: field \"dump\": expected a string, got a list"},
      {R"({"stroke": []})", "action 1: field \"stroke\": expected a list of points [[x, y], ...], got an empty list"},
      {R"({"stroke": [[0, 0], "up"]})", "action 1: field \"stroke[1]\": expected a point [x, y]"},
      {R"({"spawn": 3})", "action 1: field \"spawn\": expected an object description, got the number 3"},
      {R"({"key": "Enter"})", "action 1: field \"key\": expected one of \"Space\" \"Escape\" \"P\", got the string \"Enter\""},
      {R"({"focus": "lost"})", "action 1: field \"focus\": expected true or false, got the string \"lost\""},
      {R"({"jump": 1})", "action 1: unknown action"},
      {R"({"services": true})", "action 1: field \"services\": expected an object such as {\"signIn\": true}, got true"},
      {R"({"services": {}})", "action 1: field \"services\": expected one of \"fail\", \"delayFrames\", \"signIn\""},
      {R"({"services": {"fail": "all", "signIn": true}})",
       "action 1: field \"services\": a services action does one thing, but this one has \"fail\" and \"signIn\""},
      {R"({"services": {"fail": "Jump"}})",
       "action 1: field \"services.fail\": expected an operation (\"Authenticate\" \"OpenSavedGame\""},
      {R"({"services": {"fail": ["ReadSavedGame", 3]}})", "action 1: field \"services.fail\": expected an operation"},
      {R"({"services": {"fail": []}})", "action 1: field \"services.fail\": expected an operation"},
      {R"({"services": {"fail": "ReadSavedGame", "times": -1}})",
       "action 1: field \"services.times\": expected an integer from 0 to 100000000"},
      {R"({"services": {"delayFrames": 0}})",
       "action 1: field \"services.delayFrames\": expected an integer from 1 to 100000000"},
      {R"({"services": {"delayFrames": 2, "operation": "Sleep"}})",
       "action 1: field \"services.operation\": expected an operation"},
      {R"({"services": {"signIn": "yes"}})",
       "action 1: field \"services.signIn\": expected true or false, got the string \"yes\""},
      {R"(7)", "action 1: expected an object such as {\"waitFrames\": 1}, got the number 7"},
      {R"({"strokes": [[[0, 0]], []]})", "action 1: field \"strokes\": expected a list of paths"},
      {R"({"strokes": [[[0, 0]], [[1, 1]]], "fingers": [3]})", "action 1: field \"fingers\": expected one finger for each of the 2 paths"},
      {R"({"strokes": [[[0, 0]], [[1, 1]]], "fingers": [3, 3]})", "action 1: field \"fingers[1]\": a finger used once"},
      {R"({"wheel": "up"})", "action 1: field \"wheel\": expected a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Made anew for each case, so the count of one below can't include an error from an earlier
    // case.
    LogCapture log;
    // The good action waits 2 frames, a value that identifies it: once the bad one is dropped it
    // moves to index 0, where the last check looks for it.
    const Json list = Json::array({Json::parse(c.action), {{"waitFrames", 2}}});
    const Script script = Script::FromJson(list, "test.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, std::string("script test.json: ") + c.error))
        << (log.lines().empty() ? "no line" : log.lines().front().text);
    // Has to be fatal, because the next line indexes the list and would read past its end if it
    // were empty.
    ASSERT_EQ(script.actions().size(), 1u) << "the good action after the bad one stays";
    EXPECT_EQ(script.actions()[0].frames, 2);
  }
}

// Covers the three controls of a services action, namely failing, delaying and signing in, along
// with the values used when a setting is left out.
TEST(ScriptTest, AServicesActionSaysWhichOperationsItControlsAndHow) {
  using Engine::ServiceOperation;
  using Control = ScriptAction::ServicesControl;
  LogCapture log;
  const Script script = Script::FromJson(Json::parse(R"([
      {"services": {"fail": "ReadSavedGame"}},
      {"services": {"fail": ["ReportScore", "LoadScores"], "times": 2}},
      {"services": {"delayFrames": 30, "operation": "ReadSavedGame"}},
      {"services": {"delayFrames": 5}},
      {"services": {"signIn": false}},
      {"services": {"signIn": true, "user": "x"}}])"),
                                         "test.json");
  // An unknown setting inside a services action is only a warning. The action is kept, so all six
  // are present below, whereas an unknown action is an error and is dropped.
  EXPECT_TRUE(log.Has(LogLevel::Warning, "action 6: field \"services.user\": unknown setting, ignored"));
  const auto& a = script.actions();
  ASSERT_EQ(a.size(), 6u);
  for (const auto& action : a) EXPECT_EQ(action.kind, ScriptAction::Kind::Services);
  EXPECT_EQ(a[0].control, Control::Fail);
  // A single name and a list of names both end up as a vector, so code that reads operations needs
  // to handle just one form.
  EXPECT_EQ(a[0].operations, std::vector<ServiceOperation>{ServiceOperation::ReadSavedGame});
  // No "times" was given, so the failure has no limit; the next action gives 2 and keeps that
  // number.
  EXPECT_EQ(a[0].times, Engine::ServiceAnswers::kAlways);
  EXPECT_EQ(a[1].operations, (std::vector<ServiceOperation>{ServiceOperation::ReportScore, ServiceOperation::LoadScores}));
  EXPECT_EQ(a[1].times, 2);
  EXPECT_EQ(a[2].control, Control::Delay);
  // The delay is stored in frames, the same field that holds the length of a waitFrames action, so
  // its meaning depends on the action's kind.
  EXPECT_EQ(a[2].frames, 30);
  EXPECT_EQ(a[2].operations, std::vector<ServiceOperation>{ServiceOperation::ReadSavedGame});
  EXPECT_EQ(a[3].operations.size(), Engine::kServiceOperationCount) << "without an operation, every one";
  EXPECT_EQ(a[4].control, Control::SignIn);
  EXPECT_FALSE(a[4].signIn);
  EXPECT_TRUE(a[5].signIn);
}

TEST(ScriptTest, AStrokeIsAFingerDownThenOneMoveAFrameThenUpAFrameLater) {
  // Writes each action as a short text, such as "down 1" for a touch at x = 1. Only x appears in
  // it, so y goes unchecked here. The finger and the world flag are checked on every touch, since
  // the parser has to copy them from the stroke to each one.
  const auto steps = [](const char* stroke) {
    LogCapture log;
    const Script script = Script::FromJson(Json::parse(std::string(R"({"actions": [)") + stroke + "]}"), "test.json");
    EXPECT_TRUE(log.lines().empty());
    std::vector<std::string> out;
    for (const ScriptAction& a : script.actions()) {
      if (a.kind == ScriptAction::Kind::WaitFrames) {
        out.push_back("wait " + std::to_string(a.frames));
      } else {
        EXPECT_EQ(a.kind, ScriptAction::Kind::Touch);
        EXPECT_EQ(a.finger, 2);
        EXPECT_TRUE(a.world);
        out.push_back(a.phase + " " + std::to_string(static_cast<int>(a.at.x)));
      }
    }
    return out;
  };
  // Three points take four frames: down at 1 in frame 0, moves to 3 and 5 in frames 1 and 2, and
  // up at 5 in frame 3. The closing wait puts whatever follows the stroke in a later frame.
  EXPECT_EQ(steps(R"({"stroke": [[1, 2], [3, 4], [5, 6]], "finger": 2, "world": true})"),
            (std::vector<std::string>{"down 1", "wait 1", "move 3", "wait 1", "move 5", "wait 1", "up 5", "wait 1"}));
  // A brisk one lifts in the frame of its last point.
  EXPECT_EQ(steps(R"({"stroke": [[1, 2], [3, 4], [5, 6]], "finger": 2, "world": true, "brisk": true})"),
            (std::vector<std::string>{"down 1", "wait 1", "move 3", "wait 1", "move 5", "up 5", "wait 1"}));
}

// Escape and P are two of the three key names the parser takes, and each becomes an Engine::Key
// value. Any other name is an error, as the table in the first test shows with Enter.
TEST(ScriptTest, KeysAndTheWindowsFocusAreActionsOfTheirOwn) {
  LogCapture log;
  const Script script =
      Script::FromJson(Json::parse(R"([{"key": "Escape"}, {"key": "P"}, {"focus": false}])"), "test.json");
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(script.actions().size(), 3u);
  EXPECT_EQ(script.actions()[0].kind, ScriptAction::Kind::Key);
  EXPECT_EQ(script.actions()[0].key, Engine::Key::Escape);
  EXPECT_EQ(script.actions()[1].key, Engine::Key::P);
  EXPECT_EQ(script.actions()[2].kind, ScriptAction::Kind::Focus);
  EXPECT_FALSE(script.actions()[2].focus);
}

// Two fingers together, the way a twist is scripted: both down in one frame, each on to its
// next point every frame (the shorter path's finger holding still), both up a frame after
// the longer path's end.
TEST(ScriptTest, StrokesPutSeveralFingersDownTogetherAndMoveThemFrameByFrame) {
  LogCapture log;
  const Script script = Script::FromJson(
      Json::parse(R"({"actions": [{"strokes": [[[1, 0], [2, 0]], [[7, 0], [8, 0], [9, 0]]], "fingers": [4, 5]},
                                  {"wheel": -2.5}]})"),
      "test.json");
  EXPECT_TRUE(log.lines().empty());
  std::vector<std::string> steps;
  // Touches are written with finger and x, as in "down 4@1". The wheel's amount is read from the
  // seconds field; std::to_string gives "-2.500000", and the first four characters leave "-2.5".
  for (const ScriptAction& a : script.actions()) {
    if (a.kind == ScriptAction::Kind::WaitFrames) steps.push_back("wait");
    else if (a.kind == ScriptAction::Kind::Wheel) steps.push_back("wheel " + std::to_string(a.seconds).substr(0, 4));
    else steps.push_back(a.phase + " " + std::to_string(a.finger) + "@" + std::to_string(static_cast<int>(a.at.x)));
  }
  // Finger 4 has two points and finger 5 has three. In frame 2 only finger 5 moves, and no action
  // is written for finger 4, which then lifts at 2, its own last point, in the same frame as
  // finger 5. Waits stand between frames and not between fingers, so touches without a wait
  // between them fall in one frame.
  EXPECT_EQ(steps, (std::vector<std::string>{"down 4@1", "down 5@7", "wait", "move 4@2", "move 5@8", "wait", "move 5@9",
                                             "wait", "up 4@2", "up 5@9", "wait", "wheel -2.5"}));
}

}  // namespace
