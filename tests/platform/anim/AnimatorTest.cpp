/*
 * Drives animators built from small inline JSON controllers and checks the state, sprite, play
 * time, callbacks and warnings that result. A test loads a controller, gives it to an object
 * through Critter, sets parameters or calls Play, then steps the world so that transitions can be
 * chosen. Callbacks are read from the shared journal, which TakeJournal empties, so a test drains
 * it just before the stretch it wants to look at. Where cases run in a loop over one object name,
 * world.Clear removes the objects between cases while the loaded controllers stay.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/reflection/Operations.h"
#include "platform/anim/AnimTestWorld.h"

namespace {

using Engine::Animator;
using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using TestSupport::Journal;
using AnimatorTest = TestSupport::AnimTestWorld;

// Idle goes to Go when the condition holds; every kind of parameter is there to test.
std::string GateController(const std::string& name, const std::string& conditions) {
  // The conditions text is pasted as it is between the brackets of the array, so it may hold one
  // object or several parted by commas. Go has no transition of its own: once the gate has opened,
  // the animator stays there and a later look at the state still shows it.
  return R"({"type": "AnimatorController", "name": ")" + name + R"(",
    "parameters": [{"name": "flag", "type": "Bool"}, {"name": "armed", "type": "Bool", "default": true},
                   {"name": "poke", "type": "Trigger"}, {"name": "hp", "type": "Int", "default": 3},
                   {"name": "speed", "type": "Float", "default": 1.0}],
    "layers": [{"name": "Base", "states": [
      {"name": "Idle", "frames": ["idle"], "transitions": [{"to": "Go", "conditions": [)" + conditions + R"(]}]},
      {"name": "Go", "frames": ["go"]}]}]})";
}

// Each row runs one animator through three stages: defaults, miss, hit. For hp Greater 3, the
// default 3 keeps Idle, the miss sets 3 again and keeps Idle, and the hit sets 4 and opens Go
// within one frame. Misses sit on the threshold itself where the mode compares by order, so a
// comparison that let equal values through would fail here.
TEST_F(AnimatorTest, TransitionsFireOnEveryKindOfParameter) {
  struct Case {
    const char* conditions;
    std::function<void(Animator&)> miss;  // a value just short of the condition
    // Applied to the same animator after miss, so what miss set is still in force. The last row
    // needs this: miss turns flag on while hp is still 3, and hit adds just the hp of 4.
    std::function<void(Animator&)> hit;
  };
  // A new row must not hold under GateController's defaults, since the first check wants Idle
  // before anything is set. The float values used here, such as 1.5 and 0.25, have exact binary
  // forms, which keeps the boundary checks free of rounding.
  const Case cases[] = {
      {R"({"parameter": "flag", "mode": "If"})", [](Animator& a) { a.SetBool("flag", false); },
       [](Animator& a) { a.SetBool("flag", true); }},
      {R"({"parameter": "armed", "mode": "IfNot"})", [](Animator& a) { a.SetBool("armed", true); },
       [](Animator& a) { a.SetBool("armed", false); }},
      {R"({"parameter": "poke", "mode": "If"})", [](Animator& a) { a.ResetTrigger("poke"); },
       [](Animator& a) { a.SetTrigger("poke"); }},
      {R"({"parameter": "hp", "mode": "Greater", "threshold": 3})", [](Animator& a) { a.SetInteger("hp", 3); },
       [](Animator& a) { a.SetInteger("hp", 4); }},
      {R"({"parameter": "hp", "mode": "Less", "threshold": 1})", [](Animator& a) { a.SetInteger("hp", 1); },
       [](Animator& a) { a.SetInteger("hp", 0); }},
      {R"({"parameter": "hp", "mode": "Equals", "threshold": 5})", [](Animator& a) { a.SetInteger("hp", 4); },
       [](Animator& a) { a.SetInteger("hp", 5); }},
      {R"({"parameter": "hp", "mode": "NotEqual", "threshold": 3})", [](Animator& a) { a.SetInteger("hp", 3); },
       [](Animator& a) { a.SetInteger("hp", 2); }},
      {R"({"parameter": "speed", "mode": "Greater", "threshold": 1.5})", [](Animator& a) { a.SetFloat("speed", 1.5f); },
       [](Animator& a) { a.SetFloat("speed", 1.75f); }},
      {R"({"parameter": "speed", "mode": "Less", "threshold": 0.5})", [](Animator& a) { a.SetFloat("speed", 0.5f); },
       [](Animator& a) { a.SetFloat("speed", 0.25f); }},
      // Every condition of a transition must hold.
      {R"({"parameter": "flag", "mode": "If"}, {"parameter": "hp", "mode": "Greater", "threshold": 3})",
       [](Animator& a) { a.SetBool("flag", true); }, [](Animator& a) { a.SetInteger("hp", 4); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conditions);
    // The number gives each row its own controller name, because a second asset under a loaded
    // name is refused. The object takes the same name, as the animators of earlier rows are still
    // in the world.
    const std::string name = "Gate" + std::to_string(n++);
    ASSERT_TRUE(LoadController(name + ".json", GateController(name, c.conditions)));
    Animator& bug = Critter(name, name);
    Step();
    EXPECT_EQ(StateOf(bug), "Idle");
    EXPECT_EQ(SpriteOf(bug), "idle");
    c.miss(bug);
    // Two frames rather than one, so that a transition firing late on the near miss would be seen
    // too.
    Step(2);
    EXPECT_EQ(StateOf(bug), "Idle");
    c.hit(bug);
    Step();
    EXPECT_EQ(StateOf(bug), "Go");
    EXPECT_EQ(SpriteOf(bug), "go");
  }
}

// Walk (two frames at 8 a second: a play lasts 0.25 s) loops until its exit time, then Rest
// (two frames at 4 a second, 0.5 s) plays once and holds its last frame until its own exit
// time, 2.9 plays.
std::string WalkRestController(const std::string& name, float walkExit) {
  // std::to_string writes the exit time with six decimals, 2.5 as 2.500000, which JSON reads as a
  // plain number.
  return R"({"type": "AnimatorController", "name": ")" + name + R"(", "layers": [{"name": "Base", "states": [
      {"name": "Walk", "frames": ["walk_0", "walk_1"], "frameRate": 8, "loop": true,
       "transitions": [{"to": "Rest", "hasExitTime": true, "exitTime": )" + std::to_string(walkExit) + R"(}]},
      {"name": "Rest", "frames": ["rest_0", "rest_1"], "frameRate": 4, "loop": false,
       "transitions": [{"to": "Walk", "hasExitTime": true, "exitTime": 2.9}]}]}]})";
}

// Time is counted in plays. A step of 0.1 s is 0.4 of a 0.25 s Walk, so with an exit time of 1 the
// third step reaches 1.2 and changes to Rest, which starts at 0.0: the 0.2 left over is not
// carried across. Rest gains 0.2 a step, stands at 2.8 after step 17, passes 2.9 at step 18, and
// Walk is back at 0.4 after step 19.
TEST_F(AnimatorTest, ExitTimesCountPlaysOfLoopingAndHeldStates) {
  struct Seen {
    int steps;  // of 0.1 s since the start
    const char* state;
    const char* sprite;
    // The whole part counts finished plays and the fraction is the place within the present one.
    // Walk at 1.2 is 0.2 into its second play, which is frame 0 of two; at 1.6 it is frame 1.
    float normalizedTime;
  };
  struct Case {
    float walkExit;
    std::vector<Seen> seen;
  };
  const Case cases[] = {
      // One play of Walk, then Rest from its first frame; Rest holds its last frame past the
      // end of its one play, until nearly three plays are over.
      {1.0f,
       {{1, "Walk", "walk_0", 0.4f}, {2, "Walk", "walk_1", 0.8f}, {3, "Rest", "rest_0", 0.0f},
        {5, "Rest", "rest_0", 0.4f}, {6, "Rest", "rest_1", 0.6f}, {13, "Rest", "rest_1", 2.0f},
        {17, "Rest", "rest_1", 2.8f}, {19, "Walk", "walk_0", 0.4f}}},
      // Walk starts its frames again past the end of a play and leaves only at 2.5 plays.
      {2.5f,
       {{2, "Walk", "walk_1", 0.8f}, {3, "Walk", "walk_0", 1.2f}, {4, "Walk", "walk_1", 1.6f},
        {6, "Walk", "walk_0", 2.4f}, {7, "Rest", "rest_0", 0.0f}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walkExit);
    // Both cases name their object Bug, so the earlier one has to go before the next is built and
    // looked up.
    world.Clear();
    const std::string name = "WalkRest" + std::to_string(n++);
    ASSERT_TRUE(LoadController(name + ".json", WalkRestController(name, c.walkExit)));
    Animator& bug = Critter(name);
    int stepped = 0;
    for (const auto& s : c.seen) {
      // The count of steps runs on from one row to the next, so the rows of a case must be listed
      // with rising step numbers.
      for (; stepped < s.steps; ++stepped) world.Step(0.1f);
      EXPECT_EQ(StateOf(bug), s.state) << "after " << s.steps << " steps";
      EXPECT_EQ(SpriteOf(bug), s.sprite) << "after " << s.steps << " steps";
      // Adding 0.1 s again and again gathers small float errors, hence a tolerance instead of an
      // exact match.
      EXPECT_NEAR(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, s.normalizedTime, 1e-4f)
          << "after " << s.steps << " steps";
    }
  }
  // Looks at the animator left by the last case, whose seventh step has just entered Rest. That is
  // why the frame is 0; the length is two frames at 4 a second, 0.5 s. A case added after it would
  // change what is found here.
  const Engine::AnimatorStateInfo rest = world.Find("/Bug")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(rest.name, "Rest");
  EXPECT_FLOAT_EQ(rest.length, 0.5f);
  EXPECT_FALSE(rest.loop);
  EXPECT_EQ(rest.frame, 0);
}

// A trigger stays set until a transition fires on it, and the firing clears it at once. Layers are
// worked through in order, so Base gets the first chance and Face sees the trigger only when Base
// had no use for it.
TEST_F(AnimatorTest, ATriggerIsUsedUpByTheOneTransitionThatFiresOnIt) {
  // Both layers wait for the same trigger; Base chains two transitions on it.
  ASSERT_TRUE(LoadController("Poke.json", R"({"type": "AnimatorController", "name": "Poke",
    "parameters": [{"name": "poke", "type": "Trigger"}],
    "layers": [
      {"name": "Base", "states": [
        {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "poke", "mode": "If"}]}]},
        {"name": "B", "transitions": [{"to": "C", "conditions": [{"parameter": "poke", "mode": "If"}]}]},
        {"name": "C"}]},
      {"name": "Face", "states": [
        {"name": "X", "transitions": [{"to": "Y", "conditions": [{"parameter": "poke", "mode": "If"}]}]},
        {"name": "Y"}]}]})"));
  Animator& bug = Critter("Poke");
  Step();
  bug.SetTrigger("poke");
  // Three frames give B time to move on to C, and X to Y, if the trigger had outlived its first
  // use.
  Step(3);
  // One trigger, one transition: not B's on to C as well, and not the second layer's.
  EXPECT_EQ(StateOf(bug, 0), "B");
  EXPECT_EQ(StateOf(bug, 1), "X");
  // GetBool reads a trigger as well as a Bool, and false here shows that it was cleared without
  // ResetTrigger.
  EXPECT_FALSE(bug.GetBool("poke"));

  // A fresh trigger moves Base from B to C. Face tests the same condition in the same frame, but
  // after Base has used it up, and so stays in X.
  bug.SetTrigger("poke");
  Step();
  EXPECT_EQ(StateOf(bug, 0), "C");
  EXPECT_EQ(StateOf(bug, 1), "X");

  bug.SetTrigger("poke");  // Base has no use for it now; Face does
  Step();
  EXPECT_EQ(StateOf(bug, 1), "Y");

  // No transition tests it any more: it stays set until reset.
  bug.SetTrigger("poke");
  Step(5);
  EXPECT_TRUE(bug.GetBool("poke"));
  bug.ResetTrigger("poke");
  EXPECT_FALSE(bug.GetBool("poke"));
}

// Any-state transitions are tried from whatever state is playing, ahead of that state's own.
// Without canTransitionToSelf they are passed over when their target is the current state;
// otherwise Dead, whose condition goes on holding, would be entered anew on each frame.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndReenterTheirStateOnlyWhenAllowed) {
  ASSERT_TRUE(LoadController("Life.json", R"({"type": "AnimatorController", "name": "Life",
    "parameters": [{"name": "go", "type": "Bool"}, {"name": "hp", "type": "Int", "default": 3},
                   {"name": "hit", "type": "Trigger"}],
    "layers": [{"name": "Base", "defaultState": "Walk",
      "states": [
        {"name": "Walk", "transitions": [{"to": "Run", "conditions": [{"parameter": "go", "mode": "If"}]}]},
        {"name": "Run"},
        {"name": "Dead", "behaviours": [{"type": "JournalBehaviour", "label": "dead"}]},
        {"name": "Hurt", "behaviours": [{"type": "JournalBehaviour", "label": "hurt"}]}],
      "anyStateTransitions": [
        {"to": "Dead", "conditions": [{"parameter": "hp", "mode": "Less", "threshold": 1}]},
        {"to": "Hurt", "canTransitionToSelf": true, "conditions": [{"parameter": "hit", "mode": "If"}]}]}]})"));
  Animator& bug = Critter("Life");
  Step();
  EXPECT_EQ(StateOf(bug), "Walk");
  bug.SetBool("go", true);
  // Both ways out of Walk are now open in the same frame, go to Run and hp below 1 to Dead, so the
  // state reached tells which was tried first.
  bug.SetInteger("hp", 0);
  Step();
  EXPECT_EQ(StateOf(bug), "Dead") << "the any-state transition is tried before Walk's own";
  Step(3);
  // Its condition still holds, but it does not fire into the state already playing.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{
                               "dead enter Dead", "dead update Dead", "dead move Dead", "dead update Dead",
                               "dead move Dead", "dead update Dead", "dead move Dead"}));

  // With hp back at 3 the way to Dead is closed. Left at 0, it would hold again as soon as Hurt
  // was playing and pull the animator back.
  bug.SetInteger("hp", 3);
  bug.SetTrigger("hit");
  Step();
  EXPECT_EQ(StateOf(bug), "Hurt");
  // Moves Hurt away from time 0, since a restart could not be told from no change otherwise.
  world.Step(0.2f);
  EXPECT_GT(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  TakeJournal();
  // This one may: Hurt starts again from its beginning.
  bug.SetTrigger("hit");
  // A step of no length still chooses transitions but adds no time, so the restarted state can be
  // compared with exactly 0.
  world.Step(0.0f);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"hurt exit Hurt", "hurt enter Hurt"}));
  EXPECT_EQ(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

// Play does not wait for a step on a live animator: the exit and enter callbacks, the state and
// the sprite have all changed when it returns. Without a layer argument it searches the layers in
// order for the name and leaves the others as they were.
TEST_F(AnimatorTest, PlayEntersANamedStateAtOnceOnTheFirstLayerThatHasIt) {
  ASSERT_TRUE(LoadController("Moods.json", R"({"type": "AnimatorController", "name": "Moods",
    "layers": [
      {"name": "Base", "states": [
        {"name": "Walk", "frames": ["walk_0", "walk_1"], "behaviours": [{"type": "JournalBehaviour", "label": "walk"}]},
        {"name": "Stunned", "frames": ["stunned"], "behaviours": [{"type": "JournalBehaviour", "label": "stunned"}]}]},
      {"name": "Face", "states": [
        {"name": "Open"},
        {"name": "Blink", "behaviours": [{"type": "JournalBehaviour", "label": "blink"}]}]}]})"));
  Animator& bug = Critter("Moods");
  // The first step enters the default states, and their callbacks are then cleared away so that
  // the journal below holds just what Play caused.
  world.Step(0.1f);
  TakeJournal();

  bug.Play("Stunned");
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"walk exit Walk", "stunned enter Stunned"}));
  EXPECT_EQ(StateOf(bug), "Stunned");
  EXPECT_EQ(SpriteOf(bug), "stunned") << "the sprite changes with the call, not a frame later";
  world.Step(0.1f);
  TakeJournal();
  // Playing the state already playing starts it again.
  bug.Play("Stunned");
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"stunned exit Stunned", "stunned enter Stunned"}));
  EXPECT_EQ(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  bug.Play("Blink");
  // Walk and Stunned were journalled without a layer; the suffix marks a state outside layer 0. No
  // exit from Open appears, as Open has no behaviours.
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"blink enter Blink (layer 1)"}));
  EXPECT_EQ(StateOf(bug, 1), "Blink");
  EXPECT_EQ(StateOf(bug, 0), "Stunned");

  // By name from a script or a designer-wired hook.
  EXPECT_TRUE(Engine::CallOperation(bug.gameObject(), "Animator.Play", Json::array({"Walk"})).error.empty());
  EXPECT_EQ(StateOf(bug), "Walk");

  // The capture begins here to gather the warnings of the failed calls. Nowhere is asked for twice
  // and reported once, so a script that repeats a wrong name on each frame does not flood the log.
  LogCapture log;
  bug.Play("Nowhere");
  bug.Play("Nowhere");
  // A layer given by the caller limits the search to it: Blink exists, but on layer 1, so layer 0
  // answers with a warning and both layers stay as they are.
  bug.Play("Blink", 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"/Bug\" has no state \"Nowhere\" in any layer of \"Moods\""), 1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "has no state \"Blink\" in layer \"Base\"; Play does nothing"));
  EXPECT_EQ(StateOf(bug, 0), "Walk");
  EXPECT_EQ(StateOf(bug, 1), "Blink");
}

// One sprite is shared by all layers, so a later layer covers an earlier one, but just while its
// current state has frames. Plain has none and lets Body's walk_0 through; Grin covers it, and
// going back to Plain uncovers it again.
TEST_F(AnimatorTest, TheLastLayerWhoseStateHasFramesShowsItsFrame) {
  ASSERT_TRUE(LoadController("Faces.json", R"({"type": "AnimatorController", "name": "Faces",
    "layers": [
      {"name": "Body", "states": [{"name": "Walk", "frames": ["walk_0"]}]},
      {"name": "Face", "states": [{"name": "Plain"}, {"name": "Grin", "frames": ["grin"]}]}]})"));
  Animator& bug = Critter("Faces");
  Step();
  EXPECT_EQ(SpriteOf(bug), "walk_0");
  bug.Play("Grin");
  EXPECT_EQ(SpriteOf(bug), "grin");
  Step();
  EXPECT_EQ(SpriteOf(bug), "grin");
  bug.Play("Plain");
  EXPECT_EQ(SpriteOf(bug), "walk_0");
}

// An override swaps frames by state name and takes the rest, parameters and transitions included,
// from the controller it names. Both animators therefore move in step and differ in nothing but
// Walk's sprites.
TEST_F(AnimatorTest, AnOverrideControllerShowsItsOwnFramesWithTheSameStateMachine) {
  // The override's file comes first: it reads the controller's states whatever the order.
  ASSERT_TRUE(content.LoadAssets({
      {"LadyBugCensored.json", Json::parse(R"({"type": "AnimatorOverrideController", "name": "LadyBugCensored",
          "controller": "LadyBugController", "overrides": {"Walk": ["critters/ladybug_soft_0", "critters/ladybug_soft_1"]}})")},
      {"LadyBugController.json", Json::parse(R"({"type": "AnimatorController", "name": "LadyBugController",
          "parameters": [{"name": "Stunned", "type": "Trigger"}],
          "layers": [{"name": "Base", "states": [
            {"name": "Walk", "frames": ["critters/ladybug_walk_0", "critters/ladybug_walk_1"], "frameRate": 8,
             "transitions": [{"to": "Stunned", "conditions": [{"parameter": "Stunned", "mode": "If"}]}]},
            {"name": "Stunned", "frames": ["critters/ladybug_stunned"], "loop": false}]}]})")},
  }));
  Animator& plain = Critter("LadyBugController", "Plain");
  Animator& soft = Critter("LadyBugCensored", "Soft");
  // At 8 frames a second, 0.1 s is 0.8 of a frame and still shows the first; the next step makes
  // 1.6 and shows the second, in both animators alike.
  world.Step(0.1f);
  EXPECT_EQ(SpriteOf(plain), "critters/ladybug_walk_0");
  EXPECT_EQ(SpriteOf(soft), "critters/ladybug_soft_0");
  world.Step(0.1f);
  EXPECT_EQ(SpriteOf(plain), "critters/ladybug_walk_1");
  EXPECT_EQ(SpriteOf(soft), "critters/ladybug_soft_1");
  // The state it has no override for shows the controller's own frames.
  plain.SetTrigger("Stunned");
  soft.SetTrigger("Stunned");
  Step();
  EXPECT_EQ(StateOf(soft), "Stunned");
  EXPECT_EQ(SpriteOf(plain), "critters/ladybug_stunned");
  EXPECT_EQ(SpriteOf(soft), "critters/ladybug_stunned");
}

// Walk (two frames, 0.2 s a play) leaves for Rest after one play, or for Flee when scared.
constexpr const char* kSkittish = R"({"type": "AnimatorController", "name": "Skittish",
    "parameters": [{"name": "scared", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "frames": ["walk_0", "walk_1"], "frameRate": 10,
       "behaviours": [{"type": "JournalBehaviour", "label": "walk"}],
       "transitions": [{"to": "Rest", "hasExitTime": true, "exitTime": 1},
                       {"to": "Flee", "conditions": [{"parameter": "scared", "mode": "If"}]}]},
      {"name": "Rest"}, {"name": "Flee"}]}]})";

// Freezing stops time, not the state machine. A step of 0.15 s at 10 frames a second puts Walk at
// 1.5 frames, walk_1, or 0.75 of its 0.2 s play. The ten steps that follow would add five plays
// and pass the exit time of 1 if time were running. The scared condition needs no time, so it
// still leads to Flee.
TEST_F(AnimatorTest, SpeedZeroAndATimeScaleOfZeroHoldFramesAndExitTimes) {
  ASSERT_TRUE(LoadController("Skittish.json", kSkittish));
  struct Case {
    const char* what;
    std::function<void(Animator&)> freeze;
  };
  const Case cases[] = {
      {"speed 0", [](Animator& a) { a.speed = 0.0f; }},
      {"time scale 0", [this](Animator&) { world.SetTimeScale(0.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.Clear();
    // The time scale belongs to the world and not to the animator, so it is put back to 1 for a
    // case to start at normal speed whatever the one before it did.
    world.SetTimeScale(1.0f);
    Animator& bug = Critter("Skittish");
    world.Step(0.15f);
    EXPECT_EQ(SpriteOf(bug), "walk_1");
    c.freeze(bug);
    // Emptied after the freeze, so that whatever is found in the journal later was written while
    // time stood still.
    TakeJournal();
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(StateOf(bug), "Walk") << "its exit time never comes";
    EXPECT_EQ(SpriteOf(bug), "walk_1");
    EXPECT_NEAR(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    // It still steps: conditions fire and behaviours run.
    EXPECT_FALSE(Journal().empty());
    bug.SetBool("scared", true);
    world.Step(0.1f);
    EXPECT_EQ(StateOf(bug), "Flee");
  }
}

// Being disabled and being on an inactive object count the same: no time passes, no transition is
// chosen and no callback is made, yet state and play time are kept. This differs from a speed of
// 0, where behaviours go on running.
TEST_F(AnimatorTest, AnAnimatorThatIsNotLiveDoesNotStepAndResumesWhereItWas) {
  ASSERT_TRUE(LoadController("Skittish.json", kSkittish));
  struct Case {
    const char* what;
    std::function<void(Animator&, bool)> setLive;
  };
  const Case cases[] = {
      {"disabled", [](Animator& a, bool on) { a.SetEnabled(on); }},
      {"object off", [](Animator& a, bool on) { a.gameObject().SetActive(on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.Clear();
    Animator& bug = Critter("Skittish");
    world.Step(0.15f);  // three quarters of a play: walk_1
    c.setLive(bug, false);
    TakeJournal();
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_TRUE(Journal().empty()) << "no behaviour is called";
    EXPECT_EQ(StateOf(bug), "Walk") << "its exit time never comes";
    EXPECT_NEAR(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);

    c.setLive(bug, true);
    // 0.02 s is a tenth of a play, so 0.75 becomes 0.85. The journal holds an update and a move
    // but no enter: coming back to life carries on with the state instead of entering it again,
    // and the second spent asleep is not made up.
    world.Step(0.02f);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"walk update Walk", "walk move Walk"}));
    EXPECT_NEAR(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.85f, 1e-5f);
    EXPECT_EQ(SpriteOf(bug), "walk_1");

    // A Play asked for meanwhile waits for it, callbacks and all.
    c.setLive(bug, false);
    bug.Play("Flee");
    // The request is kept but has no effect yet, not even on the state reported, so a caller
    // cannot count on Play having happened while the animator is off.
    EXPECT_EQ(StateOf(bug), "Walk");
    EXPECT_TRUE(Journal().empty());
    c.setLive(bug, true);
    // The waiting Play is carried out by the next step, even one of no length. Flee has no
    // behaviours, so Walk's exit is the one line written.
    world.Step(0.0f);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"walk exit Walk"}));
    EXPECT_EQ(StateOf(bug), "Flee");
  }
}

// A controller may be swapped in the middle of a play. The old state is exited first, while its
// behaviours can still hear of it, and then parameters and states are set up afresh from the new
// controller.
TEST_F(AnimatorTest, AnotherControllerStartsFromItsDefaultsAfterTheOldStatesExit) {
  ASSERT_TRUE(LoadController("Skittish.json", kSkittish));
  ASSERT_TRUE(LoadController("Gate.json", GateController("Gate", R"({"parameter": "flag", "mode": "If"})")));
  Animator& bug = Critter("Skittish");
  world.Step(0.15f);
  bug.SetBool("scared", false);
  TakeJournal();
  bug.SetController(content.Find<Engine::RuntimeAnimatorController>("Gate"));
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"walk exit Walk"}));
  // The new default state is reported before any step has run, at time 0 and with hp at Gate's own
  // default of 3.
  EXPECT_EQ(StateOf(bug), "Idle");
  EXPECT_EQ(bug.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(bug.GetInteger("hp"), 3);
  Step();
  EXPECT_EQ(SpriteOf(bug), "idle");
}

// Operations called by name reach the same parameters as the C++ setters. No step runs between
// setting and reading, so the trigger is still set both when it is read back and in the dump.
TEST_F(AnimatorTest, ParametersAreSetByNameAndShownInTheDump) {
  ASSERT_TRUE(LoadController("Gate.json", GateController("Gate", R"({"parameter": "flag", "mode": "If"})")));
  Animator& bug = Critter("Gate");
  world.Step(0.05f);
  Engine::GameObject& o = bug.gameObject();
  EXPECT_TRUE(Engine::CallOperation(o, "Animator.SetInteger", Json::array({"hp", 7})).error.empty());
  EXPECT_TRUE(Engine::CallOperation(o, "Animator.SetFloat", Json::array({"speed", 0.5})).error.empty());
  EXPECT_TRUE(Engine::CallOperation(o, "Animator.SetTrigger", Json::array({"poke"})).error.empty());
  EXPECT_TRUE(Engine::CallOperation(o, "Animator.SetBool", Json::array({"armed", false})).error.empty());
  EXPECT_EQ(bug.GetInteger("hp"), 7);
  EXPECT_FLOAT_EQ(bug.GetFloat("speed"), 0.5f);
  EXPECT_TRUE(bug.GetBool("poke"));
  EXPECT_FALSE(bug.GetBool("armed"));

  const Json dump = Engine::DumpComponent(bug);
  EXPECT_EQ(dump["controller"], "Gate");
  EXPECT_EQ(dump["parameters"], Json::parse(R"({"flag": false, "armed": false, "poke": true, "hp": 7, "speed": 0.5})"));
  ASSERT_EQ(dump["layers"].size(), 1u);
  EXPECT_EQ(dump["layers"][0]["layer"], "Base");
  EXPECT_EQ(dump["layers"][0]["state"], "Idle");
  // Idle gives no frameRate, and the product shows the default at work: one frame at 12 a second
  // makes a play of 1/12 s, so 0.05 s is 0.6 of it.
  EXPECT_NEAR(dump["layers"][0]["normalizedTime"].get<float>(), 0.05f * 12.0f, 1e-5f);
  EXPECT_EQ(dump["layers"][0]["frame"], 0);

  // A name the controller does not have, or a value of another type: said once, nothing done.
  LogCapture log;
  bug.SetBool("flg", true);
  bug.SetBool("flg", true);
  bug.SetBool("hp", true);
  // The 0 is the answer to a question of the wrong type, not the stored 0.5 cut down to an
  // integer; the warning checked below tells the two apart.
  EXPECT_EQ(bug.GetInteger("speed"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on \"/Bug\" has no parameter \"flg\" in \"Gate\"; SetBool does nothing"), 1);
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on \"/Bug\" has \"hp\" of type Int; SetBool does nothing"));
  EXPECT_TRUE(log.Has(LogLevel::Warning, "has \"speed\" of type Float; GetInteger gives 0"));
  // The refused calls left the parameters alone: hp keeps the 7 set by the operation, and the
  // misspelt flg did not touch flag.
  EXPECT_EQ(bug.GetInteger("hp"), 7);
  EXPECT_FALSE(bug.GetBool("flag"));
}

}  // namespace
