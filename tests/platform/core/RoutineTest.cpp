/*
 * Tests coroutines that a component starts and the world carries on frame by frame: when each kind
 * of wait resumes, and what ends a routine early. StartRoutine runs the body at once up to its
 * first wait, and the frames advanced by Step resume it from there. The tests read progress from
 * counters or logs written by the routine body, and use the handle or the world's routine count to
 * see whether it is still alive.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace {

using Engine::EndOfFrame;
using Engine::NextFrame;
using Engine::Routine;
using Engine::Time;
using Engine::WaitRealSeconds;
using Engine::WaitSeconds;
using Engine::WaitUntil;

class Host : public Engine::Component {
  ENGINE_TYPE_NAME(Host)

 public:
  std::vector<std::string> log;
  // One entry a frame, which marks where in the frame the other notes fall.
  void LateUpdate() override { log.push_back("late"); }
  void Note(std::string what) { log.push_back(std::move(what) + "@" + std::to_string(Time::frameCount())); }
};

class RoutineTest : public TestSupport::TestWorld {
 protected:
  // The base class has built the world before this initialiser runs, so each test starts with an
  // active host.
  Host& host = world.CreateObject("Host").AddComponent<Host>();
};

// Never returns, so it can be ended only from outside, and a count that stops rising proves the
// stop. It writes through the pointer, so the caller's counter has to outlive it.
Routine Ticker(Host& /*owner*/, int* ticks) {
  for (;;) {
    ++*ticks;
    NextFrame next;
    co_await next;
  }
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  int ticks = 0;
  auto handle = host.StartRoutine(Ticker(host, &ticks));
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(handle.running());
  Step(3);
  // One tick came from starting and one from each of the three frames.
  EXPECT_EQ(ticks, 4);
  host.StopRoutine(handle);
  EXPECT_FALSE(handle.running());
  Step(2);
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsSwitchedOffAndDoesNotComeBack) {
  int ticks = 0;
  auto handle = host.StartRoutine(Ticker(host, &ticks));
  Step();
  host.gameObject().SetActive(false);
  EXPECT_FALSE(handle.running());
  host.gameObject().SetActive(true);
  Step(3);
  EXPECT_EQ(ticks, 2);
  // The routine was removed, not paused: one tick at the start and one in the single step make 2,
  // and the three frames after switching back on add none.
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyed) {
  int ticks = 0;
  auto handle = host.StartRoutine(Ticker(host, &ticks));
  Engine::Destroy(&host);
  Step(3);
  EXPECT_FALSE(handle.running());
  // One tick at the start, and at most one more in the frame where the destruction takes effect;
  // the test leaves open whether that frame still resumes it.
  EXPECT_LE(ticks, 2);
}

TEST_F(RoutineTest, DisablingTheComponentAloneDoesNotStopIt) {
  int ticks = 0;
  host.StartRoutine(Ticker(host, &ticks));
  host.SetEnabled(false);
  Step(2);
  EXPECT_EQ(ticks, 3);
}

Routine Waits(Host& h) {
  h.Note("begin");
  auto seconds = WaitSeconds(0.05f);  // three frames of 1/60 s
  co_await seconds;
  h.Note("seconds");
  EndOfFrame end;
  co_await end;
  h.Note("end");
  // A wait of zero seconds still suspends: begun at the end of frame 3, it resumes in frame 4.
  auto real = WaitRealSeconds(0.0f);
  co_await real;
  h.Note("real");
}

TEST_F(RoutineTest, TimedWaitsResumeAfterUpdateAndEndOfFrameAfterLateUpdate) {
  host.StartRoutine(Waits(host));
  Step(5);
  // 0.05 s is three frames: it resumes in frame 3, after Update and before LateUpdate.
  std::vector<std::string> expected{"begin@0", "late", "late", "seconds@3", "late", "end@3",
                                    "real@4", "late", "late"};
  // The five steps give five "late" entries: seconds@3 stands before the third, end@3 after it and
  // real@4 before the fourth.
  EXPECT_EQ(host.log, expected);
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  int gameDone = 0, realDone = 0;
  // The pointer comes as a parameter because parameters are copied into the coroutine's own frame,
  // while captures stay in the lambda object.
  auto game = [](int* done) -> Routine {
    auto w = WaitSeconds(0.1f);
    co_await w;
    *done = static_cast<int>(Time::frameCount());
  };
  auto real = [](int* done) -> Routine {
    auto w = WaitRealSeconds(0.1f);
    co_await w;
    *done = static_cast<int>(Time::frameCount());
  };
  Time::SetTimeScale(0.5f);
  host.StartRoutine(game(&gameDone));
  host.StartRoutine(real(&realDone));
  // At half speed each frame adds 1/120 s of game time, so 0.1 s needs 12 frames; 20 steps leave
  // room for both waits.
  Step(20);
  EXPECT_EQ(realDone, 6);   // 0.1 s at 1/60 s a frame
  EXPECT_EQ(gameDone, 12);  // twice as long at half speed
}

TEST_F(RoutineTest, WaitUntilAsksOnceAFrameAndAwaitedRoutinesRunInside) {
  bool open = false;
  std::vector<std::string> order;
  auto inner = [](std::vector<std::string>* o, bool* gate) -> Routine {
    o->push_back("inner-start");
    auto until = WaitUntil([gate] { return *gate; });
    co_await until;
    o->push_back("inner-done");
  };
  auto outer = [inner](std::vector<std::string>* o, bool* gate) -> Routine {
    o->push_back("outer-start");
    Routine child = inner(o, gate);
    // Suspends outer until the inner routine has finished.
    co_await child;
    o->push_back("outer-done");
  };
  host.StartRoutine(outer(&order, &open));
  Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"outer-start", "inner-start"}));
  open = true;
  Step();
  // Both endings fall in the same frame: outer goes on as soon as inner returns, without losing a
  // frame.
  EXPECT_EQ(order, (std::vector<std::string>{"outer-start", "inner-start", "inner-done", "outer-done"}));
  EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppingARoutineThatAwaitsAnotherEndsBoth) {
  bool innerEnded = false;
  struct Flag {
    bool* f;
    // The inner loop never exits, so this runs only when the coroutine's frame is destroyed with
    // its locals.
    ~Flag() { *f = true; }
  };
  auto inner = [](bool* ended) -> Routine {
    Flag flag{ended};
    for (;;) {
      NextFrame n;
      co_await n;
    }
  };
  auto outer = [inner](bool* ended) -> Routine {
    Routine child = inner(ended);
    co_await child;
  };
  auto handle = host.StartRoutine(outer(&innerEnded));
  Step(2);
  host.StopRoutine(handle);
  // No step lies between the stop and this check, so StopRoutine has to destroy both routines
  // before it returns.
  EXPECT_TRUE(innerEnded);
}

TEST_F(RoutineTest, ARoutineMaySwitchItsOwnObjectOff) {
  auto selfStop = [](Host* h) -> Routine {
    NextFrame n;
    co_await n;
    // This stops the routine while its own body is running. A coroutine may be destroyed only
    // while suspended, so its end has to wait for the next co_await.
    h->gameObject().SetActive(false);
    h->Note("after-off");  // runs on to the next wait, then ends
    NextFrame again;
    co_await again;
    h->Note("never");
  };
  host.StartRoutine(selfStop(&host));
  Step(3);
  // Resumed in frame 1 before LateUpdate, which the switched-off object then no longer gets.
  EXPECT_EQ(host.log, (std::vector<std::string>{"after-off@1"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorLine) {
  Engine::LogCapture capture;
  auto failing = []() -> Routine {
    NextFrame n;
    co_await n;
    // Thrown after the first wait, so it surfaces during Step, which has to turn it into a log
    // line instead of letting it reach the test.
    throw std::runtime_error("no net left");
  };
  host.StartRoutine(failing());
  Step(2);
  EXPECT_TRUE(capture.Has(Engine::LogLevel::Error, "no net left"));
  EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
