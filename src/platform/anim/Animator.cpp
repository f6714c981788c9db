/*
 * Runs a controller's layered state machine for one object and puts the resulting frame on its
 * SpriteRenderer. Reset builds one run per layer, MakeBehaviours fills in each state's callbacks,
 * and Step then starts layers, advances time, picks transitions, makes the changes and shows the
 * picture. Play can switch a state outside that order, even from a callback, so SwitchTo counts
 * entries and loops over callbacks stop when the count has moved. While callbacks run, callbacks_
 * is above zero and the controller cannot be replaced. Layer and state indexes are shared with the
 * controller.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/reflection/Fields.h"
#include "platform/core/reflection/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace Engine {
namespace {
ENGINE_SUBSYSTEM("Animator");

bool IsBool(AnimatorParameterType t) { return t == AnimatorParameterType::Bool; }
bool IsTrigger(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }
bool IsBoolOrTrigger(AnimatorParameterType t) { return IsBool(t) || IsTrigger(t); }
bool IsInt(AnimatorParameterType t) { return t == AnimatorParameterType::Int; }
bool IsFloat(AnimatorParameterType t) { return t == AnimatorParameterType::Float; }

std::string Item(const std::string& list, std::size_t index) { return list + "[" + std::to_string(index) + "]"; }

/// Counts a behaviour's callback while it runs, so that changing the controller under it
/// can be refused.
class InCallback {
 public:
  // A count rather than a flag, because a Play from a callback nests a second guard, and leaving
  // the inner one must not lift the outer one's protection.
  explicit InCallback(int& count) : count_(count) { ++count_; }
  ~InCallback() { --count_; }
  InCallback(const InCallback&) = delete;
  InCallback& operator=(const InCallback&) = delete;

 private:
  int& count_;
};

}  // namespace

// Null both without a controller and with one whose state machine did not load, so one test covers
// the two cases.
const AnimatorController* Animator::machine() const { return controller_ ? controller_->stateMachine() : nullptr; }

void Animator::Describe(Fields& fields) {
  fields("controller", controller_)("speed", speed, Range<float>{0.0f, kFastestSpeed});
  // Loading may have brought another controller, so the runs sized for the old one are rebuilt.
  // Before Awake no behaviours are made; Awake does that itself.
  if (fields.loading()) {
    Reset();
    if (awake_) MakeBehaviours();
  }
  fields.Operation("SetBool", &Animator::SetBool);
  fields.Operation("SetTrigger", &Animator::SetTrigger);
  fields.Operation("ResetTrigger", &Animator::ResetTrigger);
  fields.Operation("SetInteger", &Animator::SetInteger);
  fields.Operation("SetFloat", &Animator::SetFloat);
  // A lambda, because Play is overloaded and a bare member pointer would not say which one is
  // meant.
  fields.Operation("Play", [this](std::string state) { Play(state); });
  if (fields.mode() != Fields::Mode::Dump) return;
  Json layers = Json::array();
  const AnimatorController* m = machine();
  for (std::size_t l = 0; m && l < layers_.size(); ++l) {
    const AnimatorStateInfo info = Info(l);
    layers.push_back({{"layer", m->layers[l].name},
                      {"state", info.name},
                      {"normalizedTime", FieldCodec<float>::Dump(info.normalizedTime)},
                      {"frame", info.frame}});
  }
  fields.State("layers", layers);
  fields.State("parameters", m ? parameters_.Dump(m->parameters) : Json::object());
}

void Animator::Awake() {
  awake_ = true;
  gameObject().world().Service<AnimatorSystem>().Track(*this);
  if (!controller_) {
    Warn("has no controller; it plays nothing");
  } else if (!machine()) {
    Warn("plays \"" + controller_->name() + "\", which has no state machine that loaded; it plays nothing");
  }
  MakeBehaviours();
}

void Animator::SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
  ENGINE_FAIL_IF(callbacks_ > 0, "SetController: \"" + gameObject().Path() +
                                     "\" cannot change its controller from one of its own behaviours");
  // The states being left hear OnStateExit while the old controller is still in place, since Info
  // and the behaviour lists describe its machine. The new controller's states are entered at the
  // next Step, not here.
  if (isActiveAndEnabled()) {
    for (std::size_t l = 0; l < layers_.size(); ++l) {
      if (!layers_[l].entered) continue;
      const AnimatorStateInfo info = Info(l);
      InCallback guard(callbacks_);
      for (const auto& b : layers_[l].behaviours[static_cast<std::size_t>(layers_[l].state)])
        b->OnStateExit(*this, info, static_cast<int>(l));
    }
  }
  controller_ = std::move(controller);
  Reset();
  if (awake_) MakeBehaviours();
}

// Starts the same controller afresh. Unlike SetController it sends no OnStateExit to the states
// that were playing.
void Animator::Rebind() {
  ENGINE_FAIL_IF(callbacks_ > 0, "Rebind: \"" + gameObject().Path() + "\" cannot start over from one of its own behaviours");
  Reset();
  if (awake_) MakeBehaviours();
}

void Animator::Reset() {
  const AnimatorController* m = machine();
  // Cleared before the resize so that every run starts fresh; resize alone would keep the old time
  // and entry state of the layers that remain.
  layers_.clear();
  if (!m) {
    parameters_.Reset({});
    return;
  }
  parameters_.Reset(m->parameters);
  layers_.resize(m->layers.size());
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    layers_[l].state = m->layers[l].defaultIndex;
    layers_[l].behaviours.resize(m->layers[l].states.size());
  }
}

// ---- behaviours -----------------------------------------------------------------------

void Animator::MakeBehaviours() {
  // Makes separate behaviour objects for this animator, so two objects playing one controller do
  // not share a behaviour's fields. Reset must have sized the lists first.
  const AnimatorController* m = machine();
  if (!m) return;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    for (std::size_t s = 0; s < m->layers[l].states.size(); ++s) {
      // Emptied first, so making the behaviours again does not double the callbacks.
      layers_[l].behaviours[s].clear();
      const auto& listed = m->layers[l].states[s].behaviours;
      for (std::size_t i = 0; i < listed.size(); ++i) MakeBehaviour(l, s, i, listed[i]);
    }
  }
}

// An entry that cannot be made is left out and the rest go on, so positions in the finished list
// may differ from those in the controller's file.
void Animator::MakeBehaviour(std::size_t layer, std::size_t state, std::size_t index, const Json& entry) {
  const AnimatorController& m = *machine();
  // Gives a path such as layers[0].states[2].behaviours[1], so a warning points at the exact
  // entry.
  const std::string field = Item(Item(Item("layers", layer) + ".states", state) + ".behaviours", index);
  // What the controller checked as it loaded was reported then, once for every critter.
  const bool checked = m.behavioursChecked();
  // The quote before the field is left open on purpose: each message below closes it, some after
  // adding ".type".
  const std::string where = (m.file().empty() ? m.name() : m.file()) + ": field \"" + field;
  World& world = gameObject().world();
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
    if (!checked) Log::WarnOnce(where + "\": expected an object with the behaviour's \"type\"; left out");
    return;
  }
  const std::string& type = entry["type"].get_ref<const std::string&>();
  // Reported even for a checked controller, because it depends on this world and not on what the
  // controller's file holds.
  if (!world.content()) {
    Log::WarnOnce(where + ".type\": no content is loaded to make a \"" + type + "\" from; left out");
    return;
  }
  // The cast gives null for an unknown type and also for an asset that is no state machine
  // behaviour; both get the same warning.
  auto behaviour = std::dynamic_pointer_cast<StateMachineBehaviour>(world.content()->types().CreateAsset(type));
  if (!behaviour) {
    if (!checked) Log::WarnOnce(where + ".type\": no state machine behaviour type \"" + type + "\" exists; left out");
    return;
  }
  behaviour->SetName(type);
  behaviour->SetFile(m.file());
  LoadContext ctx;
  ctx.file = m.file();
  ctx.content = world.content();
  ctx.treeRoot = &gameObject();
  Fields fields = Fields::Loader(entry, ctx, field);
  behaviour->Describe(fields);
  fields.WarnUnknownKeys({"type"});
  // Marks where the messages from the settings end, so that for a checked controller only those
  // from resolving references are logged. With 2 settings warnings and 1 from a reference, the
  // loop below starts at index 2 and logs one.
  const std::size_t settingsErrors = checked ? ctx.errors.size() : 0;
  const std::size_t settingsWarnings = checked ? ctx.warnings.size() : 0;
  // Object paths start at the animator's own object: each critter binds its own.
  if (!ctx.refs.empty()) ResolveReferences(ctx, world);
  for (std::size_t i = settingsWarnings; i < ctx.warnings.size(); ++i) Log::WarnOnce(ctx.warnings[i]);
  for (std::size_t i = settingsErrors; i < ctx.errors.size(); ++i) Log::WarnOnce(ctx.errors[i]);
  layers_[layer].behaviours[state].push_back(std::move(behaviour));
}

// ---- stepping -------------------------------------------------------------------------

void Animator::Step(float deltaTime) {
  const AnimatorController* m = machine();
  if (!m) return;
  // 1. Layers not playing yet start, and Plays asked for while off are done.
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    // A layer without states is never entered, which keeps the later phases from indexing into its
    // empty list.
    if (m->layers[l].states.empty()) continue;
    if (run.pendingPlay >= 0) {
      const int state = run.pendingPlay;
      // Cleared before the switch: a callback may turn the animator off and call Play, and that
      // new request must survive. A pending state on a fresh layer is entered directly, without
      // passing through the default one.
      run.pendingPlay = -1;
      SwitchTo(l, state);
    } else if (!run.entered) {
      SwitchTo(l, m->layers[l].defaultIndex);
    }
    if (!isActiveAndEnabled()) return;  // a behaviour switched the animator off
  }
  // 2. Time moves on and every layer picks its transition before any callback runs.
  // A negative (or not-a-number) speed set from code reads as 0: time never runs backwards
  // past a state's first frame.
  const double scale = speed > 0.0f ? static_cast<double>(deltaTime) * static_cast<double>(speed) : 0.0;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    run.next = -1;
    if (!run.entered) continue;
    const AnimatorState& state = m->layers[l].states[static_cast<std::size_t>(run.state)];
    // Time is counted in passes through the state, so 1.0 is one full pass. A deltaTime of 0.5 at
    // speed 2 in a state of length 4 and speed 1 adds 0.25.
    run.normalizedTime += scale * static_cast<double>(state.speed) / static_cast<double>(state.length());
    if (const AnimatorTransition* t = ChooseTransition(l)) {
      run.next = t->target;
      // Remembers which entry of the state the choice was made for. If an earlier layer's callback
      // plays something on this layer, the count moves on and phase 3 drops the choice.
      run.nextEntries = run.entries;
      // Done at the moment of choice, before later layers choose, and not undone if a Play then
      // replaces the transition.
      parameters_.ConsumeTriggers(t->conditions);
    }
  }
  // 3. State changes and updates, layer by layer.
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    // A callback of an earlier layer may have switched the animator off. The choices left over are
    // cleared in phase 2 of the next Step that gets there.
    if (!isActiveAndEnabled()) return;
    LayerRun& run = layers_[l];
    if (!run.entered) continue;
    // A layer either updates or switches in one Step, so a state gets no OnStateUpdate in the Step
    // that picks a transition out of it.
    if (run.next < 0) {
      UpdateState(l);
    } else if (run.entries == run.nextEntries) {  // else a Play from a callback took over
      SwitchTo(l, run.next);
    }
    run.next = -1;
  }
  // 4. The picture.
  ShowFrame();
}

// The first transition that passes wins, those from any state before the current state's own, each
// in list order. All conditions must hold; one with neither conditions nor exit time passes at
// once.
const AnimatorTransition* Animator::ChooseTransition(std::size_t layer) const {
  const LayerRun& run = layers_[layer];
  const AnimatorControllerLayer& def = machine()->layers[layer];
  auto passes = [&](const AnimatorTransition& t) {
    if (!t.usable) return false;
    // Time is not wrapped for looping states, so an exit time of 0.75 is also met at 1.2, not just
    // late in each pass.
    if (t.hasExitTime && run.normalizedTime < static_cast<double>(t.exitTime)) return false;
    for (const auto& c : t.conditions) {
      if (!parameters_.Holds(c)) return false;
    }
    return true;
  };
  for (const auto& t : def.anyStateTransitions) {
    // Without this, an any-state transition whose condition stays true would restart its own
    // target at every Step.
    if (t.target == run.state && !t.canTransitionToSelf) continue;
    if (passes(t)) return &t;
  }
  for (const auto& t : def.states[static_cast<std::size_t>(run.state)].transitions) {
    if (passes(t)) return &t;
  }
  return nullptr;
}

// Sends the exits with the old state's info, moves the layer, then sends the enters. Switching to
// the state already playing does all of this too and starts it from time 0.
void Animator::SwitchTo(std::size_t layer, int state) {
  LayerRun& run = layers_[layer];
  const int index = static_cast<int>(layer);
  InCallback guard(callbacks_);
  if (run.entered) {
    const unsigned entries = run.entries;
    const AnimatorStateInfo info = Info(layer);
    for (const auto& b : run.behaviours[static_cast<std::size_t>(run.state)]) {
      b->OnStateExit(*this, info, index);
      // If entries was 4 and the callback's Play made it 5, the layer is already where that Play
      // put it; going on would overwrite the newer state.
      if (run.entries != entries) return;  // a Play from the callback took over
    }
  }
  run.state = state;
  run.normalizedTime = 0.0;
  run.entered = true;
  // Raised before the enter callbacks, so that a loop further out, interrupted by this switch,
  // sees the change when control returns to it.
  const unsigned entries = ++run.entries;
  const AnimatorStateInfo info = Info(layer);
  for (const auto& b : run.behaviours[static_cast<std::size_t>(state)]) {
    b->OnStateEnter(*this, info, index);
    if (run.entries != entries) return;
  }
}

// Every behaviour gets OnStateUpdate before the first gets OnStateMove. Both rounds share one
// info, and both end as soon as a callback changes the state or turns the animator off.
void Animator::UpdateState(std::size_t layer) {
  LayerRun& run = layers_[layer];
  const auto& behaviours = run.behaviours[static_cast<std::size_t>(run.state)];
  if (behaviours.empty()) return;
  const int index = static_cast<int>(layer);
  const unsigned entries = run.entries;
  const AnimatorStateInfo info = Info(layer);
  InCallback guard(callbacks_);
  for (const auto& b : behaviours) {
    b->OnStateUpdate(*this, info, index);
    if (run.entries != entries || !isActiveAndEnabled()) return;
  }
  for (const auto& b : behaviours) {
    b->OnStateMove(*this, info, index);
    if (run.entries != entries || !isActiveAndEnabled()) return;
  }
}

// ---- where it is ----------------------------------------------------------------------

int Animator::FrameIndex(std::size_t layer) const {
  const LayerRun& run = layers_[layer];
  const auto count = static_cast<long long>(controller_->Frames(layer, static_cast<std::size_t>(run.state)).size());
  // A state without pictures has no frame; -1 lets ShowFrame look to another layer.
  if (count == 0) return -1;
  const AnimatorState& state = machine()->layers[layer].states[static_cast<std::size_t>(run.state)];
  // With 4 frames and a time of 1.3, 5 frames have been played: a looping state shows frame 1, any
  // other stays on its last, frame 3.
  const auto played = static_cast<long long>(std::floor(run.normalizedTime * static_cast<double>(count)));
  return static_cast<int>(state.loop ? played % count : std::min(played, count - 1));
}

AnimatorStateInfo Animator::Info(std::size_t layer) const {
  AnimatorStateInfo info;
  info.layer = static_cast<int>(layer);
  const AnimatorController* m = machine();
  // With no state to describe, the result carries just the layer number and the defaults.
  if (!m || layer >= layers_.size() || m->layers[layer].states.empty()) return info;
  const LayerRun& run = layers_[layer];
  const AnimatorState& state = m->layers[layer].states[static_cast<std::size_t>(run.state)];
  info.name = state.name;
  info.normalizedTime = static_cast<float>(run.normalizedTime);
  info.length = state.length();
  info.loop = state.loop;
  info.frame = FrameIndex(layer);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  ENGINE_FAIL_IF_V(layer < 0 || layer >= layerCount(),
                   "GetCurrentAnimatorStateInfo: \"" + gameObject().Path() + "\" has no layer " +
                       std::to_string(layer) + "; it has " + std::to_string(layerCount()),
                   AnimatorStateInfo{});
  return Info(static_cast<std::size_t>(layer));
}

// Goes from the last layer down and shows the first that has a frame, so a later layer covers the
// earlier ones and a layer without pictures lets them through.
void Animator::ShowFrame() {
  if (!machine()) return;
  for (std::size_t l = layers_.size(); l-- > 0;) {
    const int frame = FrameIndex(l);
    if (frame < 0) continue;
    // Looked up when first needed and kept as a handle, then looked up again if that no longer
    // leads to a renderer.
    if (!sprite_) {
      SpriteRenderer* found = gameObject().GetComponent<SpriteRenderer>();
      if (!found) return;
      sprite_ = found->handleAs<SpriteRenderer>();
    }
    const std::string& art =
        controller_->Frames(l, static_cast<std::size_t>(layers_[l].state))[static_cast<std::size_t>(frame)];
    // Compares with what the renderer holds now, so a sprite set by other code is replaced the
    // next time a frame is shown.
    if (sprite_->sprite != art) sprite_->sprite = art;
    return;
  }
}

// ---- parameters and Play --------------------------------------------------------------

void Animator::Warn(std::string_view text) const {
  Log::WarnOnce("Animator on \"" + gameObject().Path() + "\" " + std::string(text));
}

// Shared lookup of the setters and getters: gives the parameter's index, or -1 after a warning
// that ends with `outcome`, the caller's own account of what happens instead.
int Animator::ParameterFor(std::string_view name, std::string_view outcome,
                           bool (*wanted)(AnimatorParameterType)) const {
  const AnimatorController* m = machine();
  if (!m) {
    Warn("has no controller with a parameter \"" + std::string(name) + "\"; " + std::string(outcome));
    return -1;
  }
  const int i = m->FindParameter(name);
  if (i < 0) {
    Warn("has no parameter \"" + std::string(name) + "\" in \"" + controller_->name() + "\"; " + std::string(outcome));
    return -1;
  }
  const AnimatorParameterType type = m->parameters[static_cast<std::size_t>(i)].type;
  if (!wanted(type)) {
    Warn("has \"" + std::string(name) + "\" of type " + FieldCodec<AnimatorParameterType>::Dump(type).get<std::string>() +
         "; " + std::string(outcome));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (const int i = ParameterFor(name, "SetBool does nothing", IsBool); i >= 0) parameters_.SetBool(static_cast<std::size_t>(i), value);
}

// A trigger is stored as a bool that stays true until a transition consumes it or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  if (const int i = ParameterFor(name, "SetTrigger does nothing", IsTrigger); i >= 0) parameters_.SetBool(static_cast<std::size_t>(i), true);
}

void Animator::ResetTrigger(std::string_view name) {
  if (const int i = ParameterFor(name, "ResetTrigger does nothing", IsTrigger); i >= 0)
    parameters_.SetBool(static_cast<std::size_t>(i), false);
}

void Animator::SetInteger(std::string_view name, int value) {
  if (const int i = ParameterFor(name, "SetInteger does nothing", IsInt); i >= 0) parameters_.SetInt(static_cast<std::size_t>(i), value);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (const int i = ParameterFor(name, "SetFloat does nothing", IsFloat); i >= 0) parameters_.SetFloat(static_cast<std::size_t>(i), value);
}

// Reads triggers as well as bools, whereas SetBool refuses a trigger.
bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterFor(name, "GetBool gives false", IsBoolOrTrigger);
  return i >= 0 && parameters_.GetBool(static_cast<std::size_t>(i));
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterFor(name, "GetInteger gives 0", IsInt);
  return i >= 0 ? parameters_.GetInt(static_cast<std::size_t>(i)) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterFor(name, "GetFloat gives 0", IsFloat);
  return i >= 0 ? parameters_.GetFloat(static_cast<std::size_t>(i)) : 0.0f;
}

void Animator::Play(std::string_view stateName) {
  const AnimatorController* m = machine();
  if (!m) {
    Warn("has no controller to play \"" + std::string(stateName) + "\" in; nothing done");
    return;
  }
  // Takes the first layer that has the state: if layers 1 and 2 both have it, only layer 1 plays
  // it.
  for (std::size_t l = 0; l < m->layers.size(); ++l) {
    if (m->layers[l].FindState(stateName) >= 0) {
      Play(stateName, static_cast<int>(l));
      return;
    }
  }
  Warn("has no state \"" + std::string(stateName) + "\" in any layer of \"" + controller_->name() +
       "\"; Play does nothing");
}

void Animator::Play(std::string_view stateName, int layer) {
  if (!machine()) {
    Warn("has no controller to play \"" + std::string(stateName) + "\" in; nothing done");
    return;
  }
  ENGINE_FAIL_IF(layer < 0 || layer >= layerCount(), "Play: \"" + gameObject().Path() + "\" has no layer " +
                                                         std::to_string(layer) + "; it has " +
                                                         std::to_string(layerCount()));
  const auto l = static_cast<std::size_t>(layer);
  const int state = machine()->layers[l].FindState(stateName);
  if (state < 0) {
    Warn("has no state \"" + std::string(stateName) + "\" in layer \"" + machine()->layers[l].name +
         "\"; Play does nothing");
    return;
  }
  // An animator that is off or not awake runs no callbacks; the request waits for Step, and a
  // later one for the same layer replaces it.
  if (!awake_ || !isActiveAndEnabled()) {
    layers_[l].pendingPlay = state;
    return;
  }
  // Drops a request left from while the animator was off, which the next Step would otherwise
  // carry out over this newer one.
  layers_[l].pendingPlay = -1;
  SwitchTo(l, state);
  // Shows the new state's first frame now instead of leaving the old picture until the next Step.
  ShowFrame();
}

}  // namespace Engine
