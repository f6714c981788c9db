/*
 * Reads a controller's parameters and layers, then checks them and turns the names in them into
 * list positions. OnLoaded drives this: it checks the parameters, then LinkLayer settles each
 * layer's states and default state and hands transitions, their conditions and behaviours to the
 * other helpers. Faults are reported to the LoadContext and the work goes on, so one load can list
 * many of them. The positions point into `parameters` and a layer's `states`, so they hold only
 * while those lists keep their order.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <memory>

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/TypeRegistry.h"

namespace Engine {
namespace {

// The path of a list entry as errors name it: Item("layers", 2) gives "layers[2]". Paths nest by
// passing a longer one in, as in "layers[2].states[0]".
std::string Item(const std::string& list, std::size_t index) { return list + "[" + std::to_string(index) + "]"; }

/// The condition modes that fit a parameter type, as an error line lists them.
std::string_view ModesFor(AnimatorParameterType type) {
  // These texts repeat the rules of ModeFits by hand, so a change to one needs the same change in
  // the other.
  switch (type) {
    case AnimatorParameterType::Float: return "one of \"Greater\" \"Less\"";
    case AnimatorParameterType::Int: return "one of \"Greater\" \"Less\" \"Equals\" \"NotEqual\"";
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: break;
  }
  return "one of \"If\" \"IfNot\"";
}

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
  }
  return false;
}

}  // namespace

// A layer or state out of range yields NoFrames() instead of failing. The result is a reference,
// so it must not outlive a change to the lists.
const std::vector<std::string>& AnimatorController::Frames(std::size_t layer, std::size_t state) const {
  if (layer >= layers.size() || state >= layers[layer].states.size()) return NoFrames();
  return layers[layer].states[state].frames;
}

// The first match wins, so with a duplicate name the later parameter cannot be reached by name.
// CheckParameters relies on this.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void AnimatorController::Describe(Fields& fields) {
  // "layers" is not Required: OnLoaded says "at least one layer" for a missing and an
  // empty list alike, in one line.
  fields("parameters", parameters)("layers", layers);
}

void AnimatorController::OnLoaded(LoadContext& ctx) {
  CheckParameters(ctx);
  // A list with a bad entry does not load at all; its error says so already.
  if (layers.empty() && !ctx.HasErrorAt("layers")) ctx.Error("layers", "expected at least one layer, got none");
  for (std::size_t i = 0; i < layers.size(); ++i) LinkLayer(layers[i], Item("layers", i), ctx);
  // Without a content library CheckBehaviour tests only the shape of an entry, and this flag keeps
  // that on record.
  behavioursChecked_ = ctx.content != nullptr;
  // Set even when errors were reported: it says that linking has run, not that all links were
  // found.
  loaded_ = true;
}

void AnimatorController::CheckParameters(LoadContext& ctx) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // A name must lead back to its own place. For "hp", "speed", "hp" the entry at 2 finds 0 and
    // is reported, while the first "hp" is not.
    if (FindParameter(parameters[i].name) != static_cast<int>(i))
      ctx.Error(Item("parameters", i) + ".name", "a name no other parameter has", Json(parameters[i].name));
  }
}

void AnimatorController::LinkLayer(AnimatorControllerLayer& layer, const std::string& field, LoadContext& ctx) {
  const std::string stateOfLayer = "the name of a state of layer \"" + layer.name + "\"";
  if (layer.states.empty() && !ctx.HasErrorAt(field + ".states"))
    ctx.Error(field + ".states", "expected at least one state, got none");
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    AnimatorState& state = layer.states[i];
    // 0 frames a second would never leave the first frame nor reach an exit time.
    if (state.frameRate <= 0.0f) {
      ctx.Error(Item(field + ".states", i) + ".frameRate", "a number above 0", Json(state.frameRate));
      // Replaced only after the error is made, so the message shows the value from the file while
      // later code gets the default rate.
      state.frameRate = AnimatorState{}.frameRate;
    }
    if (layer.FindState(layer.states[i].name) != static_cast<int>(i))
      ctx.Error(Item(field + ".states", i) + ".name", "a name no other state of layer \"" + layer.name + "\" has",
                Json(layer.states[i].name));
  }
  // The first state is the default when none is named, and stays so when the name given is
  // unknown.
  layer.defaultIndex = 0;
  if (!layer.defaultState.empty()) {
    const int found = layer.FindState(layer.defaultState);
    if (found < 0) {
      ctx.Error(field + ".defaultState", stateOfLayer, Json(layer.defaultState));
    } else {
      layer.defaultIndex = found;
    }
  }
  for (std::size_t i = 0; i < layer.anyStateTransitions.size(); ++i)
    LinkTransition(layer.anyStateTransitions[i], layer, Item(field + ".anyStateTransitions", i), ctx);
  for (std::size_t s = 0; s < layer.states.size(); ++s) {
    AnimatorState& state = layer.states[s];
    const std::string stateField = Item(field + ".states", s);
    for (std::size_t i = 0; i < state.transitions.size(); ++i)
      LinkTransition(state.transitions[i], layer, Item(stateField + ".transitions", i), ctx);
    for (std::size_t i = 0; i < state.behaviours.size(); ++i)
      CheckBehaviour(state.behaviours[i], Item(stateField + ".behaviours", i), ctx);
  }
}

void AnimatorController::LinkTransition(AnimatorTransition& transition, const AnimatorControllerLayer& layer,
                                        const std::string& field, LoadContext& ctx) const {
  bool usable = true;
  // The search covers this layer alone, so a transition cannot lead into another layer. An unknown
  // name leaves -1 here.
  transition.target = layer.FindState(transition.to);
  if (transition.target < 0) {
    ctx.Error(field + ".to", "the name of a state of layer \"" + layer.name + "\"", Json(transition.to));
    usable = false;
  }
  // With neither, it would fire every frame, and the state would never play.
  if (transition.conditions.empty() && !transition.hasExitTime) {
    ctx.Error(field + ".hasExitTime", "true for a transition without conditions", Json(false));
    usable = false;
  }
  // LinkCondition stands left of && so that it runs even after an earlier failure. The other way
  // round, conditions after the first bad one would get neither a position nor an error of their
  // own.
  for (std::size_t i = 0; i < transition.conditions.size(); ++i)
    usable = LinkCondition(transition.conditions[i], Item(field + ".conditions", i), ctx) && usable;
  // One bad condition rules out the whole transition. Dropping just that condition would let the
  // transition fire on fewer tests than were written.
  transition.usable = usable;
}

bool AnimatorController::LinkCondition(AnimatorCondition& condition, const std::string& field,
                                       LoadContext& ctx) const {
  // Stored before the mode and threshold are checked, so a valid position alone does not mean the
  // condition passed; the return value does.
  condition.parameterIndex = FindParameter(condition.parameter);
  if (condition.parameterIndex < 0) {
    ctx.Error(field + ".parameter", "the name of one of the controller's parameters", Json(condition.parameter));
    return false;
  }
  const AnimatorParameter& parameter = parameters[static_cast<std::size_t>(condition.parameterIndex)];
  if (!ModeFits(condition.mode, parameter.type)) {
    const std::string type = FieldCodec<AnimatorParameterType>::Dump(parameter.type).get<std::string>();
    ctx.Error(field + ".mode",
              std::string(ModesFor(parameter.type)) + " for the " + type + " parameter \"" + parameter.name + "\"",
              FieldCodec<AnimatorConditionMode>::Dump(condition.mode));
    return false;
  }
  // An Int never equals 1.5: a threshold like that is a slip, not a wish.
  if (parameter.type == AnimatorParameterType::Int && condition.threshold != std::floor(condition.threshold)) {
    ctx.Error(field + ".threshold", "a whole number for the Int parameter \"" + parameter.name + "\"",
              Json(condition.threshold));
    return false;
  }
  return true;
}

void AnimatorController::CheckBehaviour(const Json& entry, const std::string& field, LoadContext& ctx) const {
  if (!entry.is_object()) {
    ctx.Error(field, "an object with the behaviour's \"type\" and settings", entry);
    return;
  }
  const auto type = entry.find("type");
  // The test for end() comes first because a missing entry must not be dereferenced. The error
  // then shows a null value for a missing type and the value found for a wrong one.
  if (type == entry.end() || !type->is_string()) {
    ctx.Error(field + ".type", "the type name of a state machine behaviour", type == entry.end() ? Json() : *type);
    return;
  }
  if (!ctx.content) return;  // each animator checks it as it wakes
  const std::string& name = type->get_ref<const std::string&>();
  // The cast gives null both when nothing was created and when the type is not a behaviour, so one
  // error serves both.
  auto made = std::dynamic_pointer_cast<StateMachineBehaviour>(ctx.content->types().CreateAsset(name));
  if (!made) {
    ctx.Error(field + ".type", "no state machine behaviour type \"" + name + "\" exists");
    return;
  }
  // A trial copy, so that bad settings are errors of this file now, not of every critter
  // later. Object references cannot be bound without a scene; each animator binds its own.
  const std::size_t refs = ctx.refs.size();
  Fields fields = Fields::Loader(entry, ctx, field);
  made->Describe(fields);
  // "type" is excepted because it is read here and not through `fields`, so it would otherwise
  // count as unknown.
  fields.WarnUnknownKeys({"type"});
  // Cuts the list back to its length before the trial. If it held 3 references and Describe added
  // 2, the first 3 stay.
  ctx.refs.erase(ctx.refs.begin() + static_cast<std::ptrdiff_t>(refs), ctx.refs.end());
}

}  // namespace Engine
