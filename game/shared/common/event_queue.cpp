#include "game/shared/common/event_queue.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/spare.h"

namespace game {

namespace {
constexpr size_t kAhead = 8;
constexpr EventQueue::Name kUnknown = UINT32_MAX;

// The names of the run; an entry never moves, so the look-up table keys on
// views of them.
struct NameTable {
  std::deque<std::string> names;
  std::unordered_map<std::string_view, EventQueue::Name> ids;
  NameTable() {
    // Room for a story level's names and their phases without a rehash.
    ids.reserve(8192);
    Add(kInstant);
  }
  EventQueue::Name Add(std::string_view name) {
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    const auto id = static_cast<EventQueue::Name>(names.size());
    ids.emplace(names.emplace_back(name), id);
    return id;
  }
  EventQueue::Name Find(std::string_view name) const {
    auto it = ids.find(name);
    return it == ids.end() ? kUnknown : it->second;
  }
};

NameTable& Names() {
  static NameTable table;
  return table;
}
}  // namespace

EventQueue::Name EventQueue::Intern(std::string_view name) { return Names().Add(name); }

const std::string& EventQueue::NameOf(Name name) { return Names().names[name]; }

namespace {
using Chunk = std::unique_ptr<std::function<void()>[]>;
// More than a level start's queue fills; the rest are freed.
constexpr size_t kKeptChunks = 16;

// Chunks a queue gone leaves to the next: emptied already, they need no
// clearing, and the next level start's queue takes them warm.
std::vector<Chunk>& SpareChunks() {
  static auto* chunks = new std::vector<Chunk>;
  return *chunks;
}
}  // namespace

EventQueue::EventQueue() = default;

// The next queue takes the slots' buffer: a long one would otherwise come
// page by page from the system again.
EventQueue::~EventQueue() {
  eng::Spare<Slot>::Give(slots_);
  std::vector<Chunk>& spare = SpareChunks();
  for (size_t i = 0; i < chunks_.size(); ++i) {
    const size_t used = std::min<size_t>(kChunk, handlers_ - i * kChunk);
    for (size_t k = 0; k < used; ++k) chunks_[i][k] = nullptr;
    if (spare.size() < kKeptChunks) spare.push_back(std::move(chunks_[i]));
  }
}

void EventQueue::AddSubscriber(const std::string& event, std::function<void()> func, const std::string& room) {
  AddSubscriber(Intern(event), std::move(func), room.empty() ? kInstantName : Intern(room));
}

void EventQueue::AddSubscriber(Name event, std::function<void()> func, Name room) {
  const Id id = handlers_++;
  if (id % kChunk == 0) {
    std::vector<Chunk>& spare = SpareChunks();
    if (spare.empty()) {
      chunks_.push_back(std::make_unique<std::function<void()>[]>(kChunk));
    } else {
      chunks_.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }
  Func(id) = std::move(func);
  links_.push_back({room, kNone});
  // Room for every name so far: a level start's events fit at the first growth.
  if (event >= chains_.size()) chains_.resize(std::max<size_t>(event + 1, Names().names.size()));
  Chain& c = chains_[event];
  if (c.count == 0)
    c.first = id;
  else
    links_[c.last].next = id;
  c.last = id;
  ++c.count;
}

const EventQueue::Chain* EventQueue::ChainOf(const std::string& event) const {
  const Name n = Names().Find(event);
  if (n >= chains_.size() || chains_[n].count == 0) return nullptr;
  return &chains_[n];
}

std::vector<std::string> EventQueue::RoomsOf(const std::string& event) const {
  std::vector<std::string> out;
  if (const Chain* c = ChainOf(event))
    for (Id h = c->first; h != kNone; h = links_[h].next) out.push_back(NameOf(links_[h].room));
  return out;
}

std::vector<std::string> EventQueue::SubscribedEvents() const {
  std::vector<std::string> out;
  for (size_t n = 0; n < chains_.size(); ++n)
    if (chains_[n].count > 0) out.push_back(NameOf(static_cast<Name>(n)));
  return out;
}

void EventQueue::AddSubscribersToQueue(const std::string& event) {
  const Chain* c = ChainOf(event);
  if (!c) return;
  // Appending runs no handler, so the chain cannot grow meanwhile.
  const size_t n = c->count;
  // A game queues most of its handlers in time: room for all of them at
  // the first growth spares a long queue its copies and fresh pages.
  if (slots_.size() + n > slots_.capacity())
    eng::Spare<Slot>::Reserve(slots_, std::max(2 * slots_.capacity(), std::max<size_t>(handlers_, slots_.size() + n)));
  const Link* links = links_.data();
  for (Id h = c->first; h != kNone; h = links[h].next) slots_.push_back({h, links[h].room});
  alive_ += n;
  steps_ += n;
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
  const Name known = Names().Find(place);
  const Id room = known == kUnknown ? kInstantName : known;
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
    if (s.handler != kTaken) out.push_back(NameOf(s.room));
  return out;
}

}  // namespace game
