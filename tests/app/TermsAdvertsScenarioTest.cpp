/*
 * Runs a scripted game of 4200 frames from a set clock time and checks the trace it prints. The
 * helpers turn trace events into frame numbers, and the test compares these in order: adverts
 * begin, first win, second win, interstitial. A missing or misplaced win stops the test at an
 * ASSERT, because the later checks count from it. The banner is judged by its dumps, the first
 * against the last.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "support/ProgramRun.h"

namespace {

using Engine::Json;
using TestSupport::kScenarios;
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

/// The frame of the first trace line that matches, or -1.
template <class Match>
long FirstFrame(const ProgramRun& run, Match match, long after = -1) {
  // A line without a frame reads as -1 and is passed over, since the comparison is strict even
  // against the default.
  for (const Json& line : run.lines)
    if (line.value("frame", -1L) > after && match(line)) return line.value("frame", -1L);
  return -1;
}

bool IsAdvert(const Json& line) {
  const std::string event = line.value("event", "");
  return event.rfind("Ads.", 0) == 0;
}

TEST(TermsAdvertsScenarioTest, TermsFirstThenAFreeInterstitialThenOneAfter46SecondsAndTheUnlockHidesTheBanner) {
  const ProgramRun run = RunProgram("--headless --scene Main --frames 4200 --now 2026-06-10T10:00:00Z --trace - --script " +
                                    kScenarios + "terms_and_adverts.json");
  ASSERT_EQ(run.exitCode, 0) << run.raw.substr(0, 3000);
  const Json terms = run.LastDumped("/Canvas/Terms", "TOSMenu");
  EXPECT_EQ(terms["accepted"], "") << "a first start";
  // The panel is up at frame 3; no advert event before the accept at frame 123.
  const long accepted = FirstFrame(run, [](const Json& l) { return l.value("event", "") == "Ads.Request"; });
  // Equal frames mean that no other Ads. event came before the first request. If there were none
  // at all, both sides would be -1 and the next check would fail.
  EXPECT_EQ(FirstFrame(run, IsAdvert), accepted);
  EXPECT_GE(accepted, 120) << "nothing of the adverts before the terms were accepted";

  const long firstWin = FirstFrame(run, [](const Json& l) { return l.value("event", "") == "levelEnd"; });
  const long secondWin = FirstFrame(run, [](const Json& l) { return l.value("event", "") == "levelEnd"; }, firstWin);
  ASSERT_GT(firstWin, accepted);
  // At 60 frames a second 46 s are 2760 frames, so the second win must come at least 2761 frames
  // after the first.
  ASSERT_GT(secondWin, firstWin + 46 * 60) << "46 s later";
  auto interstitialShown = [](const Json& l) {
    return l.value("event", "") == "Ads.Event" && l["args"][0] == "interstitial" && l["args"][1] == "Shown";
  };
  const long shown = FirstFrame(run, interstitialShown);
  EXPECT_GT(shown, secondWin) << "the first win's interstitial is skipped, the second's shown";
  EXPECT_LE(shown, secondWin + 2);

  // Bought on the menu: the banner shown there goes at once.
  long bannerShownAgain = -1;
  // Only the first dump is kept; a -1 left over means there was none, and fails the check as well.
  for (const Json& line : run.lines)
    if (line.value("dump", "") == "/HouseAdverts/Banner" && bannerShownAgain < 0) bannerShownAgain = line["state"]["active"] ? 1 : 0;
  EXPECT_EQ(bannerShownAgain, 1) << "the banner is up on the menu before the purchase";
  Json last;
  for (const Json& line : run.lines)
    if (line.value("dump", "") == "/HouseAdverts/Banner") last = line["state"];
  EXPECT_EQ(last["active"], false) << "and gone after it";
}

}  // namespace
