/*
 * Delivers by calling the handlers on the spot, so a handler may itself send, subscribe or
 * unsubscribe. Removal therefore only marks an entry as dead, and Compact erases the marked ones
 * once no send is under way. Ids count up from 1 and are not reused.
 */
#include "engine/messages.h"

#include <algorithm>

namespace eng {

uint64_t Messages::Subscribe(const std::string& name, Handler h, const void* owner) {
  uint64_t id = next_++;
  subs_.push_back(Sub{id, name, std::move(h), owner, false});
  return id;
}

void Messages::Unsubscribe(uint64_t id) {
  for (auto& s : subs_)
    if (s.id == id) Kill(s);
  Compact();
}

void Messages::UnsubscribeOwner(const void* owner) {
  // Null is the default owner: going on would drop every subscription made without one.
  if (!owner) return;
  for (auto& s : subs_)
    if (s.owner == owner) Kill(s);
  Compact();
}

void Messages::UnsubscribeOwner(const void* owner, std::string_view name) {
  for (auto& s : subs_)
    if (s.owner == owner && s.name == name) Kill(s);
  Compact();
}

void Messages::Kill(Sub& s) {
  if (!s.dead) ++dead_;
  s.dead = true;
}

void Messages::Compact() {
  // Every module's end asks: most have nothing subscribed.
  if (depth_ > 0 || dead_ == 0) return;
  subs_.erase(std::remove_if(subs_.begin(), subs_.end(), [](const Sub& s) { return s.dead; }), subs_.end());
  dead_ = 0;
}

Json Messages::Send(const std::string& name, Json params) {
  // Past 100000 entries the oldest 50000 go. What is logged is a copy from before any handler
  // writes its answer.
  if (log_.size() > 100000) log_.erase(log_.begin(), log_.begin() + 50000);
  log_.emplace_back(name, params);
  // Ids, not positions: subscribing during a delivery may move the vector.
  std::vector<uint64_t> ids;
  for (const auto& s : subs_)
    if (!s.dead && s.name == name) ids.push_back(s.id);
  ++depth_;
  for (uint64_t id : ids) {
    auto it = std::find_if(subs_.begin(), subs_.end(), [&](const Sub& s) { return s.id == id; });
    if (it == subs_.end() || it->dead) continue;
    // A copy, since the handler may subscribe while it runs and so move the vector that holds it.
    Handler h = it->h;
    if (runner_)
      runner_("message " + name, [&] { h(params); });
    else
      h(params);
  }
  --depth_;
  Compact();
  return params;
}

size_t Messages::Count(std::string_view name) const {
  size_t n = 0;
  for (const auto& s : subs_)
    if (!s.dead && s.name == name) ++n;
  return n;
}

}  // namespace eng
