// Progress-event subscribers and the one queue of handlers waiting for their
// place to be entered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

struct Subscriber {
  std::string room;  // a place name or "instant"
  std::function<void()> func;
};
using SubscriberRef = std::shared_ptr<Subscriber>;

inline constexpr const char* kInstant = "instant";

class EventQueue {
 public:
  void AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room = kInstant);
  // Appends the event's handlers, in registration order, to the queue.
  void AddSubscribersToQueue(const std::string& event);
  // Runs and removes every queued entry of the place or of "instant", in
  // queue order, including entries queued while it runs. Runs may nest: a
  // run's position counts in the queue as it stands, so entries that a nested
  // run takes out before it make it move on past others, which stay queued.
  void CallRoomEventHandlers(const std::string& place);

  size_t queued() const { return alive_; }
  // The queue's elementary steps so far (an entry appended, looked at or
  // moved, a run told of a taken entry): what its cost is measured in.
  uint64_t steps() const { return steps_; }
  std::vector<std::string> QueuedRooms() const;
  const std::vector<SubscriberRef>* SubscribersOf(const std::string& event) const;
  // Every event that has subscribers, in no fixed order.
  std::vector<std::string> SubscribedEvents() const;

 private:
  // A run in progress: the slot it looks at next, and how many entries it
  // must pass over because a nested run took out entries before that slot.
  struct Run {
    size_t at = 0;
    size_t pass = 0;
  };
  void Append(const Subscriber* s);
  // Takes an entry out; every run standing past it passes over one more.
  void Take(size_t slot);
  void Compact();

  std::unordered_map<std::string, std::vector<SubscriberRef>> subscribers_;
  // Entries in queue order; a taken one is null until the queue is compacted.
  // They point into the subscriber lists, which only grow and live as long
  // as the queue.
  std::vector<const Subscriber*> slots_;
  std::vector<Run*> runs_;
  size_t alive_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace game
