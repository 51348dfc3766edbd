/*
 * Runs the replay hub: a screen with three tabs, for mini-games, hidden-object scenes and the
 * secret game, where the player picks an entry, plays it, resets it or looks at the best time. The
 * tab and picture numbers live in state_, which is read from the save on the first entry and
 * written back after each change. The constructor publishes the handlers by name, and the scene's
 * buttons come in through them. PreOpen and Close mirror each other, one hiding the HUD widgets
 * and the other giving them back. Fades switch input off first and restore it in their end
 * callbacks, so a step cannot start in the middle of another.
 */
#include "game/levels/levelscr/rm_secretroomscr/rm_secretroomscr.h"

#include <cmath>
#include <memory>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"
#include "game/shared/room/room.h"

namespace game {

namespace {
constexpr const char* kRoot = "rm_secretroomscr";
constexpr const char* kClosedHub = "hub_secretroomscr";
constexpr const char* kButtons = "obj_secretroomscr_buttons";
constexpr const char* kArrows = "obj_secretroomscr_arrows";
constexpr const char* kArrowCounter = "txt_secretroomscr_arrow_counter";
constexpr const char* kTitle = "txt_secretroomscr_panel";
constexpr const char* kTimePanel = "obj_secretroomscr_time";
constexpr const char* kTimeClose = "spr_secretroomscr_button_time";
constexpr const char* kClick = "aud_click_menu";
constexpr const char* kSecretStart = "rm_entrypointsgm";
// Tabs are numbered from 1 in this order. The words are also parts of object and string names, so
// a change here needs the same change in the assets.
constexpr const char* kTabs[] = {"minigames", "hogames", "secretgame"};
constexpr int kTabCount = 3;
// The widgets that a replayed scene shows and the hub does not.
const char* const kHidden[] = {InterfaceWidget_Inventory, InterfaceWidget_BtnHint, InterfaceWidget_BtnGuide,
                               InterfaceWidget_BtnMenu, InterfaceWidget_ItemPanel};
const char* const kLabels[] = {"txt_secretroomscr_button_minigames", "txt_secretroomscr_button_hogames",
                               "txt_secretroomscr_button_play",      "txt_secretroomscr_button_secretgame",
                               "txt_secretroomscr_button_reset",     "txt_secretroomscr_button_secretgame_time"};

// A number outside 1 to 3 gives an empty string, which UpdateScr and CloseScr use as their test
// for a bad tab.
std::string Tab(int n) { return n >= 1 && n <= kTabCount ? kTabs[n - 1] : ""; }
std::string Section(int n) { return "obj_secretroomscr_" + Tab(n); }
std::string TabButton(int n) { return "spr_secretroomscr_button_" + Tab(n); }
std::string Picture(int tab, int n) { return "spr_secretroomscr_" + Tab(tab) + "_" + std::to_string(n); }
std::string Counter(int n) { return std::to_string(n) + "/" + std::to_string(kReplayCount); }

// Anything but 1 gives the hidden-object list, tab 3 included, so callers keep to tabs 1 and 2.
const std::array<ReplayScene, kReplayCount>& List(int tab) {
  return tab == 1 ? ReplayMiniGames() : ReplayHoScenes();
}
const char* PictureFolder(int tab) {
  return tab == 1 ? "assets/levels/levelscr/rm_secretroomscr/mini_games/"
                  : "assets/levels/levelscr/rm_secretroomscr/hidden_object/";
}

void Click() { SoundSfx(eng::Value(kClick)); }

// A missing object is logged, but the call still goes on with its end callback.
void Fade(const std::string& obj, double from, double to, double time, std::function<void()> end = {}) {
  if (!eng::Exists(obj)) eng::Log("rm_secretroomscr: no " + obj + " to fade");
  kit::Fade(obj, from, to, time, std::move(end));
}

void Input(const std::string& obj, bool on) {
  if (eng::Exists(obj)) eng::O(obj).input(on);
}

Json& SecretCommon() { return CommonRecord("sgm"); }

// A secret game as it begins: the first quest, no failures, the clock at
// naught, in the first room.
void FreshSecretGame(Json& sgm) {
  // The flags gamestart and gamewin are left to the caller, who knows whether the game is starting
  // or being wiped.
  sgm["cur_quest"] = "portrait";
  for (const char* f : {"failed_without_hint", "failed_less_6min", "failed_less_12min"}) sgm[f] = false;
  sgm["time"] = 0;
  sgm["cur_room"] = kSecretStart;
}
Json& ReplayCommon() { return CommonRecord("scr"); }

// A time of the record: a finite number of seconds, at least 0.
std::optional<double> Seconds(const Json* j, const char* key) {
  // A missing record, a missing key and a value of the wrong kind all give no time.
  const Json* v = j ? Find(*j, {key}) : nullptr;
  if (!v || !v->is_number()) return std::nullopt;
  double t = v->get<double>();
  if (!std::isfinite(t) || t < 0) return std::nullopt;
  return t;
}

bool Won(const std::string& event) { return ld().CheckRequirements(Requirements(event)); }

// Reset calls this before it clears a scene, because ResetHoGame and ResetMgGame return at once
// unless the win counts as done.
void MarkWon(const std::string& short_name) {
  Json& rec = Ensure(Save(), {"progress", "scr", "win_" + short_name});
  if (!rec.is_object()) rec = {{"start", 0}};
  rec["done"] = 1;
}
}  // namespace

// Null when the hub's module is not there, so callers test the result.
RmSecretroomscr* RmSecretroomscr::Get() { return eng::E().modules().Find<RmSecretroomscr>(kRoot); }

std::string RmSecretroomscr::TimeText(double seconds) {
  // Infinite, negative and NaN values show as zero, and the cap keeps the conversion to a whole
  // number in range. Fractions are cut: 59.9 gives 00:59.
  long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::min(seconds, 1e9)) : 0;
  auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // Minutes are not carried into hours: 3725 seconds give 62:05.
  return two(whole / 60) + ":" + two(whole % 60);
}

// Returns either four checked numbers or the defaults, never a mix. No saved state at all is
// normal and is not logged.
RmSecretroomscr::State RmSecretroomscr::ReadState(const eng::Json* saved) {
  State s;
  if (!saved) return s;
  if (!saved->is_object()) {
    eng::Log("rm_secretroomscr: the saved state is damaged, the hub starts afresh");
    return s;
  }
  struct Field {
    const char* key;
    int hi;
    int State::*value;
  };
  // Each field has its own upper bound, and 1 is the lower bound for all. The secret game has a
  // single entry, so only 1 passes there.
  const Field fields[] = {{"tab_current", kTabCount, &State::tab_current},
                          {"minigames_current", kReplayCount, &State::minigames_current},
                          {"hogames_current", kReplayCount, &State::hogames_current},
                          {"secretgame_current", 1, &State::secretgame_current}};
  // Filled apart from s, so that a bad field further on can still return untouched defaults.
  State read;
  for (const Field& f : fields) {
    const Json* v = Find(*saved, {f.key});
    // The range is tested on the double, before the cast to int. Values such as 2.5, 0 or one
    // above the bound are refused.
    if (!v || !v->is_number() || std::floor(v->get<double>()) != v->get<double>() || v->get<double>() < 1 ||
        v->get<double>() > f.hi) {
      // Its numbers pick list entries: one bad field and none is trusted.
      eng::Log("rm_secretroomscr: the saved state is damaged, the hub starts afresh");
      return s;
    }
    read.*f.value = static_cast<int>(v->get<double>());
  }
  return read;
}

RmSecretroomscr::RmSecretroomscr() : eng::Module(kRoot) {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  // Init, Load and PreClose must answer when called, but the hub has nothing to do in them.
  auto none = [](const Args&) -> Value { return {}; };
  // An argument that gives no number falls back to 0. UpdateScr ignores that as a bad tab, while
  // ClkArrow takes it as a step forwards.
  auto num = [](const Args& a, size_t i) { return static_cast<int>(eng::Arg(a, i).num(0)); };
  Def("Init", none);
  Def("Load", none);
  Def("PreOpen", this, &RmSecretroomscr::PreOpen);
  Def("Open", this, &RmSecretroomscr::Open);
  Def("PreClose", none);
  Def("Close", this, &RmSecretroomscr::Close);
  Def("UpdateScr", [this, num](const Args& a) -> Value { return UpdateScr(num(a, 0)), Value(); });
  Def("CloseScr", [this, num](const Args& a) -> Value { return CloseScr(num(a, 0)), Value(); });
  Def("ActivateScr", [this](const Args& a) -> Value { return ActivateScr(Arg(a, 0).truthy(), Arg(a, 1).str()), Value(); });
  Def("ClkArrow", [this, num](const Args& a) -> Value { return ClkArrow(num(a, 0)), Value(); });
  Def("MgNext", [this, num](const Args& a) -> Value { return Next(1, num(a, 0)), Value(); });
  Def("HoNext", [this, num](const Args& a) -> Value { return Next(2, num(a, 0)), Value(); });
  Def("Play", this, &RmSecretroomscr::Play);
  Def("PlayMg", [this](const Args&) -> Value { return PlayScene(1), Value(); });
  Def("PlayHo", [this](const Args&) -> Value { return PlayScene(2), Value(); });
  Def("PlaySg", this, &RmSecretroomscr::PlaySg);
  Def("Reset", this, &RmSecretroomscr::Reset);
  Def("ResetHoGame", this, &RmSecretroomscr::ResetHoGame);
  Def("ResetMgGame", [this](const Args& a) -> Value { return ResetMgGame(Arg(a, 0)), Value(); });
  Def("ClkTimeBtn", this, &RmSecretroomscr::ClkTimeBtn);
  Def("ShowTime", [this](const Args& a) -> Value {
    const Json t = Arg(a, 0).json();
    // Values that are not valid times become empty, and ShowTime hides their lines.
    Times times{Seconds(&t, "old_time"), Seconds(&t, "new_time"), Seconds(&t, "cur_time")};
    return ShowTime(times, Arg(a, 1).truthy()), Value();
  });
  Def("HideTime", this, &RmSecretroomscr::HideTime);
  Def("ButtonDownExit", this, &RmSecretroomscr::ButtonDownExit);
  Def("ButtonMouseEnter", this, &RmSecretroomscr::ButtonMouseEnter);
  Def("ButtonMouseLeave", this, &RmSecretroomscr::ButtonMouseLeave);
  Def("GotoRoom", [this](const Args& a) -> Value { return GotoRoom(Arg(a, 0).str()), Value(); });
  AddMessageBoxTypes();
}

// Adds the two questions about the secret game to the common message box, with the actions behind
// their yes buttons.
void RmSecretroomscr::AddMessageBoxTypes() {
  MessageBox* box = MessageBox::Get();
  if (!box) {
    eng::Log("rm_secretroomscr: no common message box for the secret game's types");
    return;
  }
  using Button = MessageBox::Button;
  const Button no{"no", "Close"};
  // The yes button names an action, so this second word must match the one given to AddAction.
  box->AddType("finishsgm", {Button{"yes", "finishsgm"}, std::nullopt, no});
  box->AddType("resetsgm", {Button{"yes", "resetsgm"}, std::nullopt, no});
  // The actions reach the hub by name: the box outlives this unit.
  box->AddAction("finishsgm", [] {
    Click();
    MessageBox::CloseShown();
    // The reset has to come before PlaySg, which would ask the same question again while gamewin
    // is still set.
    ResetSecretGame();
    if (RmSecretroomscr* h = Get()) h->PlaySg();
  });
  // Works on the save alone and needs no hub; the player stays where they are.
  box->AddAction("resetsgm", [] {
    MessageBox::CloseShown();
    ResetSecretGame();
  });
}

// --- state -------------------------------------------------------------------

int& RmSecretroomscr::Current(int tab) { return tab == 1 ? state_.minigames_current : state_.hogames_current; }

// The state counts entries from 1, the list from 0.
std::string RmSecretroomscr::Shown(int tab) { return List(tab)[Current(tab) - 1].name; }

void RmSecretroomscr::LoadState() {
  Json& rec = Ensure(Save(), {"progress", "scr", "opn_" + ShortName(kRoot)});
  if (!rec.is_object()) rec = {{"done", 0}, {"start", 0}};
  // A first visit writes the defaults at once. A damaged state is only replaced in memory, and the
  // record changes with the next SaveState.
  if (!rec.contains("state")) {
    state_ = State();
    SaveState();
  }
  state_ = ReadState(Find(rec, {"state"}));
}

// Writes all four numbers together, since ReadState refuses a state in which one is missing.
void RmSecretroomscr::SaveState() {
  Json& rec = Ensure(Save(), {"progress", "scr", "opn_" + ShortName(kRoot)});
  rec["state"] = {{"tab_current", state_.tab_current},
                  {"minigames_current", state_.minigames_current},
                  {"hogames_current", state_.hogames_current},
                  {"secretgame_current", state_.secretgame_current}};
}

// --- entry and exit -------------------------------------------------------------

void RmSecretroomscr::ArrowsFor(int n, std::optional<double> fade) {
  eng::Obj arrows(kArrows);
  // The secret game has no pictures to leaf through, so its tab hides the arrows and takes their
  // input.
  const bool on = n != 3;
  if (on) eng::O(kArrowCounter).text(Counter(Current(n)));
  arrows.input(on);
  // With a time the arrows fade from their present alpha; without one they change at once, as
  // ShowSection needs on entry.
  if (fade)
    Fade(kArrows, arrows.alpha(), on ? 1 : 0, *fade);
  else
    arrows.alpha(on ? 1 : 0);
}

// Puts a tab up without any fade, for the first entry; UpdateScr does the animated change.
void RmSecretroomscr::ShowSection(int n) {
  eng::Obj section(Section(n));
  if (section.exists()) section.attach(eng::O(kRoot));
  section.visible(true).alpha(1).input(true);
  eng::O(kTitle).text("str_secretgame_" + Tab(n));
  ArrowsFor(n, std::nullopt);
  // The button of the open tab is dead until another tab replaces it.
  Input(TabButton(n), false);
}

// Lays the pictures of each list on one spot with only the current one visible, so that Next can
// cross-fade two of them. Needs the numbers that LoadState has read.
void RmSecretroomscr::MakePictures() {
  for (int tab : {1, 2}) {
    const std::string parent = Section(tab);
    for (int n = 1; n <= kReplayCount; ++n) {
      const std::string name = Picture(tab, n);
      // A picture that already exists is left as it is, alpha included.
      if (eng::Exists(name)) continue;
      eng::Obj p = eng::Create(eng::Kind::Sprite, name, eng::Obj(parent));
      p.pos(kPictureX, kPictureY).alpha(n == Current(tab) ? 1 : 0).input(false);
      p.res(PictureFolder(tab) + std::string(List(tab)[n - 1].name));
    }
    eng::O("txt_secretroomscr_" + Tab(tab) + "_counter").text(Counter(Current(tab)));
  }
}

void RmSecretroomscr::PreOpen() {
  SoundTheme(eng::Value("aud_ho_mus"), eng::Value(true));
  SoundEnv(eng::Value(0));
  // Later entries in the life of this unit keep the tab, the pictures and the numbers as the
  // player left them.
  if (!entered_) {
    LoadState();
    ShowSection(state_.tab_current);
  }
  for (const char* w : kHidden) {
    intf().WidgetSetVisible({w, false, false});
    intf().WidgetSetInput({w, false});
  }
  if (!entered_) MakePictures();
  // Set only now, because both blocks above test it.
  entered_ = true;
  if (CommonImpl* impl = CommonImpl::Get()) {
    Json labels = Json::array();
    for (const char* l : kLabels) labels.push_back(l);
    auto outline = CommonImpl::ButtonTextOutlineColor();
    impl->SetButtonTextColor(labels, 18, outline[0], CommonImpl::Rgb{outline[1], outline[2], outline[3]});
  }
}

// Takes in the result of a secret game when the hub opens: the best time is updated, and the time
// panel is shown if the ShowTime flag asks for it.
void RmSecretroomscr::Open() {
  intf().WidgetSetInput({InterfaceWidget_BtnHint, false});
  const Json& sgm = SecretCommon();
  // Only a won game that is not running again has a result to take.
  if (!Flag(&sgm, "gamewin") || Flag(&sgm, "gamestart")) return;
  const std::optional<double> time = Seconds(&sgm, "time");
  if (!time) {
    eng::Log("rm_secretroomscr: the won secret game has no time");
    return;
  }
  Json& scr = ReplayCommon();
  const bool show = Truthy(Find(scr, {"ShowTime"}));
  // The old best is copied here before the record changes. With 700 seconds stored and 650 played,
  // 650 is saved while the panel shows 700 as old and 650 as new.
  if (std::optional<double> best = Seconds(&scr, "time_sgm")) {
    if (*time < *best) scr["time_sgm"] = *time;
    if (show) ShowTime({best, time, std::nullopt}, false);
  } else {
    scr["time_sgm"] = *time;
    // There is no older time to compare with, so the panel shows the new one alone.
    if (show) ShowTime({std::nullopt, time, std::nullopt}, true);
  }
  // Cleared after use, so that the next entry does not bring the panel up again.
  if (show) scr["ShowTime"] = false;
}

void RmSecretroomscr::Close() {
  SoundTheme(eng::Value(0));
  for (const char* w : kHidden) {
    intf().WidgetSetVisible({w, true, false});
    intf().WidgetSetInput({w, true});
  }
  // A panel still open on leaving would otherwise be there at the next entry.
  if (eng::Exists(kTimePanel)) eng::O(kTimePanel).detach();
}

// --- tabs and pictures ----------------------------------------------------------

void RmSecretroomscr::UpdateScr(int n) {
  // Also turns away the tab already open, which would otherwise fade in and out at once.
  if (Tab(n).empty() || n == state_.tab_current) return;
  Click();
  const int old = state_.tab_current;
  Input(kButtons, false);
  eng::O(kTitle).text("str_secretgame_" + Tab(n));
  ArrowsFor(n, kArrowFade);
  Input(kRoot, false);
  eng::Obj section(Section(n));
  section.visible(true);
  if (section.exists()) section.attach(eng::O(kRoot));
  // Both fades share this counter, and whichever ends last finishes the change: 2 goes to 1 and
  // returns, then 1 goes to 0 and runs on. The order in which they end does not matter.
  auto left = std::make_shared<int>(2);
  auto end = [this, n, old, left] {
    if (--*left > 0) return;
    Input(Section(n), true);
    Input(TabButton(old), true);
    Input(TabButton(n), false);
    Input(kButtons, true);
    Input(kRoot, true);
    // The old section leaves the scene only after its fade, when it can no longer be seen.
    if (eng::Exists(Section(old))) eng::O(Section(old)).detach();
    // Until here state_ names the old tab, so the save never holds a change that has not finished.
    state_.tab_current = n;
    SaveState();
  };
  Fade(Section(n), 0, 1, kTabFade, end);
  Fade(Section(old), eng::O(Section(old)).alpha(), 0, kTabFade, end);
}

// Fades a section out and parks it, hidden and without input, under the closed hub. The current
// tab in state_ is not touched.
void RmSecretroomscr::CloseScr(int n) {
  if (Tab(n).empty()) return;
  Click();
  Input(kRoot, false);
  const std::string s = Section(n);
  Fade(s, eng::O(s).alpha(), 0, kTabFade, [s] {
    eng::Obj o(s);
    o.visible(false).input(false);
    if (eng::Exists(kClosedHub)) o.attach(eng::O(kClosedHub));
    Input(kRoot, true);
  });
}

void RmSecretroomscr::ActivateScr(bool on, const std::string& obj) {
  Input(kButtons, on);
  if (!obj.empty()) Input(obj, on);
}

void RmSecretroomscr::ClkArrow(int step) {
  // The arrows serve the two picture tabs; on the secret game's tab a call does nothing.
  if (state_.tab_current == 1 || state_.tab_current == 2) Next(state_.tab_current, step);
}

void RmSecretroomscr::Next(int tab, int step) {
  Click();
  // A reference into state_, so it must keep the old number until the fades below have used it.
  int& cur = Current(tab);
  // Wraps round at both ends, and only the sign of step counts. With N entries, back from 1 gives
  // (0 + N - 1) % N + 1 = N, and forwards from N gives N % N + 1 = 1. Adding N - 1 instead of
  // taking 1 away keeps the remainder from going negative.
  const int next = (cur - 1 + (step < 0 ? kReplayCount - 1 : 1)) % kReplayCount + 1;
  Input(kArrows, false);
  Input(kButtons, false);
  Input(kRoot, false);
  Fade(Picture(tab, next), 0, 1, kPictureFade);
  // The end of the outgoing fade gives the input back for both, as the two last equally long.
  Fade(Picture(tab, cur), 1, 0, kPictureFade, [] {
    Input(kArrows, true);
    Input(kButtons, true);
    Input(kRoot, true);
  });
  eng::O(kArrowCounter).text(Counter(next));
  eng::O("txt_secretroomscr_" + Tab(tab) + "_counter").text(Counter(next));
  cur = next;
  SaveState();
}

// --- play and reset -------------------------------------------------------------

void RmSecretroomscr::Play() {
  if (state_.tab_current == 3)
    PlaySg();
  else
    PlayScene(state_.tab_current);
}

void RmSecretroomscr::PlayScene(int tab) {
  // Needed because Current and List would treat any other number as the hidden-object tab.
  if (tab != 1 && tab != 2) return;
  Click();
  const std::string scene = Shown(tab);
  const std::string short_name = ShortName(scene);
  Save()["MOD_MASTERSCR_GOTO_ROOM"] = scene;
  // One flag for each scene in a single row: the mini-games first, then the hidden-object scenes,
  // so entry 1 of tab 2 has the index kReplayCount.
  bool& loaded = loaded_[(tab - 1) * kReplayCount + Current(tab) - 1];
  const bool first = !loaded;
  // A scene is loaded and initialised once in this unit's life; later plays go straight to
  // GotoRoom.
  if (first) {
    eng::Load("assets/levels/level" + ReplayFolderSuffix(scene) + "/" + scene + "/mod_" + short_name);
    // The scene joins the room hub before its Init runs, so Init finds it in place.
    if (eng::Exists(scene) && eng::Exists("room_hub")) eng::O(scene).attach(eng::O("room_hub"));
    // Hidden-object scenes start with an empty relations entry, which has to be there before Init.
    if (tab == 2) G().relations[scene] = Json::object();
    eng::Call(scene, "Init");
    loaded = true;
  }
  GotoRoom(scene);
  // The event queue below concerns hidden-object scenes; a mini-game is done once its room is
  // entered.
  if (tab != 2) return;
  if (first) cmn().AddSubscribersToQueue("win_" + short_name);
  // On the first load the queue waits until the scene's opening event is done; on later plays it
  // runs at once.
  if (first && !kit::Done("opn_" + short_name)) return;
  cmn().ExecuteQueue(scene);
}

void RmSecretroomscr::PlaySg() {
  Click();
  Json& sgm = SecretCommon();
  // A won game is not continued: the box asks first, and its yes resets the record and calls this
  // again.
  if (Flag(&sgm, "gamewin")) {
    MessageBox::ShowType("finishsgm");
    return;
  }
  // The second pass repairs a record that counts as started but names no room or quest. The first
  // pass then drops gamestart, and the second starts afresh with both filled in. A good record
  // leaves in the first pass.
  for (int pass = 0; pass < 2; ++pass) {
    if (!Flag(&sgm, "gamestart")) {
      sgm["gamestart"] = true;
      FreshSecretGame(sgm);
    }
    if (Text(&sgm, "cur_room").empty() || Text(&sgm, "cur_quest").empty())
      sgm["gamestart"] = false;
    else
      break;
  }
  if (Common* c = Common::Get()) c->LevelSwitch("levelsgm", eng::Value(Text(&sgm, "cur_room")));
}

// Touches only the save and needs no instance, so the message box can call it at any time. The
// best time is kept in the replay's record and survives.
void RmSecretroomscr::ResetSecretGame() {
  Json& sgm = SecretCommon();
  sgm["gamestart"] = false;
  sgm["gamewin"] = false;
  FreshSecretGame(sgm);
  for (const char* f : {"currentmaproom", "currentroom"}) sgm[f] = kSecretStart;
  Json& records = EnsureObject(Save(), {"progress", "sgm"});
  // Only records whose key begins with get_ are set back to not done, and the others stay as they
  // are. Entries that are not objects are skipped.
  for (auto& [key, rec] : records.items())
    if (key.rfind("get_", 0) == 0 && rec.is_object()) rec["done"] = 0;
}

void RmSecretroomscr::Reset() {
  Click();
  // The two scene tabs reset at once, while the secret game asks through the message box first.
  switch (state_.tab_current) {
    case 1: {
      const std::string mg = Shown(1);
      MarkWon(ShortName(mg));
      // The name is passed on, since without it ResetMgGame would take the current room, which is
      // the hub here.
      ResetMgGame(eng::Value(mg));
      break;
    }
    case 2:
      MarkWon(ShortName(Shown(2)));
      ResetHoGame();
      break;
    default:
      MessageBox::ShowType("resetsgm");
  }
}

void RmSecretroomscr::ResetHoGame() {
  const std::string short_name = ShortName(Shown(2));
  // Also reached by name from elsewhere, so a scene whose win is not done keeps its records.
  if (!Won("win_" + short_name)) return;
  ClearReplayRecords(short_name);
  const std::string chapter = SavedChapter(Text(&ReplayCommon(), "chapter"), "levelscr");
  // The level is entered again at the hub, after the records have been cleared.
  if (Common* c = Common::Get()) c->LevelSwitch(chapter, eng::Value(kRoot));
}

void RmSecretroomscr::ResetMgGame(const eng::Value& mg) {
  std::string name = mg.is_nil() ? "" : mg.str();
  // Without a name the room on screen is meant, which lets a running mini-game reset itself.
  if (name.empty()) {
    Room* room = Room::Get();
    name = room ? room->GetCurrent() : "";
  }
  // A name with no underscore is taken as already short.
  const std::string short_name = name.find('_') == std::string::npos ? name : ShortName(name);
  // A game that calls before its win is recorded stays on screen.
  if (short_name.empty() || !Won("win_" + short_name)) return;
  EnsureObject(Save(), {"progress", "scr"})["win_" + short_name] = {{"done", 0}, {"start", 0}};
  EndReplay(true);
}

// --- the best time ------------------------------------------------------------

void RmSecretroomscr::ClkTimeBtn() {
  Click();
  // The best time goes in as cur_time and so stands alone on the panel. Without a record a message
  // appears instead.
  if (std::optional<double> best = Seconds(&ReplayCommon(), "time_sgm"))
    ShowTime({std::nullopt, std::nullopt, best}, false);
  else
    intf().DialogShow({"str_dialog_common_not_start_sgm", 512, 384});
}

void RmSecretroomscr::ShowTime(const Times& t, bool first_win) {
  const std::pair<const char*, const std::optional<double>*> lines[] = {
      {"old_time", &t.old_time}, {"new_time", &t.new_time}, {"cur_time", &t.cur_time}};
  // A line appears only for a time that is given, so the three callers choose the panel's content
  // by what they leave empty.
  for (const auto& [field, value] : lines) {
    eng::Obj line(std::string("txt_secretroomscr_") + field);
    line.visible(value->has_value());
    if (*value) line.param(0, TimeText(**value));
  }
  // On a first win the new time takes the middle; otherwise it moves up by 50 to leave room for
  // the old one.
  eng::O("txt_secretroomscr_new_time").y(first_win ? 0 : -50);
  if (eng::Exists(kTimePanel)) eng::O(kTimePanel).attach(eng::O(kRoot));
  // The close button works only once the panel has fully appeared, so HideTime cannot cut into
  // this fade.
  Input(kTimeClose, false);
  Fade(kTimePanel, 0, 1, kTabFade, [] { Input(kTimeClose, true); });
}

void RmSecretroomscr::HideTime() {
  Click();
  // Stops a second click from starting the fade again.
  Input(kTimeClose, false);
  Fade(kTimePanel, 1, 0, kTabFade, [] {
    if (eng::Exists(kTimePanel)) eng::O(kTimePanel).detach();
  });
}

// --- leaving, hover, rooms -------------------------------------------------------

void RmSecretroomscr::ButtonDownExit() {
  Click();
  eng::E().profiles().Save();
  eng::E().SaveSettings();
  // The pointer is over the button, and the level may go before ButtonMouseLeave can take the hand
  // cursor back.
  SetCursor(CURSOR_DEFAULT);
  Save()["is_scr"] = true;
  if (Common* c = Common::Get()) c->LevelSwitch("menu", eng::Value("game"));
}

void RmSecretroomscr::ButtonMouseEnter(const std::string& b) {
  SoundSfx(eng::Value("aud_guidance"));
  SetCursor(CURSOR_HAND);
  // The argument is the middle of the object's name: play lights
  // spr_secretroomscr_button_play_focus.
  FocusGlow("spr_secretroomscr_button_" + b + "_focus", true);
}

void RmSecretroomscr::ButtonMouseLeave(const std::string& b) {
  SetCursor(CURSOR_DEFAULT);
  FocusGlow("spr_secretroomscr_button_" + b + "_focus", false);
}

void RmSecretroomscr::GotoRoom(const std::string& place) {
  // Goes through Common, and does nothing when Common is not there.
  if (Common* c = Common::Get()) c->GotoRoom(place, true, true);
}

}  // namespace game
