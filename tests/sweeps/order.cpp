#include "tests/sweeps/order.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "engine/api.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/smart_hint.h"
#include "game/levels/common/story_order.h"
#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "tests/sweeps/sweep.h"

namespace sweep {

namespace {

// Orders the rooms allow that neither the list nor a kit group takes: the
// second event before the first.
constexpr std::pair<const char*, const char*> kOtherOrders[] = {
    {"get_pounderext", "use_rubybirdext"},
    {"get_knobext1", "use_compasext"},
};

// Groups that no order of play takes out of the list's order, and why.
constexpr std::pair<const char*, const char*> kNoOrder[] = {
    {"get_knobext1/use_compasext",
     "the compass is made in the ruins, reached only past Milena's medallion, which waits for the skulls' scene's "
     "apple; that scene's gate waits for the knob, whole only with this half"},
};

bool Takes(const std::string& n) { return !n.empty() && eng::Exists(n) && eng::O(n).input(); }

bool InBar(const std::string& item) {
  if (item.rfind("inv_", 0) != 0 || !eng::Exists(item)) return false;
  eng::Obj hub("hub_int_inventory_" + item.substr(4));
  return hub.exists() && hub.parent().name() == "obj_int_inventory";
}

// The bar shows where the player stands (not over a game that hides it).
bool BarShown() { return eng::Exists("int_inventory") && eng::O("int_inventory").visible(); }

std::string Gate(const std::string& from, const std::string& to) {
  auto bare = [](const std::string& r) { return r.rfind("rm", 0) == 0 ? r.substr(2) : r; };
  return "grm" + bare(from) + bare(to);
}

// The rooms a player can walk to through gates that take a press now, back
// ways too.
std::set<std::string> OpenRooms(const game::SmartHint& hint, const std::string& from) {
  std::map<std::string, std::set<std::string>> next;
  for (const auto& [a, targets] : hint.connections_full.targets)
    for (const std::string& b : targets) {
      if (b.rfind("rm_", 0) != 0) continue;
      if (Takes(Gate(a, b))) next[a].insert(b);
      if (Takes(Gate(b, a))) next[b].insert(a);
    }
  std::set<std::string> seen = {from};
  std::deque<std::string> queue = {from};
  while (!queue.empty()) {
    const std::string at = queue.front();
    queue.pop_front();
    for (const std::string& b : next[at])
      if (seen.insert(b).second) queue.push_back(b);
  }
  return seen;
}

uint64_t Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ULL;
  return h;
}

const game::kit::RoomKit* KitOf(const std::string& event) {
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    if (kit->TableOf(event)) return kit;
  return nullptr;
}

// What the running level's events wait for, as the kit's tables give it:
// a step's needs (a partner that waits for it in turn is none), its table's
// way in (a view's item, a game's win), and a use's pick-up of its item.
std::map<std::string, std::set<std::string>> Waits() {
  const std::vector<const game::kit::Table*> tables = game::order::RunningTables();
  // An item: the step that gives it. An item of many parts is left to the
  // bar's drag check: the bar lets its first part be dragged while it flies.
  std::map<std::string, std::string> giver;
  std::set<std::string> parts;
  for (const game::kit::Table* t : tables)
    for (const game::kit::Step& s : t->steps)
      if (s.form == game::kit::Form::Get && !s.reward.empty() && !giver.emplace(s.reward, s.event).second)
        parts.insert(s.reward);
  for (const std::string& item : parts) giver.erase(item);
  std::map<std::string, std::set<std::string>> out;
  for (const game::kit::Table* t : tables) {
    const std::string base = game::order::BaseOf(*t, tables);
    for (const game::kit::Step& s : t->steps) {
      std::set<std::string>& w = out[s.event];
      // A first entry is no wait: the walk to the step makes it.
      if (!base.empty() && base != s.event && base.rfind("opn_", 0) != 0) w.insert(base);
      if (s.form == game::kit::Form::Use && giver.count(s.item)) w.insert(giver[s.item]);
      for (const std::string& e : s.needs.events) {
        const game::kit::RoomKit* kit = KitOf(e);
        const game::kit::Step* other = kit ? kit->Find(e) : nullptr;
        const bool partner = other && std::find(other->needs.events.begin(), other->needs.events.end(),
                                                s.event.str()) != other->needs.events.end();
        if (e != s.event && !partner) w.insert(e);
      }
    }
  }
  return out;
}

// Whether `a` waits for `b`, through any chain of the tables' waits.
bool WaitsFor(const std::map<std::string, std::set<std::string>>& waits, const std::string& a, const std::string& b) {
  std::set<std::string> seen;
  std::deque<std::string> queue = {a};
  while (!queue.empty()) {
    const std::string at = queue.front();
    queue.pop_front();
    const auto it = waits.find(at);
    if (it == waits.end()) continue;
    for (const std::string& w : it->second) {
      if (w == b) return true;
      if (seen.insert(w).second) queue.push_back(w);
    }
  }
  return false;
}

// The pairs seen open together so far, and what was open too soon.
struct Seen {
  std::vector<Group> groups;
  std::set<std::string> names;
  std::vector<std::string> faults;
  // The running level's waits, read once per progress type: its tables stay
  // the same for the whole run, restarts included.
  std::string type;
  std::map<std::string, std::set<std::string>> waits;
};
Seen& Observed() {
  static Seen seen;
  return seen;
}

Group Pair(const std::string& a, const std::string& b) { return Group{a + "/" + b, {a, b}}; }

// Notes every two of `now` (in the list's order) as a group a player could
// take in either order; one that waits for the other is a fault of the game.
void Note(const std::vector<std::string>& now) {
  if (now.size() < 2) return;
  Seen& seen = Observed();
  bool read = false;
  for (size_t i = 0; i < now.size(); ++i)
    for (size_t j = i + 1; j < now.size(); ++j) {
      const Group g = Pair(now[i], now[j]);
      if (seen.names.count(g.name)) continue;
      if (!read && game::CurrentProgress() != seen.type) seen.type = game::CurrentProgress(), seen.waits = Waits();
      read = true;
      for (const auto& [x, y] : {std::pair(now[i], now[j]), std::pair(now[j], now[i])})
        if (WaitsFor(seen.waits, x, y))
          seen.faults.push_back(x + " can be taken while " + y + ", which it waits for, is not done");
      seen.names.insert(g.name);
      seen.groups.push_back(g);
    }
}

}  // namespace

std::vector<Group> Groups() { return Observed().groups; }

std::vector<Group> KitGroups() {
  std::map<std::string, size_t> at;
  const auto& names = game::G().progress_names;
  for (size_t i = 0; i < names.size(); ++i) at.emplace(names[i], i);
  auto listed = [&](std::vector<std::string> events) {
    std::erase_if(events, [&](const std::string& e) { return !at.count(e); });
    std::sort(events.begin(), events.end(), [&](const auto& a, const auto& b) { return at[a] < at[b]; });
    Group g;
    g.story = events;
    for (const std::string& e : events) g.name += (g.name.empty() ? "" : "/") + e;
    return g;
  };
  std::vector<Group> out;
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (size_t i = 0; i < t.steps.size();) {
        size_t j = i + 1;
        while (j < t.steps.size() && t.steps[i].either && t.steps[j].either == t.steps[i].either) ++j;
        std::vector<std::string> events;
        for (size_t k = i; k < j; ++k) events.push_back(t.steps[k].event);
        if (Group g = listed(events); g.story.size() > 1) out.push_back(g);
        i = j;
      }
  for (const auto& [first, then] : kOtherOrders)
    if (Group g = listed({first, then}); g.story.size() == 2) out.push_back(g);
  return out;
}


std::vector<std::string> OrderFaults() { return Observed().faults; }

std::vector<std::string> OpenNow(const std::vector<std::string>& open, size_t window) {
  std::vector<std::string> out;
  game::CommonImpl* impl = game::CommonImpl::Get();
  game::Common* c = game::Common::Get();
  if (!impl || !c || open.empty()) return out;
  auto done = [impl](const std::string& ev) { return impl->IsEventDone(ev).value_or(false); };
  const std::set<std::string> rooms = OpenRooms(impl->smart_hint, c->GetCurrentRoom());
  const std::string zz = c->GetCurrentSubRoom();
  const std::string view = eng::CallIf("interface", "GetCurrentComplexInv").str();
  const game::order::Story& story = game::order::RunningStory();
  const int chapter = game::order::ChapterOf(story, open.front());
  for (size_t i = 0; i < open.size() && i < window; ++i) {
    const std::string& ev = open[i];
    if (done(ev) || game::order::ChapterOf(story, ev) != chapter) continue;
    // A first entry: its room walked to, or its scene's gate open.
    if (ev.rfind("opn_", 0) == 0) {
      const game::HintRecord* win = impl->Hint("win_" + ev.substr(4));
      if (rooms.count("rm_" + ev.substr(4)) || (win && rooms.count(win->room.str()) && Takes(win->zz_gate.str())))
        out.push_back(ev);
      continue;
    }
    const game::HintRecord* r = impl->Hint(ev);
    if (!r) continue;
    // Its place: a view of an item in the bar, else a room walked to and
    // its zoom-in's or game's gate open.
    const std::string place = r->zz.str();
    bool reach = false;
    if (r->room == "inv_complex_inv")
      reach = view == place || (InBar(r->zz_gate.str()) && BarShown());
    else
      reach = rooms.count(r->room.str()) && (place.empty() || zz == place || Takes(r->zz_gate.str()));
    if (!reach) continue;
    bool now = false;
    if (r->type == "get") now = Takes(r->get_obj.str());
    if (r->type == "use") now = Takes(r->use_place.str()) && impl->smart_hint.IsInvItemUsable(r->inv_obj.str());
    if (r->type == "click" || r->type == "win") now = Takes(r->use_place.str()) || impl->IsEventStart(ev);
    // A game's or a scene's win: its gate open, or the player in it.
    if (r->type == "win" && (place.rfind("mg_", 0) == 0 || place.rfind("ho_", 0) == 0)) now = true;
    const game::kit::RoomKit* kit = KitOf(ev);
    if (now && (!kit || kit->Ready(ev))) out.push_back(ev);
  }
  return out;
}

// The toucher presses what a place shows in the scene's order, a story
// object's own zone too ("gfx_" for its "spr_"): it passes those by, so
// that the story's objects are taken in the order chosen.
bool Touches(const std::string& obj) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  if (!impl) return true;
  auto rest = [](const std::string& n) { return n.substr(n.find('_') + 1); };
  const std::string own = rest(obj);
  for (const auto& [event, r] : impl->hint)
    if (!impl->IsEventDone(event).value_or(true))
      for (const game::HintStr* n : {&r.get_obj, &r.use_place})
        if (!n->empty() && rest(n->str()) == own) return false;
  return true;
}

void ChooseOrder(uint64_t seed, size_t window, std::function<void(const std::string&)> log) {
  game::BotTestSeams().touches = Touches;
  struct State {
    uint64_t seed;
    std::mt19937_64 rng;
    std::string type;           // the progress type the groups are of
    std::vector<Group> groups;  // the seed's: each of the level's with a chance of 3 in 4
    std::string held;
    int asked = 0;
  };
  auto st = std::make_shared<State>();
  st->seed = seed;
  st->rng.seed(seed);
  game::BotTestSeams().next = [st, window, log](const std::vector<std::string>& open) -> std::optional<std::string> {
    if (open.empty()) return std::nullopt;
    if (const std::string type = game::CurrentProgress(); type != st->type) {
      st->type = type;
      st->groups.clear();
      for (Group& g : KitGroups())
        if (Mix(st->seed * 1000003 ^ Hash(g.name)) % 4) st->groups.push_back(std::move(g));
    }
    const std::vector<std::string> now = OpenNow(open, window);
    Note(now);
    // Held while a player could still take it (or for a while), so that it
    // does not turn to and fro; a press that began it leaves it to the bot.
    if (!st->held.empty() && ++st->asked < 60 && std::find(now.begin(), now.end(), st->held) != now.end())
      return st->held;
    st->held.clear();
    st->asked = 0;
    if (now.empty()) return std::nullopt;
    auto undone = [&open](const std::string& e) { return std::find(open.begin(), open.end(), e) != open.end(); };
    // Whether a group of the seed's has a member undone before (or after) `ev` in the list.
    auto partner = [&](const std::string& ev, bool before) {
      for (const Group& g : st->groups) {
        const auto at = std::find(g.story.begin(), g.story.end(), ev);
        if (at == g.story.end()) continue;
        if (before ? std::any_of(g.story.begin(), at, undone) : std::any_of(at + 1, g.story.end(), undone))
          return true;
      }
      return false;
    };
    std::vector<std::string> turning, free;
    for (const std::string& ev : now)
      if (partner(ev, true))
        turning.push_back(ev);
      else if (!partner(ev, false))
        free.push_back(ev);
    auto pick = [&](const std::vector<std::string>& from) {
      return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(st->rng)];
    };
    auto chance = [&](int in) { return std::uniform_int_distribution<int>(1, in)(st->rng) == 1; };
    const char* why = "";
    const bool waits = free.size() + turning.size() < now.size();
    if (!turning.empty() && !chance(4))
      st->held = pick(turning), why = "out of the list's order";
    else if (waits && !free.empty())
      st->held = chance(2) ? free.front() : pick(free), why = "while its group waits";
    else if (!waits && chance(3))
      st->held = pick(now), why = "by chance";
    else
      return std::nullopt;
    if (log) log("order: " + st->held + ", " + why);
    return st->held;
  };
}

std::set<std::string> Turned(const std::vector<Group>& groups, const std::vector<std::string>& done) {
  std::map<std::string, size_t> at;
  for (size_t i = 0; i < done.size(); ++i) at.emplace(done[i].substr(done[i].find('/') + 1), i);
  std::set<std::string> out;
  for (const Group& g : groups) {
    std::vector<size_t> seen;
    for (const std::string& ev : g.story)
      if (at.count(ev)) seen.push_back(at[ev]);
    if (!std::is_sorted(seen.begin(), seen.end())) out.insert(g.name);
  }
  return out;
}

int Cover(const std::vector<std::string>& files) {
  std::set<std::string> groups, turned, pairs, paired;
  int faults = 0;
  for (const std::string& f : files) {
    std::ifstream in(f);
    if (!in) {
      std::printf("FAULT (cover): no order run wrote %s\n", f.c_str());
      ++faults;
      continue;
    }
    for (std::string word, name; in >> word >> name;)
      (word == "turned" ? turned : word == "group" ? groups : word == "paired" ? paired : pairs).insert(name);
  }
  std::printf("pairs seen open together: %zu of %zu taken out of the list's order by the %zu runs\n",
              std::count_if(pairs.begin(), pairs.end(), [&](const std::string& p) { return paired.count(p) > 0; }),
              pairs.size(), files.size());
  std::map<std::string, std::string> no_order(std::begin(kNoOrder), std::end(kNoOrder));
  for (const std::string& g : groups) {
    const bool none = no_order.count(g) > 0;
    if (turned.count(g) && none) {
      std::printf("FAULT (cover): %s was taken out of order after all; it is listed as out of reach\n", g.c_str());
      ++faults;
    } else if (!turned.count(g) && none) {
      std::printf("no order takes %s out of the list's order: %s\n", g.c_str(), no_order[g].c_str());
    } else if (!turned.count(g)) {
      std::printf("FAULT (cover): no seed took %s out of the list's order\n", g.c_str());
      ++faults;
    }
  }
  std::printf("cover: %zu of %zu groups taken out of the list's order by the %zu runs\n", turned.size(),
              groups.size(), files.size());
  return faults ? 1 : 0;
}

}  // namespace sweep
