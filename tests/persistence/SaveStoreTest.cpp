/*
 * Saves and reads one small record through DataSaveLoad and compares the result with the bytes on
 * disk. The fixture works on a single file from both sides: tests save or read through the API,
 * then look at or replace the raw text underneath it. A file that cannot be read blocks later
 * saves until a good copy has been read, so the order of reads and saves matters in these tests.
 * The last suite needs no file and checks the scrambling alone.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "persistence/DataSaveLoad.h"
#include "persistence/LegacySaveLoad.h"
#include "persistence/SaveDataClass.h"
#include "persistence/SaveScrambler.h"
#include "platform/core/Log.h"
#include "platform/files/AppFolders.h"
#include "support/TestWorld.h"

namespace {

using Engine::Json;

class SaveStoreTest : public TestSupport::TestWorld {
 protected:
  // The expected log messages spell this name out, so a change here has to be made there too.
  static constexpr const char* kFile = "progress.sav";
  std::filesystem::path Path() const { return DataSaveLoad::LocalPath(kFile); }
  std::string RawFile() const {
    // Binary mode keeps the scrambled bytes free of newline translation. A missing file gives an
    // empty string.
    std::ifstream in(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteRaw(const std::string& text) const {
    // A test may write before any save has made the folder. The temporary stream below closes at
    // the end of its statement, so the next read sees the whole text.
    std::filesystem::create_directories(Path().parent_path());
    std::ofstream(Path(), std::ios::binary) << text;
  }
  // Scrambling is its own inverse, so a second pass over the file gives the plain JSON.
  std::string Unscrambled() const { return DataSaveLoad::Scramble(RawFile()); }
  /// The record read back, or nothing when the read was unsuccessful.
  std::optional<SaveDataClass> Read(bool forceLocal = false) {
    std::optional<SaveDataClass> got;
    bool failed = false;
    // The callbacks have to run before this call returns, because the locals they set are checked
    // right after it. Success gives true and false, failure gives false and true; both callbacks
    // or neither would make the two values equal.
    DataSaveLoad::ReadSavedObject<SaveDataClass>(kFile, [&](SaveDataClass r) { got = r; }, [&] { failed = true; }, forceLocal);
    EXPECT_NE(got.has_value(), failed) << "exactly one callback";
    EXPECT_FALSE(DataSaveLoad::IsLoading());
    return got;
  }
};

TEST_F(SaveStoreTest, ASignedOutSaveWritesAnIndentedScrambledEnvelopeNumberedFromZero) {
  SaveDataClass record;
  record.maxPlayableLevel = 4;
  record.reinforcedNetOwned = 2;
  for (std::uint32_t n = 0; n < 3; ++n) {
    // Reset in each pass, so a save that never calls back fails the assertion instead of passing
    // on the last result.
    bool saved = false;
    DataSaveLoad::SaveObject(kFile, record, false, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    const std::string text = Unscrambled();
    EXPECT_NE(RawFile().find("lastSaved"), 0u) << "the file is not plain text";
    std::string error;
    const auto json = Engine::ParseJson(text, error);
    ASSERT_TRUE(json) << text;
    std::vector<std::string> keys;
    for (const auto& item : json->items()) keys.push_back(item.key());
    // Comparing vectors checks the order of the keys as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"lastSaved", "saveNumber", "data"}));
    EXPECT_EQ((*json)["saveNumber"], n);
    EXPECT_NE(text.find("\n  \"saveNumber\""), std::string::npos) << "indented";
    // The parsed value is dumped without indentation, so only the content counts here: the two
    // fields set above, and zeros for the two left alone.
    EXPECT_EQ((*json)["data"].dump(),
              R"({"maxPlayableLevel":4,"doubleDamageOwned":0,"reinforcedNetOwned":2,"continueCreditOwned":0})");
  }
  ASSERT_TRUE(Read());
  EXPECT_EQ(Read()->maxPlayableLevel, 4);
}

TEST_F(SaveStoreTest, AFileFromAnotherDeviceFailsWhileAPlainEnvelopeReadsAnywhere) {
  SaveDataClass record;
  record.maxPlayableLevel = 7;
  DataSaveLoad::SaveObject(kFile, record);
  const std::string mine = RawFile();
  // The same file as a device whose identifier starts with two other characters sees it.
  const std::uint16_t here = SaveScrambler::MaskFor(Engine::AppFolders::Current().DeviceUniqueIdentifier());
  // The other mask must differ from this device's, or the file would still read. If the device
  // happens to have the mask of "zq", the swapped letters give a different one.
  const std::uint16_t there = SaveScrambler::MaskFor(here == SaveScrambler::MaskFor("zq") ? "qz" : "zq");
  // The inner pass takes this device's mask off and the outer one puts the other mask on.
  WriteRaw(SaveScrambler::EncryptDecrypt(SaveScrambler::EncryptDecrypt(mine, here), there));
  {
    Engine::LogCapture log;
    EXPECT_FALSE(Read());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Failed to read file progress.sav"));
    EXPECT_EQ(DataSaveLoad::LastReadFailure(kFile), DataSaveLoad::ReadFailure::Unreadable);
  }
  // Three of the record's four fields are absent from the data, and the envelope still reads. The
  // failed read just before does not stand in its way.
  WriteRaw(R"({"lastSaved": 0, "saveNumber": 3, "data": {"maxPlayableLevel": 9}})");
  ASSERT_TRUE(Read());
  EXPECT_EQ(Read()->maxPlayableLevel, 9);

  // The older reader takes only scrambled files.
  Engine::LogCapture log;
  bool legacyFailed = false;
  LegacySaveLoad::ReadSavedObject<SaveDataClass>(kFile, [](SaveDataClass) { FAIL() << "plain JSON read"; },
                                                 [&] { legacyFailed = true; });
  EXPECT_TRUE(legacyFailed);
  std::filesystem::remove(Path());
  LegacySaveLoad::ReadSavedObject<SaveDataClass>(kFile, [](SaveDataClass) { FAIL(); });  // silently nothing
}

TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsItIsNeverWrittenOver) {
  WriteRaw("this was a player's progress before a disk fault");
  Engine::LogCapture log;
  EXPECT_FALSE(Read());
  EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Failed to read file progress.sav"));
  // Starts as true, so the false expected below can only come from the callback.
  bool saved = true;
  DataSaveLoad::SaveObject(kFile, SaveDataClass{}, false, [&](bool ok) { saved = ok; });
  EXPECT_FALSE(saved) << "a fresh record is not saved over it";
  EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "progress.sav is not saved: the copy there could not be read"));
  EXPECT_EQ(RawFile(), "this was a player's progress before a disk fault");
  EXPECT_TRUE(DataSaveLoad::IsHeld(kFile));

  // Mended (a person put a good copy back): it reads, and saves go through again.
  WriteRaw(R"({"lastSaved": 0, "saveNumber": 3, "data": {"maxPlayableLevel": 9}})");
  // This successful read is what lifts the hold; the save after it depends on it.
  ASSERT_TRUE(Read());
  EXPECT_FALSE(DataSaveLoad::IsHeld(kFile));
  DataSaveLoad::SaveObject(kFile, SaveDataClass{}, false, [&](bool ok) { saved = ok; });
  EXPECT_TRUE(saved);
}

TEST(SaveScramblerTest, EveryTextRoundTripsWhateverItsScrambledUnitsAre) {
  // Masks whose high byte turns a code unit into a lone surrogate, and one that makes
  // surrogate pairs out of plain text; texts with accents, a CJK name and an emoji.
  const std::uint16_t masks[] = {SaveScrambler::MaskFor("ab"), 0xD800 ^ 0x0041, 0xDC00, 0x5A5A, 0};
  // The explicit length 3 keeps the zero byte inside the text, which would otherwise end it after
  // "A". With the mask 0xD841 that "A" (0x41) becomes 0xD800, half of a surrogate pair with no
  // partner, and it must still come back intact.
  const std::string texts[] = {R"({"name":"Léa"})", "\u5c0f\u866b \U0001F41E", std::string("A\0B", 3), ""};
  for (std::uint16_t mask : masks) {
    for (const std::string& text : texts) {
      EXPECT_EQ(SaveScrambler::EncryptDecrypt(SaveScrambler::EncryptDecrypt(text, mask), mask), text)
          << "mask " << mask << ", text " << text;
    }
  }
  // 'a' is 0x61 and 'b' is 0x62 shifted up by eight bits, together 0x6261.
  EXPECT_EQ(SaveScrambler::MaskFor("ab"), 0x6261) << "the first character the low byte";
  // The mask is made from bytes, not characters: the accented letter takes two bytes in UTF-8,
  // each becomes '?', and the 'x' is never reached.
  EXPECT_EQ(SaveScrambler::MaskFor("\xC3\xA9x"), ('?' | ('?' << 8))) << "non-ASCII reads as '?'";
  EXPECT_EQ(SaveScrambler::MaskFor("a"), 0x0061) << "a short identifier is padded with zeros";
}

}  // namespace
