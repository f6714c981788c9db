// Bad input never crashes the game: every reader of outside data is given what a damaged
// disk, a careless edit or a hostile file could hold, through the real program. Each run
// must end by itself (never by a signal or a sanitizer), say what was wrong with the file and
// the field, and stay under a gigabyte.
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

// Counted in kilobytes to match peakKilobytes: 1024 times 1024 is 1,048,576 of them.
constexpr long kGigabyteInKilobytes = 1024L * 1024L;

// Builds the text in loops, not by recursion, so a depth of 100,000 costs the test no stack.
// Nested(2, "[", "1", "]") gives [[1]].
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  // The exact final length, so the text is not moved as it grows: 100,000 pairs of brackets take
  // 200,000 bytes.
  text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + inner.size());
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

/// A temporary folder for the content, data and scripts of one run.
class BadInputTest : public ::testing::Test {
 protected:
  // The process id and the test's name keep runs side by side out of each other's folders. A
  // folder left under the same name by an earlier process is removed first, so each test starts
  // empty.
  BadInputTest()
      : root_(fs::temp_directory_path() /
              ("critterloop-bad-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~BadInputTest() override {
    // Unmounted first, because a folder that is still a mount point cannot be removed.
    for (const auto& m : mounts_) ::umount(m.c_str());
    // The calls below take an error code, since an exception leaving a destructor would end the
    // whole test program.
    std::error_code ec;
    fs::permissions(root_, fs::perms::all, ec);
    // Gives the owner back the rights ReadOnlyFolder took away, without which files could not be
    // deleted. The iterator does not follow folder links by default, so the link that points at
    // its own folder does not trap it.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it); it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path Path(const std::string& relative) const { return root_ / relative; }
  fs::path Write(const std::string& relative, const std::string& text) {
    const fs::path p = Path(relative);
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is closed and complete before Write returns. An
    // earlier file of that name is replaced.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  /// A content folder of its own with an empty scene S and the project's usual names.
  void MinimalContent() {
    Write("content/project.json", R"({"sortingLayers": ["Default", "Critters", "UI"], "tags": ["Untagged", "MainCamera"],
                                      "physicsLayers": {"8": "Critter", "10": "Hazard"}})");
    // A scene already written is left alone, so a test can call this before or after writing its
    // own S.
    if (!fs::exists(Path("content/scenes/S.json"))) Write("content/scenes/S.json", R"({"type": "Scene", "objects": []})");
  }
  std::string ContentArgs() const { return "--content " + Path("content").string() + " --scene S"; }

  /// A device every write to fails as the disk being full does, or empty when there is none.
  fs::path FullDevice() {
    struct stat st {};
    // The character device test keeps a plain file that happens to have this name from being taken
    // for the device.
    if (::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) return "/dev/full";
    const fs::path made = Path("full");
    // Making a device node needs privileges. When that is refused the result is empty, and the
    // caller skips its test.
    if (::mknod(made.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return made;
    return {};
  }
  /// A folder nothing can be written into, or empty when none can be made here. Permissions
  /// stop everyone but root, who needs a read-only mount.
  fs::path ReadOnlyFolder() {
    const fs::path dir = Path("readonly");
    fs::create_directories(dir);
    if (::geteuid() != 0) {
      // Reading and entering stay allowed, so a run fails at the write itself and not on the way
      // to it.
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      return dir;
    }
    // Mounting can be refused even to root, as in a container; the empty result then leads to a
    // skip.
    if (::mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) return {};
    // Remembered for the destructor, which has to unmount it before the folder can go.
    mounts_.push_back(dir);
    return dir;
  }

  // Uses EXPECT and not ASSERT, so one bad run shows all that was wrong with it. Output is cut to
  // its first 4000 characters to keep a failure readable.
  static void ExpectCleanEnd(const ProgramRun& run, int exitCode) {
    EXPECT_EQ(run.signal, 0) << "ended by a signal\n" << run.raw.substr(0, 4000);
    EXPECT_EQ(run.exitCode, exitCode) << run.raw.substr(0, 4000);
    // Looked for in the text as well, because a sanitizer can be set to report and let the program
    // go on to its usual exit code.
    EXPECT_EQ(run.raw.find("Sanitizer"), std::string::npos) << run.raw.substr(0, 4000);
    // The words the GNU C++ library prints when an exception is not caught.
    EXPECT_EQ(run.raw.find("terminate called"), std::string::npos) << run.raw.substr(0, 4000);
    EXPECT_LT(run.peakKilobytes, kGigabyteInKilobytes);
  }

 private:
  fs::path root_;
  std::vector<fs::path> mounts_;
};

TEST_F(BadInputTest, ContentFilesAreReportedByFileAndFieldAndTheGameGoesOn) {
  // Each child adds two levels, an object and a list, so 50,000 children nest 100,000 deep. The
  // innermost list is empty, which keeps the text well formed: depth is all that is wrong with it.
  const std::string deepChildren = Nested(50000, R"({"name": "a", "children": [)", "", "]}");
  // Each case breaks one file in one way. The layer 4294967304 is 2 to the 32nd plus 8, so cut to
  // 32 bits it would pass as layer 8, which the project does have. 1e400 is beyond the largest
  // double, about 1.8e308.
  const struct {
    const char* what;
    const char* file;
    std::string text;
    const char* error;
    int exitCode;  // 1 when the scene itself cannot be loaded
  } cases[] = {
      {"a scene whose type is a number", "scenes/S.json", R"({"type": 5, "objects": []})",
       "content/scenes/S.json: field \"type\": expected \"Scene\", got the number 5", 1},
      {"a scene whose type is null", "scenes/S.json", R"({"type": null})",
       "content/scenes/S.json: field \"type\": expected \"Scene\", got nothing", 1},
      {"a number too large for a double", "assets/A.json", R"({"type": "BoolVariable", "name": "A", "value": 1e400})",
       "content/assets/A.json: is not valid JSON", 0},
      {"a list nested 100,000 deep", "assets/Deep.json", Nested(100000, "[", "", "]"),
       "content/assets/Deep.json: nests lists and objects deeper than 64 levels", 0},
      {"children nested 50,000 deep", "scenes/S.json", R"({"type": "Scene", "objects": [)" + deepChildren + "]}",
       "content/scenes/S.json: nests lists and objects deeper than 64 levels", 1},
      {"a layer beyond any int", "scenes/S.json", R"({"type": "Scene", "objects": [{"name": "X", "layer": 4294967304}]})",
       "field \"X.layer\": expected a physics layer name or a number from 0 to 31, got the number 4294967304", 1},
      {"a component setting of the wrong type", "scenes/S.json",
       R"({"type": "Scene", "objects": [{"name": "C", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
       "field \"C/Camera.orthographicSize\": expected a number, got the string \"big\"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the broken file of one case would still be there in the next and could cause
    // its error.
    fs::remove_all(Path("content"));
    Write(std::string("content/") + c.file, c.text);
    // Called after the case's file is written, so a broken S.json is kept and only a missing one
    // is filled in.
    MinimalContent();
    const ProgramRun run = RunProgram("--headless --frames 2 " + ContentArgs() + " --trace -");
    ExpectCleanEnd(run, c.exitCode);
    EXPECT_TRUE(run.Has(c.error)) << run.raw.substr(0, 4000);
    // Catches a message put together from two parts that both bring the word.
    EXPECT_FALSE(run.Has("expected expected")) << run.raw.substr(0, 4000);
  }
}

TEST_F(BadInputTest, TemplatesThatUseThemselvesOrGrowWithoutEndAreCutShortNamingTheTemplate) {
  MinimalContent();
  // Loop holds itself twice, so following it would double the copies at each level as well as
  // never end.
  Write("content/templates/Loop.json",
        R"({"type": "Template", "name": "Loop", "children": [{"template": "Loop"}, {"template": "Loop"}]})");
  // No template uses itself here, but each level multiplies the one below it by 30.
  const std::string levels = "ABCD";
  // A holds 30 of B, B 30 of C and C 30 of D, which is empty. One A therefore asks for 1 + 30 +
  // 900 + 27,000 = 27,931 objects, well over the limit of 10,000.
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const std::string level(1, levels[l]);
    // Empty for the last level, which then gets no children and ends the chain.
    const std::string below = l + 1 < levels.size() ? std::string(1, levels[l + 1]) : "";
    std::string children;
    for (int i = 0; !below.empty() && i < 30; ++i) children += std::string(i ? "," : "") + R"({"template": ")" + below + "\"}";
    Write("content/templates/" + level + ".json",
          R"({"type": "Template", "name": ")" + level + R"(", "children": [)" + children + "]}");
  }
  // Both templates stand in one scene, so the run also shows that the first problem does not keep
  // the second from being reported.
  Write("content/scenes/S.json", R"({"type": "Scene", "objects": [{"template": "Loop"}, {"template": "A"}]})");
  const ProgramRun run = RunProgram("--headless --frames 2 " + ContentArgs() + " --trace -");
  // Content that was cut short makes the run end with 1, though it still ends in order.
  ExpectCleanEnd(run, 1);
  EXPECT_TRUE(run.Has(R"(the template \"Loop\" uses itself (Loop -> Loop))")) << run.raw.substr(0, 4000);
  EXPECT_TRUE(run.Has("more than 10000 objects in one build; the rest are left out")) << run.raw.substr(0, 4000);
}

TEST_F(BadInputTest, LinkLoopsInTheContentFoldersAreNotFollowed) {
  MinimalContent();
  Write("content/assets/Flag.json", R"({"type": "BoolVariable", "name": "Flag", "value": true})");
  // This link leads back to the folder it lies in, so following it would give again/again/again
  // without end.
  fs::create_directory_symlink(Path("content/assets"), Path("content/assets/again"));
  // The two links point at each other, so neither leads to a file that could be opened.
  fs::create_symlink(Path("content/assets/b.json"), Path("content/assets/a.json"));
  fs::create_symlink(Path("content/assets/a.json"), Path("content/assets/b.json"));
  const ProgramRun run = RunProgram("--headless --frames 2 " + ContentArgs() + " --trace -");
  ExpectCleanEnd(run, 0);
  // The loops are passed over quietly: an error in the trace would fail a project that only has an
  // odd link in it.
  EXPECT_FALSE(run.Has("\"level\":\"error\"")) << run.raw.substr(0, 4000);
}

TEST_F(BadInputTest, CountsThatAllocateAreClampedWithAWarning) {
  MinimalContent();
  // A negative line length once crashed the first stroke; huge particle counts allocated
  // until the game was killed.
  Write("content/scenes/S.json", R"({"type": "Scene", "objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Cursor", "components": [{"type": "LineRenderer"}, {"type": "GameCursor", "lineMaxLength": -1}]},
      {"name": "Director", "components": [{"type": "PlaygroundDirector"}]},
      {"name": "Bug", "components": [{"type": "PlaygroundTarget", "burst": 2147483647}],
       "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "maxParticles": 2147483647}]}]}]})");
  // The stroke makes the cursor use its clamped line length. The Emit call then brings the huge
  // count in as an argument, a way that does not pass through the scene's settings.
  Write("script.json", R"([{"waitFrames": 2}, {"stroke": [[-1, -1], [1, -1], [1, 1], [-1, 1], [-1, -2], [0, -3]], "world": true},
      {"call": "ParticleSystem.Emit", "target": "/Bug/Sparks", "args": [2147483647]}])");
  const ProgramRun run =
      RunProgram("--headless --frames 20 " + ContentArgs() + " --script " + Path("script.json").string() + " --trace -");
  ExpectCleanEnd(run, 0);
  // Each warning has to name the object's path, the component and the field, so that the setting
  // can be found. The first two also show the value used instead.
  for (const char* warning : {"field \"Cursor/GameCursor.lineMaxLength\": got -1, outside 0 to 1000; clamped to 0",
                              "field \"Bug/PlaygroundTarget.burst\": got 2147483647, outside 0 to 10000; clamped to 10000",
                              "field \"Bug/Sparks/ParticleSystem.maxParticles\": got 2147483647, outside 0 to 10000"})
    EXPECT_TRUE(run.Has(warning)) << warning << "\n" << run.raw.substr(0, 4000);
}

TEST_F(BadInputTest, AHookThatClicksItsOwnButtonIsRefusedNotRunAway) {
  MinimalContent();
  // The button's onClick targets the same button and clicks it again, so without a stop each click
  // would call the next until the stack ran out.
  Write("content/scenes/S.json", R"({"type": "Scene", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Again", "components": [{"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Canvas/Again", "call": "Button.Click"}]}]}]}]})");
  // Only this first click comes from outside; the hook makes the repeat.
  Write("script.json", R"([{"call": "Button.Click", "target": "/Canvas/Again"}])");
  const ProgramRun run =
      RunProgram("--headless --frames 2 " + ContentArgs() + " --script " + Path("script.json").string() + " --trace -");
  // The refusal is reported but does not fail the run.
  ExpectCleanEnd(run, 0);
  EXPECT_TRUE(run.Has("came back round to its own hook while it ran; the repeat is refused")) << run.raw.substr(0, 4000);
}

TEST_F(BadInputTest, ScriptsAreReportedByActionAndField) {
  // A bad script is reported and the run still ends with 0, unlike a scene that cannot be loaded.
  // 4294967296 is 2 to the 32nd and would become a wait of 0 if cut to 32 bits. 1e39 fits a double
  // but is beyond the largest float, about 3.4e38, so it only fails where the point is narrowed.
  const struct {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"a flag that is not true or false", R"([{"touch": "down", "at": [1, 2], "world": "yes"}])",
       "field \\\"world\\\": expected true or false, got the string \\\"yes\\\""},
      {"a finger that is not a number", R"([{"touch": "down", "at": [1, 2], "finger": "x"}])",
       "field \\\"finger\\\": expected an integer, got the string \\\"x\\\""},
      {"a wait beyond any int", R"([{"waitFrames": 4294967296}])", "expected an integer from 0 to 100000000"},
      {"a touch off the edge of floats", R"([{"touch": "down", "at": [1e39, 0]}])",
       "field \\\"at\\\": expected a point [x, y], got a list"},
      {"a number too large for a double", R"([{"waitSeconds": 1e400}])", "is not valid JSON"},
      {"arguments nested 100,000 deep",
       R"([{"call": "SandboxProbe.Say", "target": "/Probe", "args": )" + Nested(100000, "[", "1", "]") + "}]",
       "nests lists and objects deeper than 64 levels"},
      {"two kinds in one action", R"([{"call": "SandboxProbe.Say", "target": "/Probe", "dump": "/Probe"}])",
       "an action does one thing, but this one has \\\"call\\\" and \\\"dump\\\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path script = Write("script.json", c.text);
    const ProgramRun run = RunProgram("--headless --scene Sandbox --frames 3 --script " + script.string() + " --trace -");
    ExpectCleanEnd(run, 0);
    EXPECT_TRUE(run.Has(c.error)) << run.raw.substr(0, 4000);
  }

  // A script that is no file at all, or far too big, is refused before it is read.
  const ProgramRun endless = RunProgram("--headless --scene Sandbox --frames 1 --script /dev/zero --trace -");
  ExpectCleanEnd(endless, 0);
  EXPECT_TRUE(endless.Has("script /dev/zero: cannot be read: it is not a plain file")) << endless.raw;
  const fs::path huge = Path("huge.json");
  // Stretching a tiny file fills it up with zeros without the test writing them. It becomes
  // 17,825,792 bytes, one mebibyte more than the 16,777,216 allowed, so the size alone has to stop
  // it.
  fs::resize_file(Write("huge.json", "[]"), 17u * 1024u * 1024u);
  const ProgramRun big = RunProgram("--headless --scene Sandbox --frames 1 --script " + huge.string() + " --trace -");
  ExpectCleanEnd(big, 0);
  EXPECT_TRUE(big.Has("bytes, more than the 16777216 a data file may be")) << big.raw.substr(0, 2000);
}

TEST_F(BadInputTest, AnUnreadablePreferenceStoreIsSetAsideAndTheGameStarts) {
  // The first two cases fail while being read. The third is valid JSON of the wrong shape, so it
  // checks that the store looks at the kind of value too.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a number too large for a double", R"({"vibrate": 1e400})"},
      {"a value nested 100,000 deep", R"({"vibrate": )" + Nested(100000, "[", "", "]") + "}"},
      {"a list instead of keys", "[1, 2, 3]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Also removes the copy set aside by the case before, which would otherwise satisfy the check
    // for it below.
    fs::remove_all(Path("data"));
    Write("data/prefs.json", c.text);
    // The cursor reads and writes the "vibrate" preference as the Playground starts.
    const ProgramRun run = RunProgram("--headless --scene Playground --frames 3 --data-dir " + Path("data").string() +
                                      " --trace -");
    ExpectCleanEnd(run, 0);
    EXPECT_TRUE(run.Has("prefs.json is unreadable")) << run.raw.substr(0, 4000);
    EXPECT_TRUE(run.Has("it is kept as prefs.json.unreadable")) << run.raw.substr(0, 4000);
    // The message alone does not prove that the player's old file was kept.
    EXPECT_TRUE(fs::exists(Path("data/prefs.json.unreadable")));
    std::ifstream store(Path("data/prefs.json"));
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string written((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    // The new store has to hold the preference written in this run, so the bad file was replaced
    // and not just moved away.
    EXPECT_NE(written.find("\"vibrate\": 1"), std::string::npos) << "the next start finds a good store: " << written;
  }
}

TEST_F(BadInputTest, WritesThatFailAreErrorsAndAFailedRunNeverWritten) {
  const fs::path full = FullDevice();
  const fs::path readOnly = ReadOnlyFolder();
  // Skipped as a whole when either place is missing, since the cases are built from both paths. A
  // skip is shown as such and does not count as a pass.
  if (full.empty() || readOnly.empty()) GTEST_SKIP() << "no full device or read-only folder can be made here";
  const std::string shotRun = "--headless --scene Playground --frames 2 --size 90x160 ";
  // The two places fail at different moments: the full device can be opened and fails on writing,
  // while the read-only folder refuses the file itself. The trace has a message for each.
  const struct {
    const char* what;
    std::string args;
    const char* error;
  } cases[] = {
      {"a screenshot to a full disk", shotRun + "--screenshot " + full.string() + " --trace -", "Could not write"},
      {"a screenshot into a read-only folder", shotRun + "--screenshot " + (readOnly / "shot.png").string() + " --trace -",
       "Could not write"},
      {"a trace to a full disk", "--headless --scene Sandbox --frames 3 --trace " + full.string(),
       "failed while writing; it is incomplete"},
      {"a trace into a read-only folder", "--headless --scene Sandbox --frames 3 --trace " + (readOnly / "t.jsonl").string(),
       "cannot write the trace"},
      {"preferences in a read-only folder", "--headless --scene Playground --frames 3 --data-dir " + readOnly.string() +
                                                " --trace -",
       "did not reach the disk in this run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = RunProgram(c.args);
    // A result that did not reach the disk fails the run with 1, so a calling script can tell
    // without reading the output.
    ExpectCleanEnd(run, 1);
    EXPECT_TRUE(run.Has(c.error)) << run.raw.substr(0, 4000);
    // Success must not be claimed beside the error.
    EXPECT_FALSE(run.Has("written to")) << run.raw.substr(0, 4000);
  }
}

TEST_F(BadInputTest, TheReadmeScreenshotExampleRunsClean) {
  // The camera was still shaking from a cut when the run ended, with the light it flashed
  // already gone: the shake wrote into freed memory.
  const fs::path shot = Path("shot.png");
  // The folder of the tests comes from a macro set by the build, so the scenario is found from any
  // working directory.
  const ProgramRun run = RunProgram("--headless --scene Playground --script " + std::string(CRITTERLOOP_TEST_DIR) +
                                    "/scenarios/playground_loop.json --frames 40 --screenshot " + shot.string() +
                                    " --at 22 --size 540x960 --trace -");
  // In a build with a sanitizer, a write into freed memory shows up here through its report;
  // without one it could pass unseen.
  ExpectCleanEnd(run, 0);
  // A clean end alone would not show that the picture was written.
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
