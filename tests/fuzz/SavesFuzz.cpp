// Every record's stored copy: any bytes found as the progress, statistics, wallet or
// current-quests file, in the data folder or as the cloud saved game, when the game loads
// and then saves them all.
// The game must start with what it can read, and a copy it could not read must be exactly
// as it was after the saves: held, never written over.
//
// The first byte of an input picks the record (bit 3: the quests, otherwise its value mod 3)
// and the place (bit 2: the cloud); the rest are the bytes.
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWorld.h"
#include "persistence/DataSaveLoad.h"
#include "persistence/ProjectPreferencesManager.h"
#include "persistence/Statistics.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/services/FolderGameServices.h"
#include "quests/QuestList.h"
#include "services/SocialIntegration.h"
#include "services/Wallet.h"

namespace {

using Engine::Json;

void Step(Engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
}

std::string CloudBytes(Engine::World& world, Engine::GameServices& services, const std::string& name) {
  std::string bytes;
  services.OpenSavedGame(name, [&](Engine::ServiceStatus, Engine::SavedGame game) {
    services.ReadSavedGame(game, [&](Engine::ServiceStatus, std::string b) { bytes = std::move(b); });
  });
  Step(world, 3);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const files[] = {"CritterSaveDataTest.sav", "statistics.sav", "savedPurchases.sav"};
  const std::string file = (data[0] & 8) != 0 ? std::string("currentQuests.sav") : files[data[0] % 3];
  const bool cloud = (data[0] & 4) != 0;
  const std::string bytes(Fuzz::Text(data + 1, size - 1));

  Fuzz::FuzzWorld fuzz;
  Engine::World& world = fuzz.world();
  const Engine::World::Scope current(world);
  fuzz.content.LoadAssets({{"Gems.json", Json::parse(R"({"type": "CurrencyPurchaseObject", "name": "Gems",
                                                         "payoutSubtype": "gems", "count": 150})")},
                          {"Q0.json", Json::parse(R"({"type": "CatchBugsQuest", "name": "Q0", "requiredAmount": 3, "reward": "Gems"})")},
                          {"Q1.json", Json::parse(R"({"type": "BeatLevelQuest", "name": "Q1", "requiredAmount": 1, "reward": "Gems"})")},
                          {"Q2.json", Json::parse(R"({"type": "NoDamageQuest", "name": "Q2", "requiredAmount": 1, "reward": "Gems"})")},
                          {"Pool.json", Json::parse(R"({"type": "QuestList", "name": "Pool", "quests": ["Q0", "Q1", "Q2"]})")},
                          {"Current.json", Json::parse(R"({"type": "SaveableQuestList", "name": "Current",
                                                           "saveFileName": "currentQuests.sav", "saveOn": 7})")}});
  Engine::GameServices* services = nullptr;
  if (cloud) {
    services = &Engine::InstallFolderGameServices(world, {fuzz.dataDir() / "services", "fuzz"});
    services->Authenticate({});
    Step(world, 2);
    services->OpenSavedGame(file, [&](Engine::ServiceStatus, Engine::SavedGame game) {
      services->CommitSavedGame(game, bytes, 60000, "fuzz", {});
    });
    Step(world, 3);
  } else {
    std::filesystem::create_directories(fuzz.dataDir());
    std::ofstream(DataSaveLoad::LocalPath(file), std::ios::binary) << bytes;
  }
  const std::string before = cloud ? CloudBytes(world, *services, file) : bytes;

  Engine::ObjectBuilder builder(world, &fuzz.content, "fuzz");
  builder.Build(Json::parse(R"({"name": "Saves", "components": [{"type": "ProjectPreferencesManager"},
      {"type": "StatisticsManager"},
      {"type": "IAPPurchaser", "purchaseObjects": ["Gems"], "saveOnChange": true, "loadSettings": "SocialSignIn"},
      {"type": "QuestManager", "currentQuests": "Current"},
      {"type": "CurrentQuestSelector", "currentQuests": "Current", "availableQuests": "Pool", "maxQuests": 3}]})"));
  builder.Finish();
  Step(world, 1);
  SocialIntegration::SignInCallback(cloud);
  for (int i = 0; i < 20 && DataSaveLoad::IsLoading(); ++i) Step(world, 1);
  const bool held = DataSaveLoad::IsHeld(file);

  // Everything the game saves, saved.
  if (ProjectPreferencesManager* progress = ProjectPreferencesManager::Instance()) progress->SaveData();
  Statistics::IncrementCritterStatistic("LadyBug");
  Statistics::Save();
  if (IAPPurchaser* wallet = IAPPurchaser::Instance()) wallet->SavePurchases();
  if (auto quests = fuzz.content.Find<Vesprin::Quests::SaveableQuestList>("Current")) {
    for (const auto& quest : *quests) quest->ProgressQuest(1);
    quests->SaveQuests();
  }
  Step(world, 8);

  if (held) {
    std::string after;
    if (cloud) {
      after = CloudBytes(world, *services, file);
    } else {
      std::ifstream in(DataSaveLoad::LocalPath(file), std::ios::binary);
      after.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (after != before) __builtin_trap();  // a copy that did not read was written over
  }
  world.Clear();
  return 0;
}
