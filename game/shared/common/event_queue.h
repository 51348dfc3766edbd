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
  // The queue's elementary steps so far (a slot looked at, a tree node
  // touched, an entry moved): what its cost is measured in.
  uint64_t steps() const { return steps_; }
  std::vector<std::string> QueuedRooms() const;
  const std::vector<SubscriberRef>* SubscribersOf(const std::string& event) const;

 private:
  // Physical slot of the k-th live entry (0-based); a Fenwick tree over the
  // live flags keeps every step logarithmic, so a run is near-linear however
  // long the queue.
  size_t SlotOf(size_t k) const;
  void SetLive(size_t slot, int delta);
  void Append(SubscriberRef s);
  void Compact();

  std::unordered_map<std::string, std::vector<SubscriberRef>> subscribers_;
  std::vector<SubscriberRef> slots_;
  std::vector<char> live_;
  std::vector<int> tree_;
  size_t alive_ = 0;
  int running_ = 0;
  mutable uint64_t steps_ = 0;
};

}  // namespace game
