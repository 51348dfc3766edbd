/*
 * Builds the gateway room from step tables for the room and its three zoom-ins, and adds by hand
 * the two steps the tables can't express: the amulet's video and the fire game. The guardian seen
 * at the first entry gives way to the amulet, which opens the window and barrel; the crane's
 * hosepipe and valve then lead into the fire game, whose win brings out the tower key and the
 * device. Both hand-made steps claim their event, play their own show and finish through the kit,
 * so the tables' looks and opens still apply. Progress is read from the done events, while
 * fire_mmg_ only tells whether the game is up at the moment.
 */
#include "game/levels/levelext/rm_gatewayext/rm_gatewayext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_gatewayext";
constexpr const char* kOpn = "opn_gatewayext";
constexpr const char* kFirst = "clk_firstentergatewayext";
constexpr const char* kAmulet = "use_fireamuletext_gatewayext";
constexpr const char* kValve = "clk_openwaterext";
constexpr const char* kWin = "win_gatewayext";
constexpr const char* kMedallion = "vid_gatewayext_vid_guardian_medallion";
constexpr const char* kLayer = "obj_gatewayext_firemmg";
constexpr const char* kWater = "fx_gatewayext_fx_waterhose";
constexpr const char* kExit = "grm_gatewayext_squareext";
constexpr const char* kCraneGate = "gzz_gatewayext_craneext";
constexpr const char* kWindowGate = "gzz_gatewayext_windowext";
constexpr const char* kBarrelGate = "gzz_gatewayext_barrelext";
constexpr const char* kHose = "anm_craneext_anm_hose";
constexpr const char* kBarrel = "anm_barrelext_anm_barrele";

// The set is paused and detached as a whole, but UseAmulet names both videos again to switch the
// objects off; a change here must be made there too.
const VideoSet kGuardians = {"vid_gatewayext_vid_guardian_1_static_65", "vid_gatewayext_vid_guardian_2_static_125"};

// Moves the exit's area up or down without resizing it: x, width and height stay, only the top
// changes. It sits at -60 while the fire game is unfinished and at -152 once it is won.
void ExitTop(double y) {
  if (!eng::Exists(kExit)) return;
  eng::Obj gate(kExit);
  const eng::Rect r = gate.rect();
  gate.rect(r.x, y, r.w, r.h);
}

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = ClickOn(
        kFirst, "gatewayext",
        {.sound = kSilent, .opens = {On(kCraneGate), On("gfx_gatewayext_fireamuletext_gatewayext_zone")}});
    // The view leans in on the guardian, holds and comes back.
    s.prelude = [](std::function<void()> go) {
      Sfx("aud_clk_firstentergatewayext");
      LeanIn(kRoom, {.dx = -68, .dy = -38}, std::move(go));
    };
    s.follow = [] { ld().ShowBbt("bbt_gatewayext_guard"); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn(kAmulet, "inv_fireamuletext", "gatewayext",
                   {.sound = kSilent,
                    .looks = {Appear("spr_gatewayext_sunderedguard"),
                              Alpha("spr_gatewayext_sunderedguard", 1), Appear("spr_gatewayext_gloveext_sh"),
                              Alpha("spr_gatewayext_gloveext_sh", 1), Delete("obj_gatewayext_guard")},
                    .opens = {On("spr_gatewayext_gloveext"), Alpha("spr_gatewayext_gloveext", 1),
                              On(kWindowGate), On(kBarrelGate)}});
    // Runs after the amulet's video: the video frame has to go before the remark is shown, and the
    // hands are freed last.
    s.unlock = [] {
      intf().DialogVideoHide();
      ld().ShowBbt("bbt_after_vidguardkilling");
      FreeHanded();
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_gloveext", "inv_gloveext", "gatewayext",
                            {.looks = {Delete("spr_gatewayext_gloveext_sh")}}));
  {
    // Both prizes come into view as the game's layer goes off, so the layer can't cover them or
    // take their clicks.
    Step s = WinOf(
        kWin, "gatewayext",
        {.looks = {Appear("gfx_gatewayext_towerkeyext"), Alpha("gfx_gatewayext_towerkeyext", 1),
                   Appear("gfx_gatewayext_deviceext"), Alpha("gfx_gatewayext_deviceext", 1), Off(kLayer)},
         .opens = {On("spr_gatewayext_deviceext"), On("spr_gatewayext_towerkeyext")}});
    s.customhint = [] { ld().HintShowAnm({"obj_gatewayext_hosehint"}); };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_deviceext", "inv_deviceext", "gatewayext",
                            {.looks = {Delete("spr_gatewayext_deviceext_sh")}}));
  rm.steps.push_back(PickUp("get_towerkeyext", "inv_towerkeyext", "gatewayext",
                            {.looks = {Delete("spr_gatewayext_towerkeyext_sh")}}));
  return rm;
}

Table CraneRows() {
  Table t = ZoomInTable(kRoom, "zz_craneext", kCraneGate);
  t.steps.push_back(PickUp("get_sunext", "inv_sunext", "craneext",
                           {.looks = {Delete("spr_craneext_shadow_sun"), Delete("spr_gatewayext_sun")}}));
  t.steps.push_back(UseOn("use_hosepipeext", "inv_hosepipeext", "craneext",
                          {.anim = kHose,
                           .seq = "hose",
                           .sound = "aud_use_hosepipeext",
                           .looks = {Held(kHose, "hose"), Alpha("spr_gatewayext_hose1", 1)},
                           .opens = {On("gfx_craneext_clk_openwaterext_zone")}}));
  {
    // The valve is the switch for the fire game: PreOpen, PreClose and Close all treat "valve
    // done, win not done" as the game being in progress.
    Step s = ClickOn(kValve, "craneext",
                     {.anim = "anm_craneext_anm_valve",
                      .seq = "pen_open",
                      .sound = "aud_clk_openwaterext",
                      .looks = {Held("anm_craneext_anm_valve", "pen_open"),
                                Delete("spr_gatewayext_pen_close"), Alpha("spr_gatewayext_pen_open", 1)},
                      .opens = {On("gfx_gatewayext_win_gatewayext_zone")}});
    // The water starts in the hose 2 seconds after the valve's own animation, as a step of its
    // own.
    s.then = {Pause(2, [] {
      if (eng::Exists(kHose)) eng::O(kHose).play("water");
    })};
    // The game's fade-in lets the input go.
    s.unlock = [] {
      // The input isn't freed here on the normal path. LoadFire takes the lock over and lets it go
      // when its fade-in ends.
      After(0.5, [] {
        // Without its room the lock goes here: no lock may stay.
        if (auto* r = Unit<RmGatewayext>(kRoom))
          r->LoadFire(true);
        else
          FreeHanded();
      });
    };
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table WindowRows() {
  Table t = ZoomInTable(kRoom, "zz_windowext", kWindowGate);
  const std::string glove = "anm_windowext_anm_use_glove";
  t.steps.push_back(
      UseOn("use_gloveext", "inv_gloveext", "windowext",
            {.anim = glove,
             .seq = "use_glove",
             .sound = "aud_use_gloveext",
             .looks = {Held(glove, "use_glove"), Appear("gfx_windowext_pinext"),
                       Alpha("gfx_windowext_pinext", 1), Delete("spr_gatewayext_glass")},
             .opens = {On("spr_windowext_pinext"), On("gfx_windowext_shieldext1_zone"),
                       On("gfx_windowext_shieldext2_zone"), On("gfx_windowext_coinext_zone")}}));
  t.steps.push_back(PickUp("get_pinext", "inv_pinext", "windowext",
                           {.looks = {Delete("spr_windowext_pin_sh"), Delete("spr_gatewayext_pinext")}}));
  const Requirements both = {"use_shieldext1", "use_shieldext2"};
  const std::string box = "anm_windowext_anm_open_box";
  // The two shields can go in either order, so each row carries the full result of the pair. For n
  // = 1 the names end in 1 and the partner is 3 - 1 = 2; for n = 2 the partner is 1.
  for (int n : {1, 2}) {
    const std::string k = std::to_string(n), anim = "anm_windowext_anm_use_shield" + k, seq = "use_shield" + k;
    Step s = UseOn("use_shieldext" + k, "inv_shieldext" + k, "windowext",
                   {.anim = anim,
                    .seq = seq,
                    .sound = "aud_use_shieldext" + k,
                    .looks = {Held(anim, seq)},
                    .opens = {On("spr_windowext_bronzemedalext"), On("spr_windowext_unicornhornext")}});
    // Only the first shield has a picture of its own in the room behind the zoom-in.
    if (n == 1) s.looks.push_back(Alpha("spr_gatewayext_shield1", 1));
    // The medal and the horn depend on both shields, so neither row may open them alone.
    s.needs = both;
    // The second shield in opens the box.
    s.then = {Play{box, "open_box", "aud_opn_shieldext", Requirements("use_shieldext" + std::to_string(3 - n))}};
    // These looks belong to the pair: they show the open box, its contents and their small copies
    // in the room.
    s.joint = {Held(box, "open_box"),
               Appear("gfx_windowext_bronzemedalext"),
               Appear("gfx_windowext_unicornhornext"),
               Alpha("spr_gatewayext_knob_box", 1),
               Alpha("spr_gatewayext_bronzemedalext", 1),
               Alpha("spr_gatewayext_unicornhornext", 1)};
    t.steps.push_back(std::move(s));
  }
  // Ties the two rows together as alternatives, since table order alone would put shield 1 before
  // shield 2.
  Either(t.steps, {"use_shieldext1", "use_shieldext2"});
  t.steps.push_back(
      PickUp("get_bronzemedalext", "inv_bronzemedalext", "windowext",
             {.looks = {Hide("spr_windowext_open_box_medal_sh"), Delete("spr_gatewayext_bronzemedalext")}}));
  t.steps.push_back(
      PickUp("get_unicornhornext", "inv_unicornhornext", "windowext",
             {.looks = {Hide("spr_windowext_open_box_horn_sh"), Delete("spr_gatewayext_unicornhornext")}}));
  const std::string coin = "anm_windowext_anm_use_coin";
  t.steps.push_back(UseOn(
      "use_coinext", "inv_coinext", "windowext",
      {.anim = coin,
       .seq = "use_coin",
       .sound = "aud_use_coinext",
       .looks = {Held(coin, "use_coin"), Appear("gfx_windowext_glassext"), Appear("gfx_windowext_axeext"),
                 Alpha("spr_gatewayext_hinge", 1), Delete("spr_gatewayext_screw")},
       .opens = {On("spr_windowext_glassext"), On("spr_windowext_axeext")}}));
  t.steps.push_back(
      PickUp("get_glassext", "inv_glassext", "windowext", {.looks = {Delete("spr_gatewayext_glassext")}}));
  t.steps.push_back(
      PickUp("get_axeext", "inv_axeext", "windowext", {.looks = {Delete("spr_gatewayext_axeext")}}));
  return t;
}

Table BarrelRows() {
  Table t = ZoomInTable(kRoom, "zz_barrelext", kBarrelGate);
  {
    Step s = PickUp("get_ringext3", "inv_ringext", "barrelext",
                    {.looks = {Delete("spr_barrelext_shadow_ringext3"), Delete("spr_gatewayext_ring")}});
    // The ring is one of a set, so its pick-up also reports to the shared ring handler.
    Collected(s, "ProcessGetRingextAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_cogext", "inv_cogext", "barrelext", {.looks = {Delete("spr_barrelext_cogext_sh")}}));
  {
    // Giving the milk and taking the cat play as one: this step shows the barrel, runs the opening
    // and then chains into get_catext.
    Step s = UseOn("use_milkext", "inv_milkext", "barrelext",
                   {.anim = kBarrel,
                    .seq = "cat_open",
                    .sound = "aud_use_milkext",
                    .looks = {Appear("gfx_barrelext_catext")},
                    .opens = {On(kBarrel)}});
    // The barrel's picture waits hidden in the scene: the cat is seen coming out.
    s.prelude = [](std::function<void()> go) {
      Apply(Show(kBarrel));
      go();
    };
    // The cat comes out and into the bar without a click.
    s.chained = {"get_catext"};
    // Chaining before the unlock leaves no moment in which the player could click between the two
    // steps.
    s.chain_at = ChainAt::BeforeUnlock;
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_catext", "inv_catext", "barrelext",
                    {.looks = {Appear("gfx_barrelext_shieldext2"), Alpha("gfx_barrelext_shieldext2", 1),
                               Delete("anm_gatewayext_anm_static_cat")},
                     .opens = {On("spr_barrelext_shieldext2")}});
    // The flight to the bar starts from the barrel's animation, as the cat is part of that
    // picture.
    s.from = kBarrel;
    // The cat leaves the barrel's last frame as it is taken; a load finds it gone.
    s.poses = {Frame(kBarrel, "end", 0)};
    s.customhint = [] { ld().HintShowAnm({"gfx_barrelext_catext"}); };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_shieldext2", "inv_shieldext2", "barrelext",
             {.looks = {Delete("spr_barrelext_shieldext2_sh"), Delete("spr_gatewayext_shadow_shield1")}}));
  return t;
}

}  // namespace

RmGatewayext::RmGatewayext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }, [this] { PreClose(); },
                       [this] { Close(); }});
  // Reset and skip do nothing unless the game is on screen; fire_ alone isn't enough, as it
  // outlives the win and a room change.
  kit_.DefButtons({{kRoom, [this] { if (fire_mmg_ && fire_) fire_->Reset(); },
                    [this] { if (fire_mmg_ && fire_) fire_->Skip(); }}});
}

RmGatewayext::~RmGatewayext() = default;

void RmGatewayext::Init() {
  // A game left from an earlier run is dropped, so the next LoadFire builds a new one and reads
  // the save again.
  fire_.reset();
  fire_mmg_ = false;
  InitZz();
  // The guardian's idle videos take turns until the amulet step is done.
  Declare({.set = kGuardians, .owner = kRoom, .root = "obj_gatewayext_videoroot", .gap_min = 1, .gap_max = 2,
           .until = {kAmulet}});
  Def(kAmulet, [this](const Args& a) -> Value { return UseAmulet(eng::Arg(a, 0).str()), Value(); });
  Def(kWin, [this](const Args&) -> Value { return FireWin(), Value(); });
  Def("win_gatewayext_load", [this](const Args& a) -> Value { return LoadFire(eng::Arg(a, 0).truthy()), Value(); });
  // The four pick-ups of the window lie in turned parents: each keeps its
  // look as the flight takes it out of them.
  for (const char* w : {"bronzemedalext", "unicornhornext", "glassext", "axeext"}) {
    // For glassext this gives the event get_glassext and the sprite spr_windowext_glassext. Both
    // strings are captured by value because the handler outlives the loop.
    const std::string ev = std::string("get_") + w, sprite = std::string("spr_windowext_") + w;
    Def(ev, [this, ev, sprite](const Args&) -> Value { return kit_.GetTurned(ev, sprite, "zz_windowext"), Value(); });
  }
  kit_.Clear();
  kit_.Install(RoomRows);
  kit_.Install(CraneRows);
  kit_.Install(WindowRows);
  kit_.Install(BarrelRows);
}

// Without the subroom system there are no zoom-ins to set up, and the rest of Init goes on.
void RmGatewayext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_craneext", "zz_windowext", "zz_barrelext"});
  ZoomIn("zz_craneext")->Def("PreOpen", [](const Args&) -> Value {
    // The valve step starts the water only once, as it plays; later openings of the zoom-in have
    // to start it again.
    if (Done(kValve) && eng::Exists(kHose)) eng::O(kHose).play("water", {}, true);
    return {};
  });
  ZoomIn("zz_windowext")->Def("PreOpen", [](const Args&) -> Value {
    if (eng::Exists("anm_windowext_anm_use_glove")) eng::O("anm_windowext_anm_use_glove").alpha(1);
    return {};
  });
}

void RmGatewayext::PreOpen() {
  SoundEnv("aud_gatewayext_env");
  // After the win this call still matters: LoadFire then only hides the fires and returns.
  if (Done(kValve)) LoadFire(true);
  if (!Done(kWin)) SoundEnv("aud_bonfire_env", 1);
  // The exit is lowered only while the game is pending; FireWinEnd puts it back.
  if (Done(kValve) && !Done(kWin)) ExitTop(-60);
}

// The first entry is marked before the push: a quit during the push leaves
// the push to the next entry, which runs it while it is not done.
void RmGatewayext::Open() {
  kit_.Enter(kOpn, kRoom);
  // The running check keeps a push already under way from being started twice.
  if (!Done(kFirst) && !kit_.Running(kFirst)) eng::CallIf(kRoom, kFirst);
}

void RmGatewayext::PreClose() {
  // Stopped whatever the progress; the call is static, so it works even if no game was ever built.
  FireHose::StopHose();
  if (Done(kValve) && !Done(kWin)) {
    cmn().MiniGameHide({"gatewayext"});
    SoundEnv("aud_water_env", 0);
  }
}

void RmGatewayext::Close() {
  // LoadFire took the inventory and map button away. Leaving mid-game must give them back, or the
  // next room would open without them; after a win FireWinEnd has already done it.
  if (Done(kValve) && !Done(kWin)) Hud(true);
  fire_mmg_ = false;
}

// Inventory input, inventory visibility and the map button change together, so each Hud(false)
// needs a matching Hud(true).
void RmGatewayext::Hud(bool on) {
  intf().WidgetSetInput({"InterfaceWidget_Inventory", on});
  intf().WidgetSetVisible({"InterfaceWidget_Inventory", on, true});
  on ? intf().button_map_impl.UnLock() : intf().button_map_impl.Lock();
}

// The frame blocks the input while the guardian goes; its skip and the
// video's end lead to one end step.
void RmGatewayext::UseAmulet(const std::string& item) {
  // The claim lets the step in once; a second use while it runs ends here, before anything is
  // hidden.
  if (!kit_.Claim(kAmulet)) return;
  // Kept so that AmuletEnd can show the same item again; it may be empty, and both places check.
  amulet_item_ = item;
  if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler(std::string(kAmulet) + "_inv");
  cmn().CallEventHandler(std::string(kAmulet) + "_beg");
  FreeHanded();
  kGuardians.Pause();
  for (const char* v : {"vid_gatewayext_vid_guardian_1_static_65", "vid_gatewayext_vid_guardian_2_static_125"})
    if (eng::Exists(v)) eng::O(v).active(false);
  // The callback given here serves the skip. It may come before the video has even started.
  intf().DialogVideoShow({kMedallion, 1, Value([this] { AmuletEnd(); }), 0});
  // With no video object the step still has to end, or its claim would stay open; the end is put
  // off until this call has returned.
  if (!eng::Exists(kMedallion)) return Later([this] { AmuletEnd(); });
  // The animation has a single key at the present angle, so nothing turns; it serves to start the
  // video from its callback. The running check there keeps a video skipped in the meantime from
  // starting.
  eng::O(kMedallion).animate(eng::ch::kAngle, {{0, 0, {eng::O(kMedallion).angle()}}}, [this] {
    if (!kit_.Running(kAmulet) || !eng::Exists(kMedallion)) return;
    eng::O(kMedallion).video_play([this] { AmuletEnd(); });
    SoundVid("aud_use_fireamuletext_gatewayext");
  });
}

void RmGatewayext::AmuletEnd() {
  // Skip and video end can both arrive here; the first one through ends the step and the other
  // returns.
  if (!kit_.Ending(kAmulet)) return;
  // A skipped video must not end a second time.
  if (eng::Exists(kMedallion)) eng::O(kMedallion).video_stop();
  kGuardians.Detach();
  if (!amulet_item_.empty() && eng::Exists(amulet_item_)) eng::O(amulet_item_).visible(true);
  kit_.Finish(kAmulet);
}

// Brings up the fire game from its save, both after the valve and on later entries. With the win
// done it only hides the fires, taking no lock and leaving the HUD alone.
void RmGatewayext::LoadFire(bool slow) {
  // Built once and reused, while the state is loaded again on every call. The callback leads the
  // game's own ending into FireWin.
  if (!fire_) fire_ = std::make_unique<FireHose>([this] { FireWin(); });
  fire_->Load();
  if (Done(kWin)) {
    fire_->Show(false);
    return;
  }
  if (eng::Exists(kLayer)) eng::O(kLayer).visible(true).active(true);
  if (eng::Exists(kWater)) eng::O(kWater).active(true).alpha(1).visible(true);
  // Starts the chain; from here each tick sets off the next.
  fire_->Tick();
  // The layer is switched on above but made transparent, so the fade-in below has something to
  // bring up.
  if (eng::Exists(kLayer)) eng::O(kLayer).alpha(0);
  cmn().MiniGameShow({"gatewayext"});
  // The window and barrel can't be entered while the game is up. FireWinEnd enables them again.
  for (const char* g : {kWindowGate, kBarrelGate})
    if (eng::Exists(g)) eng::O(g).enable(false);
  Hud(false);
  fire_mmg_ = true;
  // The fade-in holds the input on every entry, as it does after the valve.
  // Behind an open zoom-in the room stands still: the fade-in waits for it,
  // the input does not. The valve's lock, handed on, goes with it.
  SharedLock lock = TakeShared();
  Fade(kLayer, 0, slow ? 1 : 0, slow ? 0.5 : 0, [lock] {
    lock->Release();
    FreeHanded();
  });
  // Without slow the fade gets no wait and no length, so the layer is put to full alpha directly.
  if (!slow && eng::Exists(kLayer)) eng::O(kLayer).alpha(1);
  fire_->Show(true);
  SoundEnv("aud_water_env", 1);
}

void RmGatewayext::FireWin() {
  // Reached from the game's callback and from the event itself. Without a game, or with the win
  // already claimed, it does nothing.
  if (!fire_ || !kit_.Claim(kWin)) return;
  kit_.Beg(kWin, true);
  kit_.Hold(kWin);
  WinButtons("gatewayext", false);
  Fade(kLayer, 1, 0, 0.5, [this] { FireWinEnd(); });
  SoundEnv("aud_water_env", 0);
  // The hose's cursor move must be stopped before the drop below, or the two would pull at its
  // position together.
  FireHose::StopHose();
  if (eng::Exists("spr_gatewayext_hose")) {
    eng::Obj hose("spr_gatewayext_hose");
    hose.animate(eng::ch::kY, {{0, 0, {hose.y()}}, {0.5, 0, {hose.y() + 300}}});
  }
  // After the game's own ending the fires have already faded to 0 and are passed over. When the
  // event is called directly they may still burn, and then go out in 0.3, ahead of the layer's
  // 0.5.
  for (int f = 1; f <= kFires; ++f) {
    const std::string pic = "anm_gatewayext_anm_fire" + std::to_string(f);
    if (eng::Exists(pic) && eng::O(pic).alpha() > 0)
      eng::O(pic).animate(eng::ch::kAlpha, {{0, 0, {eng::O(pic).alpha()}}, {0.3, 0, {0}}});
  }
}

void RmGatewayext::FireWinEnd() {
  // A fade that ends when the win step is no longer running changes nothing.
  if (!kit_.Running(kWin)) return;
  for (const char* g : {kWindowGate, kBarrelGate})
    if (eng::Exists(g)) eng::O(g).enable(true);
  // Cleared before the step finishes, so the reset and skip buttons are dead by the time the
  // prizes open.
  fire_mmg_ = false;
  Hud(true);
  kit_.Finish(kWin);
  SoundEnv("aud_bonfire_env", 0);
  ExitTop(-152);
  // The game is told last, when the room's gates, HUD and exit are back in place.
  if (fire_) fire_->WinEnded();
}

}  // namespace game
