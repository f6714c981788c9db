#include "app/Script.h"

#include "platform/assets/Content.h"
#include "platform/core/reflection/Fields.h"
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
    } else if (a.contains("touch") || a.contains("stroke")) {
      // A touch is one finger event; a stroke is a finger going down on its first point,
      // moving through one point a frame, and lifting a frame after the last.
      const bool world = a.value("world", false);
      const int finger = a.value("finger", 0);
      auto point = [&](const Engine::Json& j, Engine::Vector2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
      };
      auto touch = [&](const std::string& phase, Engine::Vector2 at) {
        ScriptAction t;
        t.kind = ScriptAction::Kind::Touch;
        t.number = number;
        t.phase = phase;
        t.at = at;
        t.world = world;
        t.finger = finger;
        script.actions_.push_back(t);
      };
      auto wait = [&] {
        ScriptAction w;
        w.kind = ScriptAction::Kind::WaitFrames;
        w.number = number;
        w.frames = 1;
        script.actions_.push_back(w);
      };
      if (a.contains("touch")) {
        const std::string phase = a["touch"].is_string() ? a["touch"].get<std::string>() : "";
        Engine::Vector2 at;
        if (phase != "down" && phase != "move" && phase != "up") {
          Engine::Log::Error(where + "field \"touch\": expected \"down\", \"move\" or \"up\", got " +
                             Engine::DescribeJson(a["touch"]));
        } else if (!point(a.value("at", Engine::Json()), at)) {
          Engine::Log::Error(where + "field \"at\": expected a point [x, y], got " +
                             Engine::DescribeJson(a.value("at", Engine::Json())));
        } else {
          touch(phase, at);
        }
        continue;
      }
      const Engine::Json& points = a["stroke"];
      std::vector<Engine::Vector2> path;
      bool ok = points.is_array() && !points.empty();
      for (std::size_t i = 0; ok && i < points.size(); ++i) {
        Engine::Vector2 p;
        ok = point(points[i], p);
        path.push_back(p);
      }
      if (!ok) {
        Engine::Log::Error(where + "field \"stroke\": expected a list of points [[x, y], ...], got " +
                           Engine::DescribeJson(points));
        continue;
      }
      touch("down", path.front());
      for (std::size_t i = 1; i < path.size(); ++i) {
        wait();
        touch("move", path[i]);
      }
      wait();
      touch("up", path.back());
      wait();
      continue;
    } else if (a.contains("spawn")) {
      action.kind = ScriptAction::Kind::Spawn;
      if (!a["spawn"].is_object()) {
        Engine::Log::Error(where + "field \"spawn\": expected an object description, got " +
                           Engine::DescribeJson(a["spawn"]));
        continue;
      }
      action.spec = a["spawn"];
    } else {
      Engine::Log::Error(where + "unknown action; expected one of waitFrames, waitSeconds, call, dump, touch, stroke, spawn");
      continue;
    }
    script.actions_.push_back(std::move(action));
  }
  return script;
}
