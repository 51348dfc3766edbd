/*
 * Describes the square as data: one function for the room and one for each zoom-in returns a table
 * of steps, and Init installs them in the kit in turn. A step names its event, its trigger, the
 * animation to play, the looks it leaves behind and the zones it opens. Progress is read back by
 * event name through Done, so the same strings tie the tables, the hand-written actions and the
 * lifecycle together. The tree's refusal and the two paired upper pick-ups are module actions,
 * since their outcome depends on what else is already done.
 */
#include "game/levels/levelext/rm_squareext/rm_squareext.h"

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

constexpr const char* kRoom = "rm_squareext";
constexpr const char* kOpn = "opn_squareext";
constexpr const char* kFirst = "clk_firstentersquareext";
constexpr const char* kGuard = "vid_squareext_vid_blackguard";
constexpr const char* kRavens = "anm_squareext_anim_ravens";
constexpr const char* kWindow = "anm_squareext_az_window";
constexpr const char* kUpperGate = "gzz_squareext_secondfloorext";
constexpr const char* kArm = "anm_treeext_anm_arm";
constexpr const char* kTreeStatic = "anm_treeext_firstentertree_end_static";
constexpr const char* kTreeStatic2 = "anm_treeext_firstentertree_end_static2";
constexpr const char* kEye = "anm_squareext_eye";
constexpr const char* kRoot = "anm_squareext_root_static";
constexpr const char* kSceneGate = "gho_squareext_onstoneext";

// Level loads so far: a callback of an earlier load ends without touching
// the story.
int& Loads() {
  // A function static, so the count outlives any one module object. A callback that captured 3
  // finds 4 after the next Init and stops before it touches its captured room.
  static int loads = 0;
  return loads;
}

// Serves twice: as what each symbol's step needs and as the Either group of the stone's table.
const Requirements kSymbols{"use_starext", "use_moonext", "use_sunext"};
// Drives the loop in DefineActions, the check for the last one in UpperPick and the Either group
// in UpperRows, so the pair is stated only here.
const Requirements kUpperPicks{"get_skullcrownext", "get_knobext2"};

// The sprites of the room's own picture that the opened arm changes.
Looks ArmOpen() {
  // Used both in the scarf step's own looks and just before its zoom-in closes, so the played and
  // the resting picture cannot drift apart.
  return {Delete("spr_squareext_mouth"), Delete("spr_squareext_arm_closed1tr"), Delete("spr_squareext_moonext"),
          Show("spr_squareext_arm_open"), Show("spr_squareext_scarf_tr")};
}

// The window closed once the upper zoom-in holds nothing more.
void WindowClosedIfComplete(const std::string& event) {
  // The wing, the resin, the crown and the knob each run this at their end, as any of them may be
  // the one that empties the zoom-in. The spoon and the ballerina do not need it, because each of
  // them opens a further pick-up.
  CommonImpl* impl = CommonImpl::Get();
  if (impl && impl->ZzCompleteCheck(event)) Apply(Held(kWindow, "az_window1"));
}

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // The guard's video, marked as it ends; the fade after it holds the lock.
    Step s = ClickOn(kFirst, "squareext");
    s.intro = {.video = kGuard, .voice = "aud_black_guard_voc", .marks_first = true,
               .remark = "bbt_after_vidblackguard"};
    // The gates, the stone and the tree wait for the guard's video. The upper window is not among
    // them: the hook rope opens that gate further down.
    s.opens = {On("gzz_squareext_gatesext"), On("gzz_squareext_magicstoneext"), On("gzz_squareext_treeext")};
    rm.steps.push_back(std::move(s));
  }
  {
    // Despite its name this step is started from Open, which calls it once the sun has been taken.
    Step s = ClickOn(
        "clk_onsquarewithsunext", "squareext",
        {.anim = kRavens, .seq = "anim_ravens", .looks = {Held(kRavens, "anim_ravens"), Z(kRavens, 1)}});
    s.needs = Requirements("get_sunext");
    rm.steps.push_back(std::move(s));
  }
  {
    // The looks set the idle on frame 0, and the loop itself is started separately at the step's
    // end.
    Step s = UseOn("use_hookropeext", "inv_hookropeext", "squareext",
                   {.anim = kWindow,
                    .seq = "az_window",
                    .looks = {Frame(kWindow, "az_window_static", 0)},
                    .opens = {On(kUpperGate)}});
    // The window idles from then on, until the zoom-in is done with.
    s.after_end = [] { Loop(kWindow, "az_window_static"); };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

Table GatesRows() {
  Table t = ZoomInTable(kRoom, "zz_gatesext", "gzz_squareext_gatesext");
  t.steps.push_back(PickUp("get_foxext", "inv_foxext", "gatesext",
                           {.looks = {Delete("spr_gatesext_plant_tr"), Delete("spr_gatesext_fox_sh"),
                                      Delete("spr_squareext_foxext")}}));
  {
    // Kept in one place because the looks are needed twice: in the step's final state and at the
    // moment the door starts to move.
    const Looks door = {Delete("spr_squareext_goal_closed"), Show("anm_squareext_open_door")};
    Step s = UseOn("use_sawext", "inv_sawext", "gatesext",
                   {.anim = "anm_gatesext_anm_gate",
                    .seq = "use",
                    .looks = Looks{Held("anm_gatesext_anm_gate", "use")} + door +
                             Looks{Held("anm_squareext_open_door", "open_door")},
                    .opens = {Exit("grm_squareext_lakeext")}});
    // The fox is taken on the way to the saw: the gates close for good.
    Play open{"anm_squareext_open_door", "open_door"};
    // The door picture is swapped right before its animation, so the closed gates stay in view
    // until then. The lambda holds its own copy of the looks, as it runs long after this function
    // has returned.
    open.before = [door] {
      Apply(door);
      After(0.5, [] { Sfx("aud_opn_gatesext"); });
    };
    // The zoom-in closes first, so that the door opens in the room's view.
    s.then = {CloseZoomIn(), open};
    t.steps.push_back(std::move(s));
  }
  return t;
}

// Every name is built from the word: "star" gives the event use_starext, the item inv_starext, the
// animation anm_magicstoneext_anm_use_star and the room sprite spr_squareext_star. The assets have
// to follow this pattern.
Step Symbol(const std::string& word) {
  const std::string anm = "anm_magicstoneext_anm_use_" + word;
  Step s = UseOn("use_" + word + "ext", "inv_" + word + "ext", "magicstoneext",
                 {.anim = anm,
                  .seq = "use_" + word,
                  .looks = {Show("spr_squareext_" + word), Held(anm, "use_" + word)},
                  .opens = {On(kSceneGate)}});
  // The last of the three opens the scene; any order.
  s.needs = kSymbols;
  // Above the stone while it plays.
  s.prelude = [anm](std::function<void()> go) {
    if (eng::Exists(anm)) eng::O(anm).z(5.1);
    go();
  };
  // Back from 5.1 to 5, so that the next symbol, raised to 5.1 for its turn, plays above this one.
  s.follow = [anm] {
    if (eng::Exists(anm)) eng::O(anm).z(5);
  };
  return s;
}

Table StoneRows() {
  Table t = ZoomInTable(kRoom, "zz_magicstoneext", "gzz_squareext_magicstoneext");
  {
    Step s = PickUp("get_heartext2", "inv_heartext", "magicstoneext",
                    {.looks = {Delete("spr_magicstoneext_heartext2_sh"), Delete("spr_magicstoneext_h_sh"),
                               Delete("anm_magicstoneext_anm_2"), Delete("spr_squareext_heartext2")}});
    Collected(s, "ProcessGetHeartextAll");
    t.steps.push_back(std::move(s));
  }
  for (const char* w : {"star", "moon", "sun"}) t.steps.push_back(Symbol(w));
  // The words in the loop above must produce exactly the events in kSymbols. A further symbol has
  // to be added to both lists.
  Either(t.steps, kSymbols.events);
  return t;
}

Table TreeRows() {
  Table t = ZoomInTable(kRoom, "zz_treeext", "gzz_squareext_treeext");
  {
    Step s = ClickOn("clk_firstentertreeext", "treeext",
                     {.opens = {On("spr_treeext_dryadext"), On("gfx_treeext_forcepsext_zone")}});
    // The two idles start before go(), which carries the step on; a prelude that never called it
    // would leave the step hanging.
    s.prelude = [](std::function<void()> go) {
      Loop(kTreeStatic, "firstentertree_end_static");
      Loop(kTreeStatic2, "firstentertree_end_static2");
      go();
    };
    s.then = {Pause(1)};
    s.follow = [] {
      if (eng::Exists(kEye)) eng::O(kEye).play("eye");
      ld().ShowBbt("bbt_after_treealiveext");
    };
    // A load brings the tree's idle back (the live click starts it itself).
    s.after_beg = [] {
      // Until the first click is done the tree stays without its idle, so a load before that click
      // starts nothing here.
      if (!Done("clk_firstentertreeext")) return;
      Loop(kTreeStatic, "firstentertree_end_static");
      Loop(kTreeStatic2, "firstentertree_end_static2");
      if (eng::Exists(kEye)) eng::O(kEye).play("eye");
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_dryadext", "inv_dryadext", "treeext",
                           {.looks = {Delete("spr_treeext_dryadext_sh"), Delete("spr_treeext_dryadext_tr"),
                                      Delete("spr_squareext_dryadext")}}));
  // Forceps, clay and scarf form a chain: each use turns on the zone for the next, and the first
  // click on the tree turned on the one for the forceps. TreeRefusal asks for the items in the
  // same order.
  t.steps.push_back(
      UseOn("use_forcepsext", "inv_forcepsext", "treeext",
            {.anim = "anm_treeext_use_forceps",
             .seq = "use_forceps",
             .looks = {Held("anm_treeext_use_forceps", "use_forceps"), Delete("spr_squareext_tr_stone")},
             .opens = {On("gfx_treeext_clayext_zone")}}));
  {
    Step s = UseOn("use_clayext", "inv_clayext", "treeext",
                   {.anim = "anm_treeext_use_clay",
                    .seq = "use_clay",
                    .looks = {Delete("anm_treeext_static_constantly"), Show("spr_squareext_clay"),
                              Held("anm_treeext_use_clay", "use_clay")},
                    .opens = {On("gfx_treeext_scarfext_zone")}});
    // The old picture fades from 1 to 0 while the step already goes on, as go() follows at once.
    // The looks then delete it for good.
    s.prelude = [](std::function<void()> go) {
      Fade("anm_treeext_static_constantly", 1, 0, 0.5);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn(
        "use_scarfext", "inv_scarfext", "treeext",
        {.anim = "anm_treeext_use_scarf",
         .seq = "use_scarf",
         .looks = ArmOpen() + Looks{Held("anm_treeext_use_scarf", "use_scarf"), Held(kArm, "open_arm"),
                                    Input(kArm, false), Held(kRoot, "root_open"), Alpha(kTreeStatic2, 0)},
         .opens = {Exit("grm_squareext_gatewayext"), On("spr_treeext_moonext"), On("spr_treeext_ringext2")}});
    // The room's picture gets its open arm before the zoom-in closes, so the player never returns
    // to the closed one.
    Play shut = CloseZoomIn();
    shut.before = [] { Apply(ArmOpen()); };
    Play root{kRoot, "root_open"};
    // The moon and the ring part come out of the arm without a click.
    root.before = [] {
      cmn().CallEventHandler("get_moonext");
      cmn().CallEventHandler("get_ringext2");
      Apply(Frame(kRoot, "root_open", 0));
    };
    // The order is what the player watches: the idle fades out, the arm opens, the zoom-in closes,
    // and the root opens in the room. The two pick-ups come only as the root's play begins.
    s.then = {FadeTo(kTreeStatic2, 1, 0, 1), Play{kArm, "open_arm"}, shut, root};
    // The scarf, then the two pick-ups its chain took, in this order.
    s.marked_later = true;
    s.also_done = {"use_scarfext", "get_moonext", "get_ringext2"};
    t.steps.push_back(std::move(s));
  }
  // The scarf's chain calls this event through its handler, yet it needs a full step here for its
  // item and its looks.
  t.steps.push_back(PickUp("get_moonext", "inv_moonext", "treeext",
                           {.looks = {Delete("spr_treeext_moonext_tr"), Delete("spr_treeext_moonext_sh")}}));
  {
    Step s = PickUp("get_ringext2", "inv_ringext", "treeext", {.looks = {Delete("spr_treeext_ringext2_sh")}});
    Collected(s, "ProcessGetRingextAll");
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table UpperRows() {
  Table t = ZoomInTable(kRoom, "zz_secondfloorext", kUpperGate);
  // Makes an end callback with its own copy of the event name, since the step it was read from is
  // moved into the table right afterwards.
  auto closed = [](const std::string& ev) { return [ev] { WindowClosedIfComplete(ev); }; };
  {
    Step s = PickUp("get_wingext", "inv_wingext", "secondfloorext",
                    {.looks = {Delete("spr_secondfloorext_wingext_sh")}});
    s.after_end = closed(s.event);
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_spoonext", "inv_spoonext", "secondfloorext",
                   {.anim = "anm_secondfloorext_resin",
                    .seq = "use_resinext",
                    .looks = {Delete("anm_secondfloorext_resin")},
                    .opens = {On("spr_secondfloorext_resinext")}});
    // The resin the spoon frees flies in at once.
    s.follow = [] { eng::CallIf(kRoom, "get_resinext"); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_resinext", "inv_resinext", "secondfloorext");
    s.after_end = closed(s.event);
    t.steps.push_back(std::move(s));
  }
  // Opens the crown and the knob together, which is why these two are treated as a pair from here
  // on.
  t.steps.push_back(
      UseOn("use_ballerinaext", "inv_ballerinaext", "secondfloorext",
            {.anim = "anm_secondfloorext_casket",
             .seq = "use_ballerina",
             .looks = {Held("anm_secondfloorext_casket", "use_ballerina")},
             .opens = {On("spr_secondfloorext_skullcrownext"), On("spr_secondfloorext_knobext2")}}));
  {
    // UpperPick is the action behind this event, and it may hold back the end until the window has
    // closed. The sprite deletion therefore stands in begins instead of looks.
    Step s = PickUp("get_skullcrownext", "inv_skullcrownext", "secondfloorext");
    s.begins = {Delete("spr_secondfloorext_skullcrownext_tr")};
    s.live = true;
    s.after_end = closed(s.event);
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_knobext2", "inv_knobext", "secondfloorext");
    s.begins = {Delete("spr_secondfloorext_knobext2_tr"), Delete("spr_secondfloorext_knobext2_sh")};
    s.live = true;
    Collected(s, "ProcessGetKnobextAll");
    s.after_end = closed(s.event);
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, kUpperPicks.events);
  return t;
}

}  // namespace

RmSquareext::RmSquareext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmSquareext::~RmSquareext() = default;

void RmSquareext::Init() {
  // Counted up before anything is rebuilt, so callbacks of the previous load are already stale.
  ++Loads();
  InitZz();
  DefineActions();
  // Before any handler: the arm's sprites hang under nodes of their own.
  ld().Anim.ReTag(kArm);
  kit_.Clear();
  kit_.Install(RoomRows);
  kit_.Install(GatesRows);
  kit_.Install(StoneRows);
  kit_.Install(TreeRows);
  kit_.Install(UpperRows);
  // The scene is won elsewhere, so the room only listens for it. Once the win is marked, the gate
  // that the symbols opened is hidden and shut to input, and the amulet appears.
  cmn().AddSubscriber("win_onstoneext", [] {
    if (!Done("win_onstoneext")) return;
    if (eng::Exists(kSceneGate)) eng::O(kSceneGate).visible(false).input(false);
    if (eng::Exists("spr_squareext_amulet_tr")) eng::O("spr_squareext_amulet_tr").visible(true);
  }, kRoom);
}

void RmSquareext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_secondfloorext", "zz_treeext", "zz_magicstoneext", "zz_gatesext"});
}

// Defined before the tables, so that the kit keeps these actions.
void RmSquareext::DefineActions() {
  // The comma runs the void call first and then returns an empty Value, as an action must return
  // one.
  Def("zz_treeext_hh", [this](const Args&) -> Value { return TreeRefusal(), Value(); });
  for (const std::string& e : kUpperPicks.events)
    Def(e, [this, e](const Args&) -> Value { return UpperPick(e), Value(); });
}

void RmSquareext::PreOpen() {
  SoundEnv("aud_squareext_env");
  if (Done(kOpn)) return;
  // Prepares the intro that Open starts, under the same condition on the opening event, so both
  // are skipped on later visits.
  kit_.IntroReady(kFirst);
  ld().SetWidgetsVisible(Value("DialogVideoShow"), Value(0), false);
}

void RmSquareext::Open() {
  if (!Done(kOpn)) kit_.Intro(kFirst);
  // Checked at every opening, as the sun may be taken long after the first entry. Once the ravens'
  // event is done it is not called again.
  if (Done("get_sunext") && !Done("clk_onsquarewithsunext")) eng::CallIf(kRoom, "clk_onsquarewithsunext");
}

// The arm asks for what the tree still lacks.
void RmSquareext::TreeRefusal() {
  // The first missing use decides: with the forceps used but not the clay, the arm asks for
  // need_clayext. The last branch is not tested, as the scarf's step turns off the arm's input.
  const char* need = !Done("use_forcepsext") ? "need_forcepsext"
                     : !Done("use_clayext")  ? "need_clayext"
                                             : "need_scarfext";
  ld().Anim.Need(kArm, "idle_click2", Value(std::string(need)));
}

// The last of the two closes the zoom-in and the window in the room, once
// nothing else is left in it; the first only goes into the bar.
void RmSquareext::UpperPick(const std::string& event) {
  if (!kit_.Claim(event)) return;
  CommonImpl* impl = CommonImpl::Get();
  // Read before this pick-up's own handlers run, while the other four events are checked after
  // them.
  const bool last = impl && impl->CheckRequirementsLast(kUpperPicks);
  cmn().CallEventHandler(event + "_inv");
  cmn().CallEventHandler(event + "_beg");
  // With the knob done and the resin still waiting, taking the crown gives last true but rest
  // false, so it finishes at once. The window is then left to the resin's own end, through
  // WindowClosedIfComplete.
  const bool rest = impl && impl->CheckRequirements({"get_wingext", "use_spoonext", "get_resinext", "use_ballerinaext"});
  if (!last || !rest) {
    kit_.Finish(event);
    return;
  }
  kit_.Hold(event);
  CloseZoom();
  // The gate goes off before the window starts to close, so the zoom-in cannot be entered again
  // during the animation.
  if (eng::Exists(kUpperGate)) eng::O(kUpperGate).visible(false).input(false);
  // The load count is captured now and compared when the animation ends. Finish comes only from
  // here on this path, so the held pick-up ends together with the window.
  ld().AnimPlay(kWindow, "az_window1", [this, event, load = Loads()] {
    if (load == Loads()) kit_.Finish(event);
  });
}

}  // namespace game
