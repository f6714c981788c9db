/*
 * Turns a JSON script into the flat list of actions that a player later runs in order.
 * Script::Load reads a file and hands its JSON to Script::FromJson, which numbers the entries and
 * gives each object to its own ActionReader. The reader finds the one key that names the kind,
 * reads the fields through Fields and appends to the script's list. Strokes are unrolled here into
 * touches and one-frame waits, so the player needs no notion of them. Errors gather in one
 * LoadContext per entry, and an entry with an error appends nothing while the others still load.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/reflection/Fields.h"
#include "platform/input/KeyCodec.h"

namespace {

using Engine::Fields;
using Engine::Json;
using Engine::Range;
using Engine::Vector2;

// Far more than any run steps (--frames stops at the same), and well inside an int.
constexpr int kMaxWaitFrames = 100000000;
// A day of game time.
constexpr double kMaxWaitSeconds = 86400.0;
// Fingers a script may use: the mouse is 0, real fingers take the smallest free ids.
constexpr int kMaxFinger = 99;

/// The keys that say what an action does; an action has exactly one of them.
constexpr std::array<std::string_view, 13> kKinds = {"waitFrames", "waitSeconds", "call",     "dump",
                                                     "touch",      "stroke",      "strokes",  "wheel",
                                                     "spawn",      "services",    "files",    "key",
                                                     "focus"};
// Notches the wheel may turn in one action: far more than a hand turns it.
constexpr double kMaxWheel = 1000.0;
/// What a services action does; it does one of them.
constexpr std::array<std::string_view, 3> kServicesControls = {"fail", "delayFrames", "signIn"};

enum class TouchPhaseKey { Down, Move, Up };

}  // namespace

namespace Engine {
// Gives Fields the words a script uses for a touch phase. The specialization has to stand in
// Engine, outside the unnamed namespace, and ahead of the first read of a TouchPhaseKey, which
// would otherwise instantiate the general template.
template <>
struct FieldCodec<TouchPhaseKey> : EnumCodecBase<TouchPhaseKey, FieldCodec<TouchPhaseKey>> {
  static constexpr std::pair<TouchPhaseKey, std::string_view> names[] = {
      {TouchPhaseKey::Down, "down"}, {TouchPhaseKey::Move, "move"}, {TouchPhaseKey::Up, "up"}};
};
}  // namespace Engine

namespace {

/// Reads one action object into the list (a stroke becomes several), reporting into ctx.
class ActionReader {
 public:
  ActionReader(const Json& a, int number, Engine::LoadContext& ctx, std::vector<ScriptAction>& out)
      : a_(a), number_(number), ctx_(ctx), out_(out) {}

  // Finds which kind keys the object holds, fills one ScriptAction for that kind and appends it
  // only if no error came up. ReadTouch and ReadStrokes append for themselves, so those branches
  // return early.
  void Read() {
    std::vector<std::string_view> kinds;
    for (const auto kind : kKinds) {
      if (a_.contains(kind)) kinds.push_back(kind);
    }
    if (kinds.empty()) {
      ctx_.Error("", "unknown action; expected one of waitFrames, waitSeconds, call, dump, files, touch, stroke, "
                     "strokes, wheel, key, focus, spawn, services");
      return;
    }
    if (kinds.size() > 1) {
      // Joins the names in the order of kKinds, not of the file: touch, wheel and key together
      // read as "touch", "wheel" and "key".
      std::string list;
      for (std::size_t i = 0; i < kinds.size(); ++i)
        list += (i == 0 ? "" : (i + 1 == kinds.size() ? " and " : ", ")) + ("\"" + std::string(kinds[i]) + "\"");
      ctx_.Error("", "an action does one thing, but this one has " + list);
      return;
    }
    // The error count before reading is the mark for success: the action is kept only if nothing
    // was added since, whatever the context already held.
    const std::size_t errorsBefore = ctx_.errors.size();
    Fields fields = Fields::Loader(a_, ctx_);
    const std::string_view kind = kinds.front();
    ScriptAction action;
    action.number = number_;
    if (kind == "waitFrames") {
      action.kind = ScriptAction::Kind::WaitFrames;
      fields("waitFrames", action.frames, Range<int>{0, kMaxWaitFrames});
    } else if (kind == "waitSeconds") {
      action.kind = ScriptAction::Kind::WaitSeconds;
      fields("waitSeconds", action.seconds, Range<double>{0.0, kMaxWaitSeconds});
    } else if (kind == "call") {
      action.kind = ScriptAction::Kind::Call;
      fields.Required("call", action.call).Required("target", action.target)("args", action.args);
      // Checked only when the reads above added no error, so a key that already failed does not
      // get a second message.
      if (action.call.empty() && ctx_.errors.size() == errorsBefore)
        ctx_.Error("call", "expected \"Type.Operation\", got the string \"\"");
      // One argument may stand alone; the call takes a list.
      if (!action.args.is_array()) action.args = Json::array({action.args});
    } else if (kind == "dump") {
      action.kind = ScriptAction::Kind::Dump;
      fields.Required("dump", action.target);
    } else if (kind == "files") {
      action.kind = ScriptAction::Kind::Files;
      // The presence of the key selects the action; its value goes into a local and is not stored.
      bool files = true;
      fields("files", files);
    } else if (kind == "key") {
      action.kind = ScriptAction::Kind::Key;
      fields.Required("key", action.key);
    } else if (kind == "focus") {
      action.kind = ScriptAction::Kind::Focus;
      fields.Required("focus", action.focus);
    } else if (kind == "spawn") {
      action.kind = ScriptAction::Kind::Spawn;
      fields.Required("spawn", action.spec);
      // The description is kept as raw JSON, so that it is an object has to be checked here; its
      // contents are left to the moment the player builds it.
      if (!action.spec.is_object() && ctx_.errors.size() == errorsBefore)
        ctx_.Error("spawn", "an object description", action.spec);
    } else if (kind == "wheel") {
      action.kind = ScriptAction::Kind::Wheel;
      // The notches travel in the seconds field, from -1000 to 1000 with the sign as the
      // direction, and ScriptPlayer takes them from there.
      fields("wheel", action.seconds, Range<double>{-kMaxWheel, kMaxWheel});
    } else if (kind == "strokes") {
      ReadStrokes(fields);
      return;
    } else if (kind == "services") {
      action.kind = ScriptAction::Kind::Services;
      Json body;
      fields.Required("services", body);
      if (ctx_.errors.size() == errorsBefore) ReadServices(body, action);
    } else {
      ReadTouch(fields, kind == "stroke");
      return;
    }
    // Has to follow the reads, since a key counts as known by having been asked for.
    fields.WarnUnknownKeys();
    if (ctx_.errors.size() == errorsBefore) out_.push_back(std::move(action));
  }

 private:
  // A touch is one finger event; a stroke is a finger going down on its first point, moving
  // through one point a frame, and lifting a frame after the last (a brisk one lifts in the
  // frame of its last point, as a quick flick released at once does).
  void ReadTouch(Fields& fields, bool stroke) {
    const std::size_t errorsBefore = ctx_.errors.size();
    bool world = false;
    bool brisk = false;
    int finger = 0;
    TouchPhaseKey phase = TouchPhaseKey::Down;
    Vector2 at;
    std::vector<Vector2> path;
    fields("world", world)("finger", finger, Range<int>{0, kMaxFinger});
    if (stroke) {
      fields.Required("stroke", path)("brisk", brisk);
      if (path.empty() && ctx_.errors.size() == errorsBefore)
        ctx_.Error("stroke", "expected a list of points [[x, y], ...], got an empty list");
    } else {
      fields.Required("touch", phase).Required("at", at);
    }
    fields.WarnUnknownKeys();
    // Leaves before anything is appended, so a stroke with a bad field never puts a finger down
    // without its lift.
    if (ctx_.errors.size() != errorsBefore) return;

    // Appends one finger event. The phase is stored as the word that ScriptPlayer::Do compares, so
    // the spellings here and there must agree.
    auto touch = [&](TouchPhaseKey p, Vector2 where) {
      ScriptAction t;
      t.kind = ScriptAction::Kind::Touch;
      t.number = number_;
      t.phase = p == TouchPhaseKey::Down ? "down" : p == TouchPhaseKey::Move ? "move" : "up";
      t.at = where;
      t.world = world;
      t.finger = finger;
      out_.push_back(t);
    };
    // Appends a one-frame wait under the same number as the touches, since they all come from one
    // entry of the script.
    auto wait = [&] {
      ScriptAction w;
      w.kind = ScriptAction::Kind::WaitFrames;
      w.number = number_;
      w.frames = 1;
      out_.push_back(w);
    };
    if (!stroke) {
      touch(phase, at);
      return;
    }
    // Points A, B, C become: down A, wait, move B, wait, move C, wait, up C, wait, which is four
    // frames. A brisk stroke drops the third wait, so move C and up C share a frame. A brisk
    // stroke of a single point goes down and up in the same frame.
    touch(TouchPhaseKey::Down, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
      wait();
      touch(TouchPhaseKey::Move, path[i]);
    }
    if (!brisk) wait();
    touch(TouchPhaseKey::Up, path.back());
    // Keeps the next action out of the frame of the lift; without it a following stroke with the
    // same finger would go down in the frame it went up.
    wait();
  }

  // Several fingers together: all go down in one frame, each moves on to its next point every
  // frame, and all lift a frame after the longest path's last point.
  void ReadStrokes(Fields& fields) {
    const std::size_t errorsBefore = ctx_.errors.size();
    bool world = false;
    std::vector<std::vector<Vector2>> paths;
    std::vector<int> fingers;
    fields("world", world).Required("strokes", paths)("fingers", fingers);
    fields.WarnUnknownKeys();
    if (ctx_.errors.size() != errorsBefore) return;
    // No path may be empty, because the code below takes the front and back of each one.
    if (paths.empty() || std::any_of(paths.begin(), paths.end(), [](const auto& p) { return p.empty(); })) {
      ctx_.Error("strokes", "expected a list of paths, each a list of points [[x, y], ...], none of them empty");
      return;
    }
    // Without a list, path i gets finger i. These numbers pass through the range check below as
    // well, so 100 paths fit (0 to 99) and a 101st is refused.
    if (fingers.empty()) {
      for (std::size_t i = 0; i < paths.size(); ++i) fingers.push_back(static_cast<int>(i));
    }
    if (fingers.size() != paths.size()) {
      ctx_.Error("fingers", "expected one finger for each of the " + std::to_string(paths.size()) + " paths, got " +
                                std::to_string(fingers.size()));
      return;
    }
    // Each finger is compared with those before it, and the first bad one ends the check: [3, 5,
    // 3] is reported at fingers[2]. Two paths on one finger would mix their events into a single
    // touch.
    for (std::size_t i = 0; i < fingers.size(); ++i) {
      const bool twice = std::find(fingers.begin(), fingers.begin() + static_cast<std::ptrdiff_t>(i), fingers[i]) !=
                         fingers.begin() + static_cast<std::ptrdiff_t>(i);
      if (fingers[i] < 0 || fingers[i] > kMaxFinger || twice) {
        ctx_.Error("fingers[" + std::to_string(i) + "]",
                   twice ? "a finger used once, got " + std::to_string(fingers[i]) + " again"
                         : "a finger from 0 to " + std::to_string(kMaxFinger) + ", got " + std::to_string(fingers[i]));
        return;
      }
    }
    auto touch = [&](const char* phase, std::size_t i, Vector2 where) {
      ScriptAction t;
      t.kind = ScriptAction::Kind::Touch;
      t.number = number_;
      t.phase = phase;
      t.at = where;
      t.world = world;
      t.finger = fingers[i];
      out_.push_back(t);
    };
    auto wait = [&] {
      ScriptAction w;
      w.kind = ScriptAction::Kind::WaitFrames;
      w.number = number_;
      w.frames = 1;
      out_.push_back(w);
    };
    // Puts every finger down with no wait between them, so they land in the same frame, and finds
    // the length of the longest path on the way.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      touch("down", i, paths[i].front());
      longest = std::max(longest, paths[i].size());
    }
    // A path that has run out of points gets no more moves, and its finger rests on the last one.
    // With paths of 2 and 4 points, both move at k = 1, only the second at k = 2 and 3, and both
    // lift a frame later.
    for (std::size_t k = 1; k < longest; ++k) {
      wait();
      for (std::size_t i = 0; i < paths.size(); ++i)
        if (k < paths[i].size()) touch("move", i, paths[i][k]);
    }
    wait();
    for (std::size_t i = 0; i < paths.size(); ++i) touch("up", i, paths[i].back());
    wait();
  }

  // {"fail": OPERATIONS, "times": N}, {"delayFrames": N, "operation": OPERATIONS} or
  // {"signIn": true|false}; OPERATIONS is a name, a list of names, or "all".
  void ReadServices(const Json& body, ScriptAction& action) {
    // Fills the action from the body and reports problems into the context without returning a
    // result; Read then sees the raised error count and drops the action, however much of it was
    // filled.
    if (!body.is_object()) {
      ctx_.Error("services", "an object such as {\"signIn\": true}", body);
      return;
    }
    std::vector<std::string_view> controls;
    for (const auto control : kServicesControls) {
      if (body.contains(control)) controls.push_back(control);
    }
    // Exactly one control is allowed. With more, the message names the first two in the order of
    // kServicesControls, which is why indexes 0 and 1 can be used there.
    if (controls.size() != 1) {
      ctx_.Error("services", controls.empty() ? "expected one of \"fail\", \"delayFrames\", \"signIn\""
                                              : "a services action does one thing, but this one has \"" +
                                                    std::string(controls[0]) + "\" and \"" +
                                                    std::string(controls[1]) + "\"");
      return;
    }
    Fields fields = Fields::Loader(body, ctx_, "services");
    if (controls.front() == "fail") {
      action.control = ScriptAction::ServicesControl::Fail;
      Operations(*body.find("fail"), "services.fail", action.operations);
      // Left out, times keeps its default of kAlways.
      fields("times", action.times, Range<int>{0, kMaxWaitFrames});
      // Operations took the value straight from the body, so the key is read once more through
      // fields to keep WarnUnknownKeys from listing it.
      Json ignored;
      fields("fail", ignored);
    } else if (controls.front() == "delayFrames") {
      action.control = ScriptAction::ServicesControl::Delay;
      fields("delayFrames", action.frames, Range<int>{1, kMaxWaitFrames});
      // A delay that names no operation applies to all of them.
      Operations(body.contains("operation") ? *body.find("operation") : Json("all"), "services.operation",
                 action.operations);
      Json ignored;
      fields("operation", ignored);
    } else {
      action.control = ScriptAction::ServicesControl::SignIn;
      fields.Required("signIn", action.signIn);
    }
    fields.WarnUnknownKeys();
  }

  // Appends the operations that a name, a list of names or "all" stands for, and reports one error
  // for the whole value if any part is bad. Duplicates are kept: a list with "all" and a name
  // holds that operation twice.
  void Operations(const Json& j, const std::string& field, std::vector<Engine::ServiceOperation>& out) {
    auto one = [&](const Json& name) -> bool {
      if (!name.is_string()) return false;
      const std::string& text = name.get_ref<const std::string&>();
      if (text == "all") {
        out.insert(out.end(), Engine::kServiceOperations.begin(), Engine::kServiceOperations.end());
        return true;
      }
      const auto op = Engine::ServiceOperationNamed(text);
      if (op) out.push_back(*op);
      return op.has_value();
    };
    // An empty list is refused, since it would make an action that changes nothing.
    bool ok = j.is_array() ? !j.empty() : one(j);
    if (j.is_array()) {
      // The call stands before && so that every name is looked at, even after a bad one.
      for (const Json& name : j) ok = one(name) && ok;
    }
    if (ok) return;
    std::string names;
    for (const auto op : Engine::kServiceOperations) names += "\"" + std::string(Engine::ServiceOperationName(op)) + "\" ";
    ctx_.Error(field, "an operation (" + names + "or \"all\") or a list of them", j);
  }

  const Json& a_;
  int number_;
  Engine::LoadContext& ctx_;
  std::vector<ScriptAction>& out_;
};

}  // namespace

// Reads the file and passes its name on as the label, so messages about the file and about its
// actions start alike. If reading fails, the errors are reported here and the script is empty.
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

// Accepts a bare list or an object with the list under "actions"; anything else is logged and
// gives an empty script.
Script Script::FromJson(const Json& j, const std::string& label) {
  Script script;
  const Json* list = &j;
  if (j.is_object() && j.contains("actions")) list = &j["actions"];
  if (!list->is_array()) {
    Engine::Log::Error("script " + label + ": expected a list of actions or {\"actions\": [...]}, got " +
                       Engine::DescribeJson(*list));
    return script;
  }
  // Counts bad entries too, so a number is the entry's position in the file's list: if the second
  // of three is bad, the third is still action 3.
  int number = 0;
  for (const auto& a : *list) {
    ++number;
    // A fresh context for each entry, so that its errors are reported under its own number.
    Engine::LoadContext ctx;
    ctx.file = "script " + label + ": action " + std::to_string(number);
    if (!a.is_object()) {
      ctx.Error("", "expected an object such as {\"waitFrames\": 1}, got " + Engine::DescribeJson(a));
    } else {
      ActionReader(a, number, ctx, script.actions_).Read();
    }
    ctx.Report();
  }
  return script;
}
