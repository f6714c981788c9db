/*
 * Pins down when state behaviours are called and in what order, by reading the journal that
 * JournalBehaviour writes. Behaviours are listed on a state in the controller file, and an
 * animator calls them as it enters, plays and leaves that state, whether a transition or Play made
 * the change. The tests go from plain order to behaviours that act on their own animator in the
 * middle of a callback, and end with the copies held by separate animators. TakeJournal empties
 * the journal, so what it returns covers the time since the previous call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/AnimTestWorld.h"

namespace {

using Engine::Animator;
using Lines = std::vector<std::string>;
using StateMachineBehaviourTest = TestSupport::AnimTestWorld;

// Within one kind of callback the behaviours follow their order in the file, and one kind is
// finished before the next begins: both updates come before the first move. On a change, the old
// state's exits are done before the new state's enters.
TEST_F(StateMachineBehaviourTest, CallbacksComeInListOrderAcrossATransitionAndAcrossPlay) {
  ASSERT_TRUE(LoadController("Walker.json", R"({"type": "AnimatorController", "name": "Walker",
    "parameters": [{"name": "go", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "behaviours": [{"type": "JournalBehaviour", "label": "a"}, {"type": "JournalBehaviour", "label": "b"}],
       "transitions": [{"to": "Run", "conditions": [{"parameter": "go", "mode": "If"}]}]},
      {"name": "Run", "behaviours": [{"type": "JournalBehaviour", "label": "c"}]}]}]})"));
  Animator& bug = Critter("Walker");
  Step();
  // The first step enters the default state, then plays it.
  EXPECT_EQ(TakeJournal(), (Lines{"a enter Walk", "b enter Walk", "a update Walk", "b update Walk", "a move Walk",
                                  "b move Walk"}));
  bug.SetBool("go", true);
  Step();
  // A frame that changes state exits and enters, and updates neither.
  EXPECT_EQ(TakeJournal(), (Lines{"a exit Walk", "b exit Walk", "c enter Run"}));
  // Run's first update comes a frame after its enter, whereas the default state had both in the
  // first step.
  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"c update Run", "c move Run"}));
  // Play calls back at once, before any frame.
  bug.Play("Walk");
  EXPECT_EQ(TakeJournal(), (Lines{"c exit Run", "a enter Walk", "b enter Walk"}));
}

// A step chooses transitions before it calls OnStateUpdate, so what a behaviour sets there is
// first tested one frame later. Sit is therefore updated exactly once here, then left on the
// second step.
TEST_F(StateMachineBehaviourTest, ABoolSetInOnStateUpdateTakesTheTransitionOnTheNextFrame) {
  ASSERT_TRUE(LoadController("Restless.json", R"({"type": "AnimatorController", "name": "Restless",
    "parameters": [{"name": "bored", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Sit", "behaviours": [{"type": "JournalBehaviour", "label": "sit", "setBoolOnUpdate": "bored"}],
       "transitions": [{"to": "Wander", "conditions": [{"parameter": "bored", "mode": "If"}]}]},
      {"name": "Wander", "behaviours": [{"type": "JournalBehaviour", "label": "wander"}]}]}]})"));
  Animator& bug = Critter("Restless");
  Step();
  EXPECT_TRUE(bug.GetBool("bored"));
  EXPECT_EQ(StateOf(bug), "Sit") << "the transitions of this frame were chosen before the callback";
  EXPECT_EQ(TakeJournal(), (Lines{"sit enter Sit", "sit update Sit", "sit move Sit"}));
  Step();
  EXPECT_EQ(StateOf(bug), "Wander");
  EXPECT_EQ(TakeJournal(), (Lines{"sit exit Sit", "wander enter Wander"}));
}

// A behaviour may call Play while the animator is still entering a state. The inner change runs to
// its end at once and the outer entry is then given up: b1 enters B and asks for C, all of B's
// behaviours are told to exit, and C is entered. An exit can thus reach a behaviour that had no
// enter, as b2 shows, so exit code must not rely on enter having run.
TEST_F(StateMachineBehaviourTest, APlayFromACallbackTakesOverTheStateChange) {
  ASSERT_TRUE(LoadController("Jumpy.json", R"({"type": "AnimatorController", "name": "Jumpy",
    "parameters": [{"name": "go", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "behaviours": [{"type": "JournalBehaviour", "label": "a"}],
       "transitions": [{"to": "B", "conditions": [{"parameter": "go", "mode": "If"}]}]},
      {"name": "B", "behaviours": [{"type": "JournalBehaviour", "label": "b1", "playOnEnter": "C"},
                                   {"type": "JournalBehaviour", "label": "b2"}]},
      {"name": "C", "behaviours": [{"type": "JournalBehaviour", "label": "c"}]}]}]})"));
  Animator& bug = Critter("Jumpy");
  Step();
  TakeJournal();
  bug.SetBool("go", true);
  Step();
  // b2 never hears of B: the Play made by b1 left it before the entry was over.
  EXPECT_EQ(TakeJournal(), (Lines{"a exit A", "b1 enter B", "b1 exit B", "b2 exit B", "c enter C"}));
  EXPECT_EQ(StateOf(bug), "C");
  // The frame of the change gave C an enter and nothing more; its updates begin here, with no
  // trace of the entry into B that was broken off.
  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"c update C", "c move C"}));
}

// Behaviours in a controller are patterns. An animator gets copies with the file's settings, so
// what one of them stores, such as having already made its Play, stays out of the other animator.
TEST_F(StateMachineBehaviourTest, EveryAnimatorMakesItsOwnCopiesWithTheFileSettings) {
  ASSERT_TRUE(LoadController("Pair.json", R"({"type": "AnimatorController", "name": "Pair",
    "layers": [{"name": "Base", "states": [
      {"name": "A", "behaviours": [{"type": "JournalBehaviour", "label": "mine", "withObject": true,
                                    "playOnEnter": "B"}]},
      {"name": "B"}]}]})"));
  Animator& first = Critter("Pair", "First");
  Animator& second = Critter("Pair", "Second");
  // The copies are there before the first step, so a script can fetch and set one up ahead of the
  // first enter callback.
  auto* a = first.GetBehaviour<TestSupport::JournalBehaviour>();
  auto* b = second.GetBehaviour<TestSupport::JournalBehaviour>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->label, "mine");
  EXPECT_TRUE(a->withObject);
  // In this one step each animator enters A and is sent on to B by its own copy. B has no
  // behaviours and so leaves no line in the journal.
  Step();
  EXPECT_EQ(TakeJournal(), (Lines{"First: mine enter A", "First: mine exit A", "Second: mine enter A",
                                  "Second: mine exit A"}));
  EXPECT_EQ(StateOf(first), "B");
  EXPECT_EQ(StateOf(second), "B");
  // Its copy keeps what it did: entering A again plays no B.
  first.Play("A");
  EXPECT_EQ(TakeJournal(), (Lines{"First: mine enter A"}));
  EXPECT_EQ(StateOf(first), "A");
}

}  // namespace
