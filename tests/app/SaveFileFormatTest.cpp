#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace {

using TestSupport::ProgramRun;
using TestSupport::RunProgram;

// The file's text unscrambled the way any other program would: its UTF-8 read as UTF-16
// code units (all below U+10000 here), each XORed with the identifier's first two
// characters, the first the low byte.
std::string Unscramble(const std::string& bytes, char first, char second) {
  const unsigned mask = static_cast<unsigned char>(first) | (static_cast<unsigned char>(second) << 8);
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    unsigned unit = 0;
    if (b < 0x80) {
      unit = b, i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      unit = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu), i += 2;
    } else {
      unit = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(bytes[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(bytes[i + 2]) & 0x3Fu);
      i += 3;
    }
    out += static_cast<char>(unit ^ mask);  // the envelope is ASCII once unscrambled
  }
  return out;
}

TEST(SaveFileFormatTest, AFileWrittenWithAChosenDeviceIdentifierIsTheEnvelopeScrambledByItsFirstTwoCharacters) {
  const auto data = std::filesystem::temp_directory_path() / ("critterloop-format-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const ProgramRun run = RunProgram("--headless --scene Main --frames 2 --services none --now 2026-12-24T10:00:00Z "
                                    "--device-id xk-test-device --data-dir " + data.string());
  ASSERT_EQ(run.exitCode, 0) << run.raw;
  std::ifstream in(data / "CritterSaveDataTest.sav", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  // 2026-12-24 10:00:00 UTC as a file time (134425800000000000) one 1/60 s frame on, and the
  // fresh record of a first start.
  EXPECT_EQ(Unscramble(bytes, 'x', 'k'),
            "{\n"
            "  \"lastSaved\": 134425800000166667,\n"
            "  \"saveNumber\": 0,\n"
            "  \"data\": {\n"
            "    \"maxPlayableLevel\": 0,\n"
            "    \"doubleDamageOwned\": 0,\n"
            "    \"reinforcedNetOwned\": 0,\n"
            "    \"continueCreditOwned\": 0\n"
            "  }\n"
            "}");
  std::filesystem::remove_all(data);
}

}  // namespace
