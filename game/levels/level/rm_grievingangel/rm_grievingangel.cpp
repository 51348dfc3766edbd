/*
 * Describes the grieving angel's room as tables of steps, one for the room and one for each of its
 * three zoom-ins, and hosts the target game in the room itself. The main line runs from the first
 * click on the angel, which opens the zoom-ins, through giving the crossbow, which loads the game,
 * to the win, which brings out the seal. Init drops the old game and installs the tables afresh,
 * while Load builds the game when needed and runs its Loader. The reset and skip buttons, the
 * loading step and the screenshot function all work on the one object in game_.
 */
#include "game/levels/level/rm_grievingangel/rm_grievingangel.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_grievingangel";
constexpr const char* kAngel = "anm_grievingangel_anm_alive";
constexpr const char* kGame = "obj_grievingangel_win_bullseye_nozoom";
constexpr const char* kGuard = "anm_petrifiedguard_anm";
constexpr const char* kWolf = "anm_wolf_anm";

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = ClickOn("clk_firstclickgrievingangel", "grievingangel",
                     {.anim = kAngel,
                      .seq = "alive",
                      .sound = "aud_clk_firstclickgrievingangel",
                      .looks = {Frame(kAngel, "gave", 0)},
                      .opens = {On("gzz_grievingangel_wolf"), On("gzz_grievingangel_petrifiedguard"),
                                On("gzz_grievingangel_stand")}});
    // The companion speaks at once: both events are done together.
    s.chained = {"dlg_grievingangel_rupert2"};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = ClickOn("dlg_grievingangel_rupert2", "grievingangel",
                     {.sound = kSilent, .opens = {On("gfx_grievingangel_magiccrossbow_zone")}});
    // A voiced remark with the companion's picture shows whatever the
    // texts switch says.
    s.follow = [] { ld().ShowBbt("grievingangel_rupert2", "rupert", "aud_chapel_rupert_voc"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The looks give the settled picture, with the game at full alpha, and the fade below leads up
    // to it in half a second. The two have to end at the same value, or the game would look
    // different after a reload than after play.
    Step s = UseOn("use_magiccrossbow", "inv_magiccrossbow", "grievingangel",
                   {.anim = kAngel,
                    .seq = "gave",
                    .sound = "aud_use_magiccrossbow_grievingangel",
                    .looks = {Frame(kAngel, "gave1", 0), Input(kGame, true), Alpha(kGame, 1)},
                    .opens = {On("gfx_grievingangel_win_bullseye_zone")}});
    s.then = {FadeTo(kGame, 0, 1, 0.5)};
    // This name is defined in Init and calls Load, so the game's Loader runs again as soon as the
    // crossbow has been given, without the player leaving the room.
    s.follow = [] { eng::CallIf(kRoom, "win_bullseye_load"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The game comes up only with the crossbow given.
    Step s = WinOf("win_bullseye", "grievingangel",
                   {.needs = "use_magiccrossbow",
                    .looks = {Held(kAngel, "gave1")},
                    .opens = {On("spr_grievingangel_sealoffreedom")}});
    // The object that use_magiccrossbow faded in goes off as the win begins.
    s.begins = {Off(kGame)};
    s.game = "bullseye";
    s.anim = kAngel;
    s.seq = "gave1";
    s.sound = "aud_arrow_fly";
    // The prelude passes control on through go, and here it does so at once. The timer therefore
    // delays only the win sound, by half a second after the prelude starts, and doesn't hold the
    // step back.
    s.prelude = [](std::function<void()> go) {
      ld().StartTimer(0.5, [] { Sfx("aud_win_bullseye"); });
      go();
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // The seal shows only once the game is won.
    Step s = PickUp("get_sealoffreedom", "inv_sealoffreedom", "grievingangel",
                    {.needs = "win_bullseye", .looks = {Held(kAngel, "dove")}});
    s.live = true;
    s.anim = kAngel;
    s.seq = "dove";
    s.sound = "aud_get_sealoffreedom_grievingangel";
    // The remark belongs to the full set of three seals. If one of the other two is still to be
    // found, taking this one shows nothing here.
    s.follow = [] {
      if (ld().CheckRequirements(Requirements({"get_sealoffreedom", "get_sealofstrength", "get_sealoflove"})))
        ld().ShowBbt("bbt_after_get_sealoffreedom");
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

// Two separate finds: the lighter, and the launchpad that use_wolfbaby brings out for
// get_crossbowlaunchpad to take. The things found are drawn both in the zoom-in and in the room,
// so each pick-up also deletes the room's copy.
Table Wolf() {
  Table t = ZoomInTable(kRoom, "zz_wolf", "gzz_grievingangel_wolf");
  {
    Step s = PickUp("get_lighter", "inv_lighter", "wolf",
                    {.looks = {Delete("spr_wolf_lighter_sh"), Delete("spr_grievingangel_lighter")}});
    s.follow = [] { ld().ShowBbt("bbt_after_get_lighter"); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_wolfbaby", "inv_wolfbaby", "wolf",
                   {.anim = kWolf,
                    .seq = "use_wolfbaby",
                    .sound = "aud_use_wolfbaby_grievingangel",
                    .looks = {Show("spr_grievingangel_crossbowlaunchpad")},
                    .opens = {On("spr_wolf_crossbowlaunchpad")}});
    // The wolf of the zoom-in and the wolf of the room name their resting sequence differently,
    // static_wolf_1 and static_wolf1, so one name can't serve for both.
    s.after_end = [] {
      Loop(kWolf, "static_wolf_1");
      Loop("anm_grievingangel_anm_wolf", "static_wolf1");
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_crossbowlaunchpad", "inv_crossbowlaunchpad", "wolf",
      {.looks = {Delete("spr_wolf_crossbowlaunchpad_sh"), Delete("spr_grievingangel_crossbowlaunchpad")}}));
  return t;
}

// The wrench is the turning point of this view: it replaces the closed door in the room with the
// open one and turns on the bolts and the old tablet. The bas-relief part doesn't wait for it.
Table Stand() {
  Table t = ZoomInTable(kRoom, "zz_stand", "gzz_grievingangel_stand");
  {
    Step s = PickUp(
        "get_basreliefpart2", "inv_basreliefpart", "stand",
        {.looks = {Delete("spr_grievingangel_basreliefpart2"), Delete("spr_stand_basreliefpart2_sh")}});
    Collected(s, "ProcessGetBasreliefpartAll");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_wrench_stand", "inv_wrench", "stand",
                   {.anim = "anm_stand_anm",
                    .seq = "use_wrench",
                    .sound = "aud_use_wrench_stand_grievingangel",
                    .looks = {Delete("spr_grievingangel_door"), Delete("spr_grievingangel_bolt1"),
                              Show("spr_grievingangel_door_open"), Show("spr_grievingangel_crossbowbolts"),
                              Held("anm_stand_anm", "use_wrench")},
                    .opens = {On("spr_stand_crossbowbolts"), On("spr_stand_oldtablet")}});
    // The wrench also takes the old tablet.
    s.follow = [] { eng::CallIf(kRoom, "get_oldtablet"); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_crossbowbolts", "inv_crossbowbolts", "stand",
                    {.looks = {Delete("spr_grievingangel_crossbowbolts"), Delete("spr_stand_bolt_sh")}});
    s.poses = {Angle("spr_stand_crossbowbolts", 0.1736)};
    t.steps.push_back(std::move(s));
  }
  // The wrench step above sets this event off by its name, so renaming or removing it here would
  // leave the tablet lying on the stand after the wrench.
  t.steps.push_back(
      PickUp("get_oldtablet", "inv_oldtablet", "stand",
             {.looks = {Delete("spr_grievingangel_oldtablet"), Delete("spr_stand_oldtablet_sh")}}));
  return t;
}

// These steps form a chain, each turning on the zone or object of the next: broken crossbow,
// amulet, cover, paper, sausage bun. The amulet and cover steps also leave the guard on frame 0 of
// the sequence that the following step plays, open_cover and then click_paper, so the animation
// goes on from the pose shown.
Table Guard() {
  Table t = ZoomInTable(kRoom, "zz_petrifiedguard", "gzz_grievingangel_petrifiedguard");
  {
    Step s = PickUp(
        "get_brokencrossbow", "inv_brokencrossbow", "petrifiedguard",
        {.looks = {Delete("spr_grievingangel_arm"), Show("spr_grievingangel_arm_open"),
                   Delete("spr_grievingangel_brokencrossbow"), Frame(kGuard, "idle_guardianamulet", 0)},
         .opens = {On("gfx_petrifiedguard_guardianamulet_zone")}});
    s.begins = {Delete("spr_petrifiedguard_arm_tr"), Delete("spr_petrifiedguard_arm_tr_sh"),
                Delete("spr_petrifiedguard_brokencrossbow_sh")};
    s.live = true;
    s.anim = kGuard;
    s.seq = "open_arm";
    s.sound = "aud_get_brokencrossbow_grievingangel";
    // A compound item: opened in its own view, never dragged.
    s.inv = [] { NotDraggable("inv_brokencrossbow", "spr_petrifiedguard_brokencrossbow"); };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      UseOn("use_guardianamulet", "inv_guardianamulet", "petrifiedguard",
            {.anim = kGuard,
             .seq = "use_guardianamulet",
             .sound = "aud_use_guardianamulet_grievingangel",
             .looks = {Show("spr_grievingangel_guardianamulet"), Frame(kGuard, "open_cover", 0)},
             .opens = {On("gfx_petrifiedguard_clk_guardianamulet_zone")}}));
  t.steps.push_back(
      ClickOn("clk_guardianamulet", "petrifiedguard",
              {.anim = kGuard,
               .seq = "open_cover",
               .sound = "aud_clk_guardianamulet_grievingangel",
               .looks = {Delete("spr_grievingangel_guardianamulet"), Delete("spr_grievingangel_cover"),
                         Show("spr_grievingangel_opencover"), Frame(kGuard, "click_paper", 0)},
               .opens = {On("gfx_petrifiedguard_clk_pickpaper_zone")}}));
  t.steps.push_back(ClickOn("clk_pickpaper", "petrifiedguard",
                            {.anim = kGuard,
                             .seq = "click_paper",
                             .sound = "aud_clk_pickpaper_grievingangel",
                             .looks = {Delete("spr_grievingangel_cornet"), Show("spr_grievingangel_paper"),
                                       Show("spr_grievingangel_sausagebun"), Held(kGuard, "click_paper")},
                             .opens = {On("spr_petrifiedguard_sausagebun")}}));
  t.steps.push_back(PickUp(
      "get_sausagebun", "inv_sausagebun", "petrifiedguard",
      {.looks = {Delete("spr_petrifiedguard_sausagebun_sh"), Delete("spr_grievingangel_sausagebun")}}));
  return t;
}

}  // namespace

// The callbacks are told apart by their place in the list. The empty fourth entry keeps the
// handler for leaving in the fifth place and must stay.
RmGrievingangel::RmGrievingangel() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); },
                       [this] {
                         SoundEnv("aud_grievingangel_env");
                         Load();
                       },
                       [this] { kit_.Enter("opn_grievingangel", kRoom); }, {},
                       // Left, the game stops being the current one.
                       [] { cmn().MiniGameHide({"bullseye"}); }});
}

RmGrievingangel::~RmGrievingangel() = default;

// The old game goes first, because Load builds a new one only when game_ is empty. Clear has to
// come before the Install calls, or it would throw away the tables just installed.
void RmGrievingangel::Init() {
  game_.reset();
  for (const char* a : {kAngel, "anm_stand_anm", kGuard, kWolf}) ld().Anim.ReTag(a);
  DefineZoomIns();
  Def("win_bullseye_load", [this](const Args&) -> Value { return Load(), Value(); });
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Wolf);
  kit_.Install(Stand);
  kit_.Install(Guard);
  // The game only while it is the current one: the crossbow used, unwon,
  // the room shown without a zoom-in.
  auto act = [this](bool reset) {
    // The null test isn't enough, since Load can build the game before the crossbow is given.
    // Without the second test the buttons could reset or skip a game not yet in play.
    if (!game_ || !Done("use_magiccrossbow")) return;
    game_->Choose(reset ? Choice::Reset : Choice::Skip);
  };
  kit_.DefButtons({{kRoom, [act] { act(true); }, [act] { act(false); }}});
}

// Built at the first entry after a level load, also before the crossbow, and
// never once won; current whenever the crossbow is used and the game unwon.
void RmGrievingangel::Load() {
  if (!game_ && !Done("win_bullseye")) {
    game_ = std::make_unique<Crossbow>();
    // The function looks at game_ on each call instead of keeping a pointer, because Init can
    // reset the game while this definition still stands.
    Def("SmartScreenShotStep", [this](const Args&) -> Value {
      if (game_) game_->ScreenShot();
      return {};
    });
  }
  // Outside the branch on purpose of order: a game built on an earlier entry also needs its Loader
  // run on this one.
  if (game_) game_->Loader();
}

void RmGrievingangel::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_wolf", "zz_petrifiedguard", "zz_stand"});
  // Until the wolf baby is used, each opening starts the waiting sequence. Afterwards the loops
  // set by after_end are in charge, and playing static_wolf here would put the wolf back to its
  // earlier state.
  ZoomIn("zz_wolf")->Def("PreOpen", [](const Args&) -> Value {
    if (!Done("use_wolfbaby") && eng::Exists(kWolf)) eng::O(kWolf).play("static_wolf");
    return {};
  });
}

}  // namespace game
