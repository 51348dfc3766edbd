#include "game/shared/common/event_queue.h"

#include <algorithm>

namespace game {

namespace {
constexpr size_t kAhead = 8;
}

EventQueue::EventQueue() { Intern(kInstant); }

EventQueue::Id EventQueue::Intern(const std::string& room) {
  auto [it, added] = room_ids_.try_emplace(room, static_cast<Id>(room_names_.size()));
  if (added) room_names_.push_back(room);
  return it->second;
}

void EventQueue::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  const Id id = handlers_++;
  if (id % kChunk == 0) chunks_.push_back(std::make_unique<std::function<void()>[]>(kChunk));
  Func(id) = std::move(func);
  subscribers_[event].push_back({id, room.empty() ? 0 : Intern(room)});
}

std::vector<std::string> EventQueue::RoomsOf(const std::string& event) const {
  std::vector<std::string> out;
  auto it = subscribers_.find(event);
  if (it != subscribers_.end())
    for (const Slot& h : it->second) out.push_back(room_names_[h.room]);
  return out;
}

std::vector<std::string> EventQueue::SubscribedEvents() const {
  std::vector<std::string> out;
  for (const auto& [event, subs] : subscribers_)
    if (!subs.empty()) out.push_back(event);
  return out;
}

void EventQueue::AddSubscribersToQueue(const std::string& event) {
  auto it = subscribers_.find(event);
  if (it == subscribers_.end()) return;
  // Appending runs no handler, so the list cannot grow meanwhile.
  const std::vector<Slot>& list = it->second;
  // A game queues most of its handlers in time: room for all of them at
  // the first growth spares a long queue its copies and fresh pages.
  if (slots_.size() + list.size() > slots_.capacity())
    slots_.reserve(std::max(2 * slots_.capacity(), std::max<size_t>(handlers_, slots_.size() + list.size())));
  slots_.insert(slots_.end(), list.begin(), list.end());
  alive_ += list.size();
  steps_ += list.size();
}

inline void EventQueue::Take(size_t slot) {
  slots_[slot].handler = kTaken;
  --alive_;
  // The innermost run takes only at its own position, so only the runs
  // around it can stand past the slot.
  for (Run* r = run_->outer; r; r = r->outer) {
    ++steps_;
    if (slot < r->at) ++r->pass;
  }
}

void EventQueue::Compact() {
  if (run_ || alive_ * 2 >= slots_.size()) return;
  steps_ += slots_.size();
  std::erase_if(slots_, [](const Slot& s) { return s.handler == kTaken; });
}

// Each run walks the slots once; a run's position counts live entries, so
// an entry taken out before it (by a nested run) makes it pass over the next
// live one, as the queue's contract says. Every step is constant time.
void EventQueue::CallRoomEventHandlers(const std::string& place) {
  // A place no handler waits for matches only the instant ones.
  auto known = room_ids_.find(place);
  const Id room = known == room_ids_.end() ? 0 : known->second;
  Run run;
  struct Running {
    EventQueue& q;
    Running(EventQueue& q, Run* r) : q(q) {
      r->outer = q.run_;
      q.run_ = r;
    }
    ~Running() {
      // The run looked at every slot it stepped past once.
      q.steps_ += q.run_->at;
      q.run_ = q.run_->outer;
      q.Compact();
    }
  } running(*this, &run);
  // Between handlers nothing moves the slots, so the walk keeps its place
  // and the slots' address to itself and reads them again after each one.
  const Slot* data = slots_.data();
  size_t end = slots_.size(), at = 0;
  while (at < end) {
    // A long queue outgrows the caches: fetch the handler a few entries on.
    if (at + kAhead < end && data[at + kAhead].handler != kTaken) __builtin_prefetch(&Func(data[at + kAhead].handler));
    const Slot s = data[at++];
    if (s.handler == kTaken) continue;
    if (run.pass > 0) {
      --run.pass;
      continue;
    }
    if (s.room != room && s.room != 0) continue;
    Take(at - 1);
    // Nested runs compare their takes with the place past this entry.
    run.at = at;
    if (const auto& f = Func(s.handler)) f();
    data = slots_.data();
    end = slots_.size();
  }
  run.at = at;
}

std::vector<std::string> EventQueue::QueuedRooms() const {
  std::vector<std::string> out;
  for (const Slot& s : slots_)
    if (s.handler != kTaken) out.push_back(room_names_[s.room]);
  return out;
}

}  // namespace game
