// Progress-event subscribers and the one queue of handlers waiting for their
// place to be entered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr const char* kInstant = "instant";

class EventQueue {
 public:
  // An event's or a place's name, kept for the run and shared by every
  // queue, so that a level start's subscriptions copy no names and keep no
  // table of their own. The story's names are a fixed set.
  using Name = uint32_t;
  static constexpr Name kInstantName = 0;
  static Name Intern(std::string_view name);
  static const std::string& NameOf(Name name);

  EventQueue();
  EventQueue(EventQueue&&) = default;
  EventQueue& operator=(EventQueue&&) = default;
  ~EventQueue();

  void AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room = kInstant);
  void AddSubscriber(Name event, std::function<void()> func, Name room = kInstantName);
  // Appends the event's handlers, in registration order, to the queue.
  void AddSubscribersToQueue(const std::string& event);
  // Runs and removes every queued entry of the place or of "instant", in
  // queue order, including entries queued while it runs. Runs may nest: a
  // run's position counts in the queue as it stands, so entries that a nested
  // run takes out before it make it move on past others, which stay queued.
  void CallRoomEventHandlers(const std::string& place);

  size_t queued() const { return alive_; }
  // The queue's elementary steps so far (an entry appended, looked at or
  // moved, an outer run told of a taken entry): what its cost is measured in.
  uint64_t steps() const { return steps_; }
  std::vector<std::string> QueuedRooms() const;
  // The places of an event's handlers, in registration order; none for an
  // event nobody subscribed to.
  std::vector<std::string> RoomsOf(const std::string& event) const;
  // Every event that has subscribers, in no fixed order.
  std::vector<std::string> SubscribedEvents() const;

 private:
  using Id = uint32_t;
  static constexpr Id kTaken = UINT32_MAX;
  static constexpr Id kNone = UINT32_MAX;
  // A queue entry carries its handler's place, so that a run steps over
  // entries of other places without reading the handler.
  struct Slot {
    Id handler;
    Id room;
  };
  // A handler's place and the next handler of its event, apart from its
  // function: queueing an event reads these alone.
  struct Link {
    Id room = 0;
    Id next = kNone;
  };
  // An event's handlers, first to last, linked through the pool.
  struct Chain {
    Id first = kNone;
    Id last = kNone;
    Id count = 0;
  };
  // A run in progress: the slot it looks at next, and how many entries it
  // must pass over because a nested run took out entries before that slot.
  struct Run {
    size_t at = 0;
    size_t pass = 0;
    Run* outer = nullptr;  // the run this one is nested in
  };
  const Chain* ChainOf(const std::string& event) const;
  std::function<void()>& Func(Id h) { return chunks_[h / kChunk][h % kChunk]; }
  // Takes an entry out; every run standing past it passes over one more.
  void Take(size_t slot);
  void Compact();

  // Every handler's function in one pool, in registration order; an event's
  // chain and the queue hold their positions. The pool grows by whole chunks
  // that never move, so a running handler stays put while it subscribes
  // others. Their links lie in one array beside it.
  static constexpr size_t kChunk = 1024;
  std::vector<std::unique_ptr<std::function<void()>[]>> chunks_;
  std::vector<Link> links_;
  Id handlers_ = 0;
  // Each event's handlers, by the event's name.
  std::vector<Chain> chains_;
  // Entries in queue order; a taken one is kTaken until the queue is compacted.
  std::vector<Slot> slots_;
  Run* run_ = nullptr;  // the innermost run in progress
  size_t alive_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace game
