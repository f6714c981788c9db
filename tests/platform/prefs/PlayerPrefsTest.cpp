/*
 * Checks that PlayerPrefs keeps typed values in a JSON file and copes with damaged files. Each
 * test sets values or writes the file directly, then calls Reload to play the part of a restart,
 * so the getters that follow answer from disk. Reading happens at the first access after Reload,
 * which is why log captures can be opened between the two. Without Reload a test would only see
 * values still held in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TestWorld.h"

using Engine::AtomicFile;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::PlayerPrefs;

namespace {

class PlayerPrefsTest : public TestSupport::TestWorld {
 protected:
  // The store lives in the fixture's data directory; tests write here directly to plant a damaged
  // or hand-edited file.
  std::filesystem::path StorePath() const { return dataDir / "prefs.json"; }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
  PlayerPrefs::SetInt("bestScore", 1250);
  PlayerPrefs::SetInt("lives", -3);
  PlayerPrefs::SetString("playerName", "Bea");
  PlayerPrefs::SetString("lastLevel", "Meadow");
  PlayerPrefs::SetInt("lastLevel", 4);  // the other kind replaces the value
  PlayerPrefs::SetInt("bestScore", 1300);

  // No save call comes first: setting a value is enough for it to outlive the restart.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 1300);
  EXPECT_EQ(PlayerPrefs::GetInt("lives"), -3);
  EXPECT_EQ(PlayerPrefs::GetString("playerName"), "Bea");
  EXPECT_EQ(PlayerPrefs::GetInt("lastLevel"), 4);
  // A key holds one value of one kind, so the earlier "Meadow" is gone and the string getter falls
  // back.
  EXPECT_EQ(PlayerPrefs::GetString("lastLevel", "none"), "none");
  EXPECT_TRUE(std::filesystem::exists(StorePath()));
}

TEST_F(PlayerPrefsTest, AKeyReadAsTheOtherKindGivesTheDefault) {
  PlayerPrefs::SetString("volume", "7");
  PlayerPrefs::SetInt("coins", 7);

  // The text "7" is not parsed into a number, nor is the number 7 turned into text. HasKey ignores
  // the kind, so it can be true where a getter gives its default.
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 12), 12);
  EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, NumbersAnIntCannotHoldReadAsTheDefault) {
  // A store edited by hand, or written by another tool: only whole numbers in int range
  // are integers to the game.
  ASSERT_TRUE(AtomicFile::Write(StorePath(), R"({"ok": -7, "big": 10000000000, "low": -10000000000,
      "huge": 18446744073709551615, "fraction": 2.5, "flag": true, "max": 2147483647})"));
  // The file was written behind PlayerPrefs' back, so values already in memory must be dropped.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("ok", 1), -7);
  EXPECT_EQ(PlayerPrefs::GetInt("max", 1), 2147483647);
  // A plain narrowing cast would give wrong but believable values: 10000000000 cut to 32 bits is
  // 1410065408. Getting the default shows the range is checked first.
  for (const char* key : {"big", "low", "huge", "fraction", "flag"}) {
    EXPECT_EQ(PlayerPrefs::GetInt(key, 1), 1) << key;
  }
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllLastAcrossARestart) {
  PlayerPrefs::SetInt("coins", 5);
  PlayerPrefs::SetString("playerName", "Bea");
  PlayerPrefs::SetInt("gems", 2);

  PlayerPrefs::DeleteKey("coins");
  // Deleting a key that does not exist must leave the others alone.
  PlayerPrefs::DeleteKey("never-set");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_EQ(PlayerPrefs::GetString("playerName"), "Bea");
  EXPECT_EQ(PlayerPrefs::GetInt("gems"), 2);

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("playerName"));
  EXPECT_FALSE(PlayerPrefs::HasKey("gems"));
}

TEST_F(PlayerPrefsTest, CorruptStoreWarnsStartsEmptyAndIsReplacedByTheNextWrite) {
  // Covers JSON that is cut off, bytes that are not JSON, and well-formed JSON whose top level is
  // an array or a string instead of an object.
  const char* corrupt[] = {"{\"coins\": 5", "[1, 2, 3]", "\"coins\"", "", "\x01\x02garbage"};
  for (const char* text : corrupt) {
    SCOPED_TRACE(testing::Message() << "store: " << text);
    ASSERT_TRUE(AtomicFile::Write(StorePath(), text));
    PlayerPrefs::Reload();
    {
      LogCapture log;
      EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
      EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
      // Two reads give one warning: the failed load counts as done and is not tried again at each
      // access.
      EXPECT_EQ(log.Count(LogLevel::Warning, "prefs.json"), 1);
      EXPECT_EQ(log.lines().size(), 1u);
    }

    PlayerPrefs::SetInt("gems", 3);
    PlayerPrefs::Reload();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 3);
    EXPECT_TRUE(log.lines().empty()) << "the store written after the warning reads cleanly";
  }
}

TEST_F(PlayerPrefsTest, ASecondUnreadableStoreIsKeptBesideTheFirstNeverOverIt) {
  // Both are unreadable but differ in text, so the checks at the end can tell which copy went
  // where.
  const char* damaged[] = {"{\"first\": ", "[\"second\"]"};
  for (const char* text : damaged) {
    ASSERT_TRUE(AtomicFile::Write(StorePath(), text));
    PlayerPrefs::Reload();
    LogCapture log;
    // This read makes the damaged store load before the write below replaces it.
    EXPECT_FALSE(PlayerPrefs::HasKey("first"));
    PlayerPrefs::SetInt("gems", 1);
  }
  // The first copy takes the plain name and the next one a number, so the player's older data is
  // not lost to a second failure.
  EXPECT_EQ(AtomicFile::Read(dataDir / "prefs.json.unreadable"), damaged[0]);
  EXPECT_EQ(AtomicFile::Read(dataDir / "prefs.json.unreadable-2"), damaged[1]);
}

TEST_F(PlayerPrefsTest, LeftoverTemporaryFromACrashedWriteLeavesTheStoreAlone) {
  const std::string leftover = StorePath().string() + ".tmp";

  // A crash during the very first write: no store yet, only half a temporary.
  ASSERT_TRUE(AtomicFile::Write(leftover, "{\"coins\": 99"));
  PlayerPrefs::Reload();
  {
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(log.lines().empty());
  }

  // A crash during a later write: the previous store is what the next start reads.
  PlayerPrefs::SetInt("coins", 10);
  // The leftover holds 999 and the store 10, so the value read next shows which file was used.
  ASSERT_TRUE(AtomicFile::Write(leftover, "{\"coins\": 999, \"gem"));
  PlayerPrefs::Reload();
  {
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_TRUE(log.lines().empty());
  }

  // The next write goes through in spite of the leftover.
  PlayerPrefs::SetInt("gems", 1);
  PlayerPrefs::Reload();
  // Still 10, so the write kept the loaded store's keys and took nothing from the leftover.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
  EXPECT_EQ(PlayerPrefs::GetInt("gems"), 1);
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8DoesNotStopTheStoreBeingWritten) {
  // A name cut off in the middle of a character, as a fixed-size text field might leave it.
  EXPECT_NO_THROW(PlayerPrefs::SetString("playerName", "Zo\xc3"));
  // 0xff occurs nowhere in valid UTF-8; here it is in the key, while the name above ends on the
  // first byte of a two-byte character.
  EXPECT_NO_THROW(PlayerPrefs::SetInt("coins\xff", 1));
  EXPECT_NO_THROW(PlayerPrefs::SetInt("gems", 4));

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("gems"), 4);
  EXPECT_TRUE(PlayerPrefs::HasKey("playerName"));
  // A search limited to position 0 is a starts-with test. What stands in for the broken byte is
  // left open.
  EXPECT_EQ(PlayerPrefs::GetString("playerName").rfind("Zo", 0), 0u);
}

}  // namespace
