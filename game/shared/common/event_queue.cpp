#include "game/shared/common/event_queue.h"

namespace game {

void EventQueue::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  subscribers_[event].push_back(std::make_shared<Subscriber>(Subscriber{room.empty() ? kInstant : room, std::move(func)}));
}

const std::vector<SubscriberRef>* EventQueue::SubscribersOf(const std::string& event) const {
  auto it = subscribers_.find(event);
  return it == subscribers_.end() ? nullptr : &it->second;
}

void EventQueue::AddSubscribersToQueue(const std::string& event) {
  auto it = subscribers_.find(event);
  if (it == subscribers_.end()) return;
  // A copy: a handler registered while we append is not queued by this call.
  std::vector<SubscriberRef> subs = it->second;
  for (auto& s : subs) Append(s);
}

void EventQueue::Append(SubscriberRef s) {
  slots_.push_back(std::move(s));
  live_.push_back(1);
  // Grow the tree: the new node covers a range ending at its own slot.
  size_t i = slots_.size();  // 1-based
  int sum = 1;
  size_t low = i - (i & (~i + 1));
  for (size_t j = i - 1; j > low; j -= (j & (~j + 1))) {
    sum += tree_[j - 1];
    ++steps_;
  }
  tree_.push_back(sum);
  ++steps_;
  ++alive_;
}

void EventQueue::SetLive(size_t slot, int delta) {
  for (size_t i = slot + 1; i <= tree_.size(); i += (i & (~i + 1))) {
    tree_[i - 1] += delta;
    ++steps_;
  }
}

size_t EventQueue::SlotOf(size_t k) const {
  // Smallest slot whose prefix count of live entries is k + 1.
  size_t pos = 0;
  size_t step = 1;
  while (step * 2 <= tree_.size()) step *= 2;
  int rest = static_cast<int>(k) + 1;
  for (; step > 0; step /= 2) {
    ++steps_;
    size_t next = pos + step;
    if (next <= tree_.size() && tree_[next - 1] < rest) {
      pos = next;
      rest -= tree_[next - 1];
    }
  }
  return pos;  // 0-based slot
}

void EventQueue::Compact() {
  if (running_ > 0 || alive_ * 2 >= slots_.size()) return;
  std::vector<SubscriberRef> keep;
  keep.reserve(alive_);
  for (size_t i = 0; i < slots_.size(); ++i) {
    ++steps_;
    if (live_[i]) keep.push_back(std::move(slots_[i]));
  }
  slots_.clear();
  live_.clear();
  tree_.clear();
  alive_ = 0;
  for (auto& s : keep) Append(std::move(s));
}

void EventQueue::CallRoomEventHandlers(const std::string& place) {
  struct Running {
    EventQueue& q;
    explicit Running(EventQueue& q) : q(q) { ++q.running_; }
    ~Running() {
      --q.running_;
      q.Compact();
    }
  } running(*this);
  size_t pos = 0;
  while (pos < alive_) {
    ++steps_;
    size_t slot = SlotOf(pos);
    SubscriberRef s = slots_[slot];
    if (s->room == place || s->room == kInstant) {
      live_[slot] = 0;
      SetLive(slot, -1);
      --alive_;
      slots_[slot].reset();
      if (s->func) s->func();
    } else {
      ++pos;
    }
  }
}

std::vector<std::string> EventQueue::QueuedRooms() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < slots_.size(); ++i)
    if (live_[i]) out.push_back(slots_[i]->room);
  return out;
}

}  // namespace game
