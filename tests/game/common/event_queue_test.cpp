#include "game/shared/common/event_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Recorder {
  std::vector<std::string> calls;
  std::function<void()> Rec(const std::string& name) {
    return [this, name] { calls.push_back(name); };
  }
};

}  // namespace

TEST(EventQueue, RunsThePlaceAndInstantInQueueOrder) {
  game::EventQueue q;
  Recorder r;
  q.AddSubscriber("ev", r.Rec("A"), "rm_cave");
  q.AddSubscriber("ev", r.Rec("B"));  // instant by default
  q.AddSubscriber("ev", r.Rec("C"), "rm_lake");
  q.AddSubscriber("ev", r.Rec("D"), "rm_cave");
  q.AddSubscribersToQueue("ev");
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_EQ(q.QueuedRooms(), (std::vector<std::string>{"rm_lake"}));
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls.size(), 3u);
  q.CallRoomEventHandlers("rm_lake");
  EXPECT_EQ(r.calls.back(), "C");
  EXPECT_EQ(q.queued(), 0u);
}

TEST(EventQueue, HandlersQueuedDuringARunRunInTheSamePass) {
  game::EventQueue q;
  Recorder r;
  q.AddSubscriber("first", [&] {
    r.calls.push_back("first");
    q.AddSubscribersToQueue("second");
  }, "rm_cave");
  q.AddSubscriber("first", r.Rec("after-first"), "rm_cave");
  q.AddSubscriber("second", r.Rec("E"));
  q.AddSubscriber("second", r.Rec("F"), "rm_cave");
  q.AddSubscriber("second", r.Rec("G"), "rm_lake");
  q.AddSubscribersToQueue("first");
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "after-first", "E", "F"}));
  EXPECT_EQ(q.QueuedRooms(), (std::vector<std::string>{"rm_lake"}));
}

TEST(EventQueue, QueueingTwiceRunsTwiceAndLaterRegistrationsAreNotQueued) {
  game::EventQueue q;
  Recorder r;
  q.AddSubscriber("ev", r.Rec("A"));
  q.AddSubscribersToQueue("ev");
  q.AddSubscribersToQueue("ev");
  q.AddSubscriber("ev", r.Rec("late"));
  q.CallRoomEventHandlers("rm_any");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "A"}));
  q.AddSubscribersToQueue("nobody");  // an event without subscribers queues nothing
  EXPECT_EQ(q.queued(), 0u);
}

TEST(EventQueue, AnEntryLeavesTheQueueBeforeItsHandlerRuns) {
  game::EventQueue q;
  int runs = 0;
  q.AddSubscriber("ev", [&] {
    ++runs;
    q.CallRoomEventHandlers("rm_cave");  // must not see itself again
  }, "rm_cave");
  q.AddSubscriber("ev", {}, "rm_cave");  // no handler: taken out, nothing called
  q.AddSubscribersToQueue("ev");
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(q.queued(), 0u);
}

// A nested run for another place that takes out entries before the outer
// run's position moves the outer run on: the entry it passes over stays.
TEST(EventQueue, NestedRunShorteningTheQueueMakesTheOuterRunSkip) {
  game::EventQueue q;
  Recorder r;
  q.AddSubscriber("a", r.Rec("L1"), "rm_lake");
  q.AddSubscriber("b", [&] {
    r.calls.push_back("trigger");
    q.CallRoomEventHandlers("rm_lake");
  }, "rm_cave");
  q.AddSubscriber("c", r.Rec("X"), "rm_cave");
  q.AddSubscriber("d", r.Rec("Y"), "rm_cave");
  for (const char* e : {"a", "b", "c", "d"}) q.AddSubscribersToQueue(e);
  // Queue: L1(lake) trigger(cave) X(cave) Y(cave). The outer run for the
  // cave stands at position 1 when the nested run removes L1 at 0: position 1
  // then holds Y, so X is passed over and stays queued.
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"trigger", "L1", "Y"}));
  EXPECT_EQ(q.QueuedRooms(), (std::vector<std::string>{"rm_cave"}));
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls.back(), "X");
}

// A whole story queued at a level load and run room by room: in order, and
// at a cost linear in the queue, counted in the queue's own steps (a queue
// that shifts its entries or rescans from the front grows with n²).
TEST(EventQueue, AWholeStoryOfHandlersRunsInOrderAtLinearCost) {
  struct Case {
    int n;
    double per_entry = 0;
  } cases[] = {{1500}, {12000}, {96000}};
  for (Case& c : cases) {
    game::EventQueue q;
    std::vector<int> order;
    const int n = c.n;
    for (int i = 0; i < n; ++i)
      q.AddSubscriber("ev" + std::to_string(i), [&order, i] { order.push_back(i); },
                      i % 3 == 0 ? "instant" : (i % 3 == 1 ? "rm_a" : "rm_b"));
    for (int i = 0; i < n; ++i) q.AddSubscribersToQueue("ev" + std::to_string(i));
    q.CallRoomEventHandlers("rm_a");
    ASSERT_EQ(order.size(), static_cast<size_t>(2 * n / 3)) << n;
    for (size_t k = 1; k < order.size(); ++k) ASSERT_LT(order[k - 1], order[k]) << n;
    EXPECT_EQ(q.queued(), static_cast<size_t>(n / 3)) << n;
    // Rooms with nothing queued look the rest over, again and again.
    for (int k = 0; k < 20; ++k) q.CallRoomEventHandlers("rm_c");
    q.CallRoomEventHandlers("rm_b");
    EXPECT_EQ(q.queued(), 0u) << n;
    c.per_entry = static_cast<double>(q.steps()) / n;
    EXPECT_LT(c.per_entry, 16) << n;
  }
  // The steps per entry stay put from 1500 to 96000 entries: n log n would
  // add half again, n² sixty-four times.
  EXPECT_LT(cases[2].per_entry, 1.1 * cases[0].per_entry);
}

// A running handler that subscribes enough others to grow the handler pool
// many times over keeps running from where it stands, and the new ones run
// when their event is queued.
TEST(EventQueue, AHandlerThatSubscribesManyMoreKeepsRunning) {
  game::EventQueue q;
  std::string log;
  int later = 0;
  q.AddSubscriber("ev", [&] {
    std::string tail = "after";  // lives across the growth
    for (int i = 0; i < 5000; ++i) q.AddSubscriber("more", [&later] { ++later; }, i % 2 ? "rm_cave" : "rm_lake");
    log += tail;
  }, "rm_cave");
  q.AddSubscribersToQueue("ev");
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(log, "after");
  EXPECT_EQ(q.RoomsOf("more").size(), 5000u);
  EXPECT_EQ(q.RoomsOf("more")[1], "rm_cave");
  q.AddSubscribersToQueue("more");
  q.CallRoomEventHandlers("rm_lake");
  EXPECT_EQ(later, 2500);
  EXPECT_EQ(q.queued(), 2500u);
  EXPECT_TRUE(q.RoomsOf("nobody").empty());
}

// Names are kept for the run and shared by every queue, handlers are not: a
// queue made after another (a later level start) starts empty, finds the
// other's places unknown to its own handlers, and takes names first seen
// after its own table was sized.
TEST(EventQueue, ALaterQueueSharesTheRunsNamesButNoneOfTheHandlers) {
  Recorder r;
  {
    game::EventQueue first;
    first.AddSubscriber("ev_shared", r.Rec("old"), "rm_cave");
    first.AddSubscriber("ev_old_only", r.Rec("old2"));
  }
  game::EventQueue q;
  EXPECT_TRUE(q.SubscribedEvents().empty());
  EXPECT_TRUE(q.RoomsOf("ev_shared").empty());
  q.AddSubscribersToQueue("ev_shared");
  EXPECT_EQ(q.queued(), 0u);
  q.AddSubscriber("ev_shared", r.Rec("A"), "rm_lake");
  q.AddSubscriber("ev_shared", r.Rec("B"));
  // Many names new to the run: the queue's table grows past its first size.
  for (int i = 0; i < 3000; ++i) game::EventQueue::Intern("ev_later_" + std::to_string(i));
  q.AddSubscriber("ev_later_2999", r.Rec("C"), "rm_cave");
  q.AddSubscriber(game::EventQueue::Intern("ev_later_2999"), r.Rec("D"), game::EventQueue::Intern("rm_lake"));
  EXPECT_EQ(q.RoomsOf("ev_later_2999"), (std::vector<std::string>{"rm_cave", "rm_lake"}));
  q.AddSubscribersToQueue("ev_later_2999");
  q.AddSubscribersToQueue("ev_shared");
  q.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(q.QueuedRooms(), (std::vector<std::string>{"rm_lake", "rm_lake"}));
  q.CallRoomEventHandlers("rm_lake");
  EXPECT_EQ(r.calls, (std::vector<std::string>{"C", "B", "D", "A"}));
  std::vector<std::string> events = q.SubscribedEvents();
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"ev_later_2999", "ev_shared"}));
}

// A queue gone lets go of every handler it held, and the next queue, which
// takes its storage, runs only its own, past the first block of them too.
TEST(EventQueue, AQueueGoneReleasesItsHandlersAndTheNextRunsOnlyItsOwn) {
  auto held = std::make_shared<int>(0);
  constexpr int kMany = 2500;
  {
    game::EventQueue first;
    for (int i = 0; i < kMany; ++i) first.AddSubscriber("ev_spare", [held] { ++*held; }, "rm_cave");
    EXPECT_EQ(held.use_count(), kMany + 1);
  }
  EXPECT_EQ(held.use_count(), 1) << "every handler's captures freed";
  int ran = 0;
  game::EventQueue next;
  for (int i = 0; i < kMany + 100; ++i) next.AddSubscriber("ev_spare", [&ran] { ++ran; }, "rm_cave");
  next.AddSubscribersToQueue("ev_spare");
  next.CallRoomEventHandlers("rm_cave");
  EXPECT_EQ(ran, kMany + 100);
  EXPECT_EQ(*held, 0) << "no handler of the queue gone ran";
}
