/*
 * Exercises an event that calls its handlers in the order they subscribed, and the subscriptions
 * that decide how long each handler stays. Subscribe returns a Subscription, and the handler ends
 * with it, so a case that wants a handler kept has to hold the result in a variable. The cases
 * record calls in a shared vector or counter and compare it after raising. The last one subscribes
 * and ends handlers from two threads and raises only after both have joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "platform/core/Event.h"

using Engine::Event;
using Engine::Subscription;

namespace {

/// A listener that writes its tag into a shared log each time it hears the event.
struct Listener {
  std::vector<int>* heard;
  int tag;
  // Tag and points share one number: tag 1 hearing 7 writes 107, which stays readable while points
  // are below 100.
  void OnScore(int points) { heard->push_back(tag * 100 + points); }
  void OnOther(int) { heard->push_back(-1); }
};

TEST(EventHandlerListTest, HandlersRunInTheOrderSubscribed) {
  Event<int> scored;
  std::vector<int> heard;
  Listener first{&heard, 1}, third{&heard, 3};
  const Subscription a = scored.Subscribe(&first, &Listener::OnScore);
  const Subscription b = scored.Subscribe([&](int points) { heard.push_back(200 + points); });
  const Subscription c = scored.Subscribe(&third, &Listener::OnScore);

  scored.Raise(7);
  // Calling the event like a function has to match Raise: 108, 208 and 308 come from here.
  scored(8);
  EXPECT_EQ(heard, (std::vector<int>{107, 207, 307, 108, 208, 308}));
}

TEST(EventHandlerListTest, HandlerAddedWhileRaisingFirstRunsOnTheNextRaise) {
  Event<> tick;
  int lateCalls = 0;
  Subscription late;
  const Subscription first = tick.Subscribe([&] {
    // The active check stops a second subscription on the second raise; assigning to late again
    // would end the handler being counted.
    if (!late.active()) late = tick.Subscribe([&] { ++lateCalls; });
  });

  tick.Raise();
  EXPECT_EQ(lateCalls, 0);
  // The late handler is counted at once, although the raise that added it passed it by.
  EXPECT_EQ(tick.Count(), 2u);
  tick.Raise();
  EXPECT_EQ(lateCalls, 1);
}

TEST(EventHandlerListTest, ASubscriptionEndsItsOwnHandlerOnlyWhenResetDestroyedOrOverwritten) {
  Event<int> scored;
  std::vector<int> heard;
  Listener a{&heard, 1}, b{&heard, 2};
  Subscription first = scored.Subscribe(&a, &Listener::OnScore);
  Subscription twin = scored.Subscribe(&a, &Listener::OnScore);  // the same method twice: two handlers
  Subscription second = scored.Subscribe(&b, &Listener::OnScore);
  EXPECT_EQ(scored.Count(), 3u);

  // Both handlers name the same object and method, so removal has to go by subscription, not by
  // comparing targets.
  twin.Reset();
  EXPECT_FALSE(twin.active());
  twin.Reset();  // a second reset finds nothing to remove
  scored.Raise(4);
  EXPECT_EQ(heard, (std::vector<int>{104, 204})) << "the twin's removal left the first one";

  // Moving hands the handler over; the moved-from subscription removes nothing.
  Subscription moved = std::move(first);
  EXPECT_TRUE(moved.active());
  { Subscription gone = std::move(second); }
  // The handler of second ended with the inner block, so raising 5 writes 105 and no 205.
  heard.clear();
  scored.Raise(5);
  EXPECT_EQ(heard, (std::vector<int>{105}));

  // Overwriting a subscription ends the handler it held.
  moved = scored.Subscribe([&](int p) { heard.push_back(p); });
  heard.clear();
  scored.Raise(6);
  EXPECT_EQ(heard, (std::vector<int>{6}));
}

TEST(EventHandlerListTest, SubscriptionsInAContainerEndWithItAndOutliveTheirEventHarmlessly) {
  Event<int> scored;
  int calls = 0;
  {
    std::vector<Subscription> held;
    for (int i = 0; i < 3; ++i) held.push_back(scored.Subscribe([&](int) { ++calls; }));
    scored.Raise(1);
    EXPECT_EQ(calls, 3);
  }
  EXPECT_TRUE(scored.Empty());
  scored.Raise(2);
  EXPECT_EQ(calls, 3);

  // Declared outside the block so that it is destroyed after its event.
  Subscription outlives;
  {
    Event<> brief;
    outlives = brief.Subscribe([] {});
    EXPECT_TRUE(outlives.active());
  }
  EXPECT_FALSE(outlives.active());
  outlives.Reset();  // the event is gone: nothing to reach, nothing to crash on
}

TEST(EventHandlerListTest, RaisingWithNoHandlersDoesNothing) {
  Event<int> never;
  EXPECT_TRUE(never.Empty());
  never.Raise(1);

  never.Subscribe([](int) { FAIL() << "a dropped subscription's handler ran"; }).Reset();
  never.Raise(2);
  const Subscription cleared = never.Subscribe([](int) { FAIL() << "cleared handler ran"; });
  // The subscription is still held here, so Clear has to remove handlers whatever their
  // subscriptions do.
  never.Clear();
  never.Raise(3);
  EXPECT_EQ(never.Count(), 0u);
}

TEST(EventHandlerListTest, SubscribingAndEndingFromTwoThreadsLosesNoHandler) {
  constexpr int kPerThread = 500;
  Event<> event;
  // Atomics can't be moved, so the vector gets its full size here and never grows.
  std::vector<std::atomic<int>> calls(3 * kPerThread);
  // Each thread writes only its own range of indexes, so the event is what the two really contend
  // for.
  std::vector<Subscription> subscriptions(3 * kPerThread);

  // Two threads subscribe at once: every handler arrives.
  {
    std::latch start(2);
    auto adder = [&](int first) {
      start.arrive_and_wait();
      for (int i = first; i < first + kPerThread; ++i) subscriptions[i] = event.Subscribe([&calls, i] { ++calls[i]; });
    };
    std::thread t1(adder, 0), t2(adder, kPerThread);
    t1.join();
    t2.join();
  }
  ASSERT_EQ(event.Count(), 2u * kPerThread);

  // One thread ends the first thread's handlers while the other adds more.
  {
    std::latch start(2);
    std::thread remover([&] {
      start.arrive_and_wait();
      for (int i = 0; i < kPerThread; ++i) subscriptions[i].Reset();
    });
    std::thread adder([&] {
      start.arrive_and_wait();
      for (int i = 2 * kPerThread; i < 3 * kPerThread; ++i) subscriptions[i] = event.Subscribe([&calls, i] { ++calls[i]; });
    });
    remover.join();
    adder.join();
  }
  ASSERT_EQ(event.Count(), 2u * kPerThread);
  event.Raise();
  for (int i = 0; i < 3 * kPerThread; ++i) {
    // The count alone can't tell which handlers survived: 0 to 499 were ended and read 0, 500 to
    // 1499 heard one raise.
    ASSERT_EQ(calls[i].load(), i < kPerThread ? 0 : 1) << "handler " << i;
  }
}

}  // namespace
