#include "game/levels/level/rm_atchapel/rm_atchapel.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_atchapel";
constexpr const char* kHoGate = "gho_atchapel_reaperho";
constexpr const char* kStone = "anm_reaper_anm_use_stoneofforce";
constexpr const char* kHo = "anm_reaper_anm_ho";
constexpr const char* kDoor = "anm_doortochapel_anm";
constexpr const char* kStatic = "anm_thickets_anm_static";
constexpr const char* kAxeAnim = "anm_thickets_anm_use_axe";
constexpr const char* kFireflyStatic = "anm_atchapel_anm_firefly_static";
constexpr const char* kAngelGlow = "grm_atchapel_grievingangel_focus";

const Requirements kReaperUses = {"use_stoneofforce", "use_skullamulet", "use_bonywings", "use_feathers"};


// The reaper's four uses: the scene's gate opens with the fourth, whichever
// it is.
Step ReaperUse(const std::string& word, Looks looks, Looks opens = {}) {
  Step s = UseOn("use_" + word, "inv_" + word, "reaper",
                 {.anim = "anm_reaper_anm_use_" + word,
                  .seq = "use_" + word,
                  .sound = "aud_use_" + word + "_atchapel",
                  .looks = std::move(looks)});
  s.looks.insert(s.looks.begin(), Held("anm_reaper_anm_use_" + word, "use_" + word));
  s.opens = std::move(opens);
  s.opens.insert(s.opens.begin(), When(kReaperUses, On(kHoGate)));
  return s;
}

// The scene's objects come into the room with the last of the wings and the
// feathers; "ho" plays at the end of that one alone.
void ReaperLast(Step& s, const std::string& other) {
  s.looks = s.looks + When(kReaperUses, Looks{Held(kHo, "ho"), Alpha("obj_atchapel_hoitems", 1),
                                                            Alpha("spr_atchapel_add_light", 1)});
  Play ho{kHo, "ho", "", Requirements(other), {}, {}, 0};
  s.then = {std::move(ho)};
}

Table Reaper() {
  Table t = ZoomInTable(kRoom, "zz_reaper", "gzz_atchapel_reaper");
  {
    Step s = ClickOn("clk_firstclickreaper", "reaper",
                     {.anim = kStone,
                      .seq = "start_idle_click",
                      .sound = kSilent,
                      .opens = {On("spr_reaper_horn1"), On("gfx_reaper_stoneofforce_zone")}});
    // Four glints in place of one sound.
    s.prelude = [](std::function<void()> go) {
      for (double at : {0.0, 0.4, 0.8, 1.2}) ld().StartTimer(at, [] { Sfx("aud_xx_glow1"); });
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_horn1", "inv_horn", "reaper",
                    {.looks = {Delete("spr_reaper_horn1_sh"), Delete("spr_atchapel_horn1")}});
    Collected(s, "ProcessGetHornAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(ReaperUse("stoneofforce",
                              {Alpha("spr_atchapel_stoneofforcetr", 1), Alpha("spr_atchapel_back_tr", 1)},
                              {On("gfx_reaper_skullamulet_zone"), On("gfx_reaper_bonywings_zone")}));
  t.steps.push_back(ReaperUse("skullamulet", {Alpha("spr_atchapel_skullamulettr", 1)},
                              {On("gfx_reaper_feathers_zone")}));
  {
    Step s = ReaperUse("bonywings", {Alpha("spr_atchapel_bonywingstr", 1)});
    ReaperLast(s, "use_feathers");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = ReaperUse("feathers", {Alpha("obj_atchapel_feathers", 1)});
    ReaperLast(s, "use_bonywings");
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table DoorToChapel() {
  Table t = ZoomInTable(kRoom, "zz_doortochapel", "gzz_atchapel_doortochapel");
  {
    Step s = ClickOn("clk_firstclickdoortochapel", "doortochapel",
                     {.anim = "anm_doortochapel_anm_click_first",
                      .seq = "click_first",
                      .sound = "aud_door_angel",
                      .looks = {Delete("anm_doortochapel_anm_click_first")},
                      .opens = {On("spr_doortochapel_goldunicorn"), On("gfx_doortochapel_goldunicorn")}});
    s.follow = [] { ld().ShowBbt("bbt_doortochapel_firstclick"); };
    t.steps.push_back(std::move(s));
  }
  {
    // Taken like a click: the unicorn is turned, then flies in from the
    // logic handler, which a level load replays as it does an inventory one.
    Step s = ClickOn("get_goldunicorn", "doortochapel",
                     {.anim = kDoor,
                      .seq = "click_chapel",
                      .sound = "aud_get_goldunicorn_atchapel",
                      .looks = {Tag("obj_doortochapel_goldunicorn", "goldunicorn"),
                                Delete("spr_atchapel_goldunicorn"), Held(kDoor, "click_chapel")},
                      .opens = {On("gfx_doortochapel_bat_zone")}});
    s.zone = "gfx_doortochapel_goldunicorn";
    s.get_obj = "spr_doortochapel_goldunicorn";
    s.use_place = "gfx_doortochapel_goldunicorn";
    s.then = {Pause(0, [] { Apply(Angle("spr_doortochapel_goldunicorn", -0.38)); })};
    s.after_logic = [] {
      intf().InventoryItemAdd({"inv_goldunicorn", "spr_doortochapel_goldunicorn"});
    };
    s.hands = "inv_goldunicorn";
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(UseOn("use_bat", "inv_bat", "doortochapel",
                          {.anim = kDoor,
                           .seq = "use_bat",
                           .sound = "aud_use_bat_atchapel",
                           .looks = {Held(kDoor, "use_bat")},
                           .opens = {On("gfx_doortochapel_clk_bat_zone")}}));
  {
    // Marked at once, the zoom-in closes, and the open door fades in over
    // the room before the way in shows.
    Step s = ClickOn("clk_bat", "doortochapel",
                     {.anim = kDoor,
                      .seq = "clcik_bat",
                      .sound = "aud_clk_bat_atchapel",
                      .looks = {Held(kDoor, "clcik_bat"), Alpha("spr_atchapel_open_door", 1)},
                      .opens = {Exit("grm_atchapel_chapel")}});
    Play close = CloseZoomIn(0.51);
    close.before = [] { MarkNowIn(kRoom, "clk_bat"); };
    s.then = {close, FadeTo("spr_atchapel_open_door", 0, 1, 0.5)};
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table Thickets() {
  Table t = ZoomInTable(kRoom, "zz_thickets", "gzz_atchapel_thickets");
  // The nettle's action is the room's own (Nettle); these are its handlers.
  {
    Step s = UseOn("use_nettle", "inv_nettle", "thickets",
                   {.anim = kStatic,
                    .seq = "use_net",
                    .sound = "aud_use_nettle_atchapel",
                    .looks = {Appear("gfx_thickets_horn2"), Alpha("gfx_thickets_horn2", 1), Delete(kStatic),
                              Delete(kFireflyStatic)},
                    .opens = {On("spr_thickets_horn2")}});
    // The net's end catches the firefly (Nettle).
    s.chained = {"get_firefly"};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_firefly", "inv_firefly", "thickets");
    s.from = kStatic;
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_horn2", "inv_horn", "thickets",
                    {.looks = {Delete("spr_thickets_horn2_tr"), Delete("spr_thickets_horn2_sh"),
                               Delete("spr_atchapel_horn2")},
                     .opens = {On("gfx_thickets_axe_thickets_zone")}});
    Collected(s, "ProcessGetHornAll");
    s.follow = [] { ld().Anim.Need(kAxeAnim, "idle_axe", Value()); };
    t.steps.push_back(std::move(s));
  }
  // The axe's action is the room's own (Axe).
  t.steps.push_back(UseOn("use_axe_thickets", "inv_axe", "thickets",
                          {.anim = kAxeAnim,
                           .seq = "use_axe",
                           .sound = "aud_use_axe_thickets_atchapel",
                           .looks = {Held(kAxeAnim, "use_axe"), Delete("spr_atchapel_bush")},
                           .opens = {Exit("grm_atchapel_grievingangel")}}));
  return t;
}

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  return rm;
}

}  // namespace

RmAtchapel::RmAtchapel() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { kit_.Enter("opn_atchapel", kRoom); }});
}

void RmAtchapel::Init() {
  DefineZoomIns();
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Reaper);
  kit_.Install(DoorToChapel);
  kit_.Install(Thickets);
  cmn().AddSubscriber("win_reaperho", [] {
    // The scene's reward takes its gate away; what still stands closes.
    if (Done("win_reaperho") && eng::Exists(kHoGate)) Apply({Hide(kHoGate), Input(kHoGate, false)});
  }, kRoom);
}

void RmAtchapel::DefineZoomIns() {
  if (!Subroom::Get()) return;
  const std::pair<const char*, const char*> zooms[] = {
      {"zz_thickets", ""}, {"zz_doortochapel", "clk_firstclickdoortochapel"}, {"zz_reaper", "clk_firstclickreaper"}};
  for (const auto& [zz, first] : zooms) {
    SubroomTable* t = ZoomIn(zz);
    const std::string look = first;
    // The first look plays as soon as the zoom-in has grown.
    t->Def("Open", [this, look](const Args&) -> Value {
      if (!look.empty() && !Done(look)) eng::CallIf(kRoom, look);
      return {};
    });
  }
}

void RmAtchapel::DefineActions() {
  Def("use_nettle", [this](const Args& a) -> Value { return Nettle(eng::Arg(a, 0).str()), Value(); });
  Def("use_axe_thickets", [this](const Args& a) -> Value { return Axe(eng::Arg(a, 0).str()), Value(); });
}

void RmAtchapel::PreOpen() {
  SoundEnv("aud_atchapel_env");
  MirrorScene();
}

// The reaper's scene keeps its progress in its own record; the room shows
// as much of it as has been played. Gone stays gone, so each entry can only
// take the look further.
void RmAtchapel::MirrorScene() {
  if (Done("win_reaperho")) {
    for (const char* o : {"obj_atchapel_hoitems", "spr_atchapel_hand", "spr_atchapel_sinisterlantern_tr",
                          "spr_atchapel_sinisterlantern_tr_end", "spr_atchapel_sinisterlantern_hand_open_light",
                          "spr_atchapel_sinisterlantern_tr_light"})
      Del(o);
    SetAlpha("spr_atchapel_hand_open", 1);
    SetAlpha("spr_atchapel_canine", 1);
    return;
  }
  const eng::Json* st = ProgressState(CurrentProgress(), "win_reaperho");
  if (!st) return;
  // A count the scene never writes says nothing.
  if (Whole(st, "ravens_count", 0, 6) == 0) Del("spr_atchapel_birds");
  if (Whole(st, "bats_count", 0, 6) == 0) Del("spr_atchapel_bats");
  const eng::Json* obj = FindObject(st, {"obj"});
  for (const char* key : {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "iii", "jjj", "kkk", "lll"})
    if (Flag(obj, key)) Del(std::string("spr_atchapel_") + key);
  if (Whole(st, "obj_count", 0, 13).value_or(0) >= 12) {
    SetAlpha("spr_atchapel_sinisterlantern_hand_open_light", 1);
    for (const char* o : {"spr_atchapel_sinisterlantern_tr_light", "obj_atchapel_hoitems", "spr_atchapel_hand",
                          "spr_atchapel_sinisterlantern_tr"})
      Del(o);
    for (const char* o : {"spr_atchapel_hand_open", "spr_atchapel_sinisterlantern_tr_end", "spr_atchapel_canine"})
      SetAlpha(o, 1);
  }
}

// The nettle departs: its end step does the end and logic handlers' work
// itself, after the caught firefly has flown in, and runs no "_end".
void RmAtchapel::Nettle(const std::string& item) {
  if (!kit_.Claim("use_nettle")) return;
  if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler("use_nettle_inv");
  cmn().CallEventHandler("use_nettle_beg");
  kit_.Hold("use_nettle");
  Sfx("aud_use_nettle_atchapel");
  ld().AnimPlay(kStatic, "use_net", [this, item] {
    Del(kFireflyStatic);
    kit_.Get("get_firefly");
    Apply({Appear("gfx_thickets_horn2"), Alpha("gfx_thickets_horn2", 1), On("spr_thickets_horn2")});
    if (!item.empty() && eng::Exists(item)) eng::O(item).visible(true);
    cmn().SetEventDone("use_nettle");
    kit_.Release("use_nettle");
    kit_.CloseIfComplete("use_nettle");
  });
}

// The axe departs: marked and its handlers run at once, the zoom-in closes
// without the completion test, and the new exit's glow flashes under the
// lock.
void RmAtchapel::Axe(const std::string& item) {
  if (!kit_.Claim("use_axe_thickets")) return;
  if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler("use_axe_thickets_inv");
  cmn().CallEventHandler("use_axe_thickets_beg");
  kit_.Hold("use_axe_thickets");
  Sfx("aud_use_axe_thickets_atchapel");
  ld().AnimPlay(kAxeAnim, "use_axe", [this, item] {
    if (!item.empty() && eng::Exists(item)) eng::O(item).visible(true);
    cmn().SetEventDone("use_axe_thickets");
    cmn().CallEventHandler("use_axe_thickets_end");
    CloseZoom("zz_thickets");
    ld().StartTimer(0.51, [this] {
      auto end = [this] { kit_.Release("use_axe_thickets"); };
      if (!eng::Exists(kAngelGlow)) return end();
      eng::O(kAngelGlow).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.3, 0, {1}}, {0.6, 0, {0}}}, end);
    });
  });
}

}  // namespace game
