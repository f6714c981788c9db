/*
 * Writes the run's trace as one JSON object per line, to a file or to standard output. The
 * constructor opens the target and then registers a log sink, so log lines arrive through LogLine;
 * the other public writers are called directly. They all build on Stamp and end in Write, which
 * stops for good after the first failure.
 */
#include "app/Trace.h"

#include <cmath>

#include "platform/core/Time.h"

Trace::Trace(const std::string& target) : target_(target == "-" ? "standard output" : target) {
  // An empty target means no trace: nothing is opened, Write does nothing and ok() stays true.
  if (target.empty()) return;
  if (target == "-") {
    out_ = stdout;
  } else {
    out_ = std::fopen(target.c_str(), "w");
    if (!out_) {
      std::fprintf(stderr, "critterloop: cannot write the trace to %s\n", target.c_str());
      failed_ = true;
      return;
    }
    ownsFile_ = true;
  }
  sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) { LogLine(level, text); });
}

Trace::~Trace() { Close(); }

// Removes the sink first, so no log line can reach a closed file. A second call finds nothing open
// and just repeats the result. Standard output is flushed, not closed, as it is not owned here.
bool Trace::Close() {
  if (sink_) Engine::Log::RemoveSink(sink_);
  sink_ = 0;
  if (!out_) return ok();
  const bool closed = ownsFile_ ? std::fclose(out_) == 0 : std::fflush(out_) == 0;
  out_ = nullptr;
  if (!closed) Fail("closing it");
  return ok();
}

// Prints straight to standard error; a log line would come back through the sink into Write.
void Trace::Fail(const char* what) {
  if (!failed_) std::fprintf(stderr, "critterloop: the trace to %s failed while %s; it is incomplete\n", target_.c_str(), what);
  failed_ = true;
}

void Trace::Write(Engine::Json line) {
  if (!out_ || failed_) return;
  std::string text = Engine::DumpJson(line);
  text += '\n';
  // Flushed line by line, so that a run that crashes still leaves every line before it.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) Fail("writing");
}

namespace {
Engine::Json Stamp() {
  Engine::Json line = Engine::Json::object();
  line["frame"] = Engine::Time::frameCount();
  // Microseconds are plenty, and spare the reader float noise such as 0.016666667535.
  line["t"] = std::round(Engine::Time::timeAsDouble() * 1e6) / 1e6;
  return line;
}
}  // namespace

void Trace::LogLine(Engine::LogLevel level, std::string_view text) {
  Engine::Json line = Stamp();
  line["level"] = std::string(Engine::LogLevelName(level));
  line["text"] = std::string(text);
  Write(std::move(line));
}

void Trace::Dump(std::string_view path, const Engine::Json& state) {
  Engine::Json line = Stamp();
  line["dump"] = std::string(path);
  line["state"] = state;
  Write(std::move(line));
}

void Trace::Files(const Engine::Json& files) {
  Engine::Json line = Stamp();
  line["files"] = files;
  Write(std::move(line));
}

// Rounds to a thousandth of a millisecond: 16.66671 becomes 16.667.
void Trace::FrameTime(double milliseconds) {
  Engine::Json line = Stamp();
  line["frameMs"] = std::round(milliseconds * 1000.0) / 1000.0;
  Write(std::move(line));
}

void Trace::Event(std::string_view name, const Engine::Json& args) {
  Engine::Json line = Stamp();
  line["event"] = std::string(name);
  line["args"] = args;
  Write(std::move(line));
}
