// The terrarium manager: placing and removing, the layers, the saved arrangement and its
// throttle, and the restore that never loses what the player placed or owns.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/FolderGameServices.h"
#include "platform/services/ServiceAnswers.h"
#include "services/SocialIntegration.h"
#include "terrarium/TerrariumFixture.h"

namespace {

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using TerrariumTest::TerrariumFixture;

/// The arrangement as saved: each layer's entries as "name@x,y/rot".
std::vector<std::vector<std::string>> Layers(const SavedTerrarium& saved) {
  std::vector<std::vector<std::string>> out;
  for (const SavedLayer& layer : saved.layers) {
    out.emplace_back();
    for (const SavedDecoration& d : layer.decos)
      out.back().push_back(d.name + "@" + std::to_string(static_cast<int>(d.loc.pos.x)) + "," +
                           std::to_string(static_cast<int>(d.loc.pos.y)) + "/" + std::to_string(static_cast<int>(d.loc.rot)));
  }
  return out;
}

/// What is placed now, in placing order: "name layer order".
std::vector<std::string> Placed(const TerrariumManager& manager) {
  std::vector<std::string> out;
  for (const auto& h : manager.decorations)
    if (const TerrariumDecoration* d = h.Get(); d && !d->gameObject().destroyPending())
      out.push_back(d->data->name() + " " + SortingLayerMask::NameOf(d->LayerId()) + " " + std::to_string(d->SortingOrder()));
  return out;
}

class TerrariumManagerTest : public TerrariumFixture {
 protected:
  void WriteArrangement(const Json& layers) {
    SavedTerrarium record;
    LogCapture quiet;
    Engine::LoadContext ctx;
    Engine::FieldCodec<SavedTerrarium>::Load(Json{{"layers", layers}}, record, {ctx, ""});
    DataSaveLoad::SaveObject("terrarium.sav", record);
  }
  /// What the store reads back now (a cloud read answers a frame or so later).
  SavedTerrarium ReadArrangement() {
    SavedTerrarium out;
    bool answered = false;
    DataSaveLoad::ReadSavedObject<SavedTerrarium>(
        "terrarium.sav", [&](SavedTerrarium s) { out = s, answered = true; }, [&] { answered = true; });
    for (int i = 0; i < 30 && !answered; ++i) Step();
    return out;
  }
};

TEST_F(TerrariumManagerTest, RequestsInABurstMakeOneSaveFifteenSecondsAfterTheFirst) {
  TerrariumManager& manager = BuildTerrarium();
  std::vector<int> savedAt;
  auto s = TerrariumManager::OnTerrariumSave.Subscribe([&] { savedAt.push_back(static_cast<int>(Engine::Time::time() + 0.5)); });
  LogCapture quiet;
  manager.BeginSaveTimer();  // three moves within ten seconds
  Step(180);
  manager.BeginSaveTimer();
  Step(300);
  manager.BeginSaveTimer();
  Step(720);  // 20 s after the first
  EXPECT_EQ(savedAt, (std::vector<int>{15}));
  manager.BeginSaveTimer();
  Step(905);
  EXPECT_EQ(savedAt, (std::vector<int>{15, 35}));
}

// Two ferns on A with orders 7 and 3 and the stone on C: the back layer is written 3 then 7,
// and restoring numbers each layer 0, 1, ... in file order, taking one unit per object after
// giving back those placed before.
TEST_F(TerrariumManagerTest, TheArrangementIsSavedBackToFrontAndRestoredRenumbered) {
  TerrariumManager& manager = BuildTerrarium();
  LogCapture quiet;
  TerrariumDecoration* a = Place("Fern", {1, 1}, 30);
  TerrariumDecoration* b = Place("Fern", {2, 2}, -90);
  TerrariumDecoration* c = Place("Stone", {3, 3});
  a->SetLayer(SortingLayerMask::IdOf("A"));
  a->SetLayerOrder(7);
  b->SetLayer(SortingLayerMask::IdOf("A"));
  b->SetLayerOrder(3);
  c->SetLayer(SortingLayerMask::IdOf("C"));
  manager.SaveTerrarium();
  const SavedTerrarium saved = ReadArrangement();
  EXPECT_EQ(Layers(saved), (std::vector<std::vector<std::string>>{{"Fern@2,2/270", "Fern@1,1/30"}, {}, {"Stone@3,3/0"}}));

  manager.LoadTerrarium();
  Step();
  EXPECT_EQ(Placed(manager), (std::vector<std::string>{"Fern A 0", "Fern A 1", "Stone C 0"}));
  EXPECT_EQ(Asset("Fern")->AmountUsed(), 2);
  EXPECT_EQ(Asset("Stone")->AmountUsed(), 1);
  EXPECT_EQ(Asset("Fern")->Owned(), 2);
}

// What cannot be placed again is left out with a warning, and never costs an owned unit: an
// asset this game does not have, more objects than units, layers the terrarium no longer has.
TEST_F(TerrariumManagerTest, AnArrangementThatCannotAllBePlacedLoadsWhatItCanAndSaysWhy) {
  WriteArrangement(Json::parse(R"([
      {"decos": [{"name": "Stone", "loc": {"pos": {"x": 1, "y": 0}, "rot": 0}},
                 {"name": "Stone", "loc": {"pos": {"x": 2, "y": 0}, "rot": 0}},
                 {"name": "Orchid", "loc": {"pos": {"x": 3, "y": 0}, "rot": 0}}]},
      {"decos": []},
      {"decos": [{"name": "Fern", "loc": {"pos": {"x": 4, "y": 0}, "rot": 0}}]},
      {"decos": [{"name": "Fern", "loc": {"pos": {"x": 5, "y": 0}, "rot": 0}}]}])"));
  LogCapture log;
  TerrariumManager& manager = BuildTerrarium();
  EXPECT_EQ(Placed(manager), (std::vector<std::string>{"Stone A 0", "Fern C 0", "Fern C 1"}));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "The terrarium's Stone is not placed again: all 1 owned are placed"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "The terrarium's Orchid is not placed again: there is no such decoration"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "terrarium.sav has 4 layers and the terrarium 3"));
  EXPECT_EQ(Asset("Stone")->Owned(), 1);
  EXPECT_EQ(Asset("Fern")->AmountAvailable(), 0);
}

// The ownership record answers after the terrarium started: restored then, the saved ferns
// would find the starting amount (2) and two of the four would be lost at the next save.
TEST_F(TerrariumManagerTest, TheArrangementIsRestoredOnlyOnceTheOwnedUnitsAreIn) {
  WriteArrangement(Json::parse(R"([{"decos": []}, {"decos": [
      {"name": "Fern", "loc": {"pos": {"x": 1, "y": 0}, "rot": 0}}, {"name": "Fern", "loc": {"pos": {"x": 2, "y": 0}, "rot": 0}},
      {"name": "Fern", "loc": {"pos": {"x": 3, "y": 0}, "rot": 0}}, {"name": "Fern", "loc": {"pos": {"x": 4, "y": 0}, "rot": 0}}]},
      {"decos": []}])"));
  DataSaveLoad::SaveObject(DecorationSaveLoad::SAVE_FILE_NAME,
                           DecorationSaveLoad::SavedDecorationList{{{"Fern", 4}}});
  LogCapture quiet;
  Build(Json::parse(R"({"name": "Saves", "components": [{"type": "DecorationSaveLoad"}]})"));
  TerrariumManager& manager = BuildTerrarium();
  Step(3);
  EXPECT_TRUE(Placed(manager).empty()) << "nothing is restored before the owned units are in";
  manager.SaveTerrarium();  // and nothing is saved over the arrangement meanwhile
  EXPECT_EQ(ReadArrangement().layers[1].decos.size(), 4u);

  SocialIntegration::SignInCallback(false);  // the sign-in attempt ends: the ownership loads
  Step();
  EXPECT_EQ(Placed(manager).size(), 4u);
  EXPECT_EQ(Asset("Fern")->AmountAvailable(), 0);
}

// Signed in, the arrangement goes to the cloud saved game; the services failing one commit
// leave it unsaved for the moment, which is said, and it is saved on the next try.
TEST_F(TerrariumManagerTest, AFailedSaveIsSaidAndTriedAgainAndAPendingOneIsSavedAsTheSceneCloses) {
  LogCapture log;
  Engine::FolderGameServices& services = Engine::InstallFolderGameServices(world, {dataDir / "services", "tester"});
  services.Authenticate({});
  Step(2);
  TerrariumManager& manager = BuildTerrarium();
  Step(5);
  ASSERT_TRUE(manager.Restored());
  Place("Fern", {1, 1});
  services.answers()->Fail(Engine::ServiceOperation::CommitSavedGame, 1);
  manager.SaveTerrarium();
  Step(10);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "The terrarium arrangement could not be saved; it is tried again in 15 seconds"));
  EXPECT_TRUE(manager.isSaveTimerRunning);
  EXPECT_TRUE(Layers(ReadArrangement()).empty()) << "nothing reached the cloud yet";
  Step(905);
  EXPECT_EQ(Layers(ReadArrangement())[1], (std::vector<std::string>{"Fern@1,1/0"}));

  // A change asked to be saved, then the terrarium closes before its 15 seconds are up.
  Place("Fern", {2, 2});
  manager.BeginSaveTimer();
  Step(60);
  manager.gameObject().SetActive(false);
  Step(5);
  EXPECT_EQ(Layers(ReadArrangement())[1].size(), 2u);
  // And the game ending in order saves what is placed there and then.
  manager.gameObject().SetActive(true);
  TerrariumManager::Instance()->decorations.front().Get()->OnDrag({-3, -3});
  Engine::Application::Quitting.Raise();
  Step(5);
  EXPECT_EQ(Layers(ReadArrangement())[1].front(), "Fern@-3,-3/0");
}

TEST_F(TerrariumManagerTest, LayerBoundsMasksAndRemovingAnObject) {
  TerrariumManager& manager = BuildTerrarium();
  TerrariumDecoration* fern = Place("Fern", {0, 0});
  struct Case {
    const char* layer;
    bool up, down;
  };
  for (const Case& c : {Case{"A", true, false}, Case{"B", true, true}, Case{"C", false, true}}) {
    fern->SetLayer(SortingLayerMask::IdOf(c.layer));
    EXPECT_EQ(manager.CanGoUpLayer(*fern), c.up) << c.layer;
    EXPECT_EQ(manager.CanGoDownLayer(*fern), c.down) << c.layer;
  }
  manager.layers.value = 1 << SortingLayerMask::IdOf("C");
  EXPECT_FALSE(manager.CanGoUpLayer(*fern));
  EXPECT_FALSE(manager.CanGoDownLayer(*fern)) << "a single allowed layer is both ends";

  SortingLayerMask mask;
  mask.value = 0b1010;  // the second and fourth of the five layers
  EXPECT_EQ(mask.Count(), 2);
  EXPECT_EQ(mask.LayerIDs(), (std::vector<int>{1, 3}));
  EXPECT_EQ(mask.FindIdIndex(3), 1);
  EXPECT_EQ(mask.FindIdIndex(2), -1);
  manager.layers = mask;
  manager.SetDefaultLayer(9);
  EXPECT_EQ(manager.defaultLayerIndex, 1);
  manager.SetDefaultLayer(-2);
  EXPECT_EQ(manager.defaultLayerIndex, 0);

  int destroyed = 0;
  auto s = TerrariumManager::OnDecorationDestroy.Subscribe([&](TerrariumDecoration*) { ++destroyed; });
  const int available = Asset("Fern")->AmountAvailable();
  manager.DestroyDecoration(fern);
  EXPECT_EQ(Asset("Fern")->AmountAvailable(), available + 1);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_EQ(destroyed, 1);

  manager.layers = mask;  // two layers, nothing placed: two empty lists
  LogCapture quiet;
  manager.SaveTerrarium();
  EXPECT_EQ(Layers(ReadArrangement()), (std::vector<std::vector<std::string>>{{}, {}}));
}

}  // namespace
