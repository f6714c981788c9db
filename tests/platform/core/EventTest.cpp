#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>
#include <vector>

#include "platform/core/Event.h"

using Engine::Event;
using Engine::HandlerKey;

namespace {

/// A listener that writes its tag into a shared log each time it hears the event.
struct Listener {
  std::vector<int>* heard;
  int tag;
  void OnScore(int points) { heard->push_back(tag * 100 + points); }
  void OnOther(int) { heard->push_back(-1); }
};

TEST(EventHandlerListTest, HandlersRunInTheOrderAdded) {
  Event<int> scored;
  std::vector<int> heard;
  Listener first{&heard, 1}, third{&heard, 3};
  scored.Add(&first, &Listener::OnScore);
  scored.Add([&](int points) { heard.push_back(200 + points); });
  scored.Add(&third, &Listener::OnScore);

  scored.Raise(7);
  scored(8);
  EXPECT_EQ(heard, (std::vector<int>{107, 207, 307, 108, 208, 308}));
}

TEST(EventHandlerListTest, HandlerAddedWhileRaisingFirstRunsOnTheNextRaise) {
  Event<> tick;
  int lateCalls = 0;
  bool added = false;
  tick.Add([&] {
    if (added) return;
    added = true;
    tick.Add([&] { ++lateCalls; });
  });

  tick.Raise();
  EXPECT_EQ(lateCalls, 0);
  EXPECT_EQ(tick.Count(), 2u);
  tick.Raise();
  EXPECT_EQ(lateCalls, 1);
}

TEST(EventHandlerListTest, RemoveUsesTheSameIdentityAsAdd) {
  Event<int> scored;
  std::vector<int> heard;
  Listener a{&heard, 1}, b{&heard, 2};
  scored.Add(&a, &Listener::OnScore);
  scored.Add(&b, &Listener::OnScore);
  const HandlerKey lambdaKey = scored.Add([&](int) { heard.push_back(0); });

  // Near misses: another object with the same method, the same object with another method,
  // a key never handed out. None of them is a handler of this event.
  Listener stranger{&heard, 9};
  scored.Remove(&stranger, &Listener::OnScore);
  scored.Remove(&a, &Listener::OnOther);
  scored.Remove(HandlerKey::Unique());
  EXPECT_EQ(scored.Count(), 3u);

  scored.Remove(&a, &Listener::OnScore);
  scored.Remove(lambdaKey);
  scored.Raise(5);
  EXPECT_EQ(heard, (std::vector<int>{205}));

  scored.Remove(&b, &Listener::OnScore);
  EXPECT_TRUE(scored.Empty());
}

TEST(EventHandlerListTest, RemovingOneOfTwoIdenticalHandlersLeavesTheOther) {
  Event<int> scored;
  std::vector<int> heard;
  Listener a{&heard, 1};
  scored.Add(&a, &Listener::OnScore);
  scored.Add(&a, &Listener::OnScore);

  scored.Remove(&a, &Listener::OnScore);
  EXPECT_EQ(scored.Count(), 1u);
  scored.Raise(4);
  EXPECT_EQ(heard, (std::vector<int>{104}));
}

TEST(EventHandlerListTest, RaisingWithNoHandlersDoesNothing) {
  Event<int> never;
  EXPECT_TRUE(never.Empty());
  never.Raise(1);

  const HandlerKey key = never.Add([](int) { FAIL() << "removed handler ran"; });
  never.Remove(key);
  never.Raise(2);
  never.Add([](int) { FAIL() << "cleared handler ran"; });
  never.Clear();
  never.Raise(3);
  EXPECT_EQ(never.Count(), 0u);
}

TEST(EventHandlerListTest, AddingAndRemovingFromTwoThreadsLosesNoHandler) {
  constexpr int kPerThread = 500;
  Event<> event;
  std::vector<std::atomic<int>> calls(3 * kPerThread);
  std::vector<HandlerKey> keys(3 * kPerThread);

  // Two threads add at once: every handler arrives, each under a key of its own.
  {
    std::latch start(2);
    auto adder = [&](int first) {
      start.arrive_and_wait();
      for (int i = first; i < first + kPerThread; ++i) keys[i] = event.Add([&calls, i] { ++calls[i]; });
    };
    std::thread t1(adder, 0), t2(adder, kPerThread);
    t1.join();
    t2.join();
  }
  ASSERT_EQ(event.Count(), 2u * kPerThread);
  std::set<decltype(HandlerKey::method)> distinct;
  for (int i = 0; i < 2 * kPerThread; ++i) distinct.insert(keys[i].method);
  EXPECT_EQ(distinct.size(), 2u * kPerThread) << "two handlers were given the same key";

  // One thread removes the first thread's handlers while the other adds more.
  {
    std::latch start(2);
    std::thread remover([&] {
      start.arrive_and_wait();
      for (int i = 0; i < kPerThread; ++i) event.Remove(keys[i]);
    });
    std::thread adder([&] {
      start.arrive_and_wait();
      for (int i = 2 * kPerThread; i < 3 * kPerThread; ++i) keys[i] = event.Add([&calls, i] { ++calls[i]; });
    });
    remover.join();
    adder.join();
  }
  ASSERT_EQ(event.Count(), 2u * kPerThread);
  event.Raise();
  for (int i = 0; i < 3 * kPerThread; ++i) {
    ASSERT_EQ(calls[i].load(), i < kPerThread ? 0 : 1) << "handler " << i;
  }
}

}  // namespace
