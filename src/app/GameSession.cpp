#include "app/GameSession.h"

#include "app/GameTypes.h"
#include "platform/files/AppFolders.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/random/Random.h"
#include "platform/render/Art.h"

GameSession::~GameSession() {
  if (world_) world_->Clear();
}

bool GameSession::Start(const CommandLine& options, const std::string& defaultScene) {
  if (!options.dataDir.empty()) Engine::AppFolders::SetOverride(options.dataDir);
  Engine::PlayerPrefs::Reload();
  Engine::Random::InitState(options.seed);

  RegisterGameTypes(content_.types());
  const std::filesystem::path contentDir = options.contentDir.empty() ? CRITTERLOOP_CONTENT_DIR : options.contentDir;
  content_.Load(contentDir);  // bad files are error lines; the rest of the content still runs
  Engine::Art::SetFolder(contentDir / "art");

  world_ = std::make_unique<Engine::World>(&content_);
  content_.Attach(*world_);
  Engine::Input::Attach(*world_);
  return world_->LoadSceneNow(options.scene.empty() ? defaultScene : options.scene);
}
