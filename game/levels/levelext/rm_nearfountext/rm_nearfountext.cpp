/*
 * Describes the room and its three zoom-ins as tables of steps, and plays by hand the few moments
 * that a table row cannot hold. Init installs the four tables in kit_ and binds the handlers. From
 * then on a step runs when its event is called, and done events decide which looks and openings
 * apply. The device, the arrow, the mouse and the code lock have their own methods, which start
 * animations and finish in callbacks, so their guards matter. The lock lives in lock_: LoadLock
 * creates it, and LockWin ends it with the same kit_ calls that frame a step.
 */
#include "game/levels/levelext/rm_nearfountext/rm_nearfountext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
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

constexpr const char* kRoom = "rm_nearfountext";
constexpr const char* kOpn = "opn_nearfountext";
constexpr const char* kTalk2 = "dlg_nearfountext_princessext2";
constexpr const char* kTalk3 = "dlg_nearfountext_princessext3";
constexpr const char* kTalk4 = "dlg_nearfountext_princessext4";
constexpr const char* kDevice = "use_deviceext";
constexpr const char* kFountainFirst = "clk_firstenterfountext";
constexpr const char* kHoWon = "win_onpanelhoext";
constexpr const char* kHoGate = "gho_nearfountext_onpanelhoext";
constexpr const char* kVideoRoot = "obj_nearfountext_videoroot";
constexpr const char* kGolemRoot = "obj_nearfountext_obj_zzz";
constexpr const char* kPrincess1 = "vid_nearfountext_vid_princess_stat_1_61";
constexpr const char* kJoins = "vid_nearfountext_vid_princess_joins_mechanism_110";
constexpr const char* kRevived = "vid_nearfountext_vid_golem_revived_240";
constexpr const char* kPrincessBbt = "obj_nearfountext_princess_bbt";
constexpr const char* kGolem = "anm_golemext_anm_golem";
constexpr const char* kHeart = "anm_golemext_anm_golem_heart";
constexpr const char* kHeartClick = "obj_golemext_clk_golemheartext_zone";
constexpr const char* kGolemGate = "gzz_nearfountext_golemext";
constexpr const char* kPaper = "spr_golemext_paper2";
constexpr const char* kWin = "win_racksext";
constexpr const char* kLockZone = "gfx_racksext_win_racksext_zone";
constexpr const char* kOverlay = "obj_racksext_win_racksext_zoom";
constexpr const char* kCode = "anm_racksext_anm_code";
constexpr const char* kMouse = "anm_racksext_anm_mouse";
constexpr const char* kCatZone = "gfx_racksext_catext_zone";
constexpr const char* kVault = "use_vaultwheelext";


// The golem's idle videos start once use_golemorderext is done. The princess has two sets that
// meet at the device: the first plays until its use, the second after it.
const VideoSet kGolemSet = {"vid_nearfountext_vid_golem_stat_83"};
const VideoSet kPrincessSet1 = {kPrincess1};
const VideoSet kPrincessSet2 = {"vid_nearfountext_vid_princess_stat_2_50", "vid_nearfountext_vid_princess_tune_130"};


// Two steps: taking the spear, then setting the magic disc. The spear's pick-up is called by
// SpearClick at the end of the arrow's animation, so its looks also switch off the click object
// and hide the arrow. The disc opens the gate of the won scene unless that scene is already won.
Table MechanismRows() {
  Table t = ZoomInTable(kRoom, "zz_mechanismext", "gzz_nearfountext_mechanismext");
  t.steps.push_back(
      PickUp("get_spearext", "inv_spearext", "mechanismext",
             {.begins = {Delete("spr_mechanismext_spearext_sh"), Delete("spr_nearfountext_spearext")},
              .looks = {Input("obj_mechanismext_spear_click", false), Alpha("anm_mechanismext_anm_arrow", 0),
                        On("gfx_mechanismext_magicdiscext_zone")}}));
  t.steps.push_back(
      UseOn("use_magicdiscext", "inv_magicdiscext", "mechanismext",
            {.anim = "anm_mechanismext_anm_click",
             .seq = "use_magicdisc",
             .opens = Unless(kHoWon, Looks{On(kHoGate)}) + Looks{Alpha("spr_nearfountext_magicdisc", 1)}}));
  return t;
}

}  // namespace

RmNearfountext::RmNearfountext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmNearfountext::~RmNearfountext() = default;

// Runs at every load of the room, so it first drops what an earlier load left in the members, then
// binds handlers, video sets, tables and buttons again.
void RmNearfountext::Init() {
  // LoadLock does nothing while lock_ is set, so without this reset a new load would keep the old
  // lock and its old state.
  lock_.reset();
  // Both flags are otherwise cleared only in the end callbacks of their animations. One left set
  // by an animation that did not finish would make the arrow or the mouse ignore clicks from then
  // on.
  spear_click_ = reminding_ = false;
  InitZz();
  // The comma expressions in these handlers run the call, drop its result and return an empty
  // Value.
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  Declare({.set = kGolemSet, .owner = kRoom, .root = kGolemRoot, .gap_min = 1, .gap_max = 2,
           .after = {"use_golemorderext"}});
  // The same event closes this set and opens the next, so the two idle sets do not overlap:
  // UseDevice detaches the first and DeviceEnd starts the second.
  Declare({.set = kPrincessSet1, .owner = kRoom, .root = kVideoRoot, .gap_min = 1, .gap_max = 2, .until = {kDevice}});
  Declare({.set = kPrincessSet2, .owner = kRoom, .root = kVideoRoot, .gap_min = 1, .gap_max = 2, .after = {kDevice}});
  Def(kDevice, [this](const Args& a) -> Value { return UseDevice(eng::Arg(a, 0).str()), Value(); });
  Def("clk_spearext", [this](const Args&) -> Value { return SpearClick(), Value(); });
  Def("hh_cat", [this](const Args&) -> Value { return MouseReminder(), Value(); });
  // LoadLock may be called from here, from the zoom-in's PreOpen and from the vault wheel's step,
  // in any order; the first call builds the lock and the others return.
  Def("win_racksext_load", [this](const Args&) -> Value { return LoadLock(), Value(); });
  // The lock's own win callback leads to the same method. A call made when the lock is not winning
  // is turned away there.
  Def(kWin, [this](const Args&) -> Value { return LockWin(), Value(); });
  kit_.Clear();
  kit_.Install(RoomRows);
  kit_.Install(MechanismRows);
  kit_.Install(RacksRows);
  kit_.Install(GolemRows);
  // The note lies in the golem's zoom-in, which closes by itself all the
  // same.
  NoteReaction note;
  note.text = "bbt_golemext_note";
  ld().NoteInit(kPaper, "spr_golemext_paper3", note);
  ld().NoteRelaseLock(kPaper);
  kit_.DefButtons({{"zz_racksext",
                    [this] {
                      // The test is made at the click: lock_ can still be null, or the lock can be
                      // in its win, while the button exists.
                      if (LockPlayable()) lock_->Reset();
                    },
                    [this] {
                      if (LockPlayable()) lock_->Skip();
                    }}});
  // Back from the won scene, its gate goes.
  cmn().AddSubscriber(kHoWon, [] {
    // The Done test keeps the gate in place if the subscriber is called before the scene is won,
    // and the Exists test covers a gate that has already been removed.
    if (Done(kHoWon) && eng::Exists(kHoGate)) eng::O(kHoGate).visible(false).input(false);
  }, kRoom);
}

namespace {

// A talk with the princess: her short name, steps, the object faded while
// it shows, a voice per step and the remark after it.
TalkFrame Princess(std::string who, int phrases, std::string character, std::vector<std::string> voices,
                   std::string remark) {
  TalkFrame talk;
  talk.who = std::move(who);
  talk.phrases = phrases;
  talk.character = std::move(character);
  talk.voices = std::move(voices);
  talk.remark = std::move(remark);
  return talk;
}

}  // namespace

// The princess's line through the room: the second talk opens the device's zone, using the device
// leads into the third talk, that talk hands over the disc base, and the fourth talk follows the
// won scene, started by Open.
Table RmNearfountext::RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  rm.steps.push_back(
      TalkOn(kTalk2, "nearfountext",
             Princess("princessext2", 2, kPrincess1,
                      {"aud_ext_dlg_princess2_voc", "aud_ext_dlg_princess2_voc"}, "bbt_after_princessext2"),
             {.opens = {On("gfx_nearfountext_deviceext_zone")}}));
  // Hand-written: the device leads into the next talk, which marks it.
  rm.steps.push_back(
      UseOn(kDevice, "inv_deviceext", "nearfountext",
            {.sound = kSilent, .opens = {On("gfx_nearfountext_dlg_nearfountext_princessext3_zone")}}));
  {
    // The faded object is the video root, not kPrincess1 as in the talk before: UseDevice has
    // detached the first set by now, and the second one hangs under the root.
    TalkFrame talk = Princess("princessext3", 2, kVideoRoot, {"aud_ext_dlg_princess3_voc", "aud_ext_dlg_princess3_voc"},
                              "bbt_after_princessext3");
    talk.gives = "get_discbaseext";
    // The device's use, which led into the talk, ends last.
    talk.marks = {kTalk3, "get_discbaseext"};
    // Marking the device last means that a game left in the middle of this talk does not yet count
    // it as used, so the device and its talk can be played again.
    talk.marks_last = {kDevice};
    // The gift is tied to the phrases: phrase 1 starts the hand-over, phrase 2 ends it and puts
    // the disc base in the room. Other numbers change nothing.
    talk.phrase = [](int n) {
      if (n == 1) ld().AnimPlay("anm_nearfountext_princessext3", "give_disc");
      if (n != 2) return;
      ld().AnimPlay("anm_nearfountext_princessext3", "give_end");
      Apply({On("spr_nearfountext_discbaseext"), Alpha("spr_nearfountext_discbaseext", 1)});
    };
    rm.steps.push_back(
        TalkOn(kTalk3, "nearfountext", talk,
               {.looks = Unless(kFountainFirst, Looks{On(kPrincessBbt)}),
                .opens = Unless("get_discbaseext", Looks{On("spr_nearfountext_discbaseext")})}));
  }
  {
    Step s = PickUp("get_discbaseext", "inv_discbaseext", "nearfountext");
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_discbaseext", "spr_nearfountext_discbaseext"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // Three phrases need three voices, so the second voice is listed twice, for phrases 2 and 3.
    Step s = TalkOn(kTalk4, "nearfountext",
                    Princess("princessext4", 3, kVideoRoot,
                             {"aud_ext_dlg_princess4_1_voc", "aud_ext_dlg_princess4_2_voc", "aud_ext_dlg_princess4_2_voc"},
                             "bbt_after_princessext4"));
    // Once the fountain has been entered the princess has left this room, so her video root goes
    // as the talk ends. PreOpen uses the same condition at later entries.
    s.after_end = [] {
      if (Done(kFountainFirst) && eng::Exists(kVideoRoot)) eng::O(kVideoRoot).detach();
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

// Three strands share this zoom-in: the mouse and the cat lead to the potion amulet; the vault
// wheel and the code lock lead to the pliers and the air stone; the two bird amulets lead to the
// ink. The first step switches on the zones for the wheel and both bird amulets.
Table RmNearfountext::RacksRows() {
  Table t = ZoomInTable(kRoom, "zz_racksext", "gzz_nearfountext_racksext");
  // Not started by a click of the player: the zoom-in's Open handler calls this event shortly
  // after the first opening.
  t.steps.push_back(
      ClickOn("clk_firstenterracksext", "racksext",
              {.anim = kMouse,
               .seq = "mouse",
               .looks = {Held(kMouse, "mouse"), On("gfx_racksext_vaultwheelext_zone"),
                         On("gfx_racksext_harpyamuletext_zone"), On("gfx_racksext_phoenixamuletext_zone")},
               .opens = {On(kCatZone), Alpha("spr_nearfountext_potionamulet", 0)}}));
  t.steps.push_back(UseOn("use_catext", "inv_catext", "racksext",
                          {.anim = kMouse,
                           .seq = "cat",
                           .looks = {Frame(kMouse, "cat", 0)},
                           .opens = Unless("get_potionamuletext", Looks{On("spr_racksext_potionamuletext")}) +
                                    Looks{Alpha("spr_nearfountext_potionamulet", 1)}}));
  t.steps.push_back(PickUp("get_potionamuletext", "inv_potionamuletext", "racksext",
                           {.begins = {Delete("spr_nearfountext_potionamulet")}}));
  {
    // The wheel opens the lock's zone unless the lock is already won, so replaying the step's
    // looks does not bring a finished lock back.
    Step s = UseOn(kVault, "inv_vaultwheelext", "racksext",
                   {.anim = kCode,
                    .seq = "code",
                    .looks = {Held(kCode, "code")},
                    .opens = Unless(kWin, Looks{On(kLockZone)}) + Looks{Alpha("spr_nearfountext_code", 1)}});
    // The overlay is set up anew at every load until the lock is open.
    s.after_logic = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->mmgZoomInit(kWin);
    };
    // The mounted wheel opens the lock's overlay at once.
    s.follow = [] {
      // The tables are passed to Install as plain functions and have no room object at hand, so
      // the room is looked up when the step ends.
      if (auto* r = Unit<RmNearfountext>(kRoom)) {
        // The lock must exist before its overlay opens. LoadLock returns at once if the zoom-in's
        // PreOpen has already built it.
        r->LoadLock();
        Press(kLockZone);
      }
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The state left by the win: the door held open, and the pliers and the stone shown as long as
    // they are not taken. LockWin plays the way there.
    Step s = WinOf(kWin, "racksext",
                   {.looks = {Held(kCode, "code_open")},
                    .opens = Unless("get_pliersext", Looks{On("spr_racksext_pliersext")}) +
                             Unless("get_airstoneext", Looks{On("spr_racksext_airstoneext")})});
    s.begins = {Alpha("spr_nearfountext_code", 0), Alpha("spr_nearfountext_door_code", 0)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_pliersext", "inv_pliersext", "racksext",
             {.begins = {Delete("spr_racksext_shadow_pliers"), Delete("spr_nearfountext_pliers")}}));
  t.steps.push_back(
      PickUp("get_airstoneext", "inv_airstoneext", "racksext",
             {.begins = {Delete("spr_racksext_shadow_stone_air"), Delete("spr_nearfountext_stone")}}));
  // LockWin shows both items together, so the player may take either one first.
  Either(t.steps, {"get_pliersext", "get_airstoneext"});
  // One row for each amulet. The field `other` holds the event of the opposite amulet; whether
  // that event is done decides between the waiting look and the open door.
  struct Amulet {
    const char *event, *item, *anim, *seq, *single, *picture, *other;
  };
  const Amulet amulets[] = {
      {"use_phoenixamuletext", "inv_phoenixamuletext", "anm_racksext_anm_amulet_2", "bird_amulet_2", "hh_bird_amulet_2",
       "spr_nearfountext_biramulet_2", "use_harpyamuletext"},
      {"use_harpyamuletext", "inv_harpyamuletext", "anm_racksext_anm_amulet_1", "bird_amulet_1", "hh_bird_amulet_1",
       "spr_nearfountext_biramulet_1", "use_phoenixamuletext"},
  };
  const Requirements both = {"use_phoenixamuletext", "use_harpyamuletext"};
  const char* hh = "anm_racksext_anm_amulet_hh";
  for (const Amulet& a : amulets) {
    // Example: with the phoenix amulet in first, use_harpyamuletext is not done, so the shared
    // picture shows hh_bird_amulet_2 and the amulet's own animation is deleted. When the harpy
    // amulet follows, both are done, so the shared picture holds the open door and the ink appears
    // unless it is already taken.
    Step s = UseOn(a.event, a.item, "racksext",
                   {.anim = a.anim,
                    .seq = a.seq,
                    .looks = Unless(Requirements(a.other), {Frame(hh, a.single, 0), Delete(a.anim)}) +
                             When(both, Looks{Held(hh, "bird_amulet_open")}),
                    .opens = When(both, Unless("get_inkext", Looks{On("spr_racksext_inkext")})) +
                             Looks{Alpha(a.picture, 1)}});
    s.begins = {Delete("obj_racksext_anm_hh")};
    // Moves the door's amulet picture in the room once both amulets are in. The requirements are
    // captured by copy because the callback runs after this function has returned.
    s.after_logic = [both] {
      if (Due(both, {}) && eng::Exists("spr_nearfountext_door_biramulet")) eng::O("spr_nearfountext_door_biramulet").x(157);
    };
    // The input comes back as the amulet sits; with the other one already
    // there, the door opens before the mark.
    Play open{"anm_racksext_anm_amulet_win", "bird_amulet_open", "", Requirements(a.other)};
    // The callbacks run long after the loop, so they take the pointer to the literal and not the
    // loop's row, which lives in a local array.
    const char* ev = a.event;
    // Runs just before the opening animation. The win animation is made visible first, then the
    // two amulets and the shared picture are deleted, since it takes the place of all three.
    open.before = [ev] {
      FreeLockIn(kRoom, ev);
      SetAlpha("anm_racksext_anm_amulet_win", 1);
      for (const char* o : {"anm_racksext_anm_amulet_1", "anm_racksext_anm_amulet_2", "anm_racksext_anm_amulet_hh"})
        Del(o);
    };
    const std::string single = a.single, anim = a.anim;
    // The branch for the first amulet: a pause of no length that frees the input, puts the shared
    // picture on this amulet's frame and removes the animation that has just played.
    Play alone = Pause(0, [hh, single, anim, ev] {
      FreeLockIn(kRoom, ev);
      if (eng::Exists(hh)) eng::O(hh).set_frame(single, 0);
      Del(anim);
    });
    // The exact opposite of the condition on the opening play, so one of the two runs for an
    // amulet and the other is skipped.
    alone.unless = Requirements(a.other);
    s.then = {std::move(open), std::move(alone)};
    // Left empty on purpose: whichever play ran has already given the input back through
    // FreeLockIn.
    s.unlock = [] {};
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, both.events);
  t.steps.push_back(
      PickUp("get_inkext", "inv_inkext", "racksext", {.begins = {Delete("spr_nearfountext_ink")}}));
  return t;
}

// The harpy amulet uncovers the bag, and the scissors free the paper, the ground stone and the
// cup. The sphere and the heart go into the golem in either order and bring out the parchment,
// which opens the zone for the golem's order. That last step opens the way to the fountain.
Table RmNearfountext::GolemRows() {
  Table t = ZoomInTable(kRoom, "zz_golemext", kGolemGate);
  t.steps.push_back(PickUp("get_harpyamuletext", "inv_harpyamuletext", "golemext",
                           {.begins = {Delete("spr_nearfountext_harpyamuletext_g")},
                            .looks = {On("gfx_golemext_scissorsext_zone")},
                            .opens = {Alpha("spr_golenext_harpyamuletext_sh", 0)}}));
  // The cup's picture waits without input, so that no hint finds it in the
  // uncut bag.
  const Looks nodes = {On("obj_golemext_groundstoneext"), On("obj_golemext_cupext2"),
                       Unless({"get_cupext2"}, Input("spr_golemext_cupext2", true)), On("obj_golemext_paper"),
                       On("gfx_golemext_clk_paperext_zone")};
  {
    const char* bag = "anm_golemext_anm_bag";
    // The bag's contents are listed three times for three moments: the prelude lays them out
    // before the cut, while the looks and the openings state them for the finished step.
    Step s = UseOn(
        "use_scissorsext", "inv_scissorsext", "golemext",
        {.anim = bag,
         .seq = "bag_scissors",
         .looks = Looks{Held(bag, "bag_scissors2")} + nodes,
         .opens = nodes +
                  Looks{Alpha("spr_nearfountext_bag_trr_g", 1), Alpha("spr_nearfountext_bag_2_g", 1),
                        Alpha("spr_nearfountext_cupext2_g", 1), Alpha("spr_nearfountext_groundstoneext_g", 1),
                        Alpha("spr_nearfountext_paper1_g", 1), Alpha("spr_nearfountext_bag_1_g", 0)}});
    // The step waits for go(); a prelude that did not call it would leave the step hanging. The
    // list is captured by copy because it is a local of this function.
    s.prelude = [nodes](std::function<void()> go) {
      Apply(nodes);
      go();
    };
    // The cut goes on in a second sequence, and the looks above hold this one, so the finished
    // step matches the end of the animation.
    s.then = {Play{bag, "bag_scissors2"}};
    t.steps.push_back(std::move(s));
  }
  {
    Step s =
        ClickOn("clk_paperext", "golemext",
                {.sound = kSilent,
                 .looks = {Alpha(kPaper, 1), Input(kPaper, true), Alpha("obj_golemext_paper", 0),
                           Input("obj_golemext_paper", false)},
                 .opens = {Alpha("spr_nearfountext_paper_g", 1), Alpha("spr_nearfountext_paper1_g", 0)}});
    // The closed note takes its place in the zoom-in, with its own picture.
    s.after_end = [] {
      if (eng::Exists(kPaper))
        eng::O(kPaper).pos(-138, 222).res("assets/levels/levelext/rm_nearfountext/zz_golemext/paper2");
    };
    // The note opens at once; its paper fades away under it.
    s.prelude = [](std::function<void()> go) {
      Press(kPaper);
      go();
    };
    // After 0.3 seconds the paper stops taking clicks and fades over another 0.2, from its current
    // alpha so that it does not jump. If the object is gone, 1 stands in for the start value.
    s.then = {Pause(0.3), Pause(0, [] {
                if (eng::Exists("obj_golemext_paper")) eng::O("obj_golemext_paper").input(false);
                Fade("obj_golemext_paper", eng::Exists("obj_golemext_paper") ? eng::O("obj_golemext_paper").alpha() : 1,
                     0, 0.2);
                if (eng::Exists(kPaper)) eng::O(kPaper).pos(-138, 222);
              })};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_groundstoneext", "inv_groundstoneext", "golemext",
                    {.begins = {Delete("spr_nearfountext_groundstoneext_g")},
                     .looks = {Input("obj_golemext_groundstoneext", false)}});
    s.get_obj = "obj_golemext_groundstoneext";
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_cupext2", "inv_cupext2", "golemext",
      {.begins = {Delete("spr_nearfountext_cupext2_g")}, .looks = {Input("obj_golemext_cupext2", false)}}));
  Either(t.steps, {"clk_paperext", "get_groundstoneext", "get_cupext2"});
  // Here `both` means that the two items are in, and `all` that the heart's click is done too. The
  // click may be marked without being played, so the two lists can come true at the same moment.
  const Requirements both = {"use_sphereext", "use_golemheartext"};
  const Requirements all = {"use_sphereext", "use_golemheartext", "clk_golemheartext"};
  // Tied to the pick-up, so a step that is applied again does not put a parchment back that the
  // player already has.
  const Look parchment = Unless(Requirements("get_parchmentext"), On("spr_golemext_parchmentext"));
  // The heart's click, once both are in and it is not done: after the
  // sphere, or after the heart where a damaged record of it is played again.
  const Looks heart_click = {
      Unless(Requirements("clk_golemheartext"), When(both, On("gfx_golemext_clk_golemheartext_zone"))),
      Unless(Requirements("clk_golemheartext"), When(both, Z("gfx_golemext_clk_golemheartext_zone", 29)))};
  {
    Step s =
        UseOn("use_sphereext", "inv_sphereext", "golemext",
              {.anim = kGolem,
               .seq = "golem1",
               .looks = Looks{Held(kGolem, "golem1"), Alpha("spr_nearfountext_sphereext_g", 1)} + heart_click,
               .opens = {When(all, parchment)}});
    // With the heart already in, its first click object goes; the zone in heart_click takes over
    // for the click that is still needed.
    s.begins = {When(Requirements("use_golemheartext"), Delete(kHeartClick))};
    // The sphere first: the heart needs no click of its own.
    s.prelude = [](std::function<void()> go) {
      // Example: sphere first marks the click done here, so `all` holds as soon as the heart is in
      // and the parchment comes with it. Heart first skips this line, and the player has to click
      // the heart after the sphere.
      if (!Done("use_golemheartext")) cmn().SetEventDone("clk_golemheartext");
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The first play needs the sphere and the second excludes it, so exactly one runs: the golem
    // takes the heart with its own animation, or the separate heart object is shown and plays
    // alone.
    Play after_sphere{kGolem, "golem2", "aud_clk_golemheartext", Requirements("use_sphereext")};
    Play alone{kHeart, "heartgolem", "aud_use_golemheartext", {}, Requirements("use_sphereext")};
    alone.before = [] {
      if (eng::Exists(kHeart)) eng::O(kHeart).visible(true).active(true);
    };
    // The looks split the same way. With `all` done the golem holds golem2 and the separate heart
    // is deleted; otherwise the heart object stays, held at the end of heartgolem.
    Step s = UseOn(
        "use_golemheartext", "inv_golemheartext", "golemext",
        {.sound = kSilent,
         .looks = When(all, {Held(kGolem, "golem2"), Delete(kHeart),
                             Alpha("spr_nearfountext_heartgolem_g", 1), Alpha("spr_nearfountext_golem2_g", 1),
                             Delete("gfx_golemext_clk_golemheartext_zone")}) +
                  Unless(all, {Appear(kHeart), Held(kHeart, "heartgolem"),
                               Alpha("spr_nearfountext_heartgolem_g2", 1)}) +
                  heart_click,
         .opens = {Input(kHeartClick, true)}});
    s.begins = When(Requirements({"use_sphereext", "clk_golemheartext"}), {parchment, Delete(kHeartClick)});
    s.then = {std::move(after_sphere), std::move(alone)};
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, both.events);
  {
    // Reached when the heart went in before the sphere. It brings the golem to the same point as
    // the other order: the parchment out and the same golem and heart pictures in the room.
    Step s = ClickOn("clk_golemheartext", "golemext",
                     {.anim = kGolem, .seq = "golem3", .sound = "aud_clk_golemheartext"});
    s.needs = both;
    s.begins = When(both, Looks{parchment}) +
               Looks{Delete("spr_nearfountext_sphereext_g"), Delete("spr_nearfountext_heartgolem_g2"),
                                 Delete(kHeartClick), Alpha("spr_nearfountext_heartgolem_g", 1),
                                 Alpha("spr_nearfountext_golem2_g", 1)};
    s.prelude = [](std::function<void()> go) {
      // The separate heart must go before the golem's animation starts, or it would stay on top of
      // it.
      Del(kHeart);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_parchmentext", "inv_parchmentext", "golemext",
               {.begins = {Delete("spr_nearfountext_golem2_g")},
                .looks = {Input("obj_golemext_parchment", false)},
                .opens = {On("gfx_golemext_golemorderext_zone"), Alpha("spr_nearfountext_golem1_g", 1)}});
    s.inv = [] { NotDraggable("inv_parchmentext", "spr_golemext_parchmentext"); };
    // The tilt is set from code at load, while the sprite is still there to be taken.
    s.after_logic = [] {
      if (eng::Exists("spr_golemext_parchmentext")) eng::O("spr_golemext_parchmentext").angle(0.14);
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_golemorderext", "inv_golemorderext", "golemext",
                   {.anim = kGolem,
                    .seq = "golem4",
                    .looks = {Held(kGolem, "golem4")},
                    .opens = {Exit("grm_nearfountext_fountext")}});
    // The still pictures of the golem and the doors leave the room, because the video and then the
    // idle set show the golem from here on.
    for (const char* o : {"spr_nearfountext_golem_g", "spr_nearfountext_heartgolem_g", "spr_nearfountext_golem1_g",
                          "spr_nearfountext_sphereext_g", "spr_nearfountext_r_door", "spr_nearfountext_l_door"})
      s.begins.push_back(Delete(o));
    // The gate only fades: a zoom-in left unfinished can be opened again.
    s.prelude = [](std::function<void()> go) {
      SetAlpha(kGolemGate, 0);
      // The video is attached before the step goes on, so that it is there when the second play
      // below asks for it.
      Attach(kRevived, kGolemRoot);
      go();
    };
    // Closed whether complete or not; the golem rises in the room.
    Play close = Pause(0.5, [] { CloseZoom("zz_golemext"); });
    s.then = {close, VideoAt(kRevived, "")};
    // The rising video gives way to the idle set. The set is started by hand because its condition
    // has only just come true in a room that is already open.
    s.follow = [] {
      if (eng::Exists(kRevived)) eng::O(kRevived).detach();
      kGolemSet.Play();
    };
    t.steps.push_back(std::move(s));
  }
  return t;
}

void RmNearfountext::InitZz() {
  // Without the subroom object there is nothing to define zoom-ins on, so the rest of Init goes on
  // without them.
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_golemext", "zz_racksext", "zz_mechanismext"});
  SubroomTable* racks = ZoomIn("zz_racksext");
  // The lock is built at the first opening of each load; once won it shows
  // the goal, which the win does not save.
  racks->Def("PreOpen", [this](const Args&) -> Value {
    if (!Done(kWin)) LoadLock();
    // Example: if the saved wheels are 2, 1, 4 and the winning click turns the first one up to 3,
    // the record still says 2. A won lock therefore shows the goal 3, 1, 4 directly.
    if (Done(kWin))
      RacksLock::Show(kRackGoal);
    else if (lock_)
      RacksLock::Show(lock_->state);
    return {};
  });
  racks->Def("Open", [](const Args&) -> Value {
    // The short delay lets the zoom-in open before the mouse starts. Once the step is done, later
    // openings skip it.
    if (!Done("clk_firstenterracksext")) After(0.2, [] { eng::CallIf(kRoom, "clk_firstenterracksext"); });
    return {};
  });
}

void RmNearfountext::PreOpen() {
  SoundEnv("aud_nearfountext_env");
  if (!Done(kFountainFirst)) return;
  kPrincessSet2.Detach();
  if (eng::Exists(kPrincessBbt)) eng::O(kPrincessBbt).enable(false);
}

// Back from the won scene the last talk starts by itself, at every entry
// until it has ended.
void RmNearfountext::Open() {
  // The room is entered first, so that a talk started on the next line runs in an open room.
  kit_.Enter(kOpn, kRoom);
  if (Done(kHoWon) && !Done(kTalk4)) kit_.Talk(kTalk4);
}

// The princess joins the mechanism in a video, and her next talk follows;
// the device counts as used only once that talk has ended.
void RmNearfountext::UseDevice(const std::string& item) {
  // A refused claim leaves before anything has changed, so a second use during the video cannot
  // start the sequence twice.
  if (!kit_.Claim(kDevice)) return;
  // Kept in a member because DeviceEnd runs from a callback and has to show again the item that is
  // hidden on the next line.
  device_item_ = item;
  if (eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler(std::string(kDevice) + "_inv");
  cmn().CallEventHandler(std::string(kDevice) + "_beg");
  // Held until DeviceEnd releases it, since the video outlasts this call.
  kit_.Hold(kDevice);
  kPrincessSet1.Detach();
  Attach(kJoins, kRoom);
  // With no video to wait for, the end is still reached, only deferred, so the item comes back and
  // the talk follows.
  if (!eng::Exists(kJoins)) return Later([this] { DeviceEnd(); });
  // The angle animation is there for its callback: the video starts from it and not in the same
  // call that attached it.
  eng::O(kJoins).animate(eng::ch::kAngle, {{0, 0, {0}}}, [this] {
    // By the time of the callback the step may have stopped or the video may be gone; then nothing
    // is played.
    if (!kit_.Running(kDevice) || !eng::Exists(kJoins)) return;
    eng::O(kJoins).video_play([this] { DeviceEnd(); });
    Sfx("aud_use_deviceext");
  });
}

void RmNearfountext::DeviceEnd() {
  // Lets the end run once for a running step; a late or repeated callback stops here.
  if (!kit_.Ending(kDevice)) return;
  if (eng::Exists(device_item_)) eng::O(device_item_).visible(true);
  cmn().CallEventHandler(std::string(kDevice) + "_end");
  if (eng::Exists(kJoins)) eng::O(kJoins).detach();
  kPrincessSet2.Play();
  // The hold must be given back before the talk starts, because the talk is a step of its own and
  // is the one that marks the device.
  kit_.Release(kDevice);
  kit_.Talk(kTalk3);
}

// The arrow's click shows the spear, which is taken at once.
void RmNearfountext::SpearClick() {
  // Busy while the arrow turns, free again at its end: the spear's own pick-up is the step.
  if (spear_click_ || Done("get_spearext")) return;
  spear_click_ = true;
  // The callback keeps its own copy of the shared lock, so the input stays blocked until the
  // animation ends and is released there.
  SharedLock lock = TakeShared();
  ld().AnimPlay("anm_mechanismext_anm_arrow", "click", [this, lock] {
    spear_click_ = false;
    lock->Release();
    if (eng::Exists("spr_mechanismext_spearext")) eng::O("spr_mechanismext_spearext").visible(true);
    // Called after the flag and the lock are released and the sprite is visible, so the pick-up
    // starts as an ordinary step with something to take.
    eng::CallIf(kRoom, "get_spearext");
  });
}

// Before the cat, the mouse answers the click and the remark asks for it.
void RmNearfountext::MouseReminder() {
  // Busy while the mouse answers, free again at its end: a refusal, no step to claim.
  if (reminding_ || Done("use_catext")) return;
  reminding_ = true;
  // The cat's zone is off while the mouse answers and comes back in the callback, together with
  // the flag and the lock.
  if (eng::Exists(kCatZone)) eng::O(kCatZone).enable(false);
  ld().ShowBbt("need_catext");
  SharedLock lock = TakeShared();
  Sfx("aud_xx_mouse");
  ld().AnimPlay(kMouse, "hh_mouse", [this, lock] {
    reminding_ = false;
    lock->Release();
    if (eng::Exists(kCatZone)) eng::O(kCatZone).enable(true);
  });
}

void RmNearfountext::LoadLock() {
  // One lock for each load, and none once it is won. The zoom-in's PreOpen relies on this and may
  // call it at every opening.
  if (Done(kWin) || lock_) return;
  // The callback may hold `this` because the room owns the lock through lock_.
  lock_ = std::make_unique<RacksLock>([this] { LockWin(); });
  lock_->Build();
}

bool RmNearfountext::LockPlayable() const {
  // The order matters: lock_ is tested before it is used. The last test shuts out Reset and Skip
  // while the door is opening, when kWin is running but not yet done.
  return Done(kVault) && lock_ && lock_->built() && lock_->playable() && !kit_.Running(kWin);
}

// The lock leaves the HUD without a second win sound, its overlay closes and
// the code door opens; the pliers and the air stone are still to be taken.
void RmNearfountext::LockWin() {
  // Three conditions in turn: a lock exists, it is in its winning phase, and the step is still
  // free to claim. The claim comes last, so a call that fails the first two does not take it.
  if (!lock_ || lock_->phase() != MmgPhase::Winning || !kit_.Claim(kWin)) return;
  kit_.Beg(kWin, true);
  WinButtons("racksext", true, kOverlay);
  kit_.Hold(kWin);
  // Shown before the door moves, so that the items are already in place behind it as it opens.
  Apply({On("spr_racksext_pliersext"), On("spr_racksext_airstoneext")});
  Sfx("aud_opn_racksext");
  After(0.2, [this] {
    ld().AnimPlay(kCode, "code_open", [this] {
      kit_.Finish(kWin);
      // The step is finished first, then the lock is told that its win is over. The pointer is
      // tested again because the delay and the animation have passed since the check at the top,
      // and Init may have cleared it.
      if (lock_) lock_->WinEnded();
    });
  });
}

}  // namespace game
