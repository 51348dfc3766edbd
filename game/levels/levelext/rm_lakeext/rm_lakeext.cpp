/*
 * Describes the lake's steps as tables, one for the room and one for each zoom-in, which Init
 * installs in the kit beside its own handlers for events with a special order. On the signboard,
 * control runs from three placements through LoadBoard to the Signboard, whose win callback
 * returns to BoardWin, and that gives out the spindle. The methods share the kit's record of done
 * and running events, the single board, and the input lock. The lock passes from the last
 * placement to the board and then to the win, so each stage must free it or hand it on.
 */
#include "game/levels/levelext/rm_lakeext/rm_lakeext.h"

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

constexpr const char* kRoom = "rm_lakeext";
constexpr const char* kOpn = "opn_lakeext";
constexpr const char* kFirst = "clk_firstenterlakeext";
constexpr const char* kWin = "win_signboardext";
constexpr const char* kNode = "obj_signboardext_win_signboardext_zone";
constexpr const char* kSpindle = "spr_signboardext_spindleext";
constexpr const char* kWell = "anm_wellext_anm";
constexpr const char* kWellStatic = "anm_wellext_anm_well_static";
constexpr const char* kDoors = "anm_towerdoorsext_anm";

// The axe's two spokes, each handed over this long after the drop.
constexpr std::pair<double, const char*> kSpokes[] = {{3.75, "get_spokeext3"}, {6.80, "get_spokeext4"}};
// The axe step starts its timers under these names and the signboard's PreClose looks them up
// again, so both must build the name here: get_spokeext3 gives tmr_lakeext_get_spokeext3.
std::string SpokeTimer(const std::string& ev) { return "tmr_lakeext_" + ev; }

// One list serves the needs of the placements, the test after each placement and the test when the
// signboard opens; a change here reaches them all. Being static, it outlives the returned
// reference.
const Requirements& Placed() {
  static const Requirements three = {"use_pawext", "use_wingext", "use_gryphonpicext"};
  return three;
}

using Keys = eng::KeyList;
// A missing object must not stall a step: its end function, often the `go` a step waits for, then
// goes to Later. Without an end function a missing object is simply skipped. Each key begins with
// its time in seconds and ends with the channel's values.
void Anim(const std::string& obj, int channel, Keys keys, std::function<void()> end = {}) {
  if (eng::Exists(obj)) eng::O(obj).animate(channel, std::move(keys), end ? eng::Handler(std::move(end)) : eng::Handler());
  else if (end) Later(std::move(end));
}

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  Step s = ClickOn(kFirst, "lakeext",
                   {.sound = kSilent,
                    .opens = {On("gzz_lakeext_signboardext"), On("gzz_lakeext_wellext"),
                              On("gzz_lakeext_towerdoorsext")}});
  // The view leans in and comes back; the entry is marked at its end.
  s.prelude = [](std::function<void()> go) {
    Sfx("aud_clk_firstenterlakeext");
    // `go` moves into the lean-in's end, since nothing else here carries the step on. It stands
    // outside the test for the room's unit, so the step goes on even when the unit is not found.
    LeanIn(kRoom, {}, [go = std::move(go)] {
      if (auto* r = Unit<RmLakeext>(kRoom)) r->kit().Enter(kOpn, kRoom);
      go();
    });
  };
  rm.steps.push_back(std::move(s));
  return rm;
}

// A placement into the signboard: its own flight in, then the end step on
// a timer or at the flight's end.
Step Placement(const std::string& word, const std::string& placed, const std::string& room_sprite,
               std::function<void(std::function<void()>)> play, std::function<void()> unlock) {
  // The step waits in `play` until that calls the function it is given, so each flight must end in
  // that call. `unlock` has charge of the input lock and must free it or pass it on.
  Step s = UseOn("use_" + word, "inv_" + word, "signboardext",
                 {.sound = kSilent,
                  .looks = {Alpha(placed, 1), Alpha(room_sprite, 1)},
                  .opens = {On("gfx_signboardext_win_signboardext_zone"), On(kNode)}});
  s.needs = Placed();
  s.joint = {Delete("gfx_signboardext_dop_idle")};
  s.prelude = std::move(play);
  s.unlock = std::move(unlock);
  return s;
}

// The rows follow the order of play. Picking up the rope opens the zone for the gryphon's picture,
// the puzzle's win turns on the spindle, and the axe opens two spokes and the last item.
Table SignRows() {
  Table t = ZoomInTable(kRoom, "zz_signboardext", "gzz_lakeext_signboardext");
  t.steps.push_back(
      PickUp("get_hookropeext", "inv_hookropeext", "signboardext",
             {.looks = {Hide("spr_signboardext_hookropeext_sh"), Delete("spr_lakeext_hookropeext")},
              .opens = {On("gfx_signboardext_gryphonpicext_zone")}}));
  // The third placement hands the lock on to the puzzle's slow start.
  auto unlock = [] {
    // The test passes only once all three parts are in, whatever their order. The first two
    // placements therefore end in FreeHanded, and the last passes its lock to the board, which
    // frees it and takes its own.
    CommonImpl* impl = CommonImpl::Get();
    // Without its room the lock goes here: no lock may stay.
    if (auto* r = impl && impl->CheckRequirements(Placed()) ? Unit<RmLakeext>(kRoom) : nullptr)
      r->LoadBoard(true);
    else
      FreeHanded();
  };
  // The flights copy these names into their lambdas, because they run long after this function has
  // returned.
  const std::string paw = "spr_signboardext_paw", wing = "spr_signboardext_wing", pic = "spr_signboardext_gryphonpic";
  {
    Step s = Placement("pawext", paw, "spr_lakeext_paw", [paw](std::function<void()> go) {
      // The whole node is raised for the flight; the step's `follow` puts it back to 0, so the two
      // must stay paired.
      if (eng::Exists(kNode)) eng::O(kNode).z(2);
      Sfx("aud_use_pawext");
      // The tracks end at different times: size and fade at 0.6, the position at 0.9, the rocking
      // at 1.6.
      Anim(paw, eng::ch::kPos, {{0, 0, {115, 130}}, {0.9, 0, {30, 62}}});
      Anim(paw, eng::ch::kScale, {{0, 0, {1.4851, 1.4851}}, {0.6, 0, {1, 1}}});
      Anim(paw, eng::ch::kAlpha, {{0, 0, {0}}, {0.6, 1, {1}}});
      Anim(paw, eng::ch::kAngle, {{0, 0, {0.8529}}, {0.6, 0, {0.2556}}, {0.9, 0, {-0.2}}, {1.3, 0, {0.3}}, {1.6, 0, {0}}});
      // The step goes on by time, not at a track's end, so this delay must stay longer than the
      // longest track above, which is 1.6 seconds.
      After(2.0167, std::move(go));
    }, unlock);
    s.follow = [] {
      if (eng::Exists(kNode)) eng::O(kNode).z(0);
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = Placement("wingext", wing, "spr_lakeext_wing", [wing](std::function<void()> go) {
      if (eng::Exists(kNode)) eng::O(kNode).z(2);
      Sfx("aud_use_wingext");
      Anim(wing, eng::ch::kPos, {{0, 0, {83, 177}}, {0.6, 0, {85, 49}}});
      // The wing is fully visible and level at 0.6, when it reaches its place; from 1.15 it rocks
      // about the level three times and rests at 1.9333, just before the step goes on at 2.
      Anim(wing, eng::ch::kAlpha, {{0, 0, {0}}, {0.6, 0, {1}}});
      Anim(wing, eng::ch::kAngle, {{0, 0, {-0.4613}}, {0.6, 0, {0}}, {1.15, 0, {0}}, {1.333, 0, {-0.1924}}, {1.5, 0, {0.0562}},
                     {1.7167, 0, {-0.1819}}, {1.9333, 0, {0}}});
      Anim(wing, eng::ch::kScale, {{0, 0, {1.4478, 1.4478}}, {0.6, 0, {1.0272, 1.0272}}, {0.85, 0, {1.0272, 1.0272}},
                     {1.15, 0, {1, 1}}, {1.9333, 0, {1, 1}}});
      After(2, std::move(go));
    }, unlock);
    s.follow = [] {
      if (eng::Exists(kNode)) eng::O(kNode).z(0);
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(Placement("gryphonpicext", pic, "spr_lakeext_gryphonpic", [pic](std::function<void()> go) {
    Anim(pic, eng::ch::kScale, {{0, 0, {1.35, 1.35}}, {0.5, 0, {1, 1}}});
    Anim(pic, eng::ch::kAngle, {{0, 0, {0.419}}, {0.5, 0, {0}}});
    // Here the fade itself carries the step on after half a second, with no separate delay. If the
    // sprite is missing, Anim still passes `go` to Later. The node is not raised for this flight,
    // so the step needs no `follow`.
    Anim(pic, eng::ch::kAlpha, {{0, 0, {0}}, {0.5, 0, {1}}}, std::move(go));
    Sfx("aud_use_gryphonpicext");
  }, unlock));
  Either(t.steps, {"use_pawext", "use_wingext", "use_gryphonpicext"});
  // Once the win is marked, the spindle can be taken and the node stops taking input. In the room
  // a second wing sprite replaces the loose wing and paw.
  t.steps.push_back(WinOf(kWin, "signboardext",
                          {.looks = {On("gfx_signboardext_spindleext"), Alpha("spr_lakeext_wing_2", 1),
                                     Delete("spr_lakeext_wing"), Delete("spr_lakeext_paw")},
                           .opens = {On(kSpindle), Input(kNode, false)}}));
  t.steps.push_back(PickUp("get_spindleext", "inv_spindleext", "signboardext",
                           {.looks = {Delete("spr_lakeext_spindleext")}}));
  {
    const std::string axe = "anm_signboardext_anm_use_axe";
    Step s = UseOn("use_axeext", "inv_axeext", "signboardext",
                   {.anim = axe,
                    .seq = "use_axe",
                    .sound = "aud_use_axeext",
                    .looks = {Held(axe, "use_axe"), Appear("gfx_signboardext_southext"),
                              Alpha("gfx_signboardext_southext", 1), Delete("spr_lakeext_branch_2tr")},
                    .opens = {On("spr_signboardext_spokeext3"), On("spr_signboardext_spokeext4"),
                              On("spr_signboardext_southext")}});
    s.begins = {Delete("gfx_signboardext_axeext_zone_dop")};
    // The spokes fall at their own times, whatever the axe's sequence; the
    // signboard's closing hands over those still to come.
    s.prelude = [](std::function<void()> go) {
      // `go` is called as soon as the timers are started, so the axe's sequence does not wait for
      // the spokes. A timer that fires while another zoom-in, or none, is shown hands nothing
      // over.
      if (CommonImpl* impl = CommonImpl::Get())
        for (const auto& [time, ev] : kSpokes)
          impl->StartTimer(SpokeTimer(ev), time, [ev = ev] {
            if (Common* c = Common::Get(); c && c->GetCurrentSubRoom() == "zz_signboardext") eng::CallIf(kRoom, ev);
          }, false);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  // Both spokes give the same inventory item as the well's spoke, and all three report to
  // ProcessGetSpokeextAll, so the set is counted across two zoom-ins.
  for (const char* n : {"3", "4"}) {
    const std::string ev = std::string("get_spokeext") + n;
    Step s = PickUp(ev, "inv_spokeext", "signboardext");
    Collected(s, "ProcessGetSpokeextAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_southext", "inv_southext", "signboardext",
             {.looks = {Hide("spr_signboardext_southext_sh"), Delete("spr_lakeext_southext")}}));
  return t;
}

// Two sprites draw the well: a still one and one that plays the sequences. Steps that switch
// between them must hide one and show the other, or the well is drawn twice or not at all.
Table WellRows() {
  Table t = ZoomInTable(kRoom, "zz_wellext", "gzz_lakeext_wellext");
  {
    Step s = PickUp("get_hosebaseext", "inv_hosebaseext", "wellext",
                    {.looks = {Delete("spr_wellext_hosebase_sh"), Delete("spr_lakeext_hosebaseext")}});
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_hosebaseext", "spr_wellext_hosebaseext"); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_oilext", "inv_oilext", "wellext",
                   {.anim = kWell,
                    .seq = "use_oil",
                    .sound = "aud_use_oilext",
                    .looks = {Frame(kWellStatic, "statick_clean", 0), Delete("spr_lakeext_rusty2_tr")},
                    .opens = {On("gfx_wellext_clk_bucketext_zone")}});
    // The moving well has to be visible before its sequence begins, so the swap comes ahead of
    // `go`; the step's `unlock` swaps back to the still well.
    s.prelude = [](std::function<void()> go) {
      Apply({Hide(kWellStatic), Show(kWell)});
      go();
    };
    // This replaces a plain release of the lock, so it must end in FreeHanded itself, as must the
    // other `unlock` functions of the well.
    s.unlock = [] {
      Apply({Show(kWellStatic), Hide(kWell)});
      if (eng::Exists(kWellStatic)) eng::O(kWellStatic).play("statick_clean");
      FreeHanded();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = ClickOn("clk_bucketext", "wellext",
                     {.anim = kWell,
                      .seq = "click_well",
                      .sound = "aud_clk_bucketext",
                      .looks = {Frame(kWell, "end_bucket", 0), Delete("spr_lakeext_r1_tr"),
                                Alpha("spr_lakeext_bucket_1", 1)},
                      .opens = {On("gfx_wellext_clk_bucketext2_zone")}});
    // The oil step left the still well showing, so the moving one is brought back here. It then
    // stays, which is why the second click on the bucket needs no swap of its own.
    s.begins = {Hide(kWellStatic), Show(kWell)};
    // After click_well the well goes on in end_bucket, the same sequence whose first frame the
    // step's looks name, so play and a restored room agree.
    s.unlock = [] {
      if (eng::Exists(kWell)) eng::O(kWell).play("end_bucket");
      FreeHanded();
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = ClickOn("clk_bucketext2", "wellext",
                     {.anim = kWell,
                      .seq = "get_bucket",
                      .sound = "aud_clk_bucketext2",
                      .looks = {Frame(kWell, "end2_bucket", 0), Appear("gfx_wellext_spokeext1"),
                                Appear("spr_wellext_bucketext_ghost"),
                                Alpha("spr_wellext_bucketext_ghost", 1), Delete("spr_lakeext_bucket_1"),
                                Alpha("spr_lakeext_bucket_2", 1), Alpha("spr_lakeext_spokeext1", 1)},
                      .opens = {On("spr_wellext_spokeext1"), Alpha("spr_wellext_spokeext1", 1)}});
    // As after the first click, the sequence started here matches the one named in the looks; a
    // change to one name needs the other.
    s.unlock = [] {
      if (eng::Exists(kWell)) eng::O(kWell).play("end2_bucket");
      FreeHanded();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // In play the room's own Spoke1 handles this event in its own order, so a change to what the
    // spoke leaves behind has to be made in both places.
    Step s = PickUp("get_spokeext1", "inv_spokeext", "wellext",
                    {.looks = {Appear("gfx_wellext_bucketext"), Alpha("gfx_wellext_bucketext", 1),
                               Hide("spr_wellext_anm_buckwater"), Delete("spr_wellext_bucketext_ghost"),
                               Delete("spr_lakeext_spokeext1")},
                     .opens = {On("spr_wellext_bucketext"), Alpha("spr_wellext_bucketext", 1)}});
    s.begins = {Tag("obj_wellext_obj_7436", "obj_7436"), Tag("obj_wellext_spokeext1_tr", "spokeext1_tr")};
    Collected(s, "ProcessGetSpokeextAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_bucketext", "inv_bucketext", "wellext", {.looks = {Delete("spr_lakeext_bucket_2")}}));
  return t;
}

// Each step leaves the doors on the first frame of the next one's sequence: the sketch leaves them
// at the start of use_key, and the key leaves them at the start of click_key. The last click opens
// the exit to the first floor.
Table DoorRows() {
  Table t = ZoomInTable(kRoom, "zz_towerdoorsext", "gzz_lakeext_towerdoorsext");
  {
    Step s = PickUp("get_sketchext1", "inv_sketchext", "towerdoorsext",
                    {.looks = {Frame(kDoors, "use_key", 0), Delete("spr_lakeext_sketchext1")},
                     .opens = {On("gfx_towerdoorsext_towerkeyext_zone")}});
    s.live = true;
    Collected(s, "ProcessGetSketchextAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(UseOn("use_towerkeyext", "inv_towerkeyext", "towerdoorsext",
                          {.anim = kDoors,
                           .seq = "use_key",
                           .sound = "aud_use_towerkeyext",
                           .looks = {Frame(kDoors, "click_key", 0)},
                           .opens = {On("gfx_towerdoorsext_clk_towerkeyext_zone")}}));
  {
    Step s = ClickOn("clk_towerkeyext", "towerdoorsext",
                     {.anim = kDoors,
                      .seq = "click_key",
                      .sound = "aud_clk_towerkeyext",
                      .looks = {Held(kDoors, "click_key"), Held("anm_lakeext_anm_doors_open", "doors_open")},
                      .opens = {Exit("grm_lakeext_firstfloorext")}});
    // The doors open in the room once the zoom-in has shut.
    s.then = {CloseZoomIn(0.51), Play{"anm_lakeext_anm_doors_open", "doors_open"}};
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmLakeext::RmLakeext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [] { SoundEnv("aud_lakeext_env"); }, [this] { Open(); }});
}

RmLakeext::~RmLakeext() = default;

void RmLakeext::Init() {
  // A new level load starts without a board, so the next LoadBoard makes a fresh one that reads
  // the saved state and binds its handlers again.
  board_.reset();
  InitZz();
  // Handlers must return a Value; the comma runs the call first and then yields an empty one.
  Def("win_signboardext_load", [this](const Args& a) -> Value { return LoadBoard(eng::Arg(a, 0).truthy()), Value(); });
  Def(kWin, [this](const Args&) -> Value { return BoardWin(), Value(); });
  Def("idle_signboardext", [this](const Args& a) -> Value { return Idle(eng::Arg(a, 0).str()), Value(); });
  Def("get_sketchext1", [this](const Args&) -> Value { return Sketch(), Value(); });
  Def("get_spokeext1", [this](const Args&) -> Value { return Spoke1(), Value(); });
  // Pick-ups in turned parents keep their look as the flight takes them out.
  for (const auto& [ev, sprite] : {std::pair{"get_spindleext", kSpindle},
                                   {"get_spokeext3", "spr_signboardext_spokeext3"},
                                   {"get_spokeext4", "spr_signboardext_spokeext4"}}) {
    // The loop's variables are gone when the event fires, so the handler keeps its own string
    // copies.
    const std::string e = ev, s = sprite;
    Def(e, [this, e, s](const Args&) -> Value { return kit_.GetTurned(e, s, "zz_signboardext"), Value(); });
  }
  kit_.Clear();
  kit_.Install(RoomRows);
  kit_.Install(SignRows);
  kit_.Install(WellRows);
  kit_.Install(DoorRows);
  // The board may not exist when the buttons are defined, so each button tests for it at the
  // press.
  kit_.DefButtons({{"zz_signboardext",
                    [this] {
                      if (BoardPlayable()) board_->Reset();
                    },
                    [this] {
                      if (BoardPlayable()) board_->Skip();
                    }}});
}

void RmLakeext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_towerdoorsext", "zz_wellext", "zz_signboardext"});
  SubroomTable* sign = ZoomIn("zz_signboardext");
  // Covers parts placed in an earlier visit or a saved game: the board then appears on its stops
  // at once. This runs at each opening, but a board already built is left as it is.
  sign->Def("PreOpen", [this](const Args&) -> Value {
    if (ld().CheckRequirements(Placed())) LoadBoard(false);
    return {};
  });
  // A timer that still exists means its spoke has not been handed over. Closing 5 seconds after
  // the drop finds only the second timer, since the first ended at 3.75. The timer is deleted
  // before its event is called, so it cannot hand the spoke over again.
  sign->Def("PreClose", [](const Args&) -> Value {
    for (const auto& [time, ev] : kSpokes)
      if (eng::Exists(SpokeTimer(ev))) {
        eng::O(SpokeTimer(ev)).del();
        eng::CallIf(kRoom, ev);
      }
    return {};
  });
}

void RmLakeext::Open() {
  // By the click, not the entry: the lean-in marks the entry before the
  // click, and a start between the two would leave the gates shut.
  if (!Done(kFirst) && !kit_.Running(kFirst)) eng::CallIf(kRoom, kFirst);
}

// Every call while unwon announces the game; the game is built once.
void RmLakeext::LoadBoard(bool slow) {
  if (!Done(kWin)) cmn().MiniGameShow({"signboardext"});
  // The board is stored before Build is called, because Build can win at once on a saved solved
  // state and BoardWin does nothing without a board.
  if (!board_) board_ = std::make_unique<Signboard>([this] { BoardWin(); });
  board_->Build(slow);
}

// The null test must come first. The last test keeps reset and skip out while the win is still
// running.
bool RmLakeext::BoardPlayable() const { return board_ && board_->built() && board_->playable() && !kit_.Running(kWin); }

// The win's begin handler acts only once the win is marked: in play the
// puzzle's zone stays until the next level load.
void RmLakeext::BoardWin() {
  // Both the board's callback and the win event lead here, so a call without a board, or one whose
  // claim fails, ends before anything moves.
  if (!board_ || !kit_.Claim(kWin)) return;
  kit_.Hold(kWin);
  // The jaws are widest at 0.5 seconds, the moment the spindle leaves them, and shut again at 1,
  // when the win is finished.
  Anim("spr_signboardext_board4_tr_mouth_up", eng::ch::kAngle, {{0, 0, {0}}, {0.5, 0, {0.4}}, {1, 0, {0}}});
  Anim("spr_signboardext_board3_tr_mouth_down", eng::ch::kAngle, {{0, 0, {0}}, {0.5, 0, {-0.4}}, {1, 0, {0}}});
  ld().StartTimer(0.5, [] {
    TurnAsIn(kSpindle, "zz_signboardext");
    cmn().CallEventHandler("get_spindleext");
  });
  ld().StartTimer(1, [this] {
    // The spindle flew in half way through the win: it is marked with it.
    cmn().SetEventDone("get_spindleext");
    // The win is finished before the board is told of its end. The board is tested again because
    // Init drops it at a level load, which may fall within this second.
    kit_.Finish(kWin);
    if (board_) board_->WinEnded();
  });
  WinButtons("signboardext", false);
}

void RmLakeext::Idle(const std::string& remark) {
  // Only while the input was free: a swing never runs twice at once.
  SharedLock lock = TakeShared();
  // A call that did not get a fresh lock stops here, before any sound or swing.
  if (!lock->fresh()) return;
  Sfx("aud_xx_metal20");
  const std::pair<const char*, double> swings[] = {
      {"obj_signboardext_board2_tr_head", 0.05}, {"spr_signboardext_board4_tr_mouth_up", 0.13},
      {"spr_signboardext_board3_tr_mouth_down", -0.13}, {"obj_signboardext_board7_tr", -0.7},
      {"spr_signboardext_wing", 0.47}, {"obj_signboardext_board1_tr", -0.8}, {"spr_signboardext_paw", -0.4}};
  for (const auto& [obj, peak] : swings) Anim(obj, eng::ch::kAngle, {{0, 0, {0}}, {0.25, 0, {peak}}, {0.5, 0, {0}}});
  // The timer's copy keeps the lock for as long as the swings last. It is released before the
  // remark is shown; an empty remark shows nothing.
  ld().StartTimer(0.5, [remark, lock] {
    lock->Release();
    if (!remark.empty()) ld().ShowBbt(remark);
  });
}

// The sketch comes off the door and flies in at the end of its sequence.
void RmLakeext::Sketch() {
  const std::string ev = "get_sketchext1";
  // A repeated click fails the claim, so the begin handler and the sequence run once for the
  // pick-up.
  if (!kit_.Claim(ev)) return;
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  Sfx("aud_clk_sketchext1");
  ld().AnimPlay(kDoors, "get_scetch", [this, ev] {
    const std::string sketch = "spr_towerdoorsext_sketchext1";
    // The sketch is turned and scaled before the inventory handler runs, so the flight starts from
    // the look it had on the door. Finish comes last and ends what Hold began above.
    TurnAsIn(sketch, "zz_towerdoorsext");
    if (eng::Exists(sketch)) eng::O(sketch).scale(1.13);
    cmn().CallEventHandler(ev + "_inv");
    kit_.Finish(ev);
  });
}

// The spoke's own order: the bucket shows at once, the water only after a
// level load.
void RmLakeext::Spoke1() {
  const std::string ev = "get_spokeext1";
  if (Done(ev) || kit_.Running(ev)) return;
  // Marking the event first makes any repeated call stop at the test above, even while the steps
  // below are still running.
  cmn().SetEventDone(ev);
  kit_.CloseIfComplete(ev);
  kit_.Beg(ev);
  kit_.Inv(ev);
  Apply({Appear("spr_wellext_bucketext"), Alpha("spr_wellext_bucketext", 1), Delete("spr_wellext_bucketext_ghost")});
  kit_.Logic(ev);
  Apply({Delete("spr_lakeext_spokeext1"), Appear("gfx_wellext_bucketext"), Alpha("gfx_wellext_bucketext", 1)});
}

}  // namespace game
