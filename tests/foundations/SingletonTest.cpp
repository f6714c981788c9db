#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundations/pool/ObjectPool.h"
#include "gameflow/GameManager.h"
#include "platform/assets/ObjectBuilder.h"
#include "support/TestWorld.h"

using Engine::GameObject;
using Engine::Json;

namespace {

// Two worlds in one process, as two tests running side by side or a test beside a benchmark
// have them: the fixture's and a second one on the same content.
class SingletonTest : public TestSupport::TestWorld {
 protected:
  SingletonTest() {
    world.projectSettings().tags = {"Untagged", "LadyBug"};
    content.LoadAssets({{"LadyBug.json", Json::parse(R"({"type": "Template", "name": "LadyBug", "tag": "LadyBug"})")}});
  }
  ~SingletonTest() override {
    std::error_code ec;
    std::filesystem::remove_all(otherDir, ec);
  }

  // The game's managers and a pool of two ladybugs, built in the given world.
  static void BuildManagers(Engine::World& in, Engine::Content& content) {
    const Engine::World::Scope current(in);
    Engine::ObjectBuilder builder(in, &content, "test");
    builder.Build(Json::parse(R"({"name": "Game", "components": [{"type": "GameManager"}]})"));
    builder.Build(Json::parse(R"({"name": "Pool", "components": [{"type": "ObjectPool",
        "itemsToPool": [{"amountToPool": 2, "objectToPool": "LadyBug"}]}]})"));
    builder.Finish();
  }
  static Engine::WorldDef OtherDefinition(Engine::Content& content, const std::filesystem::path& dir) {
    Engine::WorldDef def;
    def.content = &content;
    def.dataDir = dir;
    def.seed = 2;
    return def;
  }

  std::filesystem::path otherDir = dataDir.string() + "-other";
};

TEST_F(SingletonTest, TwoWorldsEachSeeOnlyTheirOwnGameManagerAndPool) {
  BuildManagers(world, content);
  Engine::World other(OtherDefinition(content, otherDir));
  other.projectSettings().tags = world.projectSettings().tags;
  BuildManagers(other, content);
  other.Step(1.0f / 60.0f);
  Step();

  ASSERT_TRUE(world.Find("/Game") && other.Find("/Game") && world.Find("/Pool") && other.Find("/Pool"))
      << "neither world's managers took the other's for a second copy";
  GameManager* ownGame = world.Find("/Game")->GetComponent<GameManager>();
  GameManager* otherGame = other.Find("/Game")->GetComponent<GameManager>();
  ObjectPool* ownPool = world.Find("/Pool")->GetComponent<ObjectPool>();
  ObjectPool* otherPool = other.Find("/Pool")->GetComponent<ObjectPool>();
  {
    const Engine::World::Scope current(world);
    EXPECT_EQ(GameManager::Instance(), ownGame);
    EXPECT_EQ(ObjectPool::Instance(), ownPool);
    GameObject* bug = ObjectPool::Instance()->GetPooledObject("LadyBug");
    ASSERT_TRUE(bug);
    EXPECT_EQ(&bug->world(), &world);
  }
  {
    const Engine::World::Scope current(other);
    EXPECT_EQ(GameManager::Instance(), otherGame);
    EXPECT_EQ(ObjectPool::Instance(), otherPool);
  }

  // Inside one world the rules stand: a second manager removes itself, a newer pool serves.
  BuildManagers(world, content);
  Step();
  const Engine::World::Scope current(world);
  EXPECT_EQ(GameManager::Instance(), ownGame);
  EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_NE(ObjectPool::Instance(), ownPool);
  EXPECT_EQ(&ObjectPool::Instance()->gameObject().world(), &world);

  // The other world's managers go with it; this world's stay.
  Engine::Destroy(&otherGame->gameObject());
  other.Step(1.0f / 60.0f);
  EXPECT_EQ(SingleInstances::Of<GameManager>(&other), nullptr);
  EXPECT_EQ(GameManager::Instance(), ownGame);
}

}  // namespace
