#include "app/Trace.h"

#include <cmath>

#include "platform/core/Time.h"

Trace::Trace(const std::string& target) {
  if (target.empty()) return;
  if (target == "-") {
    out_ = stdout;
  } else {
    out_ = std::fopen(target.c_str(), "w");
    if (!out_) {
      std::fprintf(stderr, "critterloop: cannot write the trace to %s\n", target.c_str());
      return;
    }
    ownsFile_ = true;
  }
  sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) { LogLine(level, text); });
}

Trace::~Trace() {
  if (sink_) Engine::Log::RemoveSink(sink_);
  if (ownsFile_) std::fclose(out_);
  else if (out_) std::fflush(out_);
}

void Trace::Write(Engine::Json line) {
  if (!out_) return;
  const std::string text = line.dump(-1, ' ', false, Engine::Json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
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

void Trace::Event(std::string_view name, const Engine::Json& args) {
  Engine::Json line = Stamp();
  line["event"] = std::string(name);
  line["args"] = args;
  Write(std::move(line));
}
