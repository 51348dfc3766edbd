/*
 * Draws and runs a five-page travel map: which rooms look open, locked or covered, where tasks and
 * uncollected pieces are marked, and where a press leads. ShowAnim picks the page of the player's
 * place, has UpdateMap draw it and fades the map in; MapScreenChange fades one page out and
 * MapScreenChangeEnd draws the next through the same UpdateMap. Pressing a zone runs
 * MapButtonEnter, and releasing it runs MapButtonJump, which sends the player off. These paths
 * share the room table with its lock flags, the set of revealed pictures, the pending highlight
 * and one named hold.
 */
#include "game/interface/int_map_impl.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/notes.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kCore = "int_map";
// The page on show hangs under this object. UpdateMap moves the page drawn before it to the store
// named next, so the two names must stay distinct.
constexpr const char* kHolder = "obj_map_impl_root";
constexpr const char* kStore = "int_map_impl_obj_root";
constexpr const char* kParticles = "pfx_map_impl_pm_global";
constexpr const char* kPlayer = "spr_map_impl_pointer_screen_player";
constexpr const char* kPressTimer = "tmr_map_port_click";
constexpr const char* kButton = "obj_map_impl_button";
constexpr const char* kMagniferRoot = "obj_map_impl_screen_magnifer_root";
constexpr const char* kMagniferHolder = "obj_map_impl_anm_map_magnifer";
constexpr const char* kMagniferAnim = "anm_map_impl_anm_map_magnifer";
constexpr const char* kCloseFocus = "spr_map_btn_close_focus";
constexpr const char* kExitFocus = "spr_map_btn_exit_focus";
constexpr const char* kPuzzleMarkerRes = "assets/interface/resources/map/pointer_screen_puzzle";

// These helpers build scene names from a room key that has no "rm_" prefix: for "lake", Pic gives
// spr_map_impl_lake and Zone gives spr_map_impl_lake2.
std::string Pic(const std::string& k) { return "spr_map_impl_" + k; }
std::string Block(const std::string& k) { return "spr_map_impl_" + k + "_block"; }
std::string Group(const std::string& k) { return "obj_map_impl_" + k + "_pointers"; }
std::string Marker(const std::string& k, const char* m) { return "spr_map_impl_" + k + "_pointer_screen_" + m; }
std::string Zone(const std::string& k) { return "spr_map_impl_" + k + "2"; }
std::string Magnifer(const std::string& k) { return "spr_map_impl_" + k + "_magnifer"; }
std::string PageRoot(int p) { return "obj_map_impl_screen_" + std::to_string(p) + "_root"; }

// Property changes on objects the scene lacks do nothing, silently.
eng::Obj Maybe(const std::string& name) { return eng::Exists(name) ? eng::O(name) : eng::Obj(); }
void SetAlpha(const std::string& name, double a) {
  if (eng::Exists(name)) eng::O(name).alpha(a);
}
// A missing object reads as 0, the same as a hidden one; MapPuzzleInit relies on this when it asks
// whether a room's marker shows.
double AlphaOf(const std::string& name) { return eng::Exists(name) ? eng::O(name).alpha() : 0; }

using kit::Done;

// Modes 0 and 1 have tasks by themselves; mode 3 has them only when the custom settings in the
// save turn them on. In other modes the map shows no task or collectible markers.
bool ModeWithTasks() {
  const Json& rec = Save();
  int mode = GameModeOf(rec);
  return mode == 0 || mode == 1 || (mode == 3 && Truthy(Find(rec, {"gamemode_custom", "tasks"})));
}

// The save may hold the room with or without its "rm_" prefix; both "rm_lake" and "lake" come out
// as "lake", the form of the table's keys.
std::string CurrentMapRoom() {
  std::string r = Text(ProgressCommon(CurrentProgress()), "currentmaproom");
  return StartsWith(r, "rm_") ? r.substr(3) : r;
}

// Answers what stands between the first and second underscore: "rm_lake" and "rm_lake_x" both give
// "lake". A name without an underscore gives an empty string, for which the room table has no row.
std::string SecondPiece(const std::string& name) {
  size_t a = name.find('_');
  if (a == std::string::npos) return "";
  size_t b = name.find('_', a + 1);
  return name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// The map's own lock, from its show or its page turn to their end.
constexpr const char* kHold = "int_map_impl";

// Looked up by name at each use, so that a handler, timer or animation end which fires after the
// module is gone gets null instead of a dead pointer.
IntMapImpl* Self() { return eng::E().modules().Find<IntMapImpl>("int_map_impl"); }

template <class F>
eng::Handler OnSelf(F f) {
  return [f = std::move(f)] {
    if (IntMapImpl* m = Self()) f(*m);
  };
}

}  // namespace

// Columns are key, page, locked and from. The from room also names the gate that ShowNewLocations
// looks for, and a room with an empty one is never revealed by that pass. Row order sets the order
// of the staggered fades.
std::vector<MapRoom> IntMapImpl::DefaultRooms() {
  return {
      {"entrypoint", 1, 0, ""},          {"cave", 1, 0, "entrypoint"},
      {"square", 1, 0, "entrypoint"},    {"gateway", 1, 0, "square"},
      {"lake", 1, 0, "square"},          {"darkstreet", 1, 0, "lake"},
      {"neartower", 1, 0, "lake"},       {"tower", 1, 0, "neartower"},
      {"forestglade", 2, 0, "neartower"}, {"nearhome", 2, 0, "forestglade"},
      {"home", 2, 0, "nearhome"},        {"atchapel", 2, 0, "nearhome"},
      {"chapel", 2, 0, "atchapel"},      {"grievingangel", 2, 0, "atchapel"},
      {"oldcastle", 3, 0, ""},           {"nearcastle", 3, 0, ""},
      {"throneroom", 3, 0, "nearcastle"}, {"hall", 3, 0, "throneroom"},
      {"cabinet", 3, 0, "hall"},         {"balcony", 3, 0, "hall"},
      {"entrypointext", 4, 0, ""},       {"towngatesext", 4, 0, "entrypointext"},
      {"squareext", 4, 0, "towngatesext"}, {"gatewayext", 4, 0, "squareext"},
      {"lakeext", 4, 0, "squareext"},    {"firstfloorext", 5, 0, "lakeext"},
      {"relicshallext", 5, 0, "firstfloorext"}, {"ruinesext", 5, 0, "relicshallext"},
      {"nearfountext", 5, 0, "ruinesext"}, {"fountext", 5, 0, "nearfountext"},
  };
}

// Entry 0 belongs to page 1, and each pair is left, then right. Pages 1 and 2 lead to each other,
// as do 4 and 5; page 3 has no arrows.
std::vector<MapArrows> IntMapImpl::DefaultArrows() {
  return {
      {{}, {2, "forestglade"}},
      {{1, "neartower"}, {}},
      {{}, {}},
      {{}, {5, "firstfloorext"}},
      {{4, "lakeext"}, {}},
  };
}

IntMapImpl::IntMapImpl() : WidgetImpl("int_map_impl") {
  Def("ShowAnim", this, &IntMapImpl::ShowAnim);
  Def("HideAnim", this, &IntMapImpl::HideAnim);
  Def("WideScreenUpdate", eng::Fn([](const Args&) { return Value(); }));
  Def("map_gate_event", this, &IntMapImpl::map_gate_event);
  Def("MapScreenArrowsIsActive", this, &IntMapImpl::MapScreenArrowsIsActive);
  Def("ShowNewLocations", this, &IntMapImpl::ShowNewLocations);
  Def("ShowNewLocation", this, &IntMapImpl::ShowNewLocation);
  Def("UpdateMap", eng::Fn([this](const Args& a) -> Value {
        UpdateMap(Arg(a, 0).integer(1));
        return {};
      }));
  DefField("map_rooms", [this] { return Value(RoomsJson()); }, [this](const Value& v) { SetRooms(v); });
  // Read only: no setter is given. A side whose screen is 0 is left out, so page 1 reads as an
  // object with just "right" (screen 2, opn_rm "forestglade") and page 3 as an empty object.
  DefField("map_arrows", [this] {
    Json list = Json::array();
    for (const MapArrows& a : arrows_) {
      Json e = Json::object();
      if (a.left.screen) e["left"] = {{"screen", a.left.screen}, {"opn_rm", a.left.opn_rm}};
      if (a.right.screen) e["right"] = {{"screen", a.right.screen}, {"opn_rm", a.right.opn_rm}};
      list.push_back(e);
    }
    return Value(list);
  });
}

// The pointer leads into rooms_ and holds until Init assigns that vector anew. An unknown or empty
// key gives null, which callers must check.
const MapRoom* IntMapImpl::Row(const std::string& key) const {
  for (const MapRoom& r : rooms_)
    if (r.key == key) return &r;
  return nullptr;
}

// Each room becomes an array of page, locked and from, with null for an empty from: "cave" reads
// as [1, 0, "entrypoint"]. SetRooms takes the lock from index 1, so the two must keep the same
// layout.
Json IntMapImpl::RoomsJson() const {
  Json t = Json::object();
  for (const MapRoom& r : rooms_) t[r.key] = {r.page, r.locked, r.from.empty() ? Json() : Json(r.from)};
  return t;
}

void IntMapImpl::SetRooms(const Value& v) {
  // Rooms write the locked field; the rest of a row is the table's.
  const Json& t = v.json();
  if (!t.is_object()) {
    eng::Log("map_rooms: not a table");
    return;
  }
  // Walks the known rooms, not the incoming table, so unknown keys are ignored. A room that is
  // absent, or whose value is not an array of at least two elements, keeps its present lock.
  for (MapRoom& r : rooms_) {
    auto it = t.find(r.key);
    if (it == t.end() || !it->is_array() || it->size() < 2) continue;
    r.locked = eng::ToInt((*it)[1], 0, 1, r.locked);
  }
}

namespace {
// The rooms' table and their zones' names, made once for the run: the
// handlers hold a row's names by address.
struct RoomTable {
  std::vector<MapRoom> rooms = IntMapImpl::DefaultRooms();
  std::vector<std::string> zones;
  RoomTable() {
    zones.reserve(rooms.size());
    for (const MapRoom& r : rooms) zones.push_back(Zone(r.key));
  }
};
const RoomTable& Rooms() {
  // Allocated once and never freed, so the addresses that Init's handlers capture stay valid until
  // the program ends. Nothing may change these vectors after they are built.
  static const auto* table = new RoomTable;
  return *table;
}
const std::vector<MapArrows>& Arrows() {
  static const auto* arrows = new std::vector<MapArrows>(IntMapImpl::DefaultArrows());
  return *arrows;
}
}  // namespace

// Puts the module back to its starting state and binds the scene's controls. Lock flags return to
// the table's defaults here, while the revealed set is only pointed at and keeps its contents.
void IntMapImpl::Init() {
  const RoomTable& table = Rooms();
  rooms_ = table.rooms;
  arrows_ = Arrows();
  revealed_ = &eng::E().modules().Obtain<MapRevealed>("map_revealed").pictures;
  // Forgetting the last page keeps the first UpdateMap from moving a page to the store on the
  // strength of an earlier run.
  screen_now_.reset();
  last_screen_.reset();
  // The objects as they stand: no handle, and no list of children, per zone.
  if (eng::Object* magnifier = Standing(kMagniferRoot))
    for (eng::Object* c : magnifier->children) c->alpha = 0;
  for (size_t i = 0; i < table.rooms.size(); ++i) {
    const std::string* zname = &table.zones[i];
    eng::Object* zone = Standing(*zname);
    if (!zone) continue;
    const std::string* key = &table.rooms[i].key;
    // Pressing lights the zone and releasing travels, so the highlight is seen before the jump.
    // The lambda captures the two pointers by value; they lead into the static table, not to
    // locals of this loop.
    auto bind = [key, zname](eng::Object& o) {
      BindOn(o, eng::Ev::Down, OnSelf([zname, key](IntMapImpl& m) { m.MapButtonEnter(*zname, *key); }));
      BindOn(o, eng::Ev::Up, OnSelf([key](IntMapImpl& m) { m.MapButtonJump(*key); }));
    };
    bind(*zone);
    zone->alpha = 0;
    // A lone child takes the same handlers as its zone. With no child or several, only the zone
    // itself is bound.
    if (zone->children.size() == 1) {
      eng::Object& only = *zone->children.front();
      bind(only);
      only.alpha = 1;
    }
  }
  if (eng::Obj close = Maybe("obj_map_btn_close")) {
    close.on(eng::Ev::Down, OnSelf([](IntMapImpl& m) { m.MapButtonClose(); }));
    close.on(eng::Ev::Enter, OnSelf([](IntMapImpl& m) { m.MapButtonEnter(kCloseFocus, ""); }));
    close.on(eng::Ev::Leave, OnSelf([](IntMapImpl& m) { m.MapButtonLeave(kCloseFocus, ""); }));
  }
  if (eng::Obj exit = Maybe("obj_map_btn_exit")) {
    exit.on(eng::Ev::Down, OnSelf([](IntMapImpl& m) { m.MapButtonClose(); }));
    exit.on(eng::Ev::Enter, OnSelf([](IntMapImpl& m) {
              m.MapButtonEnter(kExitFocus, "");
              eng::CallIf("common_impl", "ShCur", {static_cast<int>(CURSOR_DOWN)});
            }));
    exit.on(eng::Ev::Leave, OnSelf([](IntMapImpl& m) { m.MapButtonLeave(kExitFocus, ""); }));
  }
  if (!eng::Exists(kPressTimer)) eng::Create(eng::Kind::Timer, kPressTimer, root());
}

// --- arrows ------------------------------------------------------------------

bool IntMapImpl::MapScreenArrowsIsActive(int page, const std::string& way) const {
  // Pages count from 1 while arrows_ is indexed from 0, so the range must be checked before the
  // page - 1 below.
  if (page < 1 || page > static_cast<int>(arrows_.size())) return false;
  const MapArrow& a = way == "left" ? arrows_[page - 1].left : arrows_[page - 1].right;
  // The choice above takes the right arrow for any word but "left", so an unknown way is turned
  // down here. For page 1, "right" needs opn_forestglade done, and "left" fails because its screen
  // is 0.
  if (a.screen == 0 || (way != "left" && way != "right")) return false;
  return Done("opn_" + a.opn_rm);
}

// ShowAnim sets the alpha at once, as the whole map is still to fade in; a page turn happens in
// full view and fades the arrows instead. The zone's input follows the same test, so a hidden
// arrow takes no clicks.
void IntMapImpl::MapScreenArrowsActivate(int page, bool at_once) {
  for (const char* way : {"right", "left"}) {
    bool usable = MapScreenArrowsIsActive(page, way);
    if (eng::Obj zone = Maybe(std::string("obj_map_arrow_") + way)) zone.input(usable);
    const std::string pic = std::string("anm_map_arrow_") + way;
    if (!eng::Exists(pic)) continue;
    if (at_once)
      eng::O(pic).alpha(usable ? 1 : 0);
    else
      ld().Anim.Light(pic, usable);
  }
}

void IntMapImpl::ArrowHover(const std::string& way, int page, bool enter) {
  const std::string pic = "anm_map_arrow_" + way;
  // The right arrow plays "arrow1" and the left "arrow2"; the matching "_stop" sequence is the
  // resting picture set on leaving.
  const std::string seq = "arrow" + std::string(way == "right" ? "1" : "2");
  if (enter) {
    if (!MapScreenArrowsIsActive(page, way)) return;
    eng::CallIf("common_impl", "ShCur", {static_cast<int>(CURSOR_HAND)});
    ld().AnimPlay(pic, seq);
    return;
  }
  // Leaving does not ask whether the arrow is active, so the hand cursor is taken back even if
  // that changed while the pointer was over it.
  eng::CallIf("common_impl", "ShCur", {static_cast<int>(CURSOR_DEFAULT)});
  if (eng::Exists(pic)) eng::O(pic).set_frame(seq + "_stop", 0);
}

// The handlers carry the page and its target by value, so they must be bound again at each change
// of page, as ShowAnim and MapScreenChangeEnd do. A target of 0 makes the click do nothing.
void IntMapImpl::BindArrows(int page) {
  for (const char* w : {"right", "left"}) {
    eng::Obj zone = Maybe(std::string("obj_map_arrow_") + w);
    if (!zone) continue;
    std::string way = w;
    int target = 0;
    if (page >= 1 && page <= static_cast<int>(arrows_.size()))
      target = way == "left" ? arrows_[page - 1].left.screen : arrows_[page - 1].right.screen;
    zone.on(eng::Ev::Down, OnSelf([page, target](IntMapImpl& m) {
              if (target) m.MapScreenChange(page, target);
            }));
    zone.on(eng::Ev::Enter, OnSelf([way, page](IntMapImpl& m) { m.ArrowHover(way, page, true); }));
    zone.on(eng::Ev::Leave, OnSelf([way, page](IntMapImpl& m) { m.ArrowHover(way, page, false); }));
  }
}

// --- the redraw and the room pass ----------------------------------------------

void IntMapImpl::UpdateMap(int page) {
  // The old page leaves the holder before the new one enters, so two pages do not show together.
  // Drawing the same page again skips this move.
  if (last_screen_ && *last_screen_ != page && eng::Exists(PageRoot(*last_screen_)) && eng::Exists(kStore))
    eng::O(PageRoot(*last_screen_)).attach(eng::O(kStore));
  if (eng::Exists(PageRoot(page)) && eng::Exists(kHolder)) eng::O(PageRoot(page)).attach(eng::O(kHolder));
  last_screen_ = page;

  const bool tasks = ModeWithTasks();
  // 1. the legend
  for (const char* l : {"obj_map_legend_3", "obj_map_legend_4"})
    if (eng::Exists(l)) eng::O(l).visible(tasks);
  // 2. the player
  const std::string current = CurrentMapRoom();
  // The player's picture becomes a child of the current room's group, so it takes its place from
  // there. Without such a group it stays where it was.
  if (eng::Exists(kPlayer) && eng::Exists(Group(current))) eng::O(kPlayer).attach(eng::O(Group(current)));
  // 3. looks of the page's rooms
  auto reached = [](const MapRoom& r) { return r.locked == 0 && Done("opn_" + r.key); };
  // An entered, unlocked room gets full alpha and input; any other gets 0.25 and no input. Step 7
  // must come later, as it lifts the revealed rooms that this pass has just dimmed.
  for (const MapRoom& r : rooms_) {
    if (r.page != page) continue;
    const bool on = reached(r);
    if (eng::Obj pic = Maybe(Pic(r.key))) pic.visible(true).input(on).alpha(on ? 1 : 0.25).scale(1, 1);
    // A revealed room shows its group although it has not been entered. The cover takes the
    // opposite alpha, so exactly one of the two is seen.
    const double group = on || revealed_->count(Pic(r.key)) ? 1 : 0;
    SetAlpha(Group(r.key), group);
    if (eng::Obj cover = Maybe(Block(r.key))) cover.alpha(1 - group).input(false);
  }
  // 4. tasks: one refresh, one question per room of the page
  eng::CallIf("common_impl", "SmartHint_Refresh");
  std::map<std::string, std::string> task;
  for (const MapRoom& r : rooms_) {
    if (r.page != page) continue;
    // Only a non-empty string counts as a task; any other answer leaves the room out of the map.
    // Later steps test for the key's presence, not its value.
    Value a = eng::CallIf("common_impl", "SmartHint_GetNearestPrg_InRoom", {"rm_" + r.key});
    if (a.is_string() && !a.str().empty()) task[r.key] = a.str();
  }
  // 5. markers
  for (const MapRoom& r : rooms_) {
    // All markers go dark before one is chosen, so nothing remains from an earlier draw. Rooms of
    // other pages have no entry in task and therefore get "place".
    for (const char* m : {"action", "place", "lock", "puzzle"}) SetAlpha(Marker(r.key, m), 0);
    const bool has_task = task.count(r.key) > 0;
    SetAlpha(Marker(r.key, has_task && tasks ? "action" : "place"), 1);
    // A lock overrides the marker chosen just above. A task in a locked room is only logged,
    // because the player could not travel there from the map.
    if (r.locked == 1) {
      SetAlpha(Marker(r.key, "action"), 0);
      SetAlpha(Marker(r.key, "place"), 0);
      SetAlpha(Marker(r.key, "lock"), 1);
      if (has_task) eng::Log("map_error: locked room have tasks: " + r.key);
    }
  }
  // 6. collectibles
  std::set<std::string> marked;
  if (tasks) MapPuzzleInit(marked);
  // 7. revealed rooms, on any page
  for (const std::string& pic : *revealed_)
    if (eng::Exists(pic)) eng::O(pic).visible(true).input(true).alpha(1);
  // 8. diagnostics
  eng::Log("MapUpdate " + std::to_string(page) + " " + current);
  // Stays false when no entered, unlocked room of this page has a task; the log then lists which
  // rooms of all pages have been entered and which have not.
  bool any = false;
  for (const MapRoom& r : rooms_) {
    if (r.page != page || !reached(r) || !task.count(r.key)) continue;
    any = true;
    std::string line = r.key + " | ";
    CommonImpl* impl = CommonImpl::Get();
    if (const HintRecord* h = impl ? impl->Hint(task[r.key]) : nullptr; h && !h->zz.empty()) line += h->zz + " | ";
    eng::Log(line + task[r.key]);
  }
  if (!any) {
    std::string missing, found;
    for (const MapRoom& r : rooms_) (Done("opn_" + r.key) ? found : missing) += " " + r.key;
    eng::Log("ERROR: Map Not Have Tasks !" + missing + " | entered:" + found);
  }
}

// Must run after the markers are set, since it reads their alphas to learn whether a room shows.
// Each object's owner name gives the room key through SecondPiece, and owners without a row are
// skipped.
void IntMapImpl::MapPuzzleInit(std::set<std::string>& marked) {
  const Json& mini = AchievementKey("miniature");
  for (size_t i = 1; i <= mini.size(); ++i) {
    const std::string obj = "anm_morphcollect_" + std::to_string(i);
    if (!eng::Exists(obj)) continue;
    const std::string key = SecondPiece(ObjGetOwnerZzRmMgHo(obj));
    const MapRoom* row = Row(key);
    if (!row) continue;
    const std::string marker = Marker(key, "puzzle");
    // Objects are numbered from 1 and the saved list from 0, so anm_morphcollect_1 belongs to
    // entry 0. A collected piece hides the room's marker for now; the loop at the end brings it
    // back if another piece is still there.
    if (Truthy(&mini[i - 1])) {
      SetAlpha(marker, 0);
      continue;
    }
    double a = 1;
    // The first open piece of a room decides by the room's look: locked gives 0, a visible place
    // or action marker gives 1. Once the room is marked, further pieces keep the 1.
    if (!marked.count(key)) {
      a = AlphaOf(Marker(key, "place"));
      if (a == 0) a = AlphaOf(Marker(key, "action"));
      a = row->locked == 1 ? 0 : (a > 0 ? 1 : 0);
    }
    if (a == 1) marked.insert(key);
    if (!eng::Exists(marker)) {
      eng::Obj m = eng::Create(eng::Kind::Sprite, marker, Maybe(Group(key)));
      m.res(kPuzzleMarkerRes);
    }
    eng::O(marker).alpha(a).z(3.5).input(false);
    eng::Log("MapPuzzleInit " + std::to_string(i) + " " + key + " " + eng::Value(a).str());
  }
  // Pieces of one room share a marker. If piece 2 is missing and piece 5 is collected, 2 lights
  // the marker and 5 darkens it, so it must be lit again here.
  for (const std::string& key : marked) SetAlpha(Marker(key, "puzzle"), 1);
}

// --- the reveal --------------------------------------------------------------

void IntMapImpl::ShowNewLocations() {
  // A room is revealed when it has not been entered, its from room has, and the gate between them
  // exists and takes input. For "square" that gate is grm_entrypoint_square.
  for (const MapRoom& r : rooms_) {
    if (r.from.empty() || Done("opn_" + r.key) || !Done("opn_" + r.from)) continue;
    const std::string gate = "grm_" + r.from + "_" + r.key;
    if (!eng::Exists(gate) || !eng::O(gate).input()) continue;
    eng::Log("NEW BLOCK SHOWING " + r.key);
    ShowNewLocation(r.key);
  }
}

void IntMapImpl::ShowNewLocation(const std::string& key) {
  const std::string pic = Pic(key);
  // Once per room for as long as the set lives.
  if (!revealed_ || !revealed_->insert(pic).second) return;
  const int ease = 3;
  if (eng::Obj p = Maybe(pic)) {
    // Input is set along with the fade because Stagger later reads it to tell a full picture from
    // a dimmed one. The fade starts at the present alpha, so a picture at 0.25 does not jump.
    p.visible(true).input(true);
    p.animate(eng::ch::kAlpha, {{0, 0, {p.alpha()}}, {kRevealTime, ease, {1}}});
  }
  if (eng::Obj g = Maybe(Group(key))) g.animate(eng::ch::kAlpha, {{0, 0, {0}}, {kRevealTime, ease, {1}}});
  if (eng::Obj c = Maybe(Block(key))) c.animate(eng::ch::kAlpha, {{0, 0, {1}}, {kRevealTime, ease, {0}}});
}

// --- opening and closing -----------------------------------------------------

std::optional<int> IntMapImpl::ChoosePage() const {
  Common* c = Common::Get();
  const std::string place = c ? c->GetCurrentRoom() : "";
  std::string key = SecondPiece(place);
  CommonImpl* impl = CommonImpl::Get();
  // A place that has a "win_" hint record with a room is replaced by that room, so a place without
  // a row of its own can still lead to a page.
  if (const HintRecord* win = impl ? impl->Hint("win_" + key) : nullptr; win && !win->room.empty())
    key = SecondPiece(win->room);
  const MapRoom* row = Row(key);
  if (!row) return std::nullopt;
  return row->page;
}

// With lock 1 the button is left alone unless close is 1; with lock 0 it is turned on unless close
// is 1. Every lock 1 needs a later lock 0, or the hold and the root's input stay as they are.
void IntMapImpl::MapLockAll(int lock, int close) {
  root().input(lock != 1);
  if (lock == 1)
    HoldAs(kHold);
  else
    FreeHold(kHold);
  if (close == 1)
    Maybe(kButton).input(false);
  else if (lock == 0)
    Maybe(kButton).input(true);
}

void IntMapImpl::ShowAnim(const std::string& id) {
  MapLockAll(1);
  Common* c = Common::Get();
  if (c && !c->GetCurrentSubRoom().empty())
    eng::CallIf("common_impl", "CloseSubRoom");
  else if (!eng::CallIf("interface", "GetCurrentComplexInv").str().empty())
    eng::CallIf("common_impl", "HideComplexItem");
  // Stays empty when the place has no row, while page 1 is drawn all the same; shown_page
  // therefore tells a real match from the fallback.
  screen_now_ = ChoosePage();
  const int page = screen_now_.value_or(1);
  MapScreenArrowsActivate(page, true);
  BindArrows(page);
  UpdateMap(page);
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_open_map"});
  Maybe(kParticles).fx_stop();
  Maybe(kHolder).baked(true);
  std::string self = name();
  // The lock is released only when the fade ends. New locations are revealed after that, so their
  // fades play on a fully visible map.
  eng::O(kCore).animate(eng::ch::kAlpha, {{0, 3, {0}}, {SHOW_ANIM_TIME, 3, {1}}}, [self, id] {
    IntMapImpl* m = Self();
    if (!m) return;
    Maybe(kParticles).fx_start();
    Maybe(kHolder).baked(false);
    m->MapLockAll(0);
    m->Report(id);
    m->ShowNewLocations();
    if (CurrentProgress() == "std") eng::CallIf("level", "tutorial_map2.first");
  });
}

void IntMapImpl::HideAnim(const std::string& id) {
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_close_map"});
  Maybe(kParticles).fx_stop();
  Maybe(kHolder).baked(true);
  eng::O(kCore).animate(eng::ch::kAlpha, {{0, 3, {1}}, {HIDE_ANIM_TIME, 3, {0}}}, [id] {
    Maybe(kHolder).baked(false);
    Maybe(kParticles).fx_start();
    if (IntMapImpl* m = Self()) m->Report(id);
  });
}

void IntMapImpl::MapButtonClose() {
  if (eng::Exists("anm_map_btn_close")) eng::O("anm_map_btn_close").play("close");
  eng::Call(kCore, "Close");
}

// --- the page turn -----------------------------------------------------------

int IntMapImpl::Stagger(int page, bool incoming) {
  int i = 0;
  for (const MapRoom& r : rooms_) {
    if (r.page != page || !eng::Exists(Pic(r.key))) continue;
    eng::Obj p(Pic(r.key));
    const double delay = kTurnStep * i++, a = p.input() ? 1 : 0.25;
    if (incoming) {
      p.animate(eng::ch::kScale, {{0, 0, {1.025, 1.025}}, {delay, 0, {1.025, 1.025}}, {delay + kTurnTime, 1, {1, 1}}});
      p.animate(eng::ch::kAlpha, {{0, 0, {0}}, {delay, 0, {0}}, {delay + kTurnTime, 1, {a}}});
    } else {
      p.animate(eng::ch::kScale, {{0, 0, {1, 1}}, {delay, 0, {1, 1}}, {delay + kTurnTime, 1, {1.025, 1.025}}});
      p.animate(eng::ch::kAlpha, {{0, 0, {a}}, {delay, 0, {a}}, {delay + kTurnTime, 2, {0}}});
    }
  }
  return i;
}

void IntMapImpl::MapScreenChange(int from, int to) {
  // The hold lasts through both halves of the turn and is freed when the incoming fades are over,
  // so a second turn should not start in between.
  HoldAs(kHold);
  const int n = Stagger(from, false);
  CommonImpl* impl = CommonImpl::Get();
  auto end = [from, to] {
    if (IntMapImpl* m = Self()) m->MapScreenChangeEnd(from, to);
  };
  // The wait covers the whole stagger: eight pictures give 0.2 + 8 * 0.025 = 0.4 seconds, just
  // past the last fade. Without the timer's owner the page changes at once.
  if (impl)
    impl->StartTimer("tmr_tmp_map_impl_screen_change", kTurnTime + kTurnStep * n, end, false);
  else
    end();
}

void IntMapImpl::MapScreenChangeEnd(int from, int to) {
  screen_now_ = to;
  if (eng::Exists(PageRoot(from))) eng::O(PageRoot(from)).detach();
  BindArrows(to);
  MapScreenArrowsActivate(to, false);
  // UpdateMap comes before the incoming stagger because it attaches the new page and sets the
  // input and look that Stagger reads.
  UpdateMap(to);
  const int n = Stagger(to, true);
  if (CommonImpl* impl = CommonImpl::Get())
    impl->StartTimer("tmr_tmp_map_impl_screen_change_end", kTurnTime + kTurnStep * n, [] { FreeHold(kHold); }, false);
  else
    FreeHold(kHold);
}

// --- the control highlight and travel ----------------------------------------

void IntMapImpl::AnimReverse(const std::string& anim, const std::string& seq, int frames) {
  if (!eng::Exists(anim)) return;
  eng::Obj a(anim);
  const std::string cur = a.seq();
  if (cur.empty() || cur == seq) {
    a.play(seq);
    return;
  }
  // Starts the opposite sequence at the mirrored frame so the motion turns back without a jump:
  // leaving at frame 5 of 18 starts at 13. A frame past the count is held at 0.
  a.play_from(seq, std::max(0, frames - a.frame()));
}

void IntMapImpl::MapButtonEnter(const std::string& obj, const std::string& room) {
  // The leave the press timer holds runs first (a timer started between two
  // frames does not tell it plays yet, so the pending leave is the mark).
  eng::Obj timer(kPressTimer);
  if (!pending_obj_.empty()) {
    timer.timer_stop();
    MapButtonLeave(pending_obj_, pending_room_);
  }
  if (obj == kExitFocus) {
    SetCursor(CURSOR_DOWN);
  } else if (obj == kCloseFocus) {
    SetCursor(CURSOR_HAND);
    if (eng::Exists("spr_map_btn_close_light")) ld().Anim.Light("spr_map_btn_close_light", true);
  } else {
    SetCursor(CURSOR_HAND);
    // The room's picture hangs under the magnifier only while lit; MapButtonLeave returns it to
    // its root once it has faded.
    if (eng::Exists(Magnifer(room))) {
      if (eng::Exists(kMagniferHolder)) eng::O(Magnifer(room)).attach(eng::O(kMagniferHolder));
      ld().Anim.Light(Magnifer(room), true);
      eng::CallIf("common_impl", "PopupShow", {room});
    }
    AnimReverse(kMagniferAnim, "magnifer1", 18);
  }
  if (eng::Exists(obj)) ld().Anim.Light(obj, true);
  // Remembers what is lit, so that the next enter or a jump can undo it early. Otherwise the timer
  // undoes it after kPressTime, which is 2 seconds.
  pending_obj_ = obj;
  pending_room_ = room;
  if (timer.exists())
    timer.timer_start(kPressTime, [obj, room] {
      if (IntMapImpl* m = Self()) m->MapButtonLeave(obj, room);
    });
}

void IntMapImpl::MapButtonLeave(const std::string& obj_in, const std::string& room_in) {
  // The pending leave passes the very strings it clears.
  const std::string obj = obj_in, room = room_in;
  pending_obj_.clear();
  pending_room_.clear();
  SetCursor(CURSOR_DEFAULT);
  if (obj == kCloseFocus) {
    if (eng::Exists("spr_map_btn_close_light")) ld().Anim.Light("spr_map_btn_close_light", false);
  } else if (!room.empty()) {
    const std::string mag = Magnifer(room);
    if (eng::Exists(mag)) {
      eng::CallIf("common_impl", "PopupHide");
      // The picture goes back only at the end of the fade, or it would leave the magnifier while
      // still visible. Both objects are checked again, as they may be gone by then.
      ld().Anim.Light(mag, false, {}, {}, [mag] {
        if (eng::Exists(mag) && eng::Exists(kMagniferRoot)) eng::O(mag).attach(eng::O(kMagniferRoot));
      });
    }
    AnimReverse(kMagniferAnim, "magnifer2", 18);
  }
  if (eng::Exists(obj)) ld().Anim.Light(obj, false);
}

// Clears the highlight first, even when the room turns out to be unknown or locked; such a room
// stops here before anything is locked.
void IntMapImpl::MapButtonJump(const std::string& room) {
  if (!pending_obj_.empty()) {
    eng::O(kPressTimer).timer_stop();
    MapButtonLeave(pending_obj_, pending_room_);
  }
  const MapRoom* row = Row(room);
  if (!row || row->locked == 1) return;
  MapLockAll(1, 1);
  // Every room picture goes dead so that no second trip can start during this one. The next
  // UpdateMap sets the input again for the page it draws.
  for (const MapRoom& r : rooms_) Maybe(Pic(r.key)).input(false);
  Maybe(kHolder).input(false);
  eng::CallIf("common", "GotoRoom", {"rm_" + room});
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  // The map closes half a second after the travel call and the lock goes at one second. The half
  // second between them is longer than HideAnim's 0.3 second fade.
  impl->StartTimer("tmr_tmp_map_impl_jump", 0.5, [] {
    eng::Call(kCore, "Close");
    Maybe(kHolder).input(true);
  }, false);
  impl->StartTimer("tmr_tmp_map_impl_jump_lock_relase", 1, [] {
    if (IntMapImpl* m = Self()) m->MapLockAll(0, 0);
  }, false);
}

void IntMapImpl::map_gate_event(const std::string& anim, const std::string& seq, int frames) {
  AnimReverse(anim, seq, frames);
  // Any animation but the achievement one falls to the morphing glow.
  const std::string glow = anim == "anm_map_arrow_achievement_map" ? "spr_map_arrow_achievement_map_light"
                                                                    : "spr_map_arrow_morphing_map_light";
  if (!eng::Exists(glow)) return;
  eng::Obj g(glow);
  // The two sequences ending in 1 light the glow and any other darkens it, starting from its
  // present alpha so that a quick reversal does not flash.
  const double to = seq == "achievements1" || seq == "collectibles1" ? 1 : 0;
  g.animate(eng::ch::kAlpha, {{0, 0, {g.alpha()}}, {0.3, 0, {to}}});
}

}  // namespace game
