#include "game/shared/common/event_queue.h"

namespace game {

namespace {
constexpr size_t kAhead = 8;
}

void EventQueue::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  subscribers_[event].push_back(std::make_shared<Subscriber>(Subscriber{room.empty() ? kInstant : room, std::move(func)}));
}

const std::vector<SubscriberRef>* EventQueue::SubscribersOf(const std::string& event) const {
  auto it = subscribers_.find(event);
  return it == subscribers_.end() ? nullptr : &it->second;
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
  for (const auto& s : it->second) Append(s.get());
}

void EventQueue::Append(const Subscriber* s) {
  slots_.push_back(s);
  ++alive_;
  ++steps_;
}

void EventQueue::Take(size_t slot) {
  slots_[slot] = nullptr;
  --alive_;
  for (Run* r : runs_) {
    ++steps_;
    if (slot < r->at) ++r->pass;
  }
}

void EventQueue::Compact() {
  if (!runs_.empty() || alive_ * 2 >= slots_.size()) return;
  steps_ += slots_.size();
  std::erase_if(slots_, [](const Subscriber* s) { return !s; });
}

// Each run walks the slots once; a run's position counts live entries, so
// an entry taken out before it (by a nested run) makes it pass over the next
// live one, as the queue's contract says. Every step is constant time.
void EventQueue::CallRoomEventHandlers(const std::string& place) {
  Run run;
  struct Running {
    EventQueue& q;
    Running(EventQueue& q, Run* r) : q(q) { q.runs_.push_back(r); }
    ~Running() {
      q.runs_.pop_back();
      q.Compact();
    }
  } running(*this, &run);
  while (run.at < slots_.size()) {
    ++steps_;
    const size_t slot = run.at;
    // Long queues outgrow the caches: fetch what the next steps read.
    if (slot + kAhead < slots_.size()) __builtin_prefetch(slots_[slot + kAhead]);
    if (!slots_[slot]) {
      ++run.at;
      continue;
    }
    if (run.pass > 0) {
      --run.pass;
      ++run.at;
      continue;
    }
    if (slots_[slot]->room != place && slots_[slot]->room != kInstant) {
      ++run.at;
      continue;
    }
    const Subscriber* s = slots_[slot];
    Take(slot);
    ++run.at;
    if (s->func) s->func();
  }
}

std::vector<std::string> EventQueue::QueuedRooms() const {
  std::vector<std::string> out;
  for (const auto& s : slots_)
    if (s) out.push_back(s->room);
  return out;
}

}  // namespace game
