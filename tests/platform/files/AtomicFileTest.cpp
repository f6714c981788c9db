#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "platform/files/AtomicFile.h"

namespace fs = std::filesystem;
using Engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() {
    dir = fs::temp_directory_path() /
          ("critterloop-atomic-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  ~AtomicFileTest() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static int OpenFileCount() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
  }
  fs::path dir;
};

TEST_F(AtomicFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
  const fs::path path = dir / "nested/folder/save.json";
  ASSERT_TRUE(AtomicFile::Write(path, "a long first version of the file"));
  const std::string binary("short\0with nul", 14);
  ASSERT_TRUE(AtomicFile::Write(path, binary));

  EXPECT_EQ(AtomicFile::Read(path), binary);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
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
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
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
