#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace Engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
  static std::vector<SinkEntry> sinks;
  return sinks;
}

int nextSinkId = 1;
int captures = 0;

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& sinks = Sinks();
  if (sinks.empty()) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                 text.data());
    return;
  }
  // A sink may add or remove sinks while it runs: call a copy.
  const auto snapshot = sinks;
  for (const auto& entry : snapshot) entry.sink(level, text);
}

void Log::WarnOnce(std::string_view text) {
  // Warnings said without a world are said once per program; a world keeps its own list,
  // so a new world (a test, a new session) hears every warning afresh.
  static std::set<std::string, std::less<>> saidWithoutWorld;
  World* world = World::TryCurrent();
  auto& said = world ? world->warnedOnce_ : saidWithoutWorld;
  if (said.find(text) != said.end()) return;
  said.emplace(text);
  Warning(text);
}

bool Log::Capturing() { return captures > 0; }

int Log::AddSink(Sink sink) {
  const int id = nextSinkId++;
  Sinks().push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
      })) {
  ++captures;
}

LogCapture::~LogCapture() {
  --captures;
  Log::RemoveSink(sink_);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) {
    return l.level == level && l.text.find(text) != std::string::npos;
  }));
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace Engine
