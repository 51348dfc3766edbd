/*
 * Sets up the room at the town gates: tables of steps for the room, the arch, the loophole and the
 * warrior, with the wagon's game left to TowngatesWagon and the symbol swap to WarriorSwap. Init
 * drops the state of an earlier load, defines the module's own actions and installs the tables.
 * The swap is built by LoadWarrior, which several paths reach, may be played only while
 * WarriorPlayable holds, and ends in WarriorWin. The first entry is also handled by hand: Open
 * plays the eagle's flight under a shared lock, and EagleEnd then enters the room through the kit.
 */
#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_towngatesext";
constexpr const char* kOpn = "opn_towngatesext";
constexpr const char* kEagle = "vid_towngatesext_vid_eagle_fly_84";
constexpr const char* kCap = "anm_loopholeext_anm_cap";
constexpr const char* kSketch = "spr_loopholeext_sketchext2";
constexpr const char* kWarriorWin = "win_warriorext";
constexpr const char* kCover = "anm_warriorext_anm_cover";
// The ring's step turns this zone on and then presses it itself.
constexpr const char* kSwapZone = "gfx_warriorext_win_warriorext_zone";
constexpr const char* kOverlay = "obj_warriorext_win_warriorext_zoom";

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  Step opn = FirstEntry(kRoom);
  // The eagle belongs to the first entry alone, so its video object is gone once the opening is
  // done. The four gates open in the same step, which means that no zoom-in is offered before the
  // flight has ended.
  opn.looks = {Delete(kEagle)};
  opn.opens = {On("gzz_towngatesext_wagonext"), On("gzz_towngatesext_archext"), On("gzz_towngatesext_warriorext"),
               On("gzz_towngatesext_loopholeext")};
  rm.steps.push_back(std::move(opn));
  return rm;
}

Table ArchRows() {
  Table arch = ZoomInTable(kRoom, "zz_archext", "gzz_towngatesext_archext");
  {
    Step s =
        PickUp("get_bagext", "inv_bagext", "archext",
               {.looks = {Delete("spr_towngatesext_bagext")}, .opens = {On("gfx_archext_pickext_zone")}});
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_bagext", "spr_archext_bagext"); };
    arch.steps.push_back(std::move(s));
  }
  // Clearing the arch opens the exit to the square. Its zone comes on only when the bag has been
  // taken.
  arch.steps.push_back(
      UseOn("use_pickext", "inv_pickext", "archext",
            {.anim = "anm_archext_anm_archext",
             .seq = "use_pick",
             .sound = "aud_use_pickext",
             .looks = {Held("anm_archext_anm_archext", "use_pick"), Delete("spr_towngatesext_arch"),
                       Show("spr_towngatesext_arch_1"), Show("spr_towngatesext_arch_2")},
             .opens = {Exit("grm_towngatesext_squareext")}}));
  return arch;
}

Table LoopholeRows() {
  Table lh = ZoomInTable(kRoom, "zz_loopholeext", "gzz_towngatesext_loopholeext");
  // Taking the handle uncovers the zone for the awl, so the cap cannot be opened before it.
  lh.steps.push_back(
      PickUp("get_handleext", "inv_handleext", "loopholeext",
             {.looks = {Delete("spr_loopholeext_handleext_sh"), Delete("spr_towngatesext_handl")},
              .opens = {On("gfx_loopholeext_awlext_zone")}}));
  {
    // One use frees three things: the web, which is collected at once, and the gum and the spoon,
    // which wait for a click in either order.
    Step s = UseOn("use_spindleext", "inv_spindleext", "loopholeext",
                   {.anim = "anm_loopholeext_anm_loophole",
                    .seq = "use_webext",
                    .sound = "aud_use_spindleext",
                    .looks = {Z(kCap, 6), Delete("anm_loopholeext_anm_loophole"),
                              Delete("spr_towngatesext_web"), Appear("gfx_loopholeext_spoonext")},
                    .opens = {On("spr_loopholeext_webext"), On("spr_loopholeext_gumext"),
                              On("spr_loopholeext_spoonext")}});
    // The web comes down with the spindle: it flies in without a click.
    s.follow = [] { eng::CallIf(kRoom, "get_webext"); };
    lh.steps.push_back(std::move(s));
  }
  lh.steps.push_back(PickUp("get_webext", "inv_webext", "loopholeext"));
  lh.steps.push_back(
      PickUp("get_gumext", "inv_gumext", "loopholeext",
             {.looks = {Delete("spr_loopholeext_gumext_sh"), Delete("spr_loopholeext_gumext_tr"),
                        Delete("spr_towngatesext_gumext")}}));
  lh.steps.push_back(
      PickUp("get_spoonext", "inv_spoonext", "loopholeext",
             {.looks = {Delete("spr_loopholeext_spoonext_tr"), Delete("spr_loopholeext_spoonext_sh"),
                        Delete("spr_towngatesext_spoonext")}}));
  // The sketch shows with the cap open but lies under the stone.
  lh.steps.push_back(UseOn(
      "use_awlext", "inv_awlext", "loopholeext",
      {.anim = kCap,
       .seq = "use_awl",
       .sound = "aud_use_awlext",
       .looks = {Held(kCap, "use_awl"), Delete("spr_towngatesext_cap"), Show("spr_towngatesext_cap_open"),
                 Show("spr_towngatesext_sketchext2"), Show("spr_towngatesext_sparklingstoneext")},
       .opens = {Appear(kSketch), Input(kSketch, false), On("spr_loopholeext_sparklingstoneext")}}));
  // Gives the sketch back the input that the awl's step had turned off. Until the stone is taken
  // the sketch can be seen but not picked up.
  lh.steps.push_back(PickUp("get_sparklingstoneext", "inv_sparklingstoneext", "loopholeext",
                            {.looks = {Delete("spr_loopholeext_sparklingstoneext_sh"),
                                       Delete("spr_towngatesext_sparklingstoneext")},
                             .opens = {Input(kSketch, true)}}));
  {
    Step s =
        PickUp("get_sketchext2", "inv_sketchext", "loopholeext",
               {.looks = {Delete("spr_loopholeext_sketchext2_sh"), Delete("spr_towngatesext_sketchext2")}});
    Collected(s, "ProcessGetSketchextAll");
    lh.steps.push_back(std::move(s));
  }
  return lh;
}

}  // namespace

RmTowngatesext::RmTowngatesext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmTowngatesext::~RmTowngatesext() = default;

void RmTowngatesext::Init() {
  // Cleared so that the flight can play again if a new load comes before the opening is done.
  eagle_ = false;
  // The swap is only dropped here and built again by LoadWarrior, whereas the wagon's object is
  // replaced at once.
  warrior_.reset();
  wagon_ = std::make_unique<TowngatesWagon>(*this, kit_);
  InitZz();
  kit_.Clear();
  kit_.Install(RoomRows);
  // Each ReTag comes before the table that uses its animation: the box before the wagon's rows,
  // the heart and the cover before the warrior's, the cap before the loophole's. Keep that order
  // when a table is added.
  ld().Anim.ReTag("anm_wagonext_anm_box");
  kit_.Install(TowngatesWagon::Rows);
  kit_.Install(ArchRows);
  ld().Anim.ReTag("anm_warriorext_anm_heart");
  ld().Anim.ReTag(kCover);
  // Both actions are defined ahead of WarriorRows, whose table has a row for the same win event,
  // so that the kit keeps this win and not its usual one.
  Def("win_warriorext_load", [this](const Args&) -> Value { return LoadWarrior(), Value(); });
  Def(kWarriorWin, [this](const Args&) -> Value { return WarriorWin(), Value(); });
  kit_.Install(WarriorRows);
  ld().Anim.ReTag(kCap);
  kit_.Install(LoopholeRows);
  // Reset and skip go through the same test, so a press before the ring is used, or while the win
  // is running, does nothing.
  kit_.DefButtons({{"zz_warriorext",
                    [this] {
                      if (WarriorPlayable()) warrior_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (WarriorPlayable()) warrior_->Choose(Choice::Skip);
                    }}});
}

// Passed to the kit as a plain function, so it has no room object at hand. The ring's callback
// looks the room up through Unit instead.
kit::Table RmTowngatesext::WarriorRows() {
  Table t = ZoomInTable(kRoom, "zz_warriorext", "gzz_towngatesext_warriorext");
  t.steps.push_back(
      PickUp("get_pawext", "inv_pawext", "warriorext",
             {.looks = {Delete("spr_warriorext_pawext_sh"), Delete("spr_towngatesext_pawext")}}));
  // Opening the cover brings out the star; its pick-up below depends on this step.
  t.steps.push_back(UseOn("use_heartext", "inv_heartext", "warriorext",
                          {.anim = "anm_warriorext_anm_heart",
                           .seq = "use_heart",
                           .sound = "aud_use_heartext",
                           .looks = {Held("anm_warriorext_anm_heart", "use_heart"),
                                     Show("spr_towngatesext_heart"), Show("spr_towngatesext_starext"),
                                     Delete("spr_towngatesext_cover"), Show("spr_towngatesext_cover_open")},
                           .opens = {On("spr_warriorext_starext")}}));
  t.steps.push_back(
      PickUp("get_starext", "inv_starext", "warriorext",
             {.looks = {Delete("spr_warriorext_starext_sh"), Delete("spr_towngatesext_starext")}}));
  {
    Step s = UseOn("use_ringext", "inv_ringext", "warriorext",
                   {.anim = kCover,
                    .seq = "use_ring",
                    .sound = "aud_use_ringext",
                    .looks = {Show("spr_towngatesext_ring_r"), Show("spr_towngatesext_ring_l"),
                              Held(kCover, "use_ring")},
                    .opens = {On(kSwapZone)}});
    // The overlay is set up anew at every load until the swap is solved.
    s.after_logic = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->mmgZoomInit(kWarriorWin);
    };
    // The ring's end opens the swap at once, as a press on its zone would.
    s.follow = [] {
      // LoadWarrior comes first, so that the swap exists when its zone is pressed. If the room is
      // not found, nothing happens.
      if (auto* r = Unit<RmTowngatesext>(kRoom)) {
        r->LoadWarrior();
        Press(kSwapZone);
      }
    };
    t.steps.push_back(std::move(s));
  }
  // The looks also delete the two ring halves that the ring's step had shown, as they would
  // otherwise remain in the room's picture over the opened lid.
  t.steps.push_back(
      WinOf(kWarriorWin, "warriorext",
            {.looks = {Held(kCover, "open_cover"), Show("spr_towngatesext_lidboxes_open"),
                       Delete("spr_towngatesext_lidboxes"), Delete("spr_towngatesext_handright"),
                       Delete("spr_towngatesext_handleft"), Show("spr_towngatesext_handright_open"),
                       Show("spr_towngatesext_handleft_open"), Delete("spr_towngatesext_ring_l"),
                       Delete("spr_towngatesext_ring_r")},
             .opens = {On("spr_warriorext_bladeext"), On("spr_warriorext_crystalskullext")}}));
  t.steps.push_back(
      PickUp("get_bladeext", "inv_bladeext", "warriorext",
             {.looks = {Delete("spr_warriorext_bladeext_sh"), Delete("spr_towngatesext_bladeext")}}));
  t.steps.push_back(PickUp(
      "get_crystalskullext", "inv_crystalskullext", "warriorext",
      {.looks = {Delete("spr_warriorext_crystalskullext_sh"), Delete("spr_towngatesext_crystalskullext")}}));
  return t;
}

// Built at the zoom-in's first opening of a load, before the ring: the
// symbols stand on their saved slots from the start.
void RmTowngatesext::LoadWarrior() {
  // Once the swap is solved none is built, so after such a load warrior_ stays null and every user
  // has to test it.
  if (Done(kWarriorWin)) return;
  // The object is made once per load, but Loader is called each time: from the zoom-in's PreOpen,
  // from the load action and from the ring's end. It must therefore bear repeated calls.
  if (!warrior_) warrior_ = std::make_unique<WarriorSwap>();
  warrior_->Loader();
}

bool RmTowngatesext::WarriorPlayable() const {
  // The null test has to stand first, as the later ones go through the pointer. The last one
  // closes the gap between the winning move and the end of the cover's animation.
  return warrior_ && warrior_->built() && Done("use_ringext") && warrior_->playable() && !kit_.Running(kWarriorWin);
}

// The swap's win action departs from the usual win: the game leaves the HUD
// without a second win sound, its overlay closes, and the cover opens.
void RmTowngatesext::WarriorWin() {
  // Claim stands last on purpose: the event is claimed only when a swap exists and is in its
  // winning phase, so a stray call leaves it free for the real win.
  if (!warrior_ || warrior_->phase() != MmgPhase::Winning || !kit_.Claim(kWarriorWin)) return;
  kit_.Beg(kWarriorWin, true);
  WinButtons("warriorext", true, kOverlay);
  // The win stays held while the cover opens, and Finish follows from the end of that animation.
  kit_.Hold(kWarriorWin);
  Sfx("aud_opn_rune_box");
  ld().AnimPlay(kCover, "open_cover", [this] { kit_.Finish(kWarriorWin); });
}

void RmTowngatesext::InitZz() {
  if (!Subroom::Get()) return;
  for (const char* zz : {"zz_loopholeext", "zz_warriorext", "zz_archext"}) {
    SubroomTable* t = ZoomIn(zz);
    // Compared as a string, since two char pointers would be compared by address. Only the
    // warrior's zoom-in needs a PreOpen of its own.
    if (std::string(zz) == "zz_warriorext")
      t->Def("PreOpen", [this](const Args&) -> Value { return LoadWarrior(), Value(); });
  }
  SubroomTable* wagon = ZoomIn("zz_wagonext");
  // At every opening the door is made fully opaque again and the wagon's game is loaded with
  // false, where the room's own PreOpen passes true to keep the panel off.
  wagon->Def("PreOpen", [this](const Args&) -> Value {
    if (eng::Exists("anm_wagonext_anm_door")) eng::O("anm_wagonext_anm_door").alpha(1);
    if (wagon_) wagon_->Load(false);
    return {};
  });
  // The panel is put away as the zoom-in closes, so that it does not stay up over the room.
  wagon->Def("Close", [this](const Args&) -> Value {
    if (wagon_) wagon_->PanelHideFast();
    return {};
  });
}

// The wagon's game is built before the room shows, its panel kept off.
void RmTowngatesext::PreOpen() {
  SoundEnv("aud_towngatesext_env");
  if (wagon_) wagon_->Load(true);
}

// The first entry departs from the usual one: the eagle's flight plays
// first, under the lock, and a remark of the companion follows it in place
// of the room's own.
void RmTowngatesext::Open() {
  // Busy until the flight ends: the entry's step is the kit's Enter, which runs after it.
  if (Done(kOpn) || eagle_) return;
  // Set before the deferred call, so that a second Open during the wait or the flight returns
  // early.
  eagle_ = true;
  // Each callback captures its own copy of this shared handle, so the lock object lives until the
  // flight's last callback has used it.
  SharedLock lock = TakeShared();
  Later([this, lock] {
    // Without the video object EagleEnd is still called, only deferred, so the entry cannot get
    // stuck with the lock held.
    if (eng::Exists(kEagle))
      eng::O(kEagle).video_play([this, lock] { EagleEnd(*lock); });
    else
      Later([this, lock] { EagleEnd(*lock); });
    Sfx("aud_eagle_fly");
  });
}

void RmTowngatesext::EagleEnd(HeldLock& lock) {
  // The flag is cleared on the first pass, so a repeated end callback stops here and the room is
  // entered once per flight.
  if (!eagle_ || Done(kOpn)) return;
  eagle_ = false;
  // The room is entered while the lock is still held, which leaves no moment for input between the
  // flight and the opening step. The remark comes after the release.
  kit_.Enter(kOpn, kRoom, false);
  lock.Release();
  ld().ShowBbt("str_condorflyawayext_1", "rizzalion", "aud_eagle_fly_voc");
}

}  // namespace game
