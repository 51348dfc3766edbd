/*
 * Builds the lake room's play from step tables: one for the room and one each for the well, the
 * door and the chest. Init makes the door's puzzle, defines the calls reached by name and hands
 * Tables to the kit. In the well, the second of two parts brings the goblin's rescue; the file
 * then opens the cage, and the talk gives the monogram. The two stars make the door's puzzle
 * playable, and its win opens an exit. Event names tie the steps together, so a renamed event must
 * change wherever it is listed.
 */
#include "game/levels/level/rm_lake/rm_lake.h"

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

constexpr const char* kRoom = "rm_lake";
constexpr const char* kIntro = "vid_lake_falling_420";
constexpr const char* kWaiting = "vid_lake_vid_wait_open_61";
constexpr const char* kGoOut = "vid_lake_vid_go_out_100";
constexpr const char* kWalk = "vid_lake_goblin_walk_52";
constexpr const char* kGoblin = "anm_lake_goblin1";
constexpr const char* kNoZoom = "obj_todarkstreet_win_todarkstreet_nozoom";

// The same loop is played after the rescue, declared in Init for the time until the file is used,
// and passed to the walk-out video, so the three places share this one set.
const VideoSet kWait = {kWaiting};

// One of the well's handle and hook: the second closes the well, its gate
// hidden, and the goblin's rescue follows in the video dialog.
Step WellPair(const std::string& ev, const std::string& other, const std::string& item, const std::string& anim,
              const std::string& seq, const std::string& room_copy) {
  const std::string word = ev.substr(4);
  Step s = UseOn(ev, item, "well",
                 {.anim = anim,
                  .seq = seq,
                  .sound = "aud_" + ev + "_lake",
                  .looks = {Held(anim, seq), Show(room_copy)},
                  .opens = {On("gfx_lake_file_lake_zone")}});
  // Each part names the other here. Used first, a part shows just its own picture in the room;
  // used second, joint also clears the rope, the hook and spr_lake_cell1 and puts the two tros
  // pictures in.
  s.needs = {other};
  s.joint = {Delete("spr_lake_rope"), Delete("spr_lake_hook"), Delete("spr_lake_cell1"), Show("spr_lake_tros1"),
             Show("spr_lake_tros2")};
  // The rescue waits for the well's Close.
  Play close = CloseZoomInThen();
  // Both plays have this condition, so the first part leaves the well open and shows no rescue.
  close.when = {other};
  close.before = [] { Apply(Delete("spr_lake_rope")); };
  Play rescue = InDialog("vid_lake_vid_pick_92", "aud_save_goblin_lake");
  rescue.when = {other};
  s.then = {std::move(close), std::move(rescue)};
  // The names are captured by copy, as the step outlives the parameters. After the first part
  // Done(other) is false and nothing starts; after the second the waiting loop and the
  // lake_after_get_cage text begin.
  s.follow = [ev, other] {
    if (!Done(other)) return;
    kWait.Play();
    ld().ShowBbt("lake_after_get_cage");
  };
  return s;
}

// One of the door's two stars; the second makes the puzzle playable at once.
Step DoorStar(const std::string& ev, const std::string& other, const std::string& n) {
  const std::string anim = "anm_todarkstreet_anm_use" + n;
  // The item's name comes from the event: use_star1 without its first four characters gives
  // inv_star1, so an event passed here must begin with a prefix of that length.
  Step s = UseOn(ev, "inv_" + ev.substr(4), "todarkstreet",
                 {.anim = anim,
                  .seq = n,
                  .sound = "aud_" + ev + "_lake",
                  .looks = {Held(anim, n), Show("spr_lake_door" + n)},
                  .opens = {On("gfx_todarkstreet_win_todarkstreet_zone")}});
  s.needs = {other};
  // With both stars in, the loose animations give way to the puzzle's own stars 3 and 5, and
  // kNoZoom takes input until the win step turns it off.
  s.joint = {Delete("anm_todarkstreet_anm_hh1"),
             Delete("anm_todarkstreet_anm_hh2"),
             Delete("anm_todarkstreet_anm_use1"),
             Delete("anm_todarkstreet_anm_use2"),
             Show("spr_todarkstreet_back_12"),
             Input(kNoZoom, true),
             Show("obj_todarkstreet_win_todarkstreet_star_3"),
             Show("obj_todarkstreet_win_todarkstreet_star_5")};
  // The zoom-in is already open when the second star goes in, so its PreOpen does not come round
  // now; the loader is called directly instead.
  s.follow = [other] {
    if (Done(other)) eng::CallIf(kRoom, "win_todarkstreet_load");
  };
  return s;
}

std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = ClickOn("clk_firstclick3", "lake",
                     {.sound = "aud_oswald_lake",
                      .looks = {Show("spr_lake_cell1")},
                      .opens = {On("gfx_lake_hippogriff_zone"), On("gzz_lake_treasurychest"),
                                On("gzz_lake_todarkstreet"), On("gzz_lake_well")}});
    s.intro.video = kIntro;
    rm.steps.push_back(std::move(s));
  }
  {
    // The cage opens, the goblin walks out in place of its waiting loop,
    // and the talk follows.
    Step s = UseOn("use_file_lake", "inv_file", "lake",
                   {.anim = "anm_lake_anm_cell",
                    .seq = "cell",
                    .sound = "aud_use_file_lake",
                    .looks = {Show("spr_lake_cell2"), Held("anm_lake_anm_cell", "cell")},
                    .opens = {On("gfx_lake_dlg_lake_goblin1_zone")}});
    s.then = {VideoAt(kGoOut, "", kRoom, kWait)};
    s.into = "dlg_lake_goblin1";
    s.follow = [] { Apply(Delete(kGoOut)); };
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "goblin1";
    talk.phrases = 3;
    talk.character = kWalk;
    talk.voices = {"aud_lake_goblin1_1_voc", "aud_lake_goblin1_2_voc"};
    talk.gives = "get_monogramp";
    talk.remark = "lake_after_dlg_goblin1";
    // Phrase 2 plays the handing over and phrase 3 sets the same frame as the step's looks, so a
    // talk heard through and a skipped one end in one picture.
    talk.phrase = [](int n) {
      if (!eng::Exists(kGoblin)) return;
      if (n == 2) eng::O(kGoblin).play("give");
      if (n == 3) eng::O(kGoblin).set_frame("give_end", 0);
    };
    // The goblin walks off before the talk's marks.
    talk.closing_locks = true;
    // end must be called on both paths, as the talk's close waits for it: the video calls it when
    // it has played, and without the clip Later does.
    talk.closing = [](std::function<void()> end) {
      Apply(Delete("vid_lake_vid_static_70"));
      Attach(kWalk, kRoom);
      if (eng::Exists(kWalk))
        eng::O(kWalk).video_play(end);
      else
        Later(end);
    };
    // The goblin stays as it handed the monogram over, also after a skip
    // or a load.
    Step s = TalkOn("dlg_lake_goblin1", "lake", std::move(talk),
                    {.looks = {Delete("vid_lake_vid_static_70"), Frame(kGoblin, "give_end", 0)},
                     .opens = {On("spr_lake_monogramp")}});
    s.follow = [] { Apply(Delete(kWalk)); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_monogramp", "inv_monogramp", "lake");
    // The talk hands it over before marking it: once marked, it is gone.
    s.begins = {Unless({"get_monogramp"}, Appear("spr_lake_monogramp"))};
    rm.steps.push_back(std::move(s));
  }
  {
    // The flight is seen and heard in the dialog, so the use itself is silent. The exit it opens
    // is also the one named in travel.
    Step s = UseOn("use_hippogriff_lake", "inv_hippogriff", "lake",
                   {.sound = kSilent, .opens = {Exit("grm_lake_neartower")}});
    s.zone = "gfx_lake_hippogriff_zone";
    s.travel = "grm_lake_neartower";
    s.then = {InDialog("vid_lake_vid_gippogrif_fly", "aud_use_hippogriff_lake")};
    rm.steps.push_back(std::move(s));
  }

  Table well = ZoomInTable(kRoom, "zz_well", "gzz_lake_well");
  // The twig has a second picture in the room, which must go too, or the room would still show a
  // twig already taken.
  well.steps.push_back(PickUp("get_twig", "inv_twig", "well",
                              {.looks = {Delete("spr_well_twig_shadow"), Delete("spr_lake_twig")}}));
  well.steps.push_back(
      UseOn("use_coin_well", "inv_coin", "well",
            {.anim = "anm_well_anm_angelfigurine",
             .seq = "angelfigurine",
             .sound = "aud_use_coin_well_lake",
             .looks = {Delete("spr_lake_angelfigurine_bolt"), Appear("gfx_well_angelfigurine"),
                       Held("anm_well_anm_angelfigurine", "angelfigurine")},
             .opens = {On("spr_well_angelfigurine")}}));
  {
    Step s = PickUp("get_angelfigurine", "inv_angelfigurine", "well",
                    {.looks = {Delete("spr_lake_angelfigurine"), Delete("spr_well_angelfigurine_sh")}});
    // Shown and turned as it is taken; a load finds it gone.
    s.poses = {Show("spr_well_angelfigurine"), Angle("spr_well_angelfigurine", 0.0868)};
    well.steps.push_back(std::move(s));
  }
  well.steps.push_back(WellPair("use_wellhandle", "use_hook", "inv_wellhandle", "anm_well_anm_handle", "lever",
                                "spr_lake_lever"));
  well.steps.push_back(WellPair("use_hook", "use_wellhandle", "inv_hook", "anm_well_anm_hook", "hook",
                                "spr_lake_hook"));
  Either(well.steps, {"use_wellhandle", "use_hook"});

  Table door = ZoomInTable(kRoom, "zz_todarkstreet", "gzz_lake_todarkstreet");
  door.steps.push_back(DoorStar("use_star1", "use_star2", "1"));
  door.steps.push_back(DoorStar("use_star2", "use_star1", "2"));
  Either(door.steps, {"use_star1", "use_star2"});
  {
    Step s = WinOf("win_todarkstreet", "todarkstreet",
                   {.looks = {Held("anm_lake_anm", "door_open")}, .opens = {Exit("grm_lake_darkstreet")}});
    // The two star pictures that DoorStar showed go along with the closed door, since the
    // animation shows the door from here on.
    s.begins = {Input(kNoZoom, false), Delete("spr_lake_door"), Delete("spr_lake_door1"), Delete("spr_lake_door2"),
                Delete("spr_lake_door_tr"), Show("anm_lake_anm")};
    s.game = "todarkstreet";
    s.anim = "anm_lake_anm";
    s.seq = "door_open";
    s.sound = "aud_opn_gate_lake";
    // The door opens in the room, its zoom-in shut first.
    s.prelude = [](std::function<void()> go) {
      CloseZoom("zz_todarkstreet", "gzz_lake_todarkstreet");
      go();
    };
    door.steps.push_back(std::move(s));
  }

  Table chest = ZoomInTable(kRoom, "zz_treasurychest", "gzz_lake_treasurychest");
  chest.steps.push_back(PickUp("get_horseshoe1", "inv_horseshoe1", "treasurychest",
                               {.looks = {Delete("spr_treasurychest_horseshoe1_sh"),
                                          Delete("spr_treasurychest_nail"), Delete("spr_lake_horseshoe")},
                                .opens = {On("gfx_treasurychest_elfstatuette_zone")}}));
  // Afterwards the object rests on the first frame of cap_idle, not on the end of this sequence;
  // use_pin later plays on this same object.
  chest.steps.push_back(
      UseOn("use_elfstatuette", "inv_elfstatuette", "treasurychest",
            {.anim = "anm_treasurychest_anm",
             .seq = "use_dolpohin",
             .sound = "aud_use_elfstatuette_lake",
             .looks = {Show("spr_lake_dolphin"), Delete("spr_lake_hook_chestup"), Show("spr_lake_hook_chest"),
                       Show("spr_treasurychest_hook_sh"), Frame("anm_treasurychest_anm", "cap_idle", 0)},
             .opens = {On("spr_treasurychest_hook")}}));
  // This hook is the item use_hook asks for, so the well cannot be finished before the statuette
  // has been used here.
  chest.steps.push_back(
      PickUp("get_hook", "inv_hook", "treasurychest",
             {.looks = {Delete("spr_lake_hook_chest"), Delete("spr_treasurychest_hook_sh")}}));
  chest.steps.push_back(UseOn("use_pin", "inv_pin", "treasurychest",
                              {.anim = "anm_treasurychest_anm",
                               .seq = "use_pin",
                               .sound = "aud_use_pin_lake",
                               .looks = {Delete("spr_lake_cap_close"), Delete("spr_lake_dolphin"),
                                         Show("spr_lake_cap_open"), Held("anm_treasurychest_anm", "use_pin")},
                               .opens = {On("spr_treasurychest_hexkey")}}));
  chest.steps.push_back(PickUp("get_hexkey", "inv_hexkey", "treasurychest",
                               {.looks = {Delete("spr_treasurychest_hexkey_shad")}}));
  return MoveTables(rm, well, door, chest);
}

}  // namespace

RmLake::RmLake() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmLake::~RmLake() = default;

void RmLake::Init() {
  door_ = std::make_unique<StarDoor>();
  DefineZoomIns();
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  // Covers a load between the rescue and the file: once both well parts are in, the waiting loop
  // belongs to the room until use_file_lake ends it.
  Declare({.set = kWait, .owner = kRoom, .after = {"use_hook", "use_wellhandle"}, .until = {"use_file_lake"}});
  // The figurine inside the coin's animation is tilted and taken on its own.
  ld().Anim.ReTag("anm_well_anm_angelfigurine");
  // Reached by name from two places, the zoom-in's PreOpen and the second star's follow, so Loader
  // can be called more than once in a visit.
  Def("win_todarkstreet_load", [this](const Args&) -> Value {
    if (door_) door_->Loader();
    return {};
  });
  // Cleared first, so that steps from an earlier Init do not stay beside the new ones.
  kit_.Clear();
  kit_.Install(Tables);
  // door_ exists from Init on, but its puzzle is built later, when the zoom-in first opens, so
  // built() is tested before a choice is passed on.
  kit_.DefButtons({{"zz_todarkstreet",
                    [this] {
                      if (door_ && door_->built()) door_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (door_ && door_->built()) door_->Choose(Choice::Skip);
                    }}});
}

void RmLake::DefineZoomIns() {
  if (!Subroom::Get()) return;
  for (const std::string zz : {"zz_treasurychest", "zz_todarkstreet", "zz_well"}) {
    SubroomTable* t = ZoomIn(zz);
    // The door's puzzle is built at its first opening, the stars placed or not.
    if (zz == "zz_todarkstreet")
      t->Def("PreOpen", [](const Args&) -> Value { return eng::CallIf(kRoom, "win_todarkstreet_load"), Value(); });
  }
}

void RmLake::PreOpen() {
  RoomKit::Untint(kRoom);
  SoundEnv("aud_lake_env");
  kit_.IntroReady("clk_firstclick3");
}

void RmLake::Open() {
  // The intro belongs to the first visit: once opn_lake is done, the room opens without it.
  if (!Done("opn_lake")) kit_.Intro("clk_firstclick3");
}

}  // namespace game
