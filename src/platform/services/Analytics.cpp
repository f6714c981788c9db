/*
 * Appends each analytics event as one line of JSON to a file and starts a new file once the old
 * one has grown large. Callers get the service through the current world and hear nothing back; a
 * line that cannot be written is only logged.
 */
#include "platform/services/Analytics.h"

#include <fstream>
#include <system_error>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"

namespace Engine {

AnalyticsService* AnalyticsService::Current() {
  World* world = World::TryCurrent();
  return world ? world->FindService<AnalyticsService>() : nullptr;
}

FileAnalytics::FileAnalytics(std::filesystem::path folder) : file_(std::move(folder) / "events.jsonl") {}

void FileAnalytics::CustomEvent(const std::string& name, const Json& parameters) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::uintmax_t size = std::filesystem::file_size(file_, ec);
  // A file that does not exist yet sets ec, so the first event skips the rotation. The size is
  // taken before the append, so the last line may carry a file past kRotateBytes.
  if (!ec && size >= kRotateBytes) {
    std::filesystem::path older = file_;
    // Only the last extension is replaced: events.jsonl becomes events.1.jsonl.
    older.replace_extension(".1.jsonl");
    std::filesystem::rename(file_, older, ec);
  }
  Json line = Json::object();
  line["event"] = name;
  line["parameters"] = parameters;
  line["utc"] = Clock::UtcText(Clock::UtcNow());
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << DumpJson(line) << '\n';
  // A full disk shows only when the line leaves the buffer.
  out.flush();
  if (!out) Log::WarnOnce("The analytics events cannot be written to " + file_.string() + "; \"" + name + "\" is lost");
}

FileAnalytics& InstallFileAnalytics(World& world) {
  const World::Scope current(world);
  auto analytics = std::make_unique<FileAnalytics>(AppFolders::Current().DataDir() / "analytics");
  FileAnalytics& installed = *analytics;
  world.InstallService<AnalyticsService>(std::move(analytics));
  return installed;
}

}  // namespace Engine
