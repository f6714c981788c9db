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
  /// standard error, and the trace stays closed and not ok.
  explicit Trace(const std::string& target);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool open() const { return out_ != nullptr; }
  /// False once a line could not be written (a full disk): the run then fails, since a trace
  /// that lost lines is no record of it. Said once on standard error when it happens.
  bool ok() const { return !failed_; }
  /// Closes the file; false (and said on standard error) when its last lines did not reach
  /// the disk. The destructor closes it too.
  bool Close();
  void LogLine(Engine::LogLevel level, std::string_view text);
  void Dump(std::string_view path, const Engine::Json& state);
  /// The data folder's files: {"files": {"NAME": contents, ...}}.
  void Files(const Engine::Json& files);
  void Event(std::string_view name, const Engine::Json& args);
  /// How long a frame's step took in real time: {"frame": F, "t": T, "frameMs": MS}.
  void FrameTime(double milliseconds);

 private:
  void Write(Engine::Json line);

  void Fail(const char* what);

  std::string target_;
  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
  bool failed_ = false;
  int sink_ = 0;
};
