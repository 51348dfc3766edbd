// The smart hint: per-place event lists in story order, the gate graph, and
// the nearest doable event for the player's place.
#include <algorithm>
#include <deque>
#include <set>
#include <string_view>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/smart_hint.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/name_order.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

// Finds the event to hint at next. Init must run first: it joins the story's event names with
// their hint records and saved states into per-place lists, the rooms of inner places and a graph
// of gates. The GetNearestPrg calls then go from the player's place outwards, taking an event only
// if IsActivePrg finds it doable in the scene now. Refresh trims done events off the lists before
// the full searches. The tables are also published by name as JSON, together with the queries.
constexpr const char* kHelper = "obj_helper_cursor_drag";

bool TakesInput(const std::string& name) { return !name.empty() && eng::Exists(name) && eng::O(name).input(); }

bool Listed(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Callers by name get false, not an empty value, when there is no event.
eng::Value Answer(const std::optional<std::string>& event) { return event ? eng::Value(*event) : eng::Value(false); }

// Texts kept for the run with one value share one string.
bool Same(const HintStr& a, const HintStr& b) { return &a.str() == &b.str() || a == b; }

eng::Json Texts(const std::vector<HintStr>& list) {
  eng::Json out = eng::Json::array();
  for (const HintStr& s : list) out.push_back(s.str());
  return out;
}

// Where a gate leads: its kind word without the "g", then its third word.
std::optional<std::string> GateTarget(std::string_view gate) {
  // In "grm_hall_cave" the breaks stand at 3 and 8: characters 1 to 2 give "rm", the rest after
  // the second break gives "cave", together "rm_cave". A fourth word, as in "grm_hall_cave_2", is
  // cut off at the third break.
  const size_t first = gate.find('_');
  if (first == std::string_view::npos || first < 2) return std::nullopt;
  const size_t second = gate.find('_', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const size_t third = gate.find('_', second + 1);
  std::string to(gate.substr(1, first - 1));
  to += '_';
  to += gate.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
  return to;
}

// Calls `each(name)` for every gate among the place's children, in their
// order, without a handle per child.
template <class Each>
void ForEachGate(const std::string& place, Each&& each) {
  // With no engine running, an empty name or an absent place, no gate is reported.
  const eng::Object* o = place.empty() || !eng::Engine::current() ? nullptr : eng::E().scene().Find(place);
  if (!o) return;
  for (const eng::Object* child : o->children) {
    // A gate's first word is "grm", "gho", "gmg" or "gzz": most names are
    // told apart by two bytes.
    const std::string& name = child->name;
    // The length test comes first, as it makes the reads of characters 0 to 3 valid.
    if (name.size() < 4 || name[0] != 'g' || name[3] != '_') continue;
    const std::string_view word(name.data() + 1, 2);
    if (word == "rm" || word == "ho" || word == "mg" || word == "zz") each(std::string_view(name));
  }
}

// "rm_cave" gives "_cave": the room's name without its leading "rm".
std::string WithoutRm(const std::string& room) { return StartsWith(room, "rm") ? room.substr(2) : room; }

// An event without a progress record is kept apart for the log line, but Init lists it as open,
// since it tests only against kDone.
enum class Done : signed char { kNoRecord, kOpen, kDone };

// Per event with a hint record, its progress record's state, read in one walk
// along the sorted names and the sorted records of the loaded progress type.
std::vector<Done> DoneStates(const std::vector<std::string>& events, const std::vector<uint32_t>& order,
                             const std::vector<const HintRecord*>& recs) {
  std::vector<Done> done(events.size(), Done::kNoRecord);
  // With no hint record at all nothing could be filled in, so the walk over the save is spared.
  if (std::find_if(recs.begin(), recs.end(), [](const HintRecord* r) { return r != nullptr; }) == recs.end())
    return done;
  const Json* progress = Find(Save(), {"progress", prg().current});
  if (!progress || !progress->is_object()) return done;
  ForEachListed(progress->get_ref<const Json::object_t&>(), events, order, [&](uint32_t k, const Json& record) {
    if (recs[k] && record.is_object()) done[k] = FlagSet(&record, "done") ? Done::kDone : Done::kOpen;
  });
  return done;
}

}  // namespace

// Dropping events_ makes Position answer "unknown" until the next Init.
void SmartHint::Reset() {
  smart_hint.clear();
  smart_hint_full.clear();
  room_of.clear();
  inner_places.clear();
  connections_full = {};
  events_.reset();
}

// Works in two passes. The first goes through the events in story order, collects the runs and
// builds the inner places and the graph; the second sorts the runs by place and fills the lists.
// The order of the first pass matters, because the direction of the graph's links comes from it.
void SmartHint::Init() {
  Reset();
  const GameTable& g = G();
  const std::vector<std::string>& events = g.progress_names;
  // Held after Init too, as Position and PrgIdJson read the story order from it.
  events_ = KeptNameOrder(events);
  const std::vector<uint32_t>& order = events_->order;
  const std::vector<const HintRecord*> recs = impl_.Hints(events, order);
  const std::vector<Done> done = DoneStates(events, order, recs);

  // The events with a record in story order, in runs of one own place: a
  // place's events mostly stand together, so that the runs, put in the
  // order of their places, give each list at its size, made once.
  struct Run {
    const HintStr* place;
    uint32_t begin, end;  // in `owned`
  };
  // Indexes into the events, so that owned[n] leads to the name, the record and the state alike.
  std::vector<uint32_t> owned;
  std::vector<Run> runs;
  owned.reserve(events.size());
  // The checks of an inner place and of a place's links stand together as
  // a place's events mostly do: a repeat of the last one would find them made.
  const HintRecord* inner_at = nullptr;
  std::string linked_at, opened;
  for (size_t k = 0; k < events.size(); ++k) {
    const std::string& event = events[k];
    const HintRecord* rec = recs[k];
    const std::string* place = nullptr;
    if (rec) {
      // Only traced: the event still joins the lists below and counts as open.
      if (done[k] == Done::kNoRecord)
        eng::Log("ERROR! You try to check unexist progress " + event + " in " + prg().current);
      // An event belongs to its inner place if it has one, and to its room otherwise.
      const HintStr& own = rec->zz.empty() ? rec->room : rec->zz;
      const auto n = static_cast<uint32_t>(owned.size());
      // A run ends when the place changes: places A, A, B, A give the runs 0 to 2, 2 to 3 and 3 to
      // 4, each without its end. The two runs of A are joined after the sort.
      if (runs.empty() || !Same(*runs.back().place, own)) runs.push_back({&own, n, n});
      owned.push_back(static_cast<uint32_t>(k));
      ++runs.back().end;
      if (!rec->zz.empty() && !(inner_at && inner_at->zz == rec->zz && inner_at->room == rec->room)) {
        inner_at = rec;
        // The first room met keeps the inner place; later records naming another room do not move
        // it.
        if (!room_of.count(rec->zz) && Listed(g.room_names, rec->room)) {
          room_of.emplace(rec->zz, rec->room);
          inner_places[rec->room].push_back(rec->zz);
        }
      }
      // The graph's node is the room, even when the event itself belongs to an inner place.
      place = &rec->room.str();
    } else if (StartsWith(event, "opn_")) {
      // An opening event has no hint record but still brings its room into the graph: "opn_cave"
      // gives "rm_cave", provided that object exists.
      opened.assign("rm_").append(event, 4);
      if (eng::Exists(opened)) place = &opened;
    }
    if (!place || place->empty() || *place == linked_at) continue;
    linked_at = *place;
    if (connections_full.Has(*place)) continue;
    // Added before its gates are walked, so a gate leading back to the place itself makes no link.
    connections_full.places.push_back(*place);
    std::vector<std::string>& targets = connections_full.targets[*place];
    ForEachGate(*place, [this, &targets](std::string_view gate) {
      // Links therefore run forward only. If "rm_hall" comes before "rm_cave", the hall gets a
      // link to the cave, and the cave's gate back to the hall is left out. GetRoomParent relies
      // on this to find the place before a room.
      std::optional<std::string> to = GateTarget(gate);
      // A place that is already a node of the graph lies behind in the story.
      if (to && !connections_full.Has(*to) && !Listed(targets, *to)) targets.push_back(*to);
    });
  }

  // Must be stable: runs of one place keep their story order, and with it the events in the
  // finished list.
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.place->str() < b.place->str(); });
  for (size_t i = 0; i < runs.size();) {
    const HintStr& place = *runs[i].place;
    size_t last = i, size = 0, open = 0;
    // Counts first over all runs of the place, so that both lists can be reserved at their final
    // size.
    for (; last < runs.size() && Same(*runs[last].place, place); ++last)
      for (uint32_t n = runs[last].begin; n < runs[last].end; ++n, ++size) open += done[owned[n]] != Done::kDone;
    std::vector<HintStr>& full =
        smart_hint_full.emplace_hint(smart_hint_full.end(), place, std::vector<HintStr>())->second;
    full.reserve(size);
    std::vector<HintStr>* open_list = nullptr;
    // A place with everything done gets no entry in smart_hint. The pointer then stays null, and
    // the loop below does not touch it, because it tests the same states that were counted here.
    if (open) {
      open_list = &smart_hint.emplace_hint(smart_hint.end(), place, std::vector<HintStr>())->second;
      open_list->reserve(open);
    }
    for (; i < last; ++i)
      for (uint32_t n = runs[i].begin; n < runs[i].end; ++n) {
        const HintStr& event = HintText(*events_->kept[owned[n]]);
        full.push_back(event);
        if (done[owned[n]] != Done::kDone) open_list->push_back(event);
      }
  }
  eng::CallIf("common_impl", "SoundEnvInitAll");
  eng::CallIf("common_impl", "VidStaticInitAll");
}

// Cuts only the done events at the head of a list: done, done, open, done becomes open, done. That
// is enough for GateOpen, which looks at the first entry, while IsActivePrg passes over done
// events further back. An emptied list is removed.
void SmartHint::Refresh() {
  for (auto it = smart_hint.begin(); it != smart_hint.end();) {
    std::vector<HintStr>& list = it->second;
    auto open = std::find_if(list.begin(), list.end(),
                             [this](const HintStr& event) { return !impl_.IsEventDone(event).value_or(false); });
    list.erase(list.begin(), open);
    it = list.empty() ? smart_hint.erase(it) : std::next(it);
  }
}

bool SmartHint::IsInvItemUsable(const std::string& item) const {
  // The helper is judged before the "scr" test, so it stays usable in that progress too.
  if (item == kHelper) return eng::Mod("int_helper") && eng::Exists(kHelper) && eng::O(kHelper).visible();
  if (CurrentProgress() == "scr") return false;
  if (!StartsWith(item, "inv_") || !eng::Exists(item)) return false;
  // The hub's name takes the item without its "inv_": "inv_lamp" asks for
  // "hub_int_inventory_lamp".
  eng::Obj hub("hub_int_inventory_" + item.substr(4));
  return hub.exists() && hub.parent().name() == "obj_int_inventory" && eng::O(item).drag();
}

bool SmartHint::IsActivePrg(const std::string& event) const {
  // An event without a progress record counts as done here and is not offered, whereas Refresh
  // leaves it in the list.
  if (impl_.IsEventDone(event).value_or(true)) return false;
  const HintRecord* rec = impl_.Hint(event);
  if (!rec) return false;
  if (rec->type == "get") return TakesInput(rec->get_obj);
  if (rec->type == "use") return TakesInput(rec->use_place) && IsInvItemUsable(rec->inv_obj);
  // A started "click" or "win" event stays valid even when its place takes no input at the moment.
  if (rec->type == "click" || rec->type == "win") return TakesInput(rec->use_place) || impl_.IsEventStart(event);
  return false;
}

// The list stands in story order, so the first doable event is also the earliest. An unlisted
// place, such as one with everything done, gives nothing.
std::optional<std::string> SmartHint::FirstDoable(const std::string& place) const {
  auto it = smart_hint.find(place);
  if (it == smart_hint.end()) return std::nullopt;
  for (const HintStr& event : it->second)
    if (IsActivePrg(event)) return event.str();
  return std::nullopt;
}

// The gate into the place of the list's first event is there and open.
bool SmartHint::GateOpen(const std::string& place) const {
  auto it = smart_hint.find(place);
  if (it == smart_hint.end() || it->second.empty()) return false;
  const HintRecord* rec = impl_.Hint(it->second.front());
  return rec && TakesInput(rec->zz_gate);
}

std::optional<std::string> SmartHint::InComplexInv(const std::string& view) const { return FirstDoable(view); }

std::optional<std::string> SmartHint::InSubRoom(const std::string& zz) const {
  if (!GateOpen(zz)) return std::nullopt;
  return FirstDoable(zz);
}

std::optional<std::string> SmartHint::InMgHo(const std::string& place) const {
  if (!GateOpen(place)) return std::nullopt;
  if (auto event = FirstDoable(place)) return event;
  // Reached when no listed event is doable. The place's win event is then offered if it is still
  // undone and its gate takes input.
  const std::string win = "win_" + ShortName(place);
  const HintRecord* rec = impl_.Hint(win);
  if (rec && !impl_.IsEventDone(win).value_or(true) && TakesInput(rec->zz_gate)) return win;
  return std::nullopt;
}

// In name order equal names keep their story order: the first found is
// the first in the story.
int SmartHint::Position(const std::string& event) const {
  constexpr int kNone = std::numeric_limits<int>::max();
  if (!events_) return kNone;
  const std::vector<std::string>& names = events_->names;
  // The binary search holds because `order` lists the indexes by name; the index found, plus one,
  // is the story position.
  auto it = std::lower_bound(events_->order.begin(), events_->order.end(), event,
                             [&names](uint32_t k, const std::string& e) { return names[k] < e; });
  return it == events_->order.end() || names[*it] != event ? kNone : static_cast<int>(*it + 1);
}

// The room's own events go first, even if an inner place has an earlier one. Among the inner
// places the earliest in the story wins: of answers at positions 12 and 7 the one at 7 is taken.
std::optional<std::string> SmartHint::InRoom(const std::string& room) const {
  if (auto event = FirstDoable(room)) return event;
  auto inner = inner_places.find(room);
  if (inner == inner_places.end()) return std::nullopt;
  std::optional<std::string> best;
  for (const std::string& place : inner->second) {
    std::optional<std::string> answer = StartsWith(place, "zz_") ? InSubRoom(place) : InMgHo(place);
    if (answer && (!best || Position(*answer) < Position(*best))) best = answer;
  }
  return best;
}

std::optional<std::string> SmartHint::GetNearestPrg() {
  // Has to precede the searches: GateOpen takes its gate from the first entry, which would
  // otherwise belong to an event already done.
  Refresh();
  const std::string shown = Room::Get() ? Room::Get()->GetCurrent() : "";
  const std::string view = eng::CallIf("interface", "GetCurrentComplexInv").str();
  if (!view.empty()) {
    // The search widens: the open view or sub-room is asked first, and the shown place only when
    // nothing can be done there.
    if (auto event = InComplexInv(view)) return event;
    return InRoom(shown);
  }
  const std::string zz = Common::Get() ? Common::Get()->GetCurrentSubRoom() : "";
  if (!zz.empty()) {
    if (auto event = InSubRoom(zz)) return event;
    return InRoom(shown);
  }
  if (StartsWith(shown, "rm_")) return InRoom(shown);
  return InMgHo(shown);
}

// Unlike GetNearestPrg this does not refresh, so the lists are used as the last Init or Refresh
// left them.
std::optional<std::string> SmartHint::GetNearestPrg_InRoom(const std::string& room) { return InRoom(room); }

std::optional<std::string> SmartHint::GetNearestPrg_InMgHo(const std::string& place) { return InMgHo(place); }

// Places are tried in the order they entered the graph, so with several links into a room the
// earliest one is its parent.
std::optional<std::string> SmartHint::GetRoomParent(const std::string& room) const {
  for (const std::string& place : connections_full.places) {
    auto it = connections_full.targets.find(place);
    if (it != connections_full.targets.end() && Listed(it->second, room)) return place;
  }
  return std::nullopt;
}

std::vector<std::string> SmartHint::GetObjGates(const std::string& place) {
  std::vector<std::string> gates;
  // The names are passed as views into the scene's objects, so they are copied before being handed
  // out.
  ForEachGate(place, [&gates](std::string_view gate) { gates.emplace_back(gate); });
  return gates;
}

// Links into inner places are left out, as is rm_except; an empty rm_except excludes nothing.
std::vector<std::string> SmartHint::GetConnectedRooms(const std::string& room, const std::string& rm_except) const {
  std::vector<std::string> rooms;
  auto it = connections_full.targets.find(room);
  if (it == connections_full.targets.end()) return rooms;
  for (const std::string& to : it->second)
    if (StartsWith(to, "rm_") && to != rm_except) rooms.push_back(to);
  return rooms;
}

// Keeps the rooms whose gate takes input now. The gate's name is built back from both rooms:
// "rm_hall" and "rm_cave" give "grm_hall_cave", so a gate with a further word in its name is not
// found this way.
std::vector<std::string> SmartHint::GetConnectedActiveRooms(const std::string& room,
                                                            const std::string& rm_except) const {
  std::vector<std::string> rooms;
  for (const std::string& to : GetConnectedRooms(room, rm_except))
    if (TakesInput("grm" + WithoutRm(room) + WithoutRm(to))) rooms.push_back(to);
  return rooms;
}

std::optional<std::string> SmartHint::GetNearestPrg_Full(const std::string& room, const std::string& from) {
  Refresh();
  if (room.empty()) return std::nullopt;
  // Breadth first over the open room gates; the visited set keeps any gate
  // graph, cycles included, from being walked twice.
  std::set<std::string> visited = {room};
  // Marked as visited without being queued, so the search does not turn back into the room the
  // player came from.
  if (!from.empty()) visited.insert(from);
  std::deque<std::string> queue = {room};
  while (!queue.empty()) {
    std::string at = queue.front();
    queue.pop_front();
    // Rooms leave the queue in order of distance, so the answer lies the fewest open gates away,
    // and story order decides only within one room.
    if (auto event = InRoom(at)) return event;
    for (const std::string& next : GetConnectedActiveRooms(at, ""))
      if (visited.insert(next).second) queue.push_back(next);
  }
  return std::nullopt;
}

// --- the tables by name ----------------------------------------------------------

eng::Json SmartHint::SmartHintJson() const {
  eng::Json out = eng::Json::object();
  for (const auto& [place, list] : smart_hint) out[place.str()] = Texts(list);
  return out;
}

eng::Json SmartHint::SmartHintFullJson() const {
  eng::Json out = eng::Json::object();
  for (const auto& [place, list] : smart_hint_full) out[place.str()] = Texts(list);
  return out;
}

eng::Json SmartHint::ConnectionsJson() const {
  eng::Json out = eng::Json::object();
  // Two kinds of entries share one object: an inner place maps to its room's name, a room to the
  // array of its inner places.
  for (const auto& [place, room] : room_of) out[place.str()] = room.str();
  for (const auto& [room, places] : inner_places) out[room.str()] = Texts(places);
  return out;
}

eng::Json SmartHint::ConnectionsFullJson() const {
  eng::Json out = eng::Json::object();
  for (const auto& [place, targets] : connections_full.targets) out[place] = targets;
  return out;
}

eng::Json SmartHint::PrgIdJson() const {
  eng::Json out = eng::Json::object();
  // Before Init the answer is an empty object.
  if (!events_) return out;
  const std::string* last = nullptr;
  for (uint32_t k : events_->order) {
    const std::string& event = events_->names[k];
    // Equal names stand side by side in this order, the earliest first, and only that one is
    // written. The names b, a, b give b 1 and a 2, which agrees with Position.
    if (!last || *last != event) out[event] = static_cast<int>(k + 1);
    last = &event;
  }
  return out;
}

void CommonImpl::DefineSmartHintOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("SmartHint_Init", [this](const Args&) -> Value { return smart_hint.Init(), Value(); });
  Def("SmartHint_Refresh", [this](const Args&) -> Value { return smart_hint.Refresh(), Value(); });
  Def("SmartHint_GetNearestPrg", [this](const Args&) -> Value { return Answer(smart_hint.GetNearestPrg()); });
  Def("SmartHint_GetNearestPrg_InRoom",
      [this](const Args& a) -> Value { return Answer(smart_hint.GetNearestPrg_InRoom(Arg(a, 0).str())); });
  Def("SmartHint_GetNearestPrg_InMgHo",
      [this](const Args& a) -> Value { return Answer(smart_hint.GetNearestPrg_InMgHo(Arg(a, 0).str())); });
  Def("SmartHint_GetNearestPrg_Full", [this](const Args& a) -> Value {
    // Without a room the shown one is taken. A missing `from` falls back to the starting room,
    // which is marked as visited anyway and so excludes nothing more.
    std::string room = Arg(a, 0).is_string() ? Arg(a, 0).str() : (Room::Get() ? Room::Get()->GetCurrent() : "");
    std::string from = Arg(a, 1).is_string() ? Arg(a, 1).str() : room;
    return Answer(smart_hint.GetNearestPrg_Full(room, from));
  });
  Def("SmartHint_GetRoomParent",
      [this](const Args& a) -> Value { return Answer(smart_hint.GetRoomParent(Arg(a, 0).str())); });
  Def("SmartHint_GetObjGates",
      [](const Args& a) -> Value { return eng::Json(SmartHint::GetObjGates(Arg(a, 0).str())); });
  Def("SmartHint_IsInvItemUsable",
      [this](const Args& a) -> Value { return smart_hint.IsInvItemUsable(Arg(a, 0).str()); });
  Def("SmartHint_GetConnectedRooms", [this](const Args& a) -> Value {
    return eng::Json(smart_hint.GetConnectedRooms(Arg(a, 0).str(), Arg(a, 1).str()));
  });
  Def("SmartHint_GetConnectedActiveRooms", [this](const Args& a) -> Value {
    return eng::Json(smart_hint.GetConnectedActiveRooms(Arg(a, 0).str(), Arg(a, 1).str()));
  });
  // The tables are turned into JSON at each call, so a caller gets a snapshot, and changing it
  // does not alter the hint's own lists.
  Def("smart_hint", [this](const Args&) -> Value { return smart_hint.SmartHintJson(); });
  Def("smart_hint_full", [this](const Args&) -> Value { return smart_hint.SmartHintFullJson(); });
  Def("smart_hint_connections", [this](const Args&) -> Value { return smart_hint.ConnectionsJson(); });
  Def("smart_hint_connections_full", [this](const Args&) -> Value { return smart_hint.ConnectionsFullJson(); });
  Def("smart_hint_prg_id", [this](const Args&) -> Value { return smart_hint.PrgIdJson(); });
}

}  // namespace game
