/*
 * Exercises AtomicFile's Write, Read and KeepAside against the real file system. Every test gets a
 * directory of its own and judges the result by what is left in it: file contents, permission bits
 * and the number of entries. A failing write is forced with a resource limit, and contention comes
 * from forked child processes. Process-wide state changed along the way, the size limit and a
 * signal handler, is put back before the results are checked.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;
using Engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() {
    // The process id keeps parallel runs apart and the test name keeps the tests of one run apart.
    // The directory is only cleared here, not created, so the tests rely on Write to make missing
    // parent folders.
    dir = fs::temp_directory_path() /
          ("critterloop-atomic-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  ~AtomicFileTest() override {
    // With an error code remove_all reports file system errors instead of throwing, and an
    // exception leaving a destructor would end the whole run.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static int OpenFileCount() {
    // The count includes the descriptor opened for the listing itself, so only the difference
    // between two calls means something.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
  }
  fs::path dir;
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
  const fs::path path = dir / "nested/folder/save.json";
  ASSERT_TRUE(AtomicFile::Write(path, "a long first version of the file"));
  // The length is needed: from the literal alone the string would stop at the nul, after 5 of its
  // 14 bytes.
  const std::string binary("short\0with nul", 14);
  ASSERT_TRUE(AtomicFile::Write(path, binary));

  EXPECT_EQ(AtomicFile::Read(path), binary);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
  // Counting entries catches a leftover under any name, not only the ".tmp" one.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator{}), 1);
}

TEST_F(AtomicFileTest, ReadTellsAMissingFileFromAnEmptyOne) {
  EXPECT_EQ(AtomicFile::Read(dir / "missing.json"), std::nullopt);
  ASSERT_TRUE(AtomicFile::Write(dir / "empty.json", ""));
  EXPECT_EQ(AtomicFile::Read(dir / "empty.json"), std::string());
}

TEST_F(AtomicFileTest, FailedWriteKeepsThePreviousContentsAndNoOpenFile) {
  const fs::path path = dir / "save.json";
  ASSERT_TRUE(AtomicFile::Write(path, "previous"));
  // A write cut short half way: files may grow to 4 bytes only, as on a full disk.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Growing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error instead.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, so the old value can be set again without special rights.
  small.rlim_cur = 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  const int openBefore = OpenFileCount();
  const bool written = AtomicFile::Write(path, "next and longer");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(written);
  EXPECT_EQ(OpenFileCount(), openBefore) << "a failed write left its file open";
  EXPECT_EQ(AtomicFile::Read(path), "previous");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "no temporary is left";
}

}  // namespace

namespace {

TEST_F(AtomicFileTest, TwoWritersOfOneFileNeverTruncateEachOthersCopy) {
  // Two programs saving the same file as fast as they can: whatever is read meanwhile is one
  // whole version, never a half-written or emptied one.
  const fs::path path = dir / "save.json";
  // The versions differ in length as well as in letter, so a cut or mixed copy equals neither.
  const std::string a(20000, 'a'), b(30000, 'b');
  ASSERT_TRUE(AtomicFile::Write(path, a));
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    // A child leaves by _exit and never returns into the test runner, where the fixture's
    // destructor would delete the directory the parent is still reading.
    if (writers[w] == 0) {
      for (int i = 0; i < 400; ++i) AtomicFile::Write(path, w == 0 ? a : b);
      ::_exit(0);
    }
  }
  int torn = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::optional<std::string> read = AtomicFile::Read(path);
    // The first version was written before the fork, so a missing file counts as torn too.
    if (!read || (*read != a && *read != b)) ++torn;
  }
  // Both writers must have ended before the entries are counted, or a temporary still in use could
  // be among them.
  for (pid_t writer : writers) ::waitpid(writer, nullptr, 0);
  EXPECT_EQ(torn, 0);
  const std::optional<std::string> last = AtomicFile::Read(path);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1) << "no temporary is left";
}

TEST_F(AtomicFileTest, FilesKeptAsideGetNamesOfTheirOwnAndKeepTheirPermissions) {
  const fs::path path = dir / "prefs.json";
  const char* damaged[] = {"first damaged copy", "second damaged copy", "third"};
  std::vector<fs::path> kept;
  for (const char* text : damaged) {
    ASSERT_TRUE(AtomicFile::Write(path, text));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    const std::optional<fs::path> aside = AtomicFile::KeepAside(path);
    ASSERT_TRUE(aside);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fs::status(*aside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    kept.push_back(*aside);
  }
  EXPECT_EQ(kept[0].filename(), "prefs.json.unreadable");
  EXPECT_EQ(kept[1].filename(), "prefs.json.unreadable-2");
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(AtomicFile::Read(kept[i]), damaged[i]) << "none written over";

  // A file the player opened up for others stays so when it is written again.
  ASSERT_TRUE(AtomicFile::Write(path, "x"));
  // The second Write has to carry these bits over to the new contents.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(AtomicFile::Write(path, "y"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
