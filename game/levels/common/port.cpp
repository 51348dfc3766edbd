/*
 * Holds back taps for a set time, runs delayed callbacks, moves hover actions onto presses and
 * drives the pulsing glows on exits. The constructor publishes the methods by name to the module
 * system and fills the glow lists from the constant tables. GrmEventLightOn and GrmEventLightOff
 * write the pulse flag in the running chapter's list, and GrmLightOn reads it when a place is lit,
 * so a change made elsewhere is still there on entry. Timer callbacks that touch the module look
 * it up again through Port::Get() instead of holding a pointer, because the instance may be gone
 * when they fire.
 */
#include "game/levels/common/port.h"

#include <cstdio>
#include <deque>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/text_hash.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game {

namespace {

// The exits of one place: glows that pulse from the start, then those that
// wait for a story action.
struct GateGlows {
  // Plain pointers to string literals, which live as long as the program. The string views in
  // GateLightRow rely on that.
  const char* place;
  std::vector<const char*> on, off;
};

// Main story.
const GateGlows kGates1[] = {
    {"ho_den", {"grm_den_neartower_focus"}, {}},
    {"ho_floormosaic", {"grm_floormosaic_hall_focus"}, {}},
    {"ho_gryphonho", {"grm_gryphonho_forestglade_focus"}, {}},
    {"ho_guardroom", {"grm_guardroom_gateway_focus"}, {}},
    {"ho_mirrorho", {"grm_mirrorho_oldcastle_focus"}, {}},
    {"ho_reaperho", {"grm_reaperho_atchapel_focus"}, {}},
    {"ho_regaleho", {"grm_regaleho_throneroom_focus"}, {}},
    {"ho_secrets", {"grm_secrets_cave_focus"}, {}},
    {"ho_shine", {"grm_shine_neartower_focus"}, {}},
    {"ho_treasuryho", {"grm_treasuryho_chapel_focus"}, {}},
    {"mg_aboutbook", {"grm_aboutbook_home_focus"}, {}},
    {"mg_blazon", {"grm_blazon_hall_focus"}, {}},
    {"mg_creatures", {"grm_creatures_darkstreet_focus"}, {}},
    {"mg_gatemg", {"grm_gatemg_square_focus"}, {}},
    {"mg_shieldmg", {"grm_shieldmg_balcony_focus"}, {}},
    {"mg_sorcery", {"grm_sorcery_tower_focus"}, {}},
    {"mg_spherevisions", {"grm_spherevisions_tower_focus"}, {}},
    {"mg_subwater", {"grm_subwater_nearcastle_focus"}, {}},
    {"mg_totower", {"grm_totower_neartower_focus"}, {}},
    {"rm_atchapel", {"grm_atchapel_nearhome_focus"}, {"grm_atchapel_grievingangel_focus", "grm_atchapel_chapel_focus"}},
    {"rm_balcony", {"grm_balcony_hall_focus"}, {}},
    {"rm_cabinet", {"grm_cabinet_hall_focus"}, {}},
    {"rm_cave", {"grm_cave_entrypoint_focus"}, {}},
    {"rm_chapel", {"grm_chapel_atchapel_focus"}, {}},
    {"rm_darkstreet", {"grm_darkstreet_lake_focus"}, {}},
    {"rm_entrypoint", {}, {"grm_entrypoint_square_focus", "grm_entrypoint_cave_focus"}},
    {"rm_forestglade", {}, {"grm_forestglade_nearhome_focus", "grm_forestglade_neartower_focus"}},
    {"rm_gateway", {"grm_gateway_square_focus"}, {}},
    {"rm_grievingangel", {"grm_grievingangel_atchapel_focus"}, {}},
    {"rm_hall", {"grm_hall_throneroom_focus"}, {"grm_hall_balcony_focus", "grm_hall_cabinet_focus"}},
    {"rm_home", {"grm_home_nearhome_focus"}, {}},
    {"rm_lake", {"grm_lake_square_focus"}, {"grm_lake_neartower_focus", "grm_lake_darkstreet_focus"}},
    {"rm_nearcastle", {}, {"grm_nearcastle_throneroom_focus"}},
    {"rm_nearhome", {"grm_nearhome_forestglade_focus"}, {"grm_nearhome_atchapel_focus", "grm_nearhome_home_focus"}},
    {"rm_neartower", {"grm_neartower_tower_focus", "grm_neartower_lake_focus"}, {"grm_neartower_forestglade_focus"}},
    {"rm_oldcastle", {}, {"grm_oldcastle_nearcastle_focus"}},
    {"rm_square", {"grm_square_entrypoint_focus"}, {"grm_square_lake_focus", "grm_square_gateway_focus"}},
    {"rm_throneroom", {"grm_throneroom_nearcastle_focus"}, {"grm_throneroom_hall_focus"}},
    {"rm_tower", {"grm_tower_neartower_focus"}, {}},
};
// Bonus chapter.
const GateGlows kGates2[] = {
    {"ho_magicskullsext", {"grm_magicskullsext_firstfloorext_focus"}, {}},
    {"ho_onpanelhoext", {"grm_onpanelhoext_nearfountext_focus"}, {}},
    {"ho_onstoneext", {"grm_onstoneext_squareext_focus"}, {}},
    {"mg_detailsext", {"grm_detailsext_relicshallext_focus"}, {}},
    {"mg_duelext", {"grm_duelext_fountext_focus"}, {}},
    {"mg_magicext", {"grm_magicext_firstfloorext_focus"}, {}},
    {"mg_stormext", {"grm_stormext_entrypointext_focus"}, {}},
    {"rm_entrypointext", {}, {"grm_entrypointext_towngatesext_focus"}},
    {"rm_firstfloorext", {"grm_firstfloorext_lakeext_focus"}, {"grm_firstfloorext_relicshallext_focus"}},
    {"rm_fountext", {"grm_fountext_nearfountext_focus"}, {}},
    {"rm_gatewayext", {"grm_gatewayext_squareext_focus"}, {}},
    {"rm_lakeext", {"grm_lakeext_squareext_focus"}, {"grm_lakeext_firstfloorext_focus"}},
    {"rm_nearfountext", {"grm_nearfountext_ruinesext_focus"}, {"grm_nearfountext_fountext_focus"}},
    {"rm_relicshallext", {"grm_relicshallext_firstfloorext_focus"}, {"grm_relicshallext_ruinesext_focus"}},
    {"rm_ruinesext", {"grm_ruinesext_relicshallext_focus"}, {"grm_ruinesext_nearfountext_focus"}},
    {"rm_squareext", {"grm_squareext_towngatesext_focus"}, {"grm_squareext_lakeext_focus", "grm_squareext_gatewayext_focus"}},
    {"rm_towngatesext", {}, {"grm_towngatesext_squareext_focus", "grm_towngatesext_entrypointext_focus"}},
};

// Flattens the table to one row per glow, with pulse 1 for `on` and 0 for `off`. "rm_atchapel"
// gives three rows: its nearhome glow with 1, then the grievingangel and chapel glows with 0.
template <size_t N>
std::vector<GateLightRow> Rows(const GateGlows (&glows)[N]) {
  std::vector<GateLightRow> rows;
  for (const GateGlows& g : glows) {
    for (const char* glow : g.on) rows.push_back({g.place, glow, 1});
    for (const char* glow : g.off) rows.push_back({g.place, glow, 0});
  }
  return rows;
}

// The rows as every level starts them, made once per run.
const std::vector<GateLightRow>& Rows1() {
  // Built at the first call and const from then on. ResetGates copies it, so pulse changes in a
  // level never reach these rows.
  static const std::vector<GateLightRow> kRows = Rows(kGates1);
  return kRows;
}
const std::vector<GateLightRow>& Rows2() {
  static const std::vector<GateLightRow> kRows = Rows(kGates2);
  return kRows;
}

// GrmLightOn cuts this suffix off a glow's name to get the name of the exit object, so the glow
// names in the tables have to end with it.
constexpr std::string_view kFocus = "_focus";

// Takes away the enter and leave handlers but leaves the press handler, so the object can still be
// tapped. A name the scene lacks is passed over.
void NoHover(std::string_view obj) {
  if (!eng::Exists(obj)) return;
  eng::O(std::string(obj)).off(eng::Ev::Enter).off(eng::Ev::Leave);
}

// Prints up to 14 significant digits and keeps the first three characters: 1 gives "1", 2.1 gives
// "2.1" and 1.25 gives "1.2". Noise beyond the 14th digit disappears, so a scale that is 1 but for
// rounding still reads "1", while 1.001 reads "1.0".
std::string ShortScale(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return std::string(buf).substr(0, 3);
}

// Anything that is not a function becomes an empty std::function, which BlockTimer tests before it
// calls. The lambda holds its own copy of the value, since the argument list is gone by the time
// the timer fires.
std::function<void()> Callable(const eng::Value& v) {
  if (!v.is_fn()) return {};
  return [v] { v(); };
}

}  // namespace

const std::vector<std::pair<std::string, std::vector<std::string>>>& Port::ListVideoResize() {
  // Built once, at the first call. Apart from the inventory row, the keys are place names without
  // their three-character prefix, the form VideoResizeInRoom looks up.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> kList = {
      {"level_inv", {"vid_vines_vid_sherif_in_team_71", "vid_flashhelmet_vid_sherif_with_lamp_53"}},
      {"balcony", {"vid_balcony_vid_looking_out", "vid_balcony_vid_eagle_attack", "vid_balcony_vid_eagle_1_static_71", "vid_balcony_vid_eagle_2_static_91", "vid_balcony_vid_outro", "vid_balcony_vid_victory", "vid_balcony_vid_deceit", "vid_balcony_vid_king_static_2", "vid_balcony_vid_king_2_voice", "vid_balcony_vid_king_static_4", "vid_balcony_vid_king_static_1", "vid_balcony_vid_shield_86", "vid_balcony_vid_king_static_3", "vid_balcony_vid_king_static_5"}},
      {"cabinet", {"vid_cabinet_vid_flashback_1", "vid_cabinet_vid_flashback_2", "vid_cabinet_vid_flashback_3", "vid_cabinet_vid_flashback_4"}},
      {"cave", {"vid_treasury_vid_flashback_1", "vid_treasury_vid_flashback_2", "vid_treasury_vid_flashback_3"}},
      {"darkstreet", {"vid_cellar_vid_sherif_digs"}},
      {"forestglade", {"vid_forestglade_vid_flashback_1", "vid_forestglade_vid_flashback_2", "vid_forestglade_vid_flashback_3", "vid_forestglade_vid_flashback_4", "vid_forestglade_vid_gipogrif_crash_319"}},
      {"entrypoint", {"vid_entrypoint_vid_flashback_1", "vid_entrypoint_vid_flashback_2", "vid_entrypoint_vid_flashback_3", "vid_entrypoint_vid_flashback_4", "vid_entrypoint_vid_flashback_5", "vid_entrypoint_vid_intro", "vid_entrypoint_vid_preintro"}},
      {"home", {"vid_home_vid_magic_246"}},
      {"lake", {"vid_lake_falling_420", "vid_lake_vid_pick_92", "vid_lake_vid_gippogrif_fly"}},
      {"nearcastle", {"vid_channels_vid_application_2_105", "vid_nearcastle_vid_angel_is_defeated"}},
      {"neartower", {"vid_neartower_vid_tiger_lamp_76", "vid_neartower_vid_grif_fall_106", "vid_neartower_vid_osvald_tiger"}},
      {"oldcastle", {"vid_oldcastle_vid_portal_133", "vid_oldcastle_vid_prince_is_saved_205"}},
      {"square", {"vid_square_vid_angel_is_fly_2", "vid_square_vid_angel_is_fly", "vid_square_vid_osvald_ignite_213", "vid_grill_vid_dog_bark_37"}},
      {"tower", {"vid_tower_vid_princess_portal", "vid_tower_vid_princess_revival", "vid_statue_vid_statue_sphere_60", "vid_tower_vid_outro1"}},
      {"duelext", {"vid_duelext_vid_outro"}},
      {"entrypointext", {"vid_entrypointext_vid_intro", "vid_entrypointext_vid_window"}},
      {"fountext", {"vid_fountext_vid_fairy"}},
      {"gatewayext", {"vid_gatewayext_vid_guardian_medallion"}},
      {"relicshallext", {"vid_relicshallext_vid_princess_was_found_206"}},
      {"ruinesext", {"vid_ruinesext_vid_stairs_62", "vid_ruinesext_vid_stairs_static_29"}},
      {"squareext", {"vid_squareext_vid_blackguard"}},
      {"towngatesext", {"vid_towngatesext_vid_eagle_fly_84"}},
  };
  return kList;
}

Port::Port() : eng::Module("port") {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Fills the glow lists before any method that reads them can be called by name.
  ResetGates();
  Def("isPortable", [](const Args&) -> Value { return isPortable(); });
  Def("inDevices", [](const Args&) -> Value { return inDevices(); });
  Def("isTablet", [](const Args&) -> Value { return isTablet(); });
  Def("ios_lang", [this](const Args&) -> Value { return ios_lang(); });
  // 0.7 is the fallback when the caller gives no time, the same value as the default in the
  // header.
  Def("TapDown", [this](const Args& a) -> Value { return TapDown(Arg(a, 0).num(0.7)), Value(); });
  Def("TapDownTimer",
      [this](const Args& a) -> Value { return TapDownTimer(Arg(a, 0).num(0.7), Callable(Arg(a, 1))), Value(); });
  Def("callFuncTimer",
      [this](const Args& a) -> Value { return callFuncTimer(Arg(a, 0).num(0.7), Callable(Arg(a, 1))), Value(); });
  Def("TapDownEnd", [this](const Args&) -> Value { return TapDownEnd(), Value(); });
  Def("TapDownLocker", [this](const Args& a) -> Value { return TapDownLocker(Arg(a, 0).integer()), Value(); });
  Def("VideoResizeInRoom", [this](const Args& a) -> Value { return VideoResizeInRoom(Arg(a, 0).str()), Value(); });
  Def("InventoryPopupInit", [this](const Args& a) -> Value { return InventoryPopupInit(Arg(a, 0).str()), Value(); });
  Def("InventoryPopupItem", [this](const Args& a) -> Value { return InventoryPopupItem(Arg(a, 0).str()), Value(); });
  Def("ShowPopUp", [this](const Args&) -> Value { return ShowPopUp(), Value(); });
  Def("ShowPopUpHO", [this](const Args& a) -> Value { return ShowPopUpHO(Arg(a, 0).str()), Value(); });
  Def("fixUI", [this](const Args&) -> Value { return fixUI(), Value(); });
  Def("LogEvent", [this](const Args& a) -> Value {
    return LogEvent(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2)), Value();
  });
  Def("clone", [](const Args& a) -> Value { return Arg(a, 0); });
  Def("DebugEndTimer", [](const Args&) -> Value { return eng::Log("DebugEndTimer"), Value(); });
  Def("GrmLightOn", [this](const Args& a) -> Value { return GrmLightOn(Arg(a, 0).str()), Value(); });
  Def("GrmEventLightOn", [this](const Args& a) -> Value { return GrmEventLightOn(Arg(a, 0).str()), Value(); });
  Def("GrmEventLightOff", [this](const Args& a) -> Value { return GrmEventLightOff(Arg(a, 0).str()), Value(); });
  Def("Scale", [this](const Args& a) -> Value { return Scale(Arg(a, 0).integer(), Arg(a, 1).str()), Value(); });
  // Callers by name get a freshly built array of [place, glow, pulse] rows, so editing it does not
  // change the list. Without a progress type the result is nil.
  Def("GetCurListGates", [this](const Args&) -> Value {
    std::vector<GateLightRow>* list = GetCurListGates();
    if (!list) return {};
    eng::Json rows = eng::Json::array();
    for (const GateLightRow& r : *list)
      rows.push_back(eng::Json::array({std::string(r.place), std::string(r.glow), r.pulse}));
    return rows;
  });
  DefField("skip_mg", [this] { return Value(skip_mg); }, [this](const Value& v) { skip_mg = v.truthy(); });
  DefField("active_popup", [this] { return Value(active_popup); },
           [this](const Value& v) { active_popup = v.truthy(); });
  // This field and the next have no setter, so other modules can read them but not assign them.
  DefField("lang_array", [this] { return Value(eng::Json(lang_array)); });
  DefField("logevent_array", [this] { return Value(eng::Json(logevent_array)); });
  // Slots for values of any type that this class only stores. The name is copied into a string for
  // the lambdas, and reading a slot before its first write gives a nil value.
  for (const char* field : {"skip_click", "sequel"}) {
    std::string f = field;
    DefField(f, [this, f] { return kept_[f]; }, [this, f](const Value& v) { kept_[f] = v; });
  }
}

// Null without a running engine, which is why the timer callbacks test the result before using it.
Port* Port::Get() { return eng::Engine::current() ? eng::E().modules().Find<Port>("port") : nullptr; }

int Port::inDevices() { return InDevices() ? 1 : 0; }

int Port::isTablet() { return eng::E().platform().facts.tablet ? 1 : 0; }

std::string Port::ios_lang() const {
  // Off devices the code stays "ru", which is in lang_array and so is returned. On a device the
  // platform's language counts if it matches an entry exactly: "de" gives "de", while "it" falls
  // through to "en".
  std::string code = "ru";
  if (InDevices()) code = eng::E().platform().facts.language;
  for (const std::string& l : lang_array)
    if (l == code) return code;
  return "en";
}

// --- tap blocking and delayed calls -------------------------------------------

void Port::BlockTimer(double time, bool block, std::function<void()> f) {
  // Several of these timers can run at once, so each draws random names until it finds one not in
  // use.
  std::string name;
  do name = "port_call_func_timer_" + std::to_string(eng::RandInt(10, 9000));
  while (eng::Exists(name));
  // A block lives beside its blocker, outside the level: a level pause (the
  // back key's menu) must not freeze the one timer that lifts a blocker
  // taking every tap, the menu's own included.
  eng::Obj timer = eng::Create(eng::Kind::Timer, name, block ? eng::DisplayRoot() : eng::LevelRoot());
  // Tested before the blocker goes on: without a timer nothing would lift it later. In this case
  // `f` is not run either.
  if (!timer.exists()) return;
  if (block) TapDownLocker(1);
  // The timer is captured by name and the module is looked up again when it fires, because a
  // blocking timer sits outside the level and can outlast this instance.
  timer.timer_start(time, [name, block, f = std::move(f)] {
    // The blocks are not counted: the first to end frees the taps.
    if (block)
      if (Port* p = Port::Get()) p->TapDownLocker(0);
    // Runs after the taps are freed, so a new block that `f` starts is not undone by this timer.
    if (f) f();
    // `f` may already have removed the timer, for instance by leaving the level, hence the second
    // look-up.
    if (eng::Exists(name)) eng::O(name).del();
  });
}

void Port::TapDown(double time) { BlockTimer(time, true, {}); }

void Port::TapDownTimer(double time, std::function<void()> f) { BlockTimer(time, true, std::move(f)); }

// Takes no block, and its timer is created under the level root, so a level pause holds the
// callback back as well.
void Port::callFuncTimer(double time, std::function<void()> f) { BlockTimer(time, false, std::move(f)); }

// Frees the taps at once. Timers already started keep running, and their callbacks still come.
void Port::TapDownEnd() { TapDownLocker(0); }

void Port::TapDownLocker(int state) {
  if (!eng::Exists(kTapBlocker)) {
    eng::Log("port: no tap blocker " + std::string(kTapBlocker));
    return;
  }
  // Only 1 makes the blocker take the taps; any other number lets them through.
  eng::O(kTapBlocker).input(state == 1);
}

// --- half-size videos, inventory taps, popups ------------------------------------

void Port::VideoResizeInRoom(const std::string& place) {
  // "rm_balcony" becomes "balcony", while the two inventory names are looked up whole. A name of
  // three characters or fewer gives an empty key, which matches no row.
  std::string key = (place == "level_inv" || place == "levelext_inv") ? place : place.size() > 3 ? place.substr(3) : "";
  for (const auto& [row, videos] : ListVideoResize()) {
    if (row != key) continue;
    for (const std::string& v : videos) {
      // Videos that are not in the scene at the moment are skipped without a message.
      if (!eng::Exists(v)) continue;
      eng::Obj o(v);
      // Only a video still at scale 1 is enlarged. Afterwards its scale reads "2.1", so a second
      // call for the same place leaves it alone.
      if (ShortScale(o.scale_x()) != "1") continue;
      // A scale of 1 becomes 1 * 2 + 0.1 = 2.1 on each axis.
      o.scale(o.scale_x() * 2 + 0.1, o.scale_y() * 2 + 0.1);
      // The offset is halved as the scale doubles: (40, 20) becomes (20, 10).
      o.offset(o.off_x() / 2, o.off_y() / 2);
    }
    return;
  }
}

namespace {

// What a tap on an inventory item runs in place of its hover: the item's
// textual hover and press, kept for the run so that the handler holds them
// by address (the item's own handlers change with the item).
struct PopupTap {
  eng::Handler enter, down;
  std::string name;
};

const PopupTap* KeptTap(const eng::Handler& enter, const eng::Handler& down, const std::string& name) {
  // By item: an item laid out again with other texts gets an entry beside
  // its first, and the entries stay where they are.
  static auto* kept = new eng::TextMap<std::deque<PopupTap>>;
  // The first call for a name creates an empty list here.
  std::deque<PopupTap>& taps = (*kept)[name];
  for (const PopupTap& t : taps)
    if (t.enter.call == enter.call && t.down.call == down.call) return &t;
  // Adding at the end of a deque does not move its older elements, so pointers already held by
  // handlers stay valid.
  return &taps.emplace_back(PopupTap{enter, down, name});
}

}  // namespace

void Port::InventoryPopupInit(const std::string& parent) {
  eng::Object* hub = eng::Engine::current() ? eng::E().scene().Find(parent) : nullptr;
  if (!hub) {
    eng::Log("InventoryPopupInit: no object " + parent);
    return;
  }
  // The children as they stand, without a handle (and a name look-up) per
  // handler read or set.
  constexpr auto kEnter = static_cast<size_t>(eng::Ev::Enter), kLeave = static_cast<size_t>(eng::Ev::Leave),
                 kDown = static_cast<size_t>(eng::Ev::Down);
  for (eng::Object* c : hub->children) {
    // These are references, not copies, so `run` has to be built from them before the slots are
    // cleared and overwritten below.
    const eng::Handler &enter = c->handlers[kEnter], &down = c->handlers[kDown];
    eng::Handler run;
    if (!enter && !down) {
      // Nothing to run, but the item still takes the tap.
      run = eng::Handler([] {});
    } else if (!enter.fn && !down.fn) {
      // Both handlers are text, so the pair is stored for the run and the new press handler
      // captures a single pointer to it.
      const PopupTap* t = KeptTap(enter, down, c->name);
      run = eng::Handler([t] {
        eng::E().Run(t->enter, t->name);
        eng::E().Run(t->down, t->name);
      });
    } else {
      // At least one of the two is a function, which cannot be compared with a stored entry, so
      // this press handler carries copies of both.
      run = eng::Handler([enter, down, name = c->name] {
        eng::E().Run(enter, name);
        eng::E().Run(down, name);
      });
    }
    // Clearing a slot that is already empty changes nothing.
    if (enter) c->handlers.set(kEnter, {});
    if (c->handlers[kLeave]) c->handlers.set(kLeave, {});
    // Set last, since `down` refers to this very slot.
    c->handlers.set(kDown, std::move(run));
  }
}

// The single-item form of InventoryPopupInit. An item without a hover handler is left as it is, so
// a second call on the same item changes nothing.
void Port::InventoryPopupItem(const std::string& obj) {
  if (!eng::Exists(obj)) return;
  eng::Obj c(obj);
  // Both handlers are fetched before the hover ones are removed, because the new press runs the
  // old hover first and then the old press.
  eng::Handler enter = c.handler(eng::Ev::Enter), down = c.handler(eng::Ev::Down);
  if (!enter) return;
  c.off(eng::Ev::Enter).off(eng::Ev::Leave);
  c.on(eng::Ev::Down, [enter, down, obj] {
    eng::E().Run(enter, obj);
    eng::E().Run(down, obj);
  });
}

// Starts a countdown of 2 that hides the popup. Calls made while it runs do not extend it: a popup
// shown at 1.5 disappears at 2 together with the first.
void Port::ShowPopUp() {
  // A pending auto-hide takes the later popups with it.
  if (active_popup) return;
  eng::Obj timer(kPopupTimer);
  if (!timer.exists()) {
    // Without its scene the popup would never hide: the timer is made here.
    eng::Log("port: no popup timer " + std::string(kPopupTimer) + "; made one");
    timer = eng::Create(eng::Kind::Timer, kPopupTimer, eng::LevelRoot());
    // The flag is still false here, so the next call tries again to make the timer.
    if (!timer.exists()) return;
  }
  active_popup = true;
  timer.timer_stop();
  timer.timer_start(2, [] {
    Port* p = Port::Get();
    if (!p) return;
    // Cleared before the hide call, so that a popup shown in response to it can start a countdown
    // of its own.
    p->active_popup = false;
    eng::CallIf("interface", "PopupHide");
  });
}

// The text goes up first, and then the shared countdown starts, or the one already running goes
// on.
void Port::ShowPopUpHO(const std::string& text) {
  eng::CallIf("interface", "PopupShow", {text});
  ShowPopUp();
}

void Port::fixUI() {
  const eng::PlatformFacts& f = eng::E().platform().facts;
  // The device model has to match exactly; everywhere else this does nothing, however often it is
  // called.
  if (ui_fixed_ || f.name != "ios" || f.device_model != "iPhone X") return;
  ui_fixed_ = true;
  if (eng::Exists("spr_bottom_background_ui")) return;
  // Centre x is 512 and y is 768 * 0.96 + 38 = 775.28. Input is off, so the strip takes no taps.
  eng::Create(eng::Kind::Sprite, "spr_bottom_background_ui", eng::InterfaceRoot())
      .res("assets/interface/resources/bottom_background")
      .pos(512, 768 * 0.96 + 38)
      .z(29)
      .input(false);
}

void Port::LogEvent(const std::string& event, const std::string& status, const eng::Value& win_arg) {
  // A caller that gives no result is treated as having passed "close", which does not count as a
  // win below.
  const eng::Value win = win_arg.is_nil() ? eng::Value("close") : win_arg;
  // The three parts are joined without a separator: "win_blazon", "close" and true make
  // "win_blazonclosetrue". A key already in the list ends the call, so a repeated event is
  // reported once per instance.
  const std::string key = event + status + (win.is_string() ? win.str() : win.json().dump());
  for (const std::string& k : logevent_array)
    if (k == key) return;
  // Stored before the kind of place is looked at, so a call that reports nothing still uses up its
  // key.
  logevent_array.push_back(key);
  // Drops a four-character prefix: "win_blazon" gives "blazon". An event of four characters or
  // fewer gives an empty name.
  const std::string name = event.size() > 4 ? event.substr(4) : "";
  Room* r = Room::Get();
  // The first two letters of the current place, such as "rm" for "rm_hall", choose the branch
  // below. Without a room module the kind is empty and nothing is reported.
  const std::string kind = r ? r->GetCurrent().substr(0, 2) : "";
  // Only the boolean true or the number 1 is a win; a string never is, whatever it says.
  const bool won = (win.is_bool() && win.truthy()) || (win.is_number() && win.num() == 1);
  if (kind == "mg" || kind == "rm") {
    if (status == "open") {
      Analytics(5, "mg_" + name);
    } else if (won) {
      // skip_mg chooses 7 over 6 and is then cleared, so it affects one win only. A call that is
      // not a win leaves it set for the next.
      Analytics(skip_mg ? 7 : 6, "mg_" + name);
      skip_mg = false;
    }
  } else if (kind == "ho") {
    // Here the win value is not consulted: any status but "open" sends 13.
    Analytics(status == "open" ? 12 : 13, "ho_" + name);
  }
}

// --- exit glows and the pinch-zoom policy -----------------------------------------

void Port::ResetGates() {
  // These are copies, so the lights switched during a level change this instance alone.
  list_gates_1 = Rows1();
  list_gates_2 = Rows2();
  list_gates_3.clear();
}

// Returns a pointer to the member list itself, so callers change the pulse flags in place. They
// must handle null, which stands for an empty progress type.
std::vector<GateLightRow>* Port::GetCurListGates() {
  const std::string type = CurrentProgress();
  if (type.empty()) return nullptr;
  const std::string chapter = Text(ProgressCommon(type), "chapter");
  // The last character of the chapter text decides: '2' or 't' picks the second list, '3' the
  // third, and anything else, an empty text included, the first.
  const char last = chapter.empty() ? '\0' : chapter.back();
  switch (last) {
    case 'l':
    case '1': return &list_gates_1;
    case '2':
    case 't': return &list_gates_2;
    case '3': return &list_gates_3;
    default: return &list_gates_1;
  }
}

// Out of step with the others: each start draws its own period.
void Port::Pulse(std::string_view glow) {
  if (!eng::Exists(glow)) return;
  // The base time lies between 1.5 and 2.5. With d = 2 the glow rises from 0 to 1 by time 1, holds
  // until 2, fades out by 3 and stays dark until 3.6, when the loop starts over.
  const double d = 1.5 + eng::RandUniform(0, 1);
  eng::O(std::string(glow)).animate(eng::ch::kAlpha, {{0, 0, {0}}, {d / 2, 0, {1}}, {d, 0, {1}}, {1.5 * d, 0, {0}}, {1.8 * d, 0, {0}}}, {},
                       {.loop = true});
}

void Port::GrmLightOn(const std::string& place) {
  std::vector<GateLightRow>* list = GetCurListGates();
  if (!list) return;
  for (const GateLightRow& r : *list) {
    if (r.place != place) continue;
    // Rows with pulse 0 are not shown here; they wait for GrmEventLightOn to set their flag.
    if (r.pulse == 1 && eng::Exists(r.glow)) {
      NoHover(r.glow);
      eng::O(std::string(r.glow)).active(true).visible(true);
      Pulse(r.glow);
    }
    // Done for every row of the place, lit or not: "grm_hall_balcony_focus" leads to the exit
    // "grm_hall_balcony", which loses its hover.
    NoHover(r.glow.substr(0, r.glow.size() - kFocus.size()));
  }
}

void Port::GrmEventLightOn(const std::string& glow) {
  std::vector<GateLightRow>* list = GetCurListGates();
  if (!list) return;
  for (GateLightRow& r : *list) {
    if (r.glow != glow) continue;
    // Set before the glow is looked for, so an exit of a place that is not loaded is remembered
    // and lights up when GrmLightOn runs there.
    r.pulse = 1;
    if (!eng::Exists(glow)) continue;
    NoHover(glow);
    // Ends any pulse under way, so that two loops do not work on the same alpha channel.
    eng::O(glow).stop_animation(eng::ch::kAlpha);
    Pulse(glow);
  }
}

void Port::GrmEventLightOff(const std::string& glow) {
  std::vector<GateLightRow>* list = GetCurListGates();
  if (!list) return;
  for (GateLightRow& r : *list) {
    if (r.glow != glow) continue;
    // Stored even when the glow is not in the scene, so the next GrmLightOn for its place leaves
    // it unlit.
    r.pulse = 0;
    if (!eng::Exists(glow)) continue;
    NoHover(glow);
    eng::Obj o(glow);
    o.stop_animation(eng::ch::kAlpha);
    // Starts from the present alpha, wherever the stopped pulse left it, and reaches 0 in 0.1
    // without a jump.
    o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {0.1, 0, {0}}});
  }
}

void Port::Scale(int enable, const std::string& place_arg) {
  std::string place = place_arg;
  // An empty place means the current room. If that is unknown too, "rm_intro" stands in, and its
  // "rm" prefix keeps zoom off.
  if (place.empty() && Common::Get()) place = Common::Get()->GetCurrentRoom();
  if (place.empty()) place = "rm_intro";
  // Zoom needs both an `enable` of exactly 1 and a place with the "ho" prefix, so passing 1 for
  // "rm_hall" still turns it off.
  const bool on = enable == 1 && NamePrefix(place).value_or("") == "ho";
  eng::E().platform().multitouch = on;
  eng::Send(eng::msg::kSetZoom, {{"zoom", on}});
}

}  // namespace game
