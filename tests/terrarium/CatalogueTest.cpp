// The catalogue: owned and placed counts, the registry by asset name, and the units the
// catches of a species earn.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/Statistics.h"
#include "platform/prefs/PlayerPrefs.h"
#include "terrarium/TerrariumFixture.h"

namespace {

using TerrariumTest::TerrariumFixture;

class CatalogueTest : public TerrariumFixture {};

TEST_F(CatalogueTest, UnlockedAmountAndProgressFollowTheCatches) {
  struct Case {
    int perUnlock;
    std::uint32_t caught;
    int unlocked;
    int progress;
  };
  const std::vector<Case> cases = {{10, 0, 0, 0}, {10, 9, 0, 9}, {10, 10, 1, 0}, {10, 23, 2, 3}, {0, 23, 0, 23}};
  auto bug = Bug();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.perUnlock) + " per unit, " + std::to_string(c.caught) + " caught");
    bug->amountPerUnlock = c.perUnlock;
    Statistics::SetCritterStatistic("LadyBug", c.caught, ChangeCause::Load);
    EXPECT_EQ(bug->AmountUnlocked(), c.unlocked);
    EXPECT_EQ(bug->ProgressToNextUnlock(), c.progress);
  }
}

// Each step sets the species' count with its cause; the entry starts with 10 a unit and
// owns what the case says. A catch that completes a unit adds exactly one; a load adds none
// (its units are in the saved owned count), however many it brings.
TEST_F(CatalogueTest, EveryCompletedUnitOfCatchesAddsOneOwnedUnitAndALoadAddsNone) {
  struct Step {
    std::uint32_t count;
    ChangeCause cause;
  };
  struct Case {
    const char* name;
    int perUnlock;
    std::vector<Step> steps;
    int owned;       // at the end, from 0
    int previous;    // previousUnlocked at the end
    int ownedEvents; // OnOwnedChangeInteger raises (each followed by one OnOwnedChangeData)
  };
  const std::vector<Case> cases = {
      {"19 to 20 adds one", 10, {{19, ChangeCause::Load}, {20, ChangeCause::Update}}, 1, 2, 1},
      {"a load of 35, then 36 adds nothing and 40 adds one", 10,
       {{35, ChangeCause::Load}, {36, ChangeCause::Update}, {40, ChangeCause::Update}}, 1, 4, 1},
      {"a count set lower adds nothing and keeps the higher mark", 10,
       {{20, ChangeCause::Update}, {5, ChangeCause::Update}, {19, ChangeCause::Update}}, 2, 2, 1},
      {"one change that completes two units adds both", 10, {{25, ChangeCause::Update}}, 2, 2, 1},
      {"one load bringing several units adds none", 10, {{3, ChangeCause::Update}, {58, ChangeCause::Load}}, 0, 5, 0},
      {"0 a unit: catches never add units", 0, {{10, ChangeCause::Update}, {100, ChangeCause::Update}}, 0, 0, 0},
  };
  auto bug = Bug();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Statistics::SetCritterStatistic("LadyBug", 0, ChangeCause::Load);
    bug->amountPerUnlock = c.perUnlock;
    bug->SetOwnedWithoutNotify(0);
    bug->previousUnlocked = 0;
    std::vector<int> owned;
    int data = 0;
    auto s1 = bug->OnOwnedChangeInteger.Subscribe([&](int v) { owned.push_back(v); });
    auto s2 = bug->OnOwnedChangeData.Subscribe([&](TerrariumCritterData* d) {
      EXPECT_EQ(d, bug.get());
      EXPECT_EQ(owned.size(), static_cast<std::size_t>(++data)) << "the data event follows the integer one";
    });
    for (const auto& step : c.steps) Statistics::SetCritterStatistic("LadyBug", step.count, step.cause);
    EXPECT_EQ(bug->Owned(), c.owned);
    EXPECT_EQ(bug->previousUnlocked, c.previous);
    EXPECT_EQ(static_cast<int>(owned.size()), c.ownedEvents);
    EXPECT_EQ(data, c.ownedEvents);
  }
}

// An entry that joins the registry after the statistics were applied counts them as done:
// their units are in the saved owned count, and the next catch must not give them again.
TEST(CatalogueLateJoinTest, AnEntryEnabledAfterTheCatchesWereLoadedGivesNoUnitTwice) {
  Engine::Content content;
  RegisterGameTypes(content.types());
  content.LoadAssets({{"LadyBug.json", Engine::Json::parse(R"({"type": "CritterData", "name": "LadyBug", "objectName": "LadyBug"})")},
                      {"Bug.json", Engine::Json::parse(R"({"type": "TerrariumCritterData", "name": "Bug", "critter": "LadyBug",
                                                           "amountPerUnlock": 10, "owned": 3})")}});
  Engine::WorldDef def;
  def.content = &content;
  def.dataDir = std::filesystem::temp_directory_path() / ("critterloop-latejoin-" + std::to_string(::getpid()));
  Engine::World world(def);
  Statistics::SetCritterStatistic("LadyBug", 35, ChangeCause::Load);  // before anything looked at the catalogue
  auto bug = content.Find<TerrariumCritterData>("Bug");
  ASSERT_EQ(TerrariumDecorationData::FindByName("Bug"), bug);
  Statistics::IncrementCritterStatistic("LadyBug");  // 36
  EXPECT_EQ(bug->Owned(), 3);
  Statistics::SetCritterStatistic("LadyBug", 40);
  EXPECT_EQ(bug->Owned(), 4);
  world.Clear();
  std::filesystem::remove_all(def.dataDir);
}

TEST_F(CatalogueTest, UnitsAreTakenAndGivenBackOnlyWhileThereAreSome) {
  auto fern = Asset("Fern");  // owns 2
  std::vector<int> available;
  auto s = fern->OnAvailableChange.Subscribe([&](int v) { available.push_back(v); });
  EXPECT_TRUE(fern->Use());
  EXPECT_TRUE(fern->Use());
  EXPECT_FALSE(fern->Use()) << "2 owned, 2 placed";
  fern->Return();
  fern->Return();
  fern->Return();  // none placed: nothing
  EXPECT_EQ(available, (std::vector<int>{1, 0, 1, 2}));
  EXPECT_EQ(fern->AmountUsed(), 0);

  auto bug = Bug();
  int owned = 0, data = 0;
  auto s1 = bug->OnOwnedChangeInteger.Subscribe([&](int) { ++owned; });
  auto s2 = bug->OnOwnedChangeData.Subscribe([&](TerrariumCritterData*) { ++data; });
  bug->Add(3);
  EXPECT_EQ(bug->Owned(), 3);
  bug->SetOwnedWithoutNotify(5);
  EXPECT_EQ(bug->Owned(), 5);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(data, 1) << "SetOwnedWithoutNotify raises nothing";
}

TEST_F(CatalogueTest, TheRegistryFindsAssetsByTheirExactNameAndACensoredCritterShowsItsSubstitute) {
  EXPECT_EQ(TerrariumDecorationData::FindByName("Fern"), Asset("Fern"));
  EXPECT_EQ(TerrariumDecorationData::FindByName("fern"), nullptr) << "letter case counts";
  EXPECT_EQ(TerrariumDecorationData::FindByName("Nothing"), nullptr);
  EXPECT_EQ(TerrariumDecorationData::decorations().size(), 4u);

  struct Case {
    const char* name;
    int stored;  // -1: no key
    std::string icon;
  };
  for (const Case& c : {Case{"no key", -1, "bug"}, Case{"switched off", 0, "bug"}, Case{"switched on", 1, "soft_bug"}}) {
    SCOPED_TRACE(c.name);
    Engine::PlayerPrefs::DeleteKey("censor");
    if (c.stored >= 0) Engine::PlayerPrefs::SetInt("censor", c.stored);
    EXPECT_EQ(Bug()->GetIcon(), c.icon);
  }
}

}  // namespace
