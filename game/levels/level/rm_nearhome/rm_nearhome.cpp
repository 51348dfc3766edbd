/*
 * Describes the room as tables of steps, one for the room and one for each of its three zoom-ins,
 * which Init installs in the kit. Most steps are plain data: an animation, a sound, the looks left
 * behind and what the step opens next. The use of the skull and the taking of the filled helmet
 * have handlers of their own. The puzzle board is shared state: it is dropped in Init, built on
 * demand by LoadWicket, and reached by the buttons and by the win step, which must all cope with
 * its absence.
 */
#include "game/levels/level/rm_nearhome/rm_nearhome.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_nearhome";
// Names the step in Room and is also what Open tests and clicks, so both sides have to use this
// constant.
constexpr const char* kFirstClick = "clk_firstclicknearhome";
constexpr const char* kFigure = "anm_figurine_anm_use";
constexpr const char* kHelmet = "anm_figurine_anm_use_helmet";
constexpr const char* kDoor = "anm_doortohome_anm";
// The wicket's board keeps its own constant for this same object and fades it out in Preview, so a
// rename has to reach both.
constexpr const char* kPumpkin = "anm_wicket_anm_pumpkin";
constexpr const char* kHomeGlow = "grm_nearhome_home_focus";

Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // The room leans in on the player; the arrival remark comes at its end.
    Step s = ClickOn(
        kFirstClick, "nearhome",
        {.sound = kSilent,
         .opens = {On("gzz_nearhome_wicket"), On("gzz_nearhome_doortohome"), On("gzz_nearhome_figurine")}});
    // The step goes on only when go is called, so it is called even if there is no CommonImpl to
    // show the remark.
    s.prelude = [](std::function<void()> go) {
      LeanIn(kRoom, {}, [go = std::move(go)] {
        if (CommonImpl* impl = CommonImpl::Get()) impl->ShowBbtOpn(kRoom);
        go();
      });
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

Table Figurine() {
  Table t = ZoomInTable(kRoom, "zz_figurine", "gzz_nearhome_figurine");
  t.steps.push_back(PickUp(
      "get_scarf", "inv_scarf", "figurine",
      {.looks = {Delete("spr_figurine_scarf_sh"), Delete("spr_nearhome_scarf"),
                 Tag("obj_figurine_scarf_dop", "scarf"), Tag("obj_figurine_scarf_sh_dop", "scarf_sh")}}));
  // The crown first shows in the room as spr_nearhome_goddesscrown_1; the click below sets that
  // sprite to 0 and spr_nearhome_goddesscrown to 1.
  t.steps.push_back(UseOn("use_goddesscrown", "inv_goddesscrown", "figurine",
                          {.anim = kFigure,
                           .seq = "use",
                           .sound = "aud_use_goddesscrown_nearhome",
                           .looks = {Held(kFigure, "use"), Alpha("spr_nearhome_goddesscrown_1", 1)},
                           .opens = {On("gfx_figurine_clk_goddescrown_zone")}}));
  {
    // Applied by the prelude, ahead of the click itself. The step names the same objects again in
    // its looks and opens, so keep the two sets in step.
    const Looks key = {On("spr_figurine_homekey"), Alpha("spr_figurine_homekey", 1),
                                   Alpha("spr_figurine_homekey_sh", 1), Show("anm_figurine_anm_static_2"),
                                   Alpha("anm_figurine_anm_static_2", 1)};
    Step s =
        ClickOn("clk_goddescrown", "figurine",
                {.anim = kFigure,
                 .seq = "click",
                 .sound = "aud_clk_goddesscrown_nearhome",
                 .looks = {Held(kFigure, "click"), Show("anm_figurine_anm_static_2"),
                           Alpha("anm_figurine_anm_static_2", 1), Alpha("spr_figurine_homekey_sh", 1),
                           Alpha("spr_nearhome_homekey", 1), Alpha("spr_nearhome_goddesscrown", 1),
                           Alpha("spr_nearhome_goddesscrown_1", 0), Appear("anm_nearhome_anm_static_water")},
                 .opens = {On("spr_figurine_homekey"), Alpha("spr_figurine_homekey", 1),
                           On("gfx_figurine_helmet_zone"), Alpha("gfx_figurine_helmet_zone", 1)}});
    // The key shows while the fountain starts.
    s.prelude = [key](std::function<void()> go) {
      // key is a copy held by the lambda, since the local one is gone by the time the prelude
      // runs.
      Apply(key);
      go();
    };
    // PreOpen turns this sound on only if the click was already done when the zoom-in opened. This
    // line covers the visit in which the click happens; PreClose then turns the sound off.
    s.follow = [] { SoundEnv("aud_fountain_zz_env", 1); };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_homekey", "inv_homekey", "figurine",
             {.looks = {Hide("spr_figurine_homekey_sh"), Tag("obj_figurine_homekey_dop", "homekey"),
                        Delete("spr_nearhome_homekey")}}));
  {
    Step s = UseOn("use_helmet", "inv_helmet", "figurine",
                   {.anim = kHelmet,
                    .seq = "use_helmet",
                    .sound = "aud_use_helmet_nearhome",
                    .looks = {Held(kHelmet, "use_helmet")},
                    .opens = {On("spr_figurine_helmetwithwater")}});
    // Filling the helmet also takes it.
    s.chained = {"get_helmetwithwater"};
    t.steps.push_back(std::move(s));
  }
  {
    // The filled helmet flies in with its animation; the hint points at a
    // marker of its own. The action is the room's (HelmetWithWater).
    Step s = PickUp("get_helmetwithwater", "inv_helmetwithwater", "figurine", {.looks = {Delete(kHelmet)}});
    // The animation is both the place the helmet flies from and the object that the step's look
    // deletes.
    s.from = kHelmet;
    s.get_obj = "obj_figurine_get_helmetwithwater_fake";
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table Door() {
  Table t = ZoomInTable(kRoom, "zz_doortohome", "gzz_nearhome_doortohome");
  {
    // Taken like a click: the skull flies in from the logic handler, which
    // also lets the key's place take a drop.
    Step s =
        PickUp("get_skull1", "inv_skull", "doortohome",
               {.looks = {Frame(kDoor, "use", 0), Tag("obj_doortohome_skull1_dop", "skull"),
                          Delete("spr_nearhome_skull_4")},
                .opens = {On("gfx_doortohome_homekey_zone"), Input("obj_doortohome_homekey_zone", true)}});
    s.live = true;
    s.anim = kDoor;
    s.seq = "click";
    s.sound = "aud_get_skull1_nearhome";
    // Deliberately does nothing: the inventory is filled from after_logic below instead.
    s.inv = [] {};
    // Makes visible the sprite that after_logic hands to InventoryItemAdd.
    s.then = {Pause(0, [] { SetAlpha("spr_doortohome_skull1", 1); })};
    // ProcessGetSkullAll is passed along as a callback, not called here, so its moment is up to
    // InventoryItemAdd.
    s.after_logic = [] {
      intf().InventoryItemAdd(
                  {"inv_skull", "spr_doortohome_skull1",
                   Value([] { eng::CallIf("level_inv", "ProcessGetSkullAll", {"get_skull1"}); })});
    };
    t.steps.push_back(std::move(s));
  }
  // Plays the same "use" sequence whose frame 0 get_skull1 names in its looks, then opens the zone
  // for turning the key.
  t.steps.push_back(UseOn("use_homekey", "inv_homekey", "doortohome",
                          {.anim = kDoor,
                           .seq = "use",
                           .sound = "aud_use_homekey_nearhome",
                           .looks = {Held(kDoor, "use"), Alpha("spr_nearhome_key", 1)},
                           .opens = {On("gfx_doortohome_clk_homekey_zone")}}));
  {
    Step s = ClickOn("clk_homekey", "doortohome",
                     {.anim = kDoor,
                      .seq = "click_key1",
                      .sound = "aud_clk_homekey_nearhome",
                      .looks = {Held(kDoor, "open_door"), Delete("spr_nearhome_key"),
                                Delete("spr_nearhome_door"), Alpha("spr_nearhome_open_door", 1)},
                      .opens = {Exit("grm_nearhome_home")}});
    // The zoom-in closes before the door opens in the room; the home exit
    // flashes once it stands open, and only then is the turn marked.
    Play close = CloseZoomIn(0.51);
    // The room's key sprite goes before the zoom-in closes, so it is not seen on the door that is
    // about to open.
    close.before = [] { Del("spr_nearhome_key"); };
    // A cross-fade: the closed door goes from 1 to 0 while the open one goes from 0 to 1, both
    // over 0.5 s.
    Play door = FadeTo("spr_nearhome_door", 1, 0, 0.5);
    door.before = [] { Fade("spr_nearhome_open_door", 0, 1, 0.5); };
    // The pause lasts as long as the glow, which rises from 0 to 1 at 0.5 s and is back at 0 at 1
    // s. With the close and the door before it, the sequence takes about 0.51 + 0.5 + 1.0 = 2.01
    // s.
    Play flash = Pause(1.0, [] {
      Apply(Exit("grm_nearhome_home"));
      if (eng::Exists(kHomeGlow)) eng::O(kHomeGlow).animate("alpha", {{0, 0, {0}}, {0.5, 2, {1}}, {1, 1, {0}}});
    });
    s.then = {std::move(close), std::move(door), std::move(flash)};
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table WicketZoom() {
  Table t = ZoomInTable(kRoom, "zz_wicket", "gzz_nearhome_wicket");
  {
    // Taking the nailer is what opens the zone where the skull is used.
    Step s = PickUp("get_nailer", "inv_nailer", "wicket",
                    {.looks = {Frame(kPumpkin, "idle_pumpkin2", 0), Delete("spr_nearhome_nailer")},
                     .opens = {On("gfx_wicket_skull_zone")}});
    s.poses = {On("spr_wicket_nailer"), Alpha("spr_wicket_nailer", 1)};
    t.steps.push_back(std::move(s));
  }
  // The action is the room's (UseSkull): the game's preview runs on, and its
  // reset unlocks.
  t.steps.push_back(UseOn("use_skull", "inv_skull", "wicket",
                          {.anim = kPumpkin,
                           .seq = "use_pumpkin",
                           .sound = "aud_use_skull_nearhome",
                           .looks = {Delete(kPumpkin), Alpha("spr_nearhome_pumpkin_tr", 1)},
                           .opens = {On("gfx_wicket_win_wicket_zone"), On("obj_wicket_win_wicket_zoom")}}));
  {
    // The win's light sequence, the close, then the wicket opens in the room.
    Step s = WinOf("win_wicket", "wicket",
                   {.looks = {Alpha("spr_nearhome_open_gate", 1), Delete("spr_nearhome_gate"),
                              Delete("spr_nearhome_pumpkin_tr"), Off("gzz_nearhome_wicket")},
                    .opens = {Exit("grm_nearhome_atchapel")}});
    // The same game name that the board gives in its Setup and that Preview passes to
    // MiniGameShow.
    s.game = "wicket";
    // The win sound is played later, by the gate's fade, and not at the start of the step.
    s.sound = kSilent;
    // The table is built by a free function, so the room is looked up when the step runs. Without
    // a room or a board the lights are skipped but the wait remains. The 2.4 s equal the length
    // Wicket::Lights gives its animation, and the board's own PlayWin shows nothing.
    Play lights = Pause(2.4, [] {
      if (auto* r = Unit<RmNearhome>(kRoom))
        if (Wicket* w = r->wicket()) w->Lights();
    });
    Play gate = FadeTo("spr_nearhome_gate", 1, 0, 0.51);
    // Runs with the gate's fade, so the gate and the pumpkin vanish while the open gate appears,
    // all over 0.51 s.
    gate.before = [] {
      Fade("spr_nearhome_pumpkin_tr", 1, 0, 0.51);
      Fade("spr_nearhome_open_gate", 0, 1, 0.51);
      Sfx("aud_win_wicket");
    };
    // Lights, close and gate run in this order, about 2.4 + 0.51 + 0.51 = 3.42 s in all; the gate
    // fades in the room, so the zoom-in has to be closed first.
    s.then = {lights, CloseZoomIn(0.51), gate};
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmNearhome::RmNearhome() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmNearhome::~RmNearhome() = default;

void RmNearhome::Init() {
  // Drops the board of an earlier load, so the next LoadWicket makes a new one that reads its
  // piece positions from the scene again.
  wicket_.reset();
  DefineZoomIns();
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Figurine);
  kit_.Install(Door);
  kit_.Install(WicketZoom);
  // The first function resets and the second skips. Both test the pointer and built(), because the
  // buttons are defined before any board exists.
  kit_.DefButtons({{"zz_wicket",
                    [this] {
                      if (wicket_ && wicket_->built()) wicket_->Reset();
                    },
                    [this] {
                      if (wicket_ && wicket_->built()) wicket_->Skip();
                    }}});
}

void RmNearhome::DefineZoomIns() {
  // Without a Subroom no zoom-in hooks are set up at all, and the rest of Init still runs.
  if (!Subroom::Get()) return;
  SubroomTable* wicket = ZoomIn("zz_wicket");
  wicket->Def("PreOpen", [this](const Args&) -> Value {
    // Loads the board only between the two events. Before the skull is used, UseSkull loads it
    // itself; after the win there is nothing left to play.
    if (Done("use_skull") && !Done("win_wicket")) LoadWicket();
    return {};
  });
  ZoomIn("zz_doortohome");
  SubroomTable* figurine = ZoomIn("zz_figurine");
  figurine->Def("PreOpen", [](const Args&) -> Value {
    if (Done("clk_goddescrown")) SoundEnv("aud_fountain_zz_env", 1);
    return {};
  });
  figurine->Def("PreClose", [](const Args&) -> Value {
    if (Done("clk_goddescrown")) SoundEnv("aud_fountain_zz_env", 0);
    return {};
  });
}

void RmNearhome::DefineActions() {
  // The handlers called here return void, so the comma expression supplies the empty Value the Def
  // needs.
  Def("win_wicket_load", [this](const Args&) -> Value { return LoadWicket(), Value(); });
  Def("use_skull", [this](const Args& a) -> Value { return UseSkull(eng::Arg(a, 0).str()), Value(); });
  Def("get_helmetwithwater", [this](const Args&) -> Value { return HelmetWithWater(), Value(); });
  // The pumpkin rattles the nailer stuck in it: no event.
  Def("idle_nailer", [](const Args&) -> Value {
    // Has to come before the lock is taken, since only the animation's end callback releases it.
    if (!eng::Exists(kPumpkin)) return {};
    SharedLock lock = TakeShared();
    Sfx("aud_xx_metal14");
    ld().AnimPlay(kPumpkin, "idle_pumpkin", [lock] { lock->Release(); });
    return {};
  });
}

void RmNearhome::PreOpen() { SoundEnv("aud_nearhome_env"); }

void RmNearhome::Open() {
  kit_.Enter("opn_nearhome", kRoom, false);
  // The first click is made by the code, not the player, and brings the lean-in of Room's prelude
  // with it. Once it is done, later entries skip it.
  if (!Done(kFirstClick)) kit_.Click(kFirstClick);
}

void RmNearhome::LoadWicket() {
  // One board serves the whole load. Open is called every time: the first call runs the loader,
  // and later ones put the pieces where the state says at once, unless the game is won.
  if (!wicket_) wicket_ = std::make_unique<Wicket>();
  wicket_->Open();
}

// The skull goes into the pumpkin; the board then fades in and is reset,
// and that reset gives the input back.
void RmNearhome::UseSkull(const std::string& item) {
  // A refused claim leaves before the item is hidden, an event is sent or the lock is held, so
  // nothing has to be undone.
  if (!kit_.Claim("use_skull")) return;
  if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler("use_skull_inv");
  cmn().CallEventHandler("use_skull_beg");
  // Held through the animation and the preview's 0.6 s fade; the first function given to Preview
  // frees it just before the board's reset takes its own lock.
  kit_.Hold("use_skull");
  Sfx("aud_use_skull_nearhome");
  // The board is loaded here because the zoom-in's PreOpen does so only once use_skull is done,
  // and that comes with Finish at the very end. If the zoom-in was closed meanwhile, Preview
  // stores the start position without a visible reset, and the item is still shown again and the
  // step finished.
  ld().AnimPlay(kPumpkin, "use_pumpkin", [this, item] {
    LoadWicket();
    wicket_->Preview([this] { kit_.FreeLock("use_skull"); }, [this, item] {
      if (!item.empty() && eng::Exists(item)) eng::O(item).visible(true);
      kit_.Finish("use_skull");
    });
  });
}

// The filled helmet: a pick-up whose zoom-in closes half a second after it
// flies in, under the lock.
void RmNearhome::HelmetWithWater() {
  // If nothing is given, neither the timer nor the service call below is started.
  if (!kit_.GiveNow("get_helmetwithwater")) return;
  ld().StartTimer(0.51, [this] { kit_.CloseIfComplete("get_helmetwithwater"); }, true);
  // Called at once, without waiting for the timer that closes the zoom-in.
  eng::E().platform().Service("rating_prompt");
}

}  // namespace game
