#include "app/GameSession.h"

#include "app/GameTypes.h"
#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/net/NetworkClock.h"
#include "platform/physics/box2d/Box2DPhysics.h"
#include "platform/services/Analytics.h"
#include "platform/services/FolderGameServices.h"
#include "platform/services/HouseAdverts.h"
#include "platform/services/Links.h"
#include "platform/services/LocalNotifications.h"
#include "platform/sdl/SdlCameraCapture.h"
#include "platform/sdl/SdlLinkOpener.h"
#include "platform/services/ShareSheet.h"

#include "platform/services/OnlineGameServices.h"

#include <cstdlib>

namespace {

/// The time server a run asks: the one given, none, or by default the project's in the
/// window and none in a headless run, so that a replay reads the dates --now gives.
std::optional<Engine::TimeServer> ChooseTimeServer(const CommandLine& options, const Engine::ProjectSettings& project) {
  switch (options.timeServerChoice) {
    case CommandLine::TimeServerChoice::Given: return options.timeServer;
    case CommandLine::TimeServerChoice::None: return std::nullopt;
    case CommandLine::TimeServerChoice::Default: break;
  }
  if (options.headless || project.timeServer.empty()) return std::nullopt;
  auto server = Engine::TimeServer::Parse(project.timeServer);
  if (!server)
    Engine::Log::Error("content/project.json: field \"timeServer\": expected HOST or HOST:PORT, got the string \"" +
                       project.timeServer + "\"; the device clock is used");
  return server;
}

/// The online services' password: $CRITTERLOOP_SERVICES_PASSWORD, or the first line of
/// --services-password-file. Empty when neither is given (a kept secret is used then);
/// nothing when the file was given and cannot be read.
std::optional<std::string> ServicesPassword(const CommandLine& options) {
  if (options.servicesPasswordFile.empty()) {
    const char* password = std::getenv("CRITTERLOOP_SERVICES_PASSWORD");
    return std::string(password ? password : "");
  }
  auto text = Engine::AtomicFile::Read(options.servicesPasswordFile, 4096);
  if (!text) {
    Engine::Log::Error("The services password file " + options.servicesPasswordFile +
                       " cannot be read; playing signed out");
    return std::nullopt;
  }
  if (const auto newline = text->find_first_of("\r\n"); newline != std::string::npos) text->resize(newline);
  return text;
}

}  // namespace

GameSession::~GameSession() {
  if (world_) world_->Clear();
}

bool GameSession::Start(const CommandLine& options, const std::string& defaultScene) {
  RegisterGameTypes(content_.types());
  const std::filesystem::path contentDir = options.contentDir.empty() ? CRITTERLOOP_CONTENT_DIR : options.contentDir;
  content_.Load(contentDir);  // bad files are error lines; the rest of the content still runs

  Engine::WorldDef def;
  def.content = &content_;
  def.dataDir = options.dataDir;
  def.artFolder = contentDir / "art";
  def.soundFolder = CRITTERLOOP_SOUND_DIR;
  def.seed = options.seed;
  def.seedFromGame = !options.headless && !options.seedGiven;
  def.deviceId = options.deviceId;
  world_ = std::make_unique<Engine::World>(std::move(def));
  const std::filesystem::path dataDir = world_->Service<Engine::AppFolders>().DataDir();
  folderLock_ = std::make_unique<Engine::AppFolders::FolderLock>(dataDir);
  if (folderLock_->state() == Engine::AppFolders::FolderLock::State::Busy) {
    Engine::Log::Error("Another critterloop is playing on the data folder " + dataDir.string() +
                       "; close it first, or give this one a folder of its own with --data-dir");
    return false;
  }
  Engine::InstallBox2DPhysics(*world_);
  // Before the scene: its first Awake may already look at the date or sign the player in.
  if (options.now) world_->Service<Engine::WorldClock>().FixStart(*options.now);
  if (options.services == CommandLine::Services::Folder)
    Engine::InstallFolderGameServices(*world_, {options.servicesDir, options.servicesUser});
  if (options.services == CommandLine::Services::Online) {
    if (auto password = ServicesPassword(options))
      Engine::InstallOnlineGameServices(*world_, {options.servicesUrl, options.servicesUser, std::move(*password), {}});
  }
  if (!options.noAnalytics) Engine::InstallFileAnalytics(*world_);
  if (!options.noAdverts) Engine::InstallHouseAdverts(*world_);
  InstallNotifications(options);
  Engine::InstallSdlCameraCapture(*world_);
  world_->InstallService<Engine::ShareSheet>(std::make_unique<Engine::PicturesFolderShare>(*world_, options.picturesDir));
  // A headless run is a test or a replay: it clicks links without a browser coming up.
  if (options.noLinks || options.headless) Engine::InstallLinkOpener(*world_, std::make_unique<Engine::NoLinks>());
  else Engine::InstallLinkOpener(*world_, std::make_unique<Engine::SdlLinkOpener>());
  world_->Service<Engine::NetworkClock>().UseServer(ChooseTimeServer(options, world_->projectSettings()));
  return world_->LoadSceneNow(options.scene.empty() ? defaultScene : options.scene);
}

void GameSession::InstallNotifications(const CommandLine& options) {
  using Kind = CommandLine::Notifications;
  Kind kind = options.notifications;
  if (kind == Kind::Default) kind = options.headless ? Kind::Folder : Kind::Desktop;
  const std::filesystem::path folder = Engine::NotificationsFolder(*world_);
  if (kind == Kind::Folder) {
    Engine::InstallLocalNotifications(*world_, std::make_unique<Engine::FolderNotifications>(*world_, folder));
  } else if (kind == Kind::Desktop) {
    Engine::DesktopNotifications::Options desktop;
    // A reminder's timer starts this same program on this data folder.
    std::error_code ec;
    desktop.program = std::filesystem::read_symlink("/proc/self/exe", ec);
    desktop.dataDir = world_->Service<Engine::AppFolders>().DataDir();
    desktop.handToSessionManager = !options.headless;
    Engine::InstallLocalNotifications(*world_, std::make_unique<Engine::DesktopNotifications>(*world_, folder, desktop));
  }
}

bool ReportFailedWrites(Engine::World& world) {
  const auto& failed = world.Service<Engine::FailedWrites>().files;
  if (failed.empty()) return true;
  std::string names;
  for (const auto& file : failed) names += (names.empty() ? "" : ", ") + file.string();
  Engine::Log::Error(std::to_string(failed.size()) + " file write" + (failed.size() == 1 ? "" : "s") +
                     " did not reach the disk in this run: " + names);
  return false;
}
