#include "app/Script.h"

#include "platform/assets/Content.h"
#include "platform/assets/Fields.h"
#include "platform/core/Log.h"

namespace {

std::string Where(const std::string& label, int number) {
  return "script " + label + ": action " + std::to_string(number) + ": ";
}

}  // namespace

Script Script::Load(const std::string& file) {
  Engine::LoadContext ctx;
  ctx.file = "script " + file;
  auto j = Engine::ReadJsonFile(file, ctx);
  if (!j) {
    ctx.Report();
    return {};
  }
  return FromJson(*j, file);
}

Script Script::FromJson(const Engine::Json& j, const std::string& label) {
  Script script;
  const Engine::Json* list = &j;
  if (j.is_object() && j.contains("actions")) list = &j["actions"];
  if (!list->is_array()) {
    Engine::Log::Error("script " + label + ": expected a list of actions or {\"actions\": [...]}, got " +
                       Engine::DescribeJson(*list));
    return script;
  }
  int number = 0;
  for (const auto& a : *list) {
    ++number;
    ScriptAction action;
    action.number = number;
    const std::string where = Where(label, number);
    if (!a.is_object()) {
      Engine::Log::Error(where + "expected an object such as {\"waitFrames\": 1}, got " + Engine::DescribeJson(a));
      continue;
    }
    if (a.contains("waitFrames")) {
      const auto& n = a["waitFrames"];
      if (!n.is_number_integer() || n.get<long long>() < 0) {
        Engine::Log::Error(where + "field \"waitFrames\": expected a whole number of frames, got " +
                           Engine::DescribeJson(n));
        continue;
      }
      action.kind = ScriptAction::Kind::WaitFrames;
      action.frames = static_cast<int>(n.get<long long>());
    } else if (a.contains("waitSeconds")) {
      const auto& s = a["waitSeconds"];
      if (!s.is_number() || s.get<double>() < 0.0) {
        Engine::Log::Error(where + "field \"waitSeconds\": expected seconds, got " + Engine::DescribeJson(s));
        continue;
      }
      action.kind = ScriptAction::Kind::WaitSeconds;
      action.seconds = s.get<double>();
    } else if (a.contains("call")) {
      action.kind = ScriptAction::Kind::Call;
      if (!a["call"].is_string() || a["call"].get<std::string>().empty()) {
        Engine::Log::Error(where + "field \"call\": expected \"Type.Operation\", got " + Engine::DescribeJson(a["call"]));
        continue;
      }
      if (!a.contains("target") || !a["target"].is_string()) {
        Engine::Log::Error(where + "field \"target\": expected an object path such as \"/Probe\", got " +
                           Engine::DescribeJson(a.value("target", Engine::Json())));
        continue;
      }
      action.call = a["call"].get<std::string>();
      action.target = a["target"].get<std::string>();
      if (a.contains("args")) action.args = a["args"].is_array() ? a["args"] : Engine::Json::array({a["args"]});
    } else if (a.contains("dump")) {
      action.kind = ScriptAction::Kind::Dump;
      if (!a["dump"].is_string()) {
        Engine::Log::Error(where + "field \"dump\": expected an object path, got " + Engine::DescribeJson(a["dump"]));
        continue;
      }
      action.target = a["dump"].get<std::string>();
    } else {
      Engine::Log::Error(where + "unknown action; expected one of waitFrames, waitSeconds, call, dump");
      continue;
    }
    script.actions_.push_back(std::move(action));
  }
  return script;
}
