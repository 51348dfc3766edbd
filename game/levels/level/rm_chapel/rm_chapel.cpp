/*
 * Builds the step tables for the chapel and its three zoom-ins, and wires what happens as each
 * zoom-in opens and closes. Init drops the old game, defines the zoom-ins and actions, then clears
 * the kit and installs the tables. The table functions hold no pointer to the room, so their
 * handlers reach it through event names or kit::Unit. The small game in game_ is built on demand,
 * either by the scroll's step or by opening the chandelier with the scroll used and the win still
 * to come; the win_chandelier action then gives its reward.
 */
#include "game/levels/level/rm_chapel/rm_chapel.h"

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

constexpr const char* kRoom = "rm_chapel";
constexpr const char* kAltar = "zz_altar";
constexpr const char* kLighter = "anm_altar_anm_lighter";
constexpr const char* kLight = "pfx_altar_light_pm";
constexpr const char* kCupid = "anm_chandelier_anm_static_cupidon";
// Opened by use_basreliefpart in the ornament and hidden again once win_treasuryho is done.
constexpr const char* kHoGate = "gho_chapel_treasuryho";

// The altar's effect objects, and theirs in turn: only gfx_, pfx_ and fx_
// children are switched or looked into.
void AltarPfxActive(const eng::Obj& root, bool value) {
  for (const eng::Obj& c : root.children()) {
    const std::string n = c.name();
    // The test is for a prefix, so gfx_altar_chulk passes while spr_altar_chulk is skipped with
    // its whole subtree: an effect placed under a sprite keeps its state.
    if (n.rfind("gfx_", 0) != 0 && n.rfind("pfx_", 0) != 0 && n.rfind("fx_", 0) != 0) continue;
    eng::Obj(n).active(value);
    AltarPfxActive(c, value);
  }
}

// Before the altar is lit it grows and shrinks as one picture with its
// effects off, and is live only while fully open.
void AltarBake(bool bake) {
  // Once use_lighter is done this does nothing, so later openings and closings cannot switch off
  // the light and effects which that step brought up.
  if (Done("use_lighter") || !eng::Exists(kAltar)) return;
  eng::Obj zz(kAltar);
  zz.baked(bake);
  // Going live also puts the altar at full scale and at its resting place, whatever size the
  // transition left it with.
  if (!bake) zz.scale(1, 1).pos(512, 350);
  AltarPfxActive(zz, !bake);
}

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  return rm;
}

Table Altar() {
  Table t = ZoomInTable(kRoom, kAltar, "gzz_chapel_altar");
  {
    // The altar's Open action calls this event itself while it is not done, so the mouse runs out
    // on the first opening without a click.
    Step s = ClickOn("clk_firstclickaltar", "altar",
                     {.anim = "anm_altar_anm_mouse",
                      .seq = "mouse",
                      .sound = "aud_sc_bats",
                      .looks = {Delete("anm_altar_anm_mouse")},
                      .opens = {On("gfx_altar_lighter_zone")}});
    s.follow = [] { ld().ShowBbt("bbt_chapel_mouse"); };
    t.steps.push_back(std::move(s));
  }
  {
    // The trigger's sprite appears under Unless, so applying these looks after get_crossbowtrigger
    // does not bring back a piece the player already holds.
    Step s = UseOn("use_lighter", "inv_lighter", "altar",
                   {.anim = kLighter,
                    .seq = "lighter",
                    .sound = "aud_use_lighter_chapel",
                    .looks = {Held(kLighter, "lighter"), Appear(kLight), Alpha(kLight, 1),
                              Frame("anm_altar_anm_web_hol", "web_hol", 0),
                              Show("spr_altar_crossbowtrigger_sh"), Alpha("spr_chapel_tr_pedestal", 1),
                              Alpha("spr_chapel_crossbowtrigger", 1), Alpha("spr_chapel_basreliefpart3", 1),
                              Unless({"get_crossbowtrigger"}, Appear("spr_altar_crossbowtrigger")),
                              Appear("gfx_altar_chulk"), Alpha("gfx_altar_chulk", 1),
                              Appear("spr_chapel_chulk"), Alpha("spr_chapel_chulk", 1)},
                    .opens = {On("spr_altar_basreliefpart3"), On("spr_altar_chulk"), Input(kLighter, true)}});
    s.begins = {Delete("anm_altar_anm_web_hol"), Delete("anm_altar_anm_lighter_stop"), Appear(kLighter),
                Alpha(kLighter, 1)};
    // The light comes up over 0.6 s, and the input waits for it.
    s.follow = [] {
      // The callback is empty because only the timer's length matters. It matches the alpha track
      // below, which runs from 0 to 1 in 0.6 s, so change both together.
      ld().StartTimer(0.6, [] {}, true);
      if (eng::Exists(kLight)) eng::O(kLight).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.6, 0, {1}}});
    };
    t.steps.push_back(std::move(s));
  }
  // Taking this piece opens spr_altar_crossbowtrigger, so the trigger comes after it, even though
  // use_lighter has already made the trigger visible.
  t.steps.push_back(PickUp("get_chulk", "inv_chulk", "altar",
                           {.looks = {Delete("spr_altar_chulk_sh"), Delete("spr_chapel_chulk"),
                                      Appear("gfx_altar_crossbowtrigger")},
                            .opens = {On("spr_altar_crossbowtrigger")}}));
  {
    // The item is inv_basreliefpart without a number, the same one use_basreliefpart takes in the
    // ornament; only the sprites carry the 3.
    Step s = PickUp("get_basreliefpart3", "inv_basreliefpart", "altar",
                    {.looks = {Alpha("spr_chapel_basreliefpart3", 0), Hide("spr_chapel_basreliefpart3"),
                               Alpha("spr_altar_basreliefpart3_sh", 0),
                               Tag("obj_altar_basreliefpart3", "basreliefpart3")}});
    Collected(s, "ProcessGetBasreliefpartAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_crossbowtrigger", "inv_crossbowtrigger", "altar",
             {.looks = {Alpha("spr_altar_crossbowtrigger_sh", 0), Alpha("spr_chapel_crossbowtrigger", 0),
                        Tag("obj_altar_crossbowtrigger", "crossbowtrigger")}}));
  return t;
}

// The chandelier's game, when the room's unit is loaded and has built it.
MiniHo* LoadedGame() {
  // The result is null in two cases, when the room's unit is absent and when LoadGame has not
  // built the game yet, so callers have to test it.
  RmChapel* r = kit::Unit<RmChapel>(kRoom);
  return r ? r->chandelier() : nullptr;
}

Table Chandelier() {
  Table t = ZoomInTable(kRoom, "zz_chandelier", "gzz_chapel_chandelier");
  {
    Step s =
        ClickOn("clk_firstclickchandelier", "chandelier",
                {.anim = kCupid,
                 .seq = "anim_cupidon1",
                 .sound = "aud_angels_stone",
                 .looks = {Appear("gfx_chandelier_raderfigurine"), Alpha("gfx_chandelier_raderfigurine", 1)},
                 .opens = {On("spr_chandelier_raderfigurine"), On("gfx_chandelier_frostyscroll_zone")}});
    // After the first animation the cupid goes over to static_cupidon, the sequence that PreOpen
    // holds at frame 0 until this step is done.
    s.follow = [] {
      ld().ShowBbt("bbt_chandelier_firstclick");
      if (eng::Exists(kCupid)) eng::O(kCupid).play("static_cupidon");
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_raderfigurine", "inv_raderfigurine", "chandelier",
             {.looks = {Delete("spr_chandelier_raderfigurine_sh"), Delete("spr_chapel_raderfigurine")}}));
  {
    // The cupid plays the scroll's sequence and is then deleted, which is why code elsewhere
    // checks that kCupid exists before touching it.
    Step s = UseOn(
        "use_frostyscroll", "inv_frostyscroll", "chandelier",
        {.anim = kCupid,
         .seq = "use_frostyscroll",
         .sound = "aud_use_frostyscroll_chapel",
         .looks = {Delete(kCupid), Show("spr_chapel_ice"), Alpha("spr_chapel_ice", 1),
                   On("anm_chandelier_anm_use_frostyscroll"), Alpha("anm_chandelier_anm_use_frostyscroll", 1),
                   Frame("anm_chandelier_anm_use_frostyscroll", "use_frostyscroll", 9999),
                   Delete("spr_chapel_plafond"), Delete("obj_chandelier_anm_idle"),
                   Delete("spr_chapel_sealoflove")},
         .opens = {On("gfx_chandelier_win_chandelier_zone")}});
    s.begins = {Delete("anm_chandelier_anm_idle")};
    // The game starts under the lock, which its panel's fade lifts.
    s.follow = [] {
      // The fade's handler holds its own copy of the lock, so the lock outlives this function and
      // is released when the panel has come up.
      SharedLock lock = TakeShared();
      // This has to come before LoadedGame, which would still return null. LoadGame in turn builds
      // only when use_frostyscroll counts as done and the win does not.
      eng::CallIf(kRoom, "win_chandelier_load");
      if (MiniHo* game = LoadedGame()) game->PanelShow([lock] { lock->Release(); });
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The action is the room's own: the game's dialog calls it as it closes.
    Step s = WinOf("win_chandelier", "chandelier");
    s.after_logic = [] { NotDraggable("inv_plafond", "spr_chandelier_win"); };
    // The name passed here is the one LoadGame gives to MiniHo::Build, so the two must stay equal.
    s.customhint = [] { MiniHo::HintOf("chandelier"); };
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table Ornament() {
  Table t = ZoomInTable(kRoom, "zz_ornament", "gzz_chapel_ornament");
  {
    Step s = PickUp("get_medusafigurine", "inv_medusafigurine", "ornament",
                    {.looks = {Delete("spr_chapel_medusafigurine")}});
    s.begins = {Delete("spr_ornament_medusafigurine_tr"), Delete("spr_ornament_medusafigurine_sh")};
    t.steps.push_back(std::move(s));
  }
  // The door sprite goes from the room's own view as well, and the gate to the hidden-object scene
  // opens in its place.
  t.steps.push_back(
      UseOn("use_basreliefpart", "inv_basreliefpart", "ornament",
            {.anim = "anm_ornament_anm_open_door",
             .seq = "open_door",
             .sound = "aud_use_basreliefpart_chapel",
             .looks = {Held("anm_ornament_anm_open_door", "open_door"), Delete("spr_chapel_door")},
             .opens = {On(kHoGate)}}));
  return t;
}

}  // namespace

RmChapel::RmChapel() : eng::Module(kRoom), kit_(*this) {
  // Init installs the tables that kit_.Enter later works with, so it has to stay the first of the
  // three handlers.
  DefLifecycle(*this, {[this] { Init(); }, [] { SoundEnv("aud_chapel_env"); },
                       [this] { kit_.Enter("opn_chapel", kRoom); }});
}

RmChapel::~RmChapel() = default;

void RmChapel::Init() {
  // LoadGame builds only while game_ is empty, so a game left from an earlier run would otherwise
  // be kept and reused.
  game_.reset();
  DefineZoomIns();
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Altar);
  kit_.Install(Chandelier);
  kit_.Install(Ornament);
  cmn().AddSubscriber("win_treasuryho", [] {
    // The scene's reward takes its gate away; what still stands closes.
    if (Done("win_treasuryho") && eng::Exists(kHoGate)) Apply({Hide(kHoGate), Input(kHoGate, false)});
  }, kRoom);
}

// The span in which the small game can be played, from the scroll's use to the win. Outside it
// LoadGame builds nothing and the zoom-in leaves the panel alone.
bool RmChapel::Running() const { return Done("use_frostyscroll") && !Done("win_chandelier"); }

void RmChapel::LoadGame() {
  // Both the scroll's step and the chandelier's PreOpen come here, and the first test keeps the
  // second call from replacing a game in progress.
  if (game_ || !Running()) return;
  game_ = MiniHo::Build("chandelier");
}

void RmChapel::DefineZoomIns() {
  if (!Subroom::Get()) return;
  ZoomIn("zz_ornament");

  SubroomTable* chandelier = ZoomIn("zz_chandelier");
  // This covers a return to an unfinished game. With the scroll used and no win yet, Running is
  // true, the game is built if needed and its panel shown; no lock was taken here, so the callback
  // is empty.
  chandelier->Def("PreOpen", [this](const Args&) -> Value {
    if (Running()) {
      LoadGame();
      if (game_) game_->PanelShow({});
    }
    // Until the first animation has been seen the cupid stands still on frame 0, so Open starts it
    // from rest.
    if (!Done("clk_firstclickchandelier") && eng::Exists(kCupid)) {
      eng::O(kCupid).set_frame("static_cupidon", 0);
      eng::O(kCupid).stop();
    }
    return {};
  });
  chandelier->Def("Open", [](const Args&) -> Value {
    if (!Done("clk_firstclickchandelier")) eng::CallIf(kRoom, "clk_firstclickchandelier");
    return {};
  });
  // Only the panel is hidden, over 0.2 s. The game stays in game_ and the next PreOpen shows the
  // same one.
  chandelier->Def("PreClose", [this](const Args&) -> Value {
    if (Running() && game_) game_->PanelHide({}, 0.2);
    return {};
  });

  SubroomTable* altar = ZoomIn(kAltar);
  // The four handlers pair up: the altar is baked before each transition and live again after it.
  // Close needs its call too, or the shut altar would stay baked with its effects off.
  altar->Def("PreOpen", [](const Args&) -> Value { return AltarBake(true), Value(); });
  altar->Def("PreClose", [](const Args&) -> Value { return AltarBake(true), Value(); });
  altar->Def("Open", [](const Args&) -> Value {
    AltarBake(false);
    if (!Done("clk_firstclickaltar")) eng::CallIf(kRoom, "clk_firstclickaltar");
    return {};
  });
  altar->Def("Close", [](const Args&) -> Value { return AltarBake(false), Value(); });
}

void RmChapel::DefineActions() {
  Def("win_chandelier_load", [this](const Args&) -> Value { return LoadGame(), Value(); });
  // The dialog's close: the reward's handlers, once.
  Def("win_chandelier", [this](const Args&) -> Value {
    // The game is kept after its reward; it goes with the next Init or with the room.
    if (game_) game_->Reward();
    return {};
  });
}

}  // namespace game
