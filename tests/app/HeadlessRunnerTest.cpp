/*
 * Checks the program from the outside and its command line from within. The runner tests start the
 * program with a scenario script, then judge it by its exit code, the files it leaves and its
 * trace, which is read either line by line as JSON or searched as raw text. The command-line tests
 * call the parser directly and compare the options or the error it gives. Trace lines are taken in
 * the order they were printed, and many checks rest on that order.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;

using TestSupport::ProgramRun;
using TestSupport::RunProgram;

using TestSupport::kScenarios;

// Actions 4 and 5 fail on purpose: one names an operation the probe lacks, the other an object
// that is not there. Both must be logged as errors while the script carries on to its last message
// and the run still exits with 0.
TEST(HeadlessRunnerTest, SandboxScriptLogsCallsDumpsAndNamesWhatItCannotFind) {
  const ProgramRun run = RunProgram("--headless --scene Sandbox --frames 5 --script " + kScenarios +
                             "sandbox.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::vector<std::string> texts;
  for (const auto& line : run.lines) {
    // The JSON library marks text it could not parse as discarded, so this has to hold before any
    // field is looked up.
    ASSERT_FALSE(line.is_discarded()) << run.raw;
    ASSERT_TRUE(line.contains("frame") && line.contains("t")) << line.dump();
    if (line.contains("text")) texts.push_back(line["level"].get<std::string>() + ": " + line["text"].get<std::string>());
  }
  const std::vector<std::string> expected{
      "info: hello from the script",
      "info: Sandbox probe awake",
      "error: Script action 4: \"/Probe\" has no operation \"SandboxProbe.Jump\"",
      "error: Script action 5: no object at \"/Nobody\" to call SandboxProbe.Say on",
      "warning: three frames later",
  };
  EXPECT_EQ(texts, expected);

  // The dump after two frames shows the probe's own state, and the run went on to frame 5.
  const auto dump = std::find_if(run.lines.begin(), run.lines.end(), [](const Json& l) { return l.contains("dump"); });
  ASSERT_NE(dump, run.lines.end());
  EXPECT_EQ((*dump)["frame"], 2);
  EXPECT_EQ((*dump)["state"]["components"][0]["framesSeen"], 2);
  EXPECT_EQ(run.lines.back()["frame"], 5);
  // A frame lasts a sixtieth of a second by default, so frame 5 is at about 0.0833 seconds,
  // whatever time the run really took.
  EXPECT_NEAR(run.lines.back()["t"].get<double>(), 5.0 / 60.0, 1e-6);
}

TEST(HeadlessRunnerTest, AFigureEightStrokeClosesTwoLoopsAroundTheBugInsideBoth) {
  const ProgramRun run = RunProgram("--headless --scene Sandbox --frames 20 --script " + kScenarios +
                                    "figure_eight.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  // One pass in trace order fills all three counts. Misses count only up to the second capture, so
  // one reported when the finger lifts does not fail the test.
  int captures = 0, bugCaught = 0, bugMissedBeforeLift = 0;
  bool lifted = false;
  for (const auto& line : run.lines) {
    if (line.value("event", "") == "OnObjectCapture") {
      EXPECT_EQ(line["args"], Json::array());
      ++captures;
      if (captures == 2) lifted = true;  // everything after the second loop is the lift
    }
    const std::string text = line.value("text", "");
    if (text == "Bug: capture success") ++bugCaught;
    if (text == "Bug: capture miss" && !lifted) ++bugMissedBeforeLift;
  }
  EXPECT_EQ(captures, 2) << run.raw;
  EXPECT_EQ(bugCaught, 2);
  EXPECT_EQ(bugMissedBeforeLift, 0);
}

TEST(HeadlessRunnerTest, BadScriptsAndUnknownScenesAreReportedNotCrashes) {
  const auto file = std::filesystem::temp_directory_path() / ("critterloop-bad-script-" + std::to_string(::getpid()) + ".json");
  // Three faulty actions stand before a good one, so its "still here" shows that each fault was
  // reported and passed over. Messages number the actions from 1.
  std::ofstream(file) << R"([{"waitFrames": -1}, {"jump": 1}, 7, {"call": "SandboxProbe.Say", "target": "/Probe", "args": ["still here"]}])";
  const ProgramRun bad = RunProgram("--headless --frames 1 --script " + file.string() + " --trace -");
  std::filesystem::remove(file);
  EXPECT_EQ(bad.exitCode, 0) << bad.raw;
  // The raw trace is JSON, where a quote inside a message is written with a backslash. The literal
  // therefore looks for the backslash as well as the quote.
  EXPECT_NE(bad.raw.find("action 1: field \\\"waitFrames\\\": expected an integer from 0 to 100000000, got the number -1"),
            std::string::npos)
      << bad.raw;
  EXPECT_NE(bad.raw.find("action 2: unknown action"), std::string::npos) << bad.raw;
  EXPECT_NE(bad.raw.find("action 3: expected an object"), std::string::npos) << bad.raw;
  EXPECT_NE(bad.raw.find("still here"), std::string::npos) << bad.raw;

  const ProgramRun missing = RunProgram("--headless --scene NoSuchScene --frames 1 --trace -");
  // A faulty script action leaves the exit code at 0, but a scene that does not exist ends the run
  // with 1.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.raw.find("No scene \\\"NoSuchScene\\\" exists"), std::string::npos) << missing.raw;
}

TEST(HeadlessRunnerTest, ScriptedSoundsShowInTheTraceAndAMissingOneIsNamed) {
  const ProgramRun run = RunProgram("--headless --scene Sandbox --frames 4 --script " + kScenarios +
                                    "speaker.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::vector<Json> sounds;
  for (const auto& line : run.lines) {
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    if (line.value("event", "").rfind("Audio.", 0) == 0) sounds.push_back(line);
  }
  ASSERT_EQ(sounds.size(), 2u) << run.raw;
  // The time is copied from the line itself, which leaves it out of the comparison while every
  // other field must match and no extra one may appear.
  EXPECT_EQ(sounds[0], (Json{{"frame", 1}, {"t", sounds[0]["t"]}, {"event", "Audio.PlayOneShot"}, {"args", {"click"}}}));
  EXPECT_EQ(sounds[1]["event"], "Audio.Play");
  EXPECT_EQ(sounds[1]["args"], Json::array({"capture", false}));
  EXPECT_TRUE(run.Has("No sound \"nosuch\" in ")) << run.raw;
  // The build's capture sound lasts longer than the frame it was played in.
  const auto dump = std::find_if(run.lines.begin(), run.lines.end(), [](const Json& l) { return l.contains("dump"); });
  ASSERT_NE(dump, run.lines.end());
  EXPECT_EQ((*dump)["state"]["components"][0]["isPlaying"], true) << dump->dump();
}

TEST(HeadlessRunnerTest, ThePanelsScenarioSlidesAPanelInClicksAndSwitchesTheMood) {
  const ProgramRun run =
      RunProgram("--headless --scene Panels --frames 40 --script " + kScenarios + "panels.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::vector<float> settingsX;
  // A mood of -1 means that no LightManager was dumped. If several were, the last one counts.
  int clicks = 0, shownMood = -1;
  for (const auto& line : run.lines) {
    if (line.value("event", "") == "Audio.PlayOneShot" && line["args"] == Json::array({"button_click"})) ++clicks;
    if (!line.contains("dump")) continue;
    for (const auto& c : line["state"]["components"]) {
      if (line["dump"] == "/Canvas/Panels/Settings" && c["type"] == "RectTransform")
        settingsX.push_back(c["anchoredPosition"][0].get<float>());
      if (c["type"] == "LightManager") shownMood = c["shown"].get<int>();
    }
    EXPECT_FALSE(run.Has("\"level\":\"error\"")) << run.raw;
  }
  // One position for each dump of the panel, in trace order. They must fall strictly from 1982 to
  // 0, so two dumps at the same place would fail as surely as a step back.
  ASSERT_EQ(settingsX.size(), 4u) << run.raw;
  // Whole numbers of this size are exact in a float, so the first and last positions can be
  // compared without a tolerance.
  EXPECT_EQ(settingsX.front(), 900.0f + 1080.0f + 2.0f) << "right of the screen as the slide begins";
  for (std::size_t i = 1; i < settingsX.size(); ++i) EXPECT_LT(settingsX[i], settingsX[i - 1]);
  EXPECT_EQ(settingsX.back(), 0.0f);
  EXPECT_EQ(clicks, 2) << "the settings button and the night button, once the sound is on";
  EXPECT_EQ(shownMood, 1) << "night";
}

TEST(HeadlessRunnerTest, ABriskLoopLetGoWithItsClosingPointCatchesTheTarget) {
  // A loop round the Playground's target whose last point, the one that closes it, comes in
  // the same frame as the lift: a quick loop let go at once.
  const ProgramRun run =
      RunProgram("--headless --scene Playground --frames 40 --script " + kScenarios + "brisk_loop.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  EXPECT_TRUE(run.Has("Target B caught (1)")) << run.raw;
}

TEST(HeadlessRunnerTest, LeavingFromTheMainMenuEndsTheProgramInOrder) {
  // Escape on the main menu asks, and yes ends the run there, as a closed window does.
  const ProgramRun run = RunProgram("--headless --scene Main --frames 300 --services none --script " + kScenarios +
                                    "quit_from_menu.json --trace -");
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  EXPECT_TRUE(run.Has("The player left the game")) << run.raw;
  int last = 0;
  // Lines without a frame count as 0, so the result is the last frame that left anything in the
  // trace.
  for (const auto& line : run.lines) last = std::max(last, line.value("frame", 0));
  EXPECT_LT(last, 20) << "the run ended when the player left, not after its 300 frames";
}

TEST(HeadlessRunnerTest, SameSeedAndScriptGiveTheSameTrace) {
  const std::string args = "--headless --scene Sandbox --frames 3 --seed 7 --script " + kScenarios + "sandbox.json --trace -";
  // The raw text is compared whole, so anything taken from the real clock or from an unseeded
  // random number would show up as a difference.
  EXPECT_EQ(RunProgram(args).raw, RunProgram(args).raw);
}

TEST(HeadlessRunnerTest, ScreenshotIsThePlaygroundAtTheAskedFrameAndSize) {
  const auto shot = std::filesystem::temp_directory_path() / ("critterloop-shot-" + std::to_string(::getpid()) + ".png");
  // Frame 22 lies inside the 30 frames of the run, which goes on after the picture is taken.
  const ProgramRun run = RunProgram("--headless --scene Playground --frames 30 --script " + kScenarios +
                                    "playground_loop.json --screenshot " + shot.string() + " --at 22 --size 270x480 --trace -");
  EXPECT_EQ(run.exitCode, 0) << run.raw;
  EXPECT_NE(run.raw.find("Target B caught (1)"), std::string::npos) << run.raw;
  EXPECT_NE(run.raw.find("Screenshot of frame 22 written"), std::string::npos) << run.raw;
  // A PNG whose header gives the asked size (big-endian width and height at bytes 16..23).
  std::ifstream in(shot, std::ios::binary);
  // A PNG starts with 8 bytes of signature, then 4 of chunk length and 4 of chunk name, which puts
  // the width at 16 and the height at 20. The array starts as zeros, so a missing or empty file
  // fails at the letter P.
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  std::filesystem::remove(shot);
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ(head[2], 'N');
  // The two low bytes are enough for these sizes: 270 is 1 * 256 + 14, and 480 is 1 * 256 + 224.
  EXPECT_EQ((head[18] << 8) | head[19], 270);
  EXPECT_EQ((head[22] << 8) | head[23], 480);

  // A picture that cannot be written fails the run: whoever asked for it is waiting for it.
  const ProgramRun failed = RunProgram("--headless --frames 1 --screenshot /nonexistent-folder/shot.png --trace -");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.raw.find("Could not write /nonexistent-folder/shot.png"), std::string::npos) << failed.raw;
}

TEST(HeadlessRunnerTest, AScriptMakesTheServicesRefuseASignInOnceThenAnswerLate) {
  const auto cloud = std::filesystem::temp_directory_path() / ("critterloop-cloud-" + std::to_string(::getpid()));
  // Starting without the folder means the profile found at the end was made by this run.
  std::filesystem::remove_all(cloud);
  // Both runs share these arguments and differ only in the services flag added at the end.
  const std::string args = "--headless --frames 6 --script " + kScenarios + "services.json --trace - --services-user tester";
  const ProgramRun run = RunProgram(args + " --services-dir " + cloud.string());
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::vector<std::string> said;
  for (const auto& line : run.lines) {
    const std::string text = line.value("text", "");
    if (text.find("Game services") != std::string::npos) said.push_back(std::to_string(line["frame"].get<int>()) + " " + text);
  }
  // The frame in front of each message shows the timing: the refusal comes in frame 1, the later
  // sign-in is answered in frame 4, and the sign-out follows in frame 5. A refusal that lasted
  // longer than one sign-in would change the second entry.
  EXPECT_EQ(said, (std::vector<std::string>{"1 Game services: signing in as \"tester\" failed",
                                            "4 Game services: signed in as \"tester\"",
                                            "5 Game services: \"tester\" signed out"}))
      << run.raw;
  EXPECT_TRUE(std::filesystem::is_directory(cloud / "players" / "tester" / "saves")) << "the profile's folder, made at sign-in";
  std::filesystem::remove_all(cloud);

  const ProgramRun none = RunProgram(args + " --services none");
  EXPECT_EQ(none.exitCode, 0) << none.raw;
  // A script action that needs services is reported by its number and does not fail the run.
  EXPECT_TRUE(none.Has("Script action 2: the game runs without game services (--services none)")) << none.raw;
  EXPECT_FALSE(none.Has("signed in")) << none.raw;
}

TEST(CommandLineTest, ReadsEveryFlagAndRejectsBadValues) {
  std::string error;
  const auto ok = CommandLine::Parse({"--headless", "--scene", "Main", "--frames", "10", "--seed", "42",
                                      "--frame-time", "0.02", "--data-dir", "/tmp/d", "--script", "s.json",
                                      "--trace", "-"},
                                     error);
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(ok->headless);
  EXPECT_EQ(ok->scene, "Main");
  EXPECT_EQ(ok->frames, 10);
  EXPECT_EQ(ok->seed, 42u);
  EXPECT_FLOAT_EQ(ok->frameTime, 0.02f);
  EXPECT_EQ(ok->dataDir, "/tmp/d");
  EXPECT_EQ(ok->trace, "-");
  const auto shot = CommandLine::Parse({"--screenshot", "a.png", "--at", "12", "--size", "540x960"}, error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->at, 12);
  EXPECT_EQ(shot->width, 540);
  EXPECT_EQ(shot->height, 960);

  // Each entry breaks one rule: a word or a negative number for a count, a flag without its value,
  // a frame time of zero, an unknown flag, a size without a height or with a width of zero, and a
  // picture frame given without a screenshot or too late for the run.
  const std::vector<std::vector<std::string>> bad{
      {"--frames", "ten"}, {"--frames", "-1"}, {"--seed"}, {"--frame-time", "0"}, {"--wobble"},
      {"--size", "540"}, {"--size", "0x960"}, {"--at", "3"}, {"--screenshot", "a.png", "--at", "61"}};
  for (const auto& args : bad) {
    EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // The usage text has to name these flags and also the words of the script format, so renaming
  // one means changing the help with it.
  for (const char* flag : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--script", "--trace", "--frame-time", "waitFrames", "waitSeconds", "\"call\"", "\"dump\"", "--screenshot", "--at", "--size", "\"stroke\"", "\"touch\"", "\"spawn\""})
    EXPECT_NE(CommandLine::Usage().find(flag), std::string::npos) << flag;
}

TEST(CommandLineTest, ReadsTheClockServicesAndDeviceFlagsAndNamesTheFlagOfABadValue) {
  std::string error;
  const auto plain = CommandLine::Parse({}, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_FALSE(plain->now);
  EXPECT_EQ(plain->services, CommandLine::Services::Folder);

  // Default is kept apart from None, so the parser only records that nothing was said and the
  // session decides what that means.
  EXPECT_EQ(plain->timeServerChoice, CommandLine::TimeServerChoice::Default);

  // A services folder and user are accepted together with "none": the parser keeps all three
  // values and does not call them a contradiction.
  const auto ok = CommandLine::Parse({"--now", "2026-12-24T11:00:00+01:00", "--services", "none", "--services-dir",
                                      "/tmp/cloud", "--services-user", "Ana Lopez", "--device-id", "bench-7",
                                      "--time-server", "127.0.0.1:12323"},
                                     error);
  ASSERT_TRUE(ok) << error;
  // 11:00 at one hour ahead of UTC is 10:00 UTC, so both texts must give the same instant.
  EXPECT_EQ(ok->now, Engine::Clock::ParseUtc("2026-12-24T10:00:00Z"));
  EXPECT_EQ(ok->services, CommandLine::Services::None);
  EXPECT_EQ(ok->servicesDir, "/tmp/cloud");
  EXPECT_EQ(ok->servicesUser, "Ana Lopez");
  EXPECT_EQ(ok->deviceId, "bench-7");
  EXPECT_EQ(ok->timeServerChoice, CommandLine::TimeServerChoice::Given);
  EXPECT_EQ(ok->timeServer, (Engine::TimeServer{"127.0.0.1", 12323}));
  EXPECT_EQ(CommandLine::Parse({"--services", "folder"}, error)->services, CommandLine::Services::Folder);
  EXPECT_EQ(CommandLine::Parse({"--time-server", "none"}, error)->timeServerChoice, CommandLine::TimeServerChoice::None);

  // A time needs its zone, so the first entry is refused although its date and hour are well
  // formed. A device id may not hold a space, while the user name above may. Port 99999 is beyond
  // 65535, the highest there is.
  const std::vector<std::vector<std::string>> bad{
      {"--now", "2026-12-24T10:00:00"}, {"--now", "yesterday"},   {"--now"},
      {"--services", "cloud"},          {"--services-dir", ""},    {"--services-user", ""},
      {"--device-id", ""},              {"--device-id", "a b"},    {"--device-id", std::string(129, 'a')},
      // A folder that is no folder, and a name too long for the services' folder to keep.
      {"--data-dir", ""},               {"--services-user", std::string(90, 'A')},
      {"--time-server", "host:99999"},  {"--time-server", ""}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(CommandLine::Parse(args, error));
    // The error must begin with the flag and a space. The space matters because some flags begin
    // alike: an error about --services-dir would otherwise pass for one about --services.
    EXPECT_EQ(error.rfind(args[0] + " ", 0), 0u) << error;
  }
  for (const char* flag : {"--now", "--services", "--services-dir", "--services-user", "--device-id", "--time-server", "\"services\"",
                           "\"signIn\"", "\"fail\"", "\"times\"", "\"delayFrames\"", "\"operation\""})
    EXPECT_NE(CommandLine::Usage().find(flag), std::string::npos) << flag;
}

}  // namespace
