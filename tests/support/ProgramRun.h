#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace TestSupport {

/// What a run of the real program left: how it ended, its trace and log lines, and the most
/// memory any program run so far by this test took.
struct ProgramRun {
  int exitCode = -1;   // -1 when it did not exit by itself
  int signal = 0;      // the signal that ended it, 0 when it exited
  std::vector<Engine::Json> lines;  // the trace lines, parsed
  std::string raw;                  // everything it printed
  long peakKilobytes = 0;

  /// Whether the output holds the text, as printed or inside a trace line's "text".
  bool Has(const std::string& text) const {
    if (raw.find(text) != std::string::npos) return true;
    for (const auto& line : lines) {
      if (line.is_object() && line.contains("text") && line["text"].is_string() &&
          line["text"].get_ref<const std::string&>().find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  /// The state of the component of that type in the last dump of the object at `path`
  /// (null when there is none).
  Engine::Json LastDumped(const std::string& path, const std::string& type) const {
    Engine::Json state;
    for (const Engine::Json& line : lines) {
      if (line.value("dump", "") != path) continue;
      for (const Engine::Json& c : line["state"]["components"])
        if (c["type"] == type) state = c;
    }
    return state;
  }
};

/// Where the runner scenarios are.
inline const std::string kScenarios = std::string(CRITTERLOOP_TEST_DIR) + "/scenarios/";

/// The program under test: the build's critterloop, or the one CRITTERLOOP_PROGRAM names
/// (to try the same runs on another build).
inline std::string ProgramPath() {
  const char* other = std::getenv("CRITTERLOOP_PROGRAM");
  return other && *other ? other : CRITTERLOOP_BINARY;
}

/// Runs the real program, as a player or a replay would, with its own data folder unless
/// the arguments give one, and reads everything it prints.
inline ProgramRun RunProgram(const std::string& args) {
  const auto dataDir =
      std::filesystem::temp_directory_path() / ("critterloop-runner-" + std::to_string(::getpid()));
  const bool ownData = args.find("--data-dir") == std::string::npos;
  const std::string command = ProgramPath() + (ownData ? " --data-dir " + dataDir.string() : "") +
                              " " + args + " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.raw += buffer.data();
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The shell passes a killed program's end on as 128 + its signal.
  if (run.exitCode > 128) run.signal = run.exitCode - 128;
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  rusage usage{};
  if (::getrusage(RUSAGE_CHILDREN, &usage) == 0) run.peakKilobytes = usage.ru_maxrss;
  std::size_t start = 0;
  while (start < run.raw.size()) {
    const auto end = run.raw.find('\n', start);
    const std::string line = run.raw.substr(start, end - start);
    if (!line.empty() && line.front() == '{') run.lines.push_back(Engine::Json::parse(line, nullptr, false));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (ownData) std::filesystem::remove_all(dataDir);
  return run;
}

}  // namespace TestSupport
