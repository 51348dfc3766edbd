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
#include <set>
#include <tuple>

#include "engine/api.h"
#include "game/interface/int_complex_inv_impl.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/port.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/smart_hint.h"
#include "game/levels/common/story_order.h"
#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "tests/support/pointer.h"
#include "tests/support/watch.h"
#include "tests/sweeps/order_gaps.h"
#include "tests/sweeps/sweep.h"

namespace sweep {

namespace {

// An object's name past its kind ("spr_", "gfx_"), which its zone shares.
std::string Rest(const std::string& n) { return n.substr(n.find('_') + 1); }

bool Takes(const std::string& n) { return !n.empty() && eng::Exists(n) && eng::O(n).input(); }

bool InBar(const std::string& item) {
  if (item.rfind("inv_", 0) != 0 || !eng::Exists(item)) return false;
  eng::Obj hub("hub_int_inventory_" + item.substr(4));
  return hub.exists() && hub.parent().name() == "obj_int_inventory";
}

// The item and its slot in the bar take a press: a slot holds it while a
// part flies in.
bool TakesInBar(const std::string& item) {
  return InBar(item) && Takes(item) && Takes("hub_int_inventory_" + item.substr(4));
}

// The bar shows where the player stands and an item can be taken out of it
// (not under a game that hides it, nor while it fades out).
bool BarShown() { return Takes("int_inventory") && eng::O("int_inventory").visible(); }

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
// way in (a view's item, a game's win), and a use's pick-up of its item;
// with `entries`, its place's first entry too.
std::map<std::string, std::set<std::string>> Waits(bool entries) {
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
      // A first entry is no fault: the walk to the step makes it first.
      if (!base.empty() && base != s.event && (entries || base.rfind("opn_", 0) != 0)) w.insert(base);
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

// What a run's chooser is built from, so that a follower builds it again.
struct RunConfig {
  uint64_t seed = 0;
  size_t window = 0;
  size_t follow = 1;
  bool keep = false;  // a follower that keeps to its run up to one turn
  std::vector<std::string> after;
};

// The pairs seen open together so far, and what was open too soon.
struct Seen {
  RunConfig config;
  size_t calls = 0;  // the choices asked of the run's chooser

  std::vector<Group> groups;
  std::set<std::string> names;
  std::vector<std::string> faults;
  // The running level's waits, read once per progress type: its tables stay
  // the same for the whole run, restarts included.
  std::string type;
  std::map<std::string, std::set<std::string>> waits, entered;
  // Pick-ups and uses the hit test found at their place as the player looked
  // at it, and those it found covered there by the object of a step that
  // hands them over with itself.
  std::set<std::string> pressable, covered;
};
Seen& Observed() {
  static Seen seen;
  return seen;
}

Group Pair(const std::string& a, const std::string& b) { return Group{a + "/" + b, {a, b}, 0}; }

// Scenes a room starts by itself as the player first walks in, beside its
// first-click intros: whatever lies in the room comes after them.
constexpr const char* kEntryScenes[] = {"dlg_cabinet_king1"};

// Whether `ev` comes only after `first` by the way into its place: `first`
// the place's first entry ("opn_X"), or a scene that `ev`'s room plays as
// the player first walks in; or `first` never before `ev`: the kit step of
// `first` marks `ev` done with itself.
bool Within(const std::string& ev, const std::string& first) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  const game::HintRecord* r = impl ? impl->Hint(ev) : nullptr;
  if (first.rfind("opn_", 0) == 0) {
    const std::string x = first.substr(4);
    if (ev == "win_" + x) return true;
    for (const char* kind : {"rm_", "zz_", "ho_", "mg_"})
      if (r && (r->room == kind + x || r->zz == kind + x)) return true;
    return false;
  }
  const game::kit::RoomKit* kit = KitOf(first);
  const game::kit::Step* s = kit ? kit->Find(first) : nullptr;
  // A step marks these done with itself: none comes after it.
  if (s && std::find(s->also_done.begin(), s->also_done.end(), ev) != s->also_done.end()) return true;
  // Nor after what the tables say shows it done: a step that chains it or
  // marks it with its own end, a talk that hands it over, a game whose win
  // gives it.
  if (game::order::ShownDoneBy(ev, [&first](const std::string& e) { return e == first; }) == first) return true;
  const bool scene = std::find(std::begin(kEntryScenes), std::end(kEntryScenes), first) != std::end(kEntryScenes) ||
                     (s && s->form == game::kit::Form::Click && !s->intro.video.empty());
  const game::HintRecord* at = impl && scene ? impl->Hint(first) : nullptr;
  return r && at && r->room == at->room;
}

// Whether what the hit test finds over the middle of `obj`, the object of
// `ev` at its place, is the object of a step that hands `ev` over with
// itself: a press there takes the giver, never `ev` alone.
bool CoveredByGiver(const std::string& ev, const std::string& obj) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  const eng::Object* hit = impl ? eng::E().scene().HitTest(qvtest::MiddleOf(eng::E(), obj)) : nullptr;
  if (!hit) return false;
  const std::string top = hit->name.str();
  for (const auto& [event, r] : impl->hint)
    if (event != ev && (r.use_place == top || r.get_obj == top) && Within(ev, event)) return true;
  return false;
}

// Whether `a` and `b` open together may come in either order: neither
// waits for the other by `entered` nor comes only after it.
bool Paired(const std::map<std::string, std::set<std::string>>& entered, const std::string& a, const std::string& b) {
  return !WaitsFor(entered, a, b) && !WaitsFor(entered, b, a) && !Within(a, b) && !Within(b, a);
}

// Notes every two of `now` (in the list's order) as a group a player could
// take in either order; one that waits for the other is a fault of the game,
// and one that comes only after the other by the way into its place is no
// pair. Under a lock or the tap blocker `now` is what lies under them, not
// what a player can press: nothing is noted then.
void Note(const std::vector<std::string>& now, const std::function<void(const std::string&)>& log) {
  if (now.size() < 2 || qvtest::Locked() || Takes(game::Port::kTapBlocker)) return;
  Seen& seen = Observed();
  bool read = false;
  for (size_t i = 0; i < now.size(); ++i)
    for (size_t j = i + 1; j < now.size(); ++j) {
      const Group g = Pair(now[i], now[j]);
      if (seen.names.count(g.name)) continue;
      if (!read && game::CurrentProgress() != seen.type)
        seen.type = game::CurrentProgress(), seen.waits = Waits(false), seen.entered = Waits(true);
      read = true;
      for (const auto& [x, y] : {std::pair(now[i], now[j]), std::pair(now[j], now[i])})
        if (WaitsFor(seen.waits, x, y))
          seen.faults.push_back(x + " can be taken while " + y + ", which it waits for, is not done");
      const bool pair = Paired(seen.entered, now[i], now[j]);
      seen.names.insert(g.name);
      if (!pair) continue;
      seen.groups.push_back(g);
      seen.groups.back().moment = seen.calls;
      if (log) log("order: " + g.name + " seen open together");
    }
}

// Orders the rooms allow that neither the list nor a kit group takes: the
// second event before the first.
constexpr std::pair<const char*, const char*> kOtherOrders[] = {
    {"get_pounderext", "use_rubybirdext"},
    {"get_knobext1", "use_compasext"},
};

// The room kit's either-order groups of the level that runs now, and the
// orders the rooms allow beyond them: where the seeded choice turns the
// list's order.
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

// What order runs wrote for the cover: the pairs they saw open together, and
// where each event came in each run's order.
struct Runs {
  std::set<std::string> pairs;
  std::vector<std::set<std::string>> seen;  // each run's own
  std::vector<std::map<std::string, size_t>> at;
  std::vector<std::map<std::string, size_t>> moment;  // each pair's choice it was first seen at
  std::vector<RunConfig> config;
  std::vector<size_t> file;  // of those asked for
  std::vector<std::string> unread;
};

// A count in a run's file; 0 where it is none.
size_t Count(const std::string& s) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  return end && *end == '\0' && !s.empty() && s[0] != '-' ? size_t(v) : 0;
}

Runs Read(const std::vector<std::string>& files) {
  Runs out;
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i]);
    if (!in) {
      out.unread.push_back(files[i]);
      continue;
    }
    out.file.push_back(i);
    std::map<std::string, size_t>& at = out.at.emplace_back();
    std::set<std::string>& seen = out.seen.emplace_back();
    std::map<std::string, size_t>& moment = out.moment.emplace_back();
    RunConfig& config = out.config.emplace_back();
    std::string last;
    for (std::string word, name; in >> word >> name;)
      if (word == "pair")
        out.pairs.insert(name), seen.insert(name), last = name;
      else if (word == "moment" && !last.empty() && Count(name))
        moment[last] = Count(name);
      else if (word == "done")
        at.emplace(name, at.size());
      else if (word == "seed")
        config.seed = Count(name);
      else if (word == "window")
        config.window = Count(name);
      else if (word == "follow")
        config.follow = Count(name);
      else if (word == "keep")
        config.keep = Count(name) > 0;
      else if (word == "after")
        config.after.push_back(name);
  }
  return out;
}

// The runs of `files`, each one no run wrote told.
Runs ReadTold(const std::vector<std::string>& files, const std::function<void(const std::string&)>& log) {
  Runs runs = Read(files);
  for (const std::string& f : runs.unread)
    if (log) log("order: no earlier run wrote " + f);
  return runs;
}

// Whether one of the runs took `x` before `y`.
bool TookBefore(const Runs& runs, const std::string& x, const std::string& y) {
  for (const auto& at : runs.at) {
    const auto i = at.find(x), j = at.find(y);
    if (i != at.end() && j != at.end() && i->second < j->second) return true;
  }
  return false;
}

std::pair<std::string, std::string> Members(const std::string& pair) {
  const size_t slash = pair.find('/');
  return {pair.substr(0, slash), slash == std::string::npos ? "" : pair.substr(slash + 1)};
}

// Whether the bot comes to `ev` by walking to it, once what it waits for by
// the kit's tables is done: a place's first entry, a scene or a game.
bool WalksTo(const std::string& ev) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  const game::HintRecord* r = impl ? impl->Hint(ev) : nullptr;
  const game::kit::RoomKit* kit = KitOf(ev);
  return (ev.rfind("opn_", 0) == 0 || (r && (r->type == "click" || r->type == "win"))) && (!kit || kit->Ready(ev));
}

// Whether the bot goes to `ev` led there while a player could not take it
// yet: a place's first entry or a game, not a click that needs its moment.
bool Leads(const std::string& ev) {
  return WalksTo(ev) && (ev.rfind("opn_", 0) == 0 || ev.rfind("win_", 0) == 0);
}

// Whether a kit step marks `ev` done with itself.
bool Carried(const std::string& ev) {
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const game::kit::Step& s : t.steps)
        if (std::find(s.also_done.begin(), s.also_done.end(), ev) != s.also_done.end()) return true;
  return false;
}

// Whether the player is at `ev` now: in its place, or it began.
bool Playing(const std::string& ev) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  game::Common* c = game::Common::Get();
  const game::HintRecord* r = impl ? impl->Hint(ev) : nullptr;
  return impl && c && (impl->IsEventStart(ev) || (r && !r->zz.empty() && c->GetCurrentSubRoom() == r->zz.str()));
}

// The choice that makes up what earlier runs left: it takes first an event
// that comes before an undone partner in no earlier run's order. While an
// earlier run it follows saw such pairs open together and both are undone,
// it takes the events in that run's order instead, back to the states where
// they were, and there the owed one first.
Choice ChooseToCover(uint64_t seed, size_t window, const std::vector<std::string>& after, Runs runs, size_t follow,
                     std::function<void(const std::string&)> log, std::optional<size_t> run = std::nullopt) {
  struct State {
    Runs runs;
    std::map<std::string, std::set<std::string>> partners;
    size_t noted = 0;  // of the pairs seen in this run, those in `partners`
    std::map<std::pair<std::string, std::string>, bool> took;
    std::mt19937_64 rng;
    std::string held;
    int asked = 0;
    // Events held for long without being done, with the count of undone
    // events then: passed by until something else gets done.
    std::map<std::string, size_t> balked;
    // The run followed, and what it saw open together that no run took
    // with the first of them first: for each event, the partners it is owed
    // the first place before, and those it owes it.
    std::optional<size_t> script;
    std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> aims;
    std::string led;  // the followed run's next that the bot is led to, not yet open
    int leads = 0;
    void Add(const std::string& pair) {
      const auto [a, b] = Members(pair);
      partners[a].insert(b), partners[b].insert(a);
    }
    // No earlier run took `x` before `y`.
    bool Owed(const std::string& x, const std::string& y) {
      const auto key = std::pair(x, y);
      auto it = took.find(key);
      if (it == took.end()) it = took.emplace(key, TookBefore(runs, x, y)).first;
      return !it->second;
    }
  };
  auto st = std::make_shared<State>();
  st->runs = std::move(runs);
  st->rng.seed(seed);
  for (const std::string& p : st->runs.pairs) st->Add(p);
  // The runs that saw the owed pairs open, best first: each the one that
  // saw the most of those the ones before it did not.
  std::set<std::pair<std::string, std::string>> left;
  for (const std::string& p : st->runs.pairs) {
    const auto [a, b] = Members(p);
    if (st->Owed(a, b)) left.emplace(a, b);
    if (st->Owed(b, a)) left.emplace(b, a);
  }
  // A run named: its owed pairs, all of them.
  if (run && *run < st->runs.seen.size()) {
    for (const auto& [x, y] : left)
      if (st->runs.seen[*run].count(x + "/" + y) || st->runs.seen[*run].count(y + "/" + x))
        st->aims[x].first.insert(y), st->aims[y].second.insert(x);
    if (!st->aims.empty()) st->script = *run;
    follow = 0;
  }
  for (size_t rank = 1; rank <= follow && !left.empty(); ++rank) {
    std::map<size_t, std::vector<std::pair<std::string, std::string>>> serves;
    for (size_t r = 0; r < st->runs.seen.size(); ++r)
      for (const auto& [x, y] : left)
        if (st->runs.seen[r].count(x + "/" + y) || st->runs.seen[r].count(y + "/" + x)) serves[r].emplace_back(x, y);
    auto most = std::max_element(serves.begin(), serves.end(),
                                 [](const auto& p, const auto& q) { return p.second.size() < q.second.size(); });
    if (most == serves.end()) break;
    for (const auto& aim : most->second) left.erase(aim);
    if (rank < follow) continue;
    st->script = most->first;
    for (const auto& [x, y] : most->second) st->aims[x].first.insert(y), st->aims[y].second.insert(x);
    if (log)
      log("order: following " + after[st->runs.file[most->first]] + " to " + std::to_string(most->second.size()) +
          " owed order(s)");
  }
  return [st, window, log](const std::vector<std::string>& open) -> std::optional<std::string> {
    if (open.empty()) return std::nullopt;
    const std::vector<std::string> now = OpenNow(open, window);
    Note(now, log);
    const std::vector<Group>& seen = Observed().groups;
    for (; st->noted < seen.size(); ++st->noted) {
      const std::string& p = seen[st->noted].name;
      st->Add(p);
      // A pair no earlier run saw, open now: the run followed led here, and
      // what it did not take the other way is owed here too.
      const auto [a, b] = Members(p);
      if (st->script && !st->runs.pairs.count(p) && !st->runs.pairs.count(b + "/" + a))
        for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a)})
          if (st->Owed(x, y)) st->aims[x].first.insert(y), st->aims[y].second.insert(x);
    }
    // Held while a player could still take it (or for a while), and while
    // the hand carries something: the bot ends what it began. One owed the
    // first place before an undone partner is held a little while a tip or
    // a remark covers it too, so that the bot does not turn to the followed
    // run's next meanwhile.
    auto undone_ev = [&open](const std::string& e) { return std::find(open.begin(), open.end(), e) != open.end(); };
    auto owed_first = [&](const std::string& x) {
      const auto it = st->aims.find(x);
      return st->script && it != st->aims.end() && undone_ev(x) &&
             std::any_of(it->second.first.begin(), it->second.first.end(), undone_ev);
    };
    // A press already made switches its own zone off (the armlet's first
    // touch stays undone until the flashback it leads to ends): nothing
    // covers it then, and the bot would press it again.
    auto pressed = [](const std::string& x) {
      game::CommonImpl* impl = game::CommonImpl::Get();
      const game::HintRecord* r = impl ? impl->Hint(x) : nullptr;
      if (!r || (r->type != "get" && r->type != "use" && r->type != "click")) return false;
      return !Takes(r->type == "get" ? r->get_obj.str() : r->use_place.str());
    };
    const bool shown_now = std::find(now.begin(), now.end(), st->held) != now.end();
    const bool held_now =
        shown_now || (!st->held.empty() && st->asked < 12 && owed_first(st->held) && !pressed(st->held));
    if (!st->held.empty() && held_now && (++st->asked < 60 || !eng::DragCarrier().empty())) return st->held;
    if (held_now) {
      st->balked[st->held] = open.size();
      if (log) log("order: " + st->held + " is not taken; passed by until another event is done");
    }
    st->held.clear();
    st->asked = 0;
    const std::set<std::string> undone(open.begin(), open.end());
    auto passed = [&](const std::string& ev) {
      const auto b = st->balked.find(ev);
      return b != st->balked.end() && b->second == open.size();
    };
    auto take = [&](const std::string& ev, const char* why) {
      st->held = ev;
      if (log) log("order: " + ev + ", " + why);
      return ev;
    };
    // Following: first an event owed the first place before undone partners
    // and owing none, then the followed run's next that a player could take,
    // one that owes an open partner the first place last; anything else
    // would lead away from the run's states.
    if (st->script) {
      auto count = [&](const std::string& x, bool first, const std::set<std::string>& in) {
        const auto it = st->aims.find(x);
        if (it == st->aims.end()) return 0L;
        const auto& of = first ? it->second.first : it->second.second;
        return std::count_if(of.begin(), of.end(), [&](const std::string& y) { return in.count(y) > 0; });
      };
      if (std::any_of(open.begin(), open.end(), [&](const std::string& x) { return count(x, true, undone) > 0; })) {
        const std::set<std::string> shown(now.begin(), now.end());
        const std::map<std::string, size_t>& at = st->runs.at[*st->script];
        // What an event owed the first place waits for itself (its item's
        // pick-up, its place's entry) comes first too, or the run followed
        // takes its partners before the owed one can be.
        std::set<std::string> feeds;
        for (const std::string& x : open)
          if (count(x, true, undone) && !count(x, false, undone))
            if (const auto w = Observed().entered.find(x); w != Observed().entered.end())
              for (const std::string& y : w->second)
                if (undone.count(y)) feeds.insert(y);
        auto place = [&](const std::string& ev) {
          const auto it = at.find(ev);
          const long gains = count(ev, true, undone) + long(feeds.count(ev));
          const int tier = gains && !count(ev, false, undone) ? 0 : count(ev, false, shown) ? 2 : 1;
          return std::tuple(tier, tier ? 0 : -gains, it == at.end() ? at.size() : it->second);
        };
        // One that another step marks done with itself is left to the bot
        // where it is not owed the first place: chosen on its own as the
        // other begins, the bot gives it up.
        std::string next;
        for (const std::string& ev : now)
          if (!passed(ev) && (!Carried(ev) || !std::get<0>(place(ev))) && (next.empty() || place(ev) < place(next)))
            next = ev;
        const bool locked = qvtest::Locked() || Takes(game::Port::kTapBlocker);
        // The followed run's next, where no owed one is open to take: an
        // entry, a scene or a game a player comes to by walking there, the
        // bot goes to as the followed run's did, or passes it by after a
        // while. A pick-up or a use not open waits for something undone.
        std::string first;
        for (const std::string& ev : open)
          if (at.count(ev) && !passed(ev) && !count(ev, false, shown) && (first.empty() || at.at(ev) < at.at(first)))
            first = ev;
        if (!locked && !first.empty() && !shown.count(first) && Leads(first) &&
            (next.empty() || std::get<0>(place(next)))) {
          if (first != st->led) st->led = first, st->leads = 0;
          if (Playing(first) || ++st->leads <= 60) {
            if (st->leads == 1 && log) log("order: " + first + ", led to as the run followed took it");
            return first;
          }
          st->balked[first] = open.size();
          if (log) log("order: " + first + " is not reached; passed by until another event is done");
        }
        if (next.empty()) return std::nullopt;
        return take(next, std::get<0>(place(next)) ? "as the run followed took it"
                                                   : "before partners no run took after it, open together in the run followed");
      }
    }
    // Taking `x` now takes it before its undone partners, and after none of
    // them: what no earlier run did counts for it, and against it.
    auto worth = [&](const std::string& x, int& owes) {
      int n = 0;
      owes = 0;
      for (const std::string& y : st->partners[x])
        if (undone.count(y)) n += st->Owed(x, y), owes += st->Owed(y, x);
      return n - owes;
    };
    std::vector<std::string> best;
    std::string least;  // the first that owes the fewest
    int most = 0, fewest = 0;
    bool owing = false;
    for (const std::string& ev : now) {
      if (passed(ev)) continue;
      int owes = 0;
      const int n = worth(ev, owes);
      if (n > most) most = n, best.clear();
      if (n > 0 && n == most) best.push_back(ev);
      owing = owing || owes;
      if (least.empty() || owes < fewest) least = ev, fewest = owes;
    }
    if (!best.empty())
      return take(best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(st->rng)],
                  "before partners no earlier run took after it");
    if (owing) return take(least, fewest ? "owing the fewest partners" : "while a partner waits for another first");
    return std::nullopt;
  };
}

// The seeded choice among what a player could take now.
Choice ChooseSeeded(uint64_t seed, size_t window, std::function<void(const std::string&)> log) {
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
  return [st, window, log](const std::vector<std::string>& open) -> std::optional<std::string> {
    if (open.empty()) return std::nullopt;
    if (const std::string type = game::CurrentProgress(); type != st->type) {
      st->type = type;
      st->groups.clear();
      for (Group& g : KitGroups())
        if (Mix(st->seed * 1000003 ^ Hash(g.name)) % 4) st->groups.push_back(std::move(g));
    }
    const std::vector<std::string> now = OpenNow(open, window);
    Note(now, log);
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

std::optional<Turn> BestTurn(const Runs& runs, size_t follow) {
  // Each (run, choice) with the owed orders of the pairs that run first saw
  // open there.
  std::map<std::pair<size_t, size_t>, std::set<std::pair<std::string, std::string>>> at;
  for (size_t r = 0; r < runs.moment.size(); ++r)
    for (const auto& [p, m] : runs.moment[r]) {
      const auto [a, b] = Members(p);
      for (const auto& [x, y] : {std::pair(a, b), std::pair(b, a)})
        if (!TookBefore(runs, x, y)) at[{r, m}].emplace(x, y);
    }
  std::set<std::pair<std::string, std::string>> served;
  for (size_t rank = 1; rank <= follow; ++rank) {
    auto left = [&](const auto& aims) {
      return std::count_if(aims.begin(), aims.end(), [&](const auto& o) { return !served.count(o); });
    };
    // Of those that serve the most, the earlier file's and the earlier
    // choice: the least to keep to.
    auto best = at.end();
    for (auto it = at.begin(); it != at.end(); ++it)
      if (left(it->second) && (best == at.end() || left(it->second) > left(best->second))) best = it;
    if (best == at.end()) return std::nullopt;
    std::set<std::pair<std::string, std::string>> aims;
    for (const auto& o : best->second)
      if (!served.count(o)) aims.insert(o);
    served.insert(aims.begin(), aims.end());
    if (rank < follow) continue;
    Turn t{best->first.first, best->first.second, {}, aims.size()};
    // Each owed one after those owed the first place before it.
    std::set<std::string> members;
    for (const auto& [x, y] : aims) members.insert(x);
    while (!members.empty()) {
      auto ready = std::find_if(members.begin(), members.end(), [&](const std::string& x) {
        return std::none_of(aims.begin(), aims.end(),
                            [&](const auto& o) { return o.second == x && members.count(o.first) && o.first != x; });
      });
      if (ready == members.end()) ready = members.begin();
      t.first.push_back(*ready);
      members.erase(ready);
    }
    return t;
  }
  return std::nullopt;
}

Choice Build(const RunConfig& config, std::function<void(const std::string&)> log, int depth);

// The follower of the best turn the runs of `after` leave: the chooser of
// the run it turns from, rebuilt, then the owed ones, then the free choice.
Choice ChooseToTurn(const RunConfig& config, std::function<void(const std::string&)> log, int depth) {
  Runs runs = ReadTold(config.after, log);
  const size_t window = config.window;
  auto now = [window, log](const std::vector<std::string>& open) {
    const std::vector<std::string> out = OpenNow(open, window);
    Note(out, log);
    return out;
  };
  std::optional<Turn> turn;
  if (config.follow == 0 && !runs.config.empty()) turn = Turn{0, SIZE_MAX, {}, 0};
  else turn = BestTurn(runs, config.follow);
  // A run's chooser rebuilt from what its file says it ran with: a file
  // with none, or a chain of followers too long, leaves only the free choice.
  Choice kept;
  if (turn && turn->run < runs.config.size() && runs.config[turn->run].seed && depth < 16)
    kept = Build(runs.config[turn->run], log, depth + 1);
  if (!kept) {
    if (log) log("order: no earlier run to follow; choosing freely");
    return ChooseToCover(config.seed, config.window, config.after, std::move(runs), 0, log);
  }
  // Past the turn it follows the same run's order back to the owed pairs it
  // saw later: the states stay near that run's, so that one turn does not
  // end what the run could still serve.
  if (log)
    log("order: following " + config.after[runs.file[turn->run]] + " to its choice " + std::to_string(turn->moment) +
        ", " + std::to_string(turn->serves) + " owed order(s) there");
  const size_t run = turn->run;
  Choice free = ChooseToCover(config.seed, config.window, config.after, std::move(runs), 0, log, run);
  return Follow(kept, *turn, now, free, log);
}

Choice Build(const RunConfig& config, std::function<void(const std::string&)> log, int depth) {
  if (config.after.empty()) return ChooseSeeded(config.seed, config.window, std::move(log));
  if (!config.keep)
    return ChooseToCover(config.seed, config.window, config.after, ReadTold(config.after, log), config.follow, log);
  return ChooseToTurn(config, std::move(log), depth);
}

}  // namespace

std::vector<Group> Groups() {
  // One found covered by its giver at its place, and never found there to
  // press, no press of a player takes: it comes with the giver, and makes
  // no pair.
  const Seen& seen = Observed();
  auto pressed = [&](const std::string& ev) { return !seen.covered.count(ev) || seen.pressable.count(ev); };
  std::vector<Group> out;
  for (const Group& g : seen.groups)
    if (std::all_of(g.story.begin(), g.story.end(), pressed)) out.push_back(g);
  return out;
}

std::vector<std::string> OrderFaults() { return Observed().faults; }

bool Orderable(const std::string& a, const std::string& b) { return Paired(Waits(true), a, b); }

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
  const bool passing = qvtest::Locked() || Takes(game::Port::kTapBlocker);
  const bool barred = view.empty() && !BarShown();
  // A view whose close hands over the pick-ups left in it: whatever lies
  // outside it comes after them.
  const bool handing = !view.empty() && game::IntComplexInvImpl::CloseHandsOver(view);
  for (size_t i = 0; i < open.size() && i < window; ++i) {
    const std::string& ev = open[i];
    if (done(ev) || game::order::ChapterOf(story, ev) != chapter) continue;
    // A first entry: its room walked to, or its scene's gate open.
    if (ev.rfind("opn_", 0) == 0) {
      if (handing) continue;
      const game::HintRecord* win = impl->Hint("win_" + ev.substr(4));
      if (rooms.count("rm_" + ev.substr(4)) || (win && rooms.count(win->room.str()) && Takes(win->zz_gate.str())))
        out.push_back(ev);
      continue;
    }
    const game::HintRecord* r = impl->Hint(ev);
    if (!r || (handing && r->zz.str() != view)) continue;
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
    // A use: its item in the bar taking a press too, its slot as well; the
    // bar's drag flag alone lets a part fly in that makes no whole item yet.
    // With the bar hidden where the player stands (a game laid over the
    // room hides it in the room's zoom-ins too, until it is won) no item
    // goes onto the room's places; another room walked to may show it.
    if (r->type == "use")
      now = !(barred && r->room == c->GetCurrentRoom()) && Takes(r->use_place.str()) &&
            impl->smart_hint.IsInvItemUsable(r->inv_obj.str()) &&
            (r->inv_obj.str().rfind("inv_", 0) != 0 || TakesInBar(r->inv_obj.str()));
    if (r->type == "click" || r->type == "win") now = Takes(r->use_place.str()) || impl->IsEventStart(ev);
    // A game's or a scene's win: its gate open, or the player in it.
    if (r->type == "win" && (place.rfind("mg_", 0) == 0 || place.rfind("ho_", 0) == 0)) now = true;
    // Where the player looks at its place, the hit test finds its object or
    // the object's own zone ("gfx_" for its "spr_", or the kit step's zone
    // where it flies from another object): a game laid over the place keeps
    // what lies under it. A lock or the tap blocker covers everything for a
    // moment only.
    const game::kit::RoomKit* kit = KitOf(ev);
    const std::string shown = !view.empty() ? view : !zz.empty() ? zz : c->GetCurrentRoom();
    const std::string& obj = r->type == "get" ? r->get_obj.str() : r->use_place.str();
    if (now && !passing && shown == (place.empty() ? r->room.str() : place) && (r->type == "get" || r->type == "use") &&
        eng::Exists(obj)) {
      const game::kit::Step* step = kit ? kit->Find(ev) : nullptr;
      eng::Point2 at;
      now = qvtest::ReachedAt(eng::E(), obj, at) || qvtest::ReachedAt(eng::E(), "gfx_" + Rest(obj), at) ||
            (step && !step->zone.empty() && qvtest::ReachedAt(eng::E(), std::string(step->zone), at));
      if (now)
        Observed().pressable.insert(ev);
      else if (CoveredByGiver(ev, obj))
        Observed().covered.insert(ev);
    }
    if (now && (!kit || kit->Ready(ev))) out.push_back(ev);
  }
  return out;
}

// The toucher presses what a place shows in the scene's order, a story
// object's own zone too ("gfx_" for its "spr_", or the kit step's zone where
// it flies from another object): it passes those by, so that the story's
// objects are taken in the order chosen.
bool Touches(const std::string& obj) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  if (!impl) return true;
  auto undone = [impl](const std::string& ev) { return !impl->IsEventDone(ev).value_or(true); };
  const std::string own = Rest(obj);
  for (const auto& [event, r] : impl->hint)
    if (undone(event))
      for (const game::HintStr* n : {&r.get_obj, &r.use_place})
        if (!n->empty() && Rest(n->str()) == own) return false;
  // A step whose needs are undone it still presses: that press must give
  // nothing.
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const game::kit::Step& s : t.steps)
        if (s.zone == obj && undone(s.event) && kit->Ready(s.event)) return false;
  return true;
}

std::optional<Turn> ChooseTurn(const std::vector<std::string>& files, size_t follow) {
  const Runs runs = Read(files);
  std::optional<Turn> t = BestTurn(runs, follow);
  if (t) t->run = runs.file[t->run];
  return t;
}

Choice Follow(Choice kept, Turn turn, std::function<std::vector<std::string>(const std::vector<std::string>&)> open_now,
              Choice free, std::function<void(const std::string&)> log) {
  struct State {
    size_t calls = 0, next = 0;
    int asked = 0;
  };
  auto st = std::make_shared<State>();
  return [=](const std::vector<std::string>& open) -> std::optional<std::string> {
    // Up to the turn the run followed chose: anything else would lead away
    // from its states, an owed one taken on the way too.
    if (++st->calls < turn.moment) return kept(open);
    // Past the turn with its owed ones served, the free choice reads what
    // is open itself.
    if (st->calls > turn.moment && st->next >= turn.first.size()) return free(open);
    const std::vector<std::string> now = open_now(open);
    auto in = [](const std::vector<std::string>& v, const std::string& e) {
      return std::find(v.begin(), v.end(), e) != v.end();
    };
    if (st->calls == turn.moment && log)
      for (const std::string& x : turn.first)
        log("order: turned at choice " + std::to_string(turn.moment) + ", " + x +
            (in(now, x) ? " open there" : " not open there: the run followed was not kept to"));
    // Each owed one while a player could take it (or for a while), the
    // hand's drag ended; then the free choice.
    for (; st->next < turn.first.size(); ++st->next, st->asked = 0) {
      const std::string& x = turn.first[st->next];
      if (!in(open, x)) continue;
      if (++st->asked < (in(now, x) ? 200 : 60) || !eng::DragCarrier().empty()) return x;
      if (log) log("order: " + x + ", owed the first place, is not taken; passed by");
    }
    return free(open);
  };
}

std::optional<std::string> LeftToTheBot(const std::vector<std::string>& open, size_t window) {
  game::CommonImpl* impl = game::CommonImpl::Get();
  game::Common* c = game::Common::Get();
  if (!impl || !c) return std::nullopt;
  const std::string zz = c->GetCurrentSubRoom();
  const std::optional<std::string> near = impl->smart_hint.GetNearestPrg();
  const game::HintRecord* r = near ? impl->Hint(*near) : nullptr;
  if (!r || (r->type != "get" && r->type != "use") || zz.empty() || r->zz.str() != zz || !OpenNow({*near}, 1).empty())
    return std::nullopt;
  // The game whose mini-zoom stands open over the zoom-in.
  for (const std::string& ev : OpenNow(open, window))
    if (const game::HintRecord* g = impl->Hint(ev);
        g && ev.rfind("win_", 0) == 0 && g->zz.str() == zz && Takes("obj_" + Rest(zz) + "_" + ev + "_zoom"))
      return ev;
  return std::nullopt;
}

void ChooseOrder(uint64_t seed, size_t window, const std::vector<std::string>& after, size_t follow,
                 std::function<void(const std::string&)> log, bool keep) {
  game::BotTestSeams().touches = Touches;
  Seen& seen = Observed();
  seen.config = RunConfig{seed, window, follow, keep, after};
  seen.calls = 0;
  Choice choose = Build(seen.config, log, 0);
  // The choices counted for every chooser alike: a follower turns at the
  // count its run saw its pairs at.
  game::BotTestSeams().next = [choose, window, log](const std::vector<std::string>& open) {
    ++Observed().calls;
    std::optional<std::string> chosen = choose(open);
    if (!chosen && (chosen = LeftToTheBot(open, window)) && log)
      log("order: the bot's own next lies covered; " + *chosen + " instead");
    return chosen;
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

bool WriteCover(const std::string& file, const std::vector<std::string>& done) {
  std::ofstream out(file);
  const RunConfig& c = Observed().config;
  if (c.seed) {
    out << "seed " << c.seed << "\nwindow " << c.window << "\nfollow " << c.follow << "\nkeep " << c.keep << "\n";
    for (const std::string& f : c.after) out << "after " << f << "\n";
  }
  for (const Group& g : Groups()) out << "pair " << g.name << "\nmoment " << g.moment << "\n";
  for (const std::string& d : done) out << "done " << d.substr(d.find('/') + 1) << "\n";
  out.close();
  return bool(out);
}

int Cover(const std::vector<std::string>& files) {
  const Runs runs = Read(files);
  int faults = 0;
  for (const std::string& f : runs.unread) {
    std::printf("FAULT (cover): no order run wrote %s\n", f.c_str());
    ++faults;
  }
  const std::set<std::string> gaps(std::begin(kOrderGaps), std::end(kOrderGaps));
  size_t both = 0, known = 0;
  for (const std::string& p : runs.pairs) {
    const auto [a, b] = Members(p);
    const bool a_first = TookBefore(runs, a, b), b_first = TookBefore(runs, b, a);
    both += a_first && b_first;
    if (a_first && b_first) {
      if (gaps.count(p)) std::printf("%s is taken both ways now: strike it off the known gaps\n", p.c_str());
      continue;
    }
    if (gaps.count(p)) {
      ++known;
      continue;
    }
    std::printf("FAULT (cover): no run took %s first of %s, seen open together\n", (a_first ? b : a).c_str(), p.c_str());
    ++faults;
  }
  for (const std::string& p : gaps)
    if (!runs.pairs.count(p)) std::printf("%s is seen open together no more: strike it off the known gaps\n", p.c_str());
  std::printf("cover: %zu of %zu pairs seen open together taken both ways by the %zu runs, %zu known gaps\n", both,
              runs.pairs.size(), files.size(), known);
  return faults ? 1 : 0;
}

}  // namespace sweep
