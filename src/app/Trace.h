#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

/// The headless run's trace: one JSON object per line, for every log line, state dump and
/// game event, stamped with the frame number and the game time. While it is open, log lines
/// go to the trace instead of standard error.
class Trace {
 public:
  /// Opens the trace: "-" is standard output. A file that cannot be opened is reported on
  /// standard error and the trace stays closed.
  explicit Trace(const std::string& target);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool open() const { return out_ != nullptr; }
  void LogLine(Engine::LogLevel level, std::string_view text);
  void Dump(std::string_view path, const Engine::Json& state);
  void Event(std::string_view name, const Engine::Json& args);

 private:
  void Write(Engine::Json line);

  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
  int sink_ = 0;
};
