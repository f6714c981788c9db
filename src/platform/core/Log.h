#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error": the level as the trace writes it.
std::string_view LogLevelName(LogLevel level);

/// The one logger of the program. Every line goes to every sink; with no sink added, lines
/// go to standard error. Main thread only, like the rest of the game.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);
  /// A warning said once only in the life of the current world (once per program without
  /// one): for a fault that would otherwise repeat every frame, such as a missing picture.
  static void WarnOnce(std::string_view text);

  /// Adds a sink; the returned id removes it. While any sink is present the standard error
  /// fallback is silent.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  /// True while a LogCapture collects lines: errors then are what a test expects, so a
  /// failed guard does not stop a debug build (see Guard.h).
  static bool Capturing();
};

/// Collects every log line while it lives and keeps it off standard error: tests use it to
/// switch expected error lines off explicitly and to check their texts.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  /// How many lines of this level contain the given text.
  int Count(LogLevel level, std::string_view text) const;
  bool Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
  /// How many lines of this level there are.
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int sink_;
  std::vector<Line> lines_;
};

}  // namespace Engine
