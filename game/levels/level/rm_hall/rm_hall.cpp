/*
 * Describes the hall and its five zoom-ins as tables of steps and adds what the tables can't
 * express. The lock game in doors_ is built by LoadDoors, at the first opening of the room doors'
 * zoom-in or when the chalk is used, and its win opens the cabinet exit. That exit has its own
 * hover and press handlers, which share crutch_. Events from other places reach the hall through
 * React and change its look. Init must run before the rest, since it clears the kit, installs the
 * tables and defines the functions that steps call by name.
 */
#include "game/levels/level/rm_hall/rm_hall.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_hall";
constexpr const char* kCabinetDoors = "anm_hall_anm_doors_cabinet_hol";
constexpr const char* kCabinetExit = "grm_hall_cabinet";
constexpr const char* kTruck = "anm_hall_anm_truck";
constexpr const char* kRightDoor = "anm_hall_anm_door_balcony1_right";
constexpr const char* kLeftDoor = "anm_hall_anm_door_balcony_left";
constexpr const char* kFly = "anm_floorzz_anm_floorzz_flyamulet";
constexpr const char* kFresh = "anm_floorzz_anm_floorzz_freshamulet";
constexpr const char* kFlower = "anm_floorzz_anm_floorzz_floweramulet";
constexpr const char* kPut = "anm_truck_anm_put_hol";
constexpr const char* kKey = "anm_balconydoors_anm_key";
constexpr const char* kDoorsZone = "gfx_roomdoors_win_roomdoors_zone";
constexpr const char* kDoorsZoom = "obj_roomdoors_win_roomdoors_zoom";
constexpr const char* kChalk = "spr_hall_anm_doors_chalk";
constexpr const char* kPen = "anm_roomdoors_anm_openpen";


// One of the amulet's three pieces, in any order: the last one opens it.
Step Mosaic(const std::string& piece, const std::string& anim, const std::string& seq, const std::string& mark) {
  // The event names are spelled out once, and the piece's own is left out. For mosaicbird this
  // leaves use_mosaicberries and use_mosaicflower, the two that must be done before the opening
  // can play.
  const std::vector<std::string> all = {"use_mosaicbird", "use_mosaicberries", "use_mosaicflower"};
  std::vector<std::string> others;
  for (const std::string& e : all)
    if (e != "use_" + piece) others.push_back(e);
  Step s = UseOn("use_" + piece, "inv_" + piece, "floorzz",
                 {.anim = anim,
                  .seq = seq,
                  .sound = "aud_use_" + piece + "_hall",
                  .looks = {Held(anim, seq), Alpha(mark, 1)},
                  .opens = {On("gho_hall_floormosaic")}});
  s.needs = Requirements(others);
  s.joint = {Delete(kFresh), Delete(kFlower), Held(kFly, "openamulet")};
  // The same ending is given twice: joint holds it as a settled look, and this play is the
  // animation that leads there, on the condition that the other two pieces are in. Both delete the
  // two other overlays and let kFly show the opening, whichever piece came last, so a change to
  // one has to be made in the other.
  Play open{kFly, "openamulet", "", Requirements(others), {}, [] { Apply({Delete(kFresh), Delete(kFlower)}); }};
  s.then = {std::move(open)};
  return s;
}

std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  rm.steps.push_back(ClickOn("clk_touchtruck", "hall", {.sound = "aud_clk_touchtruck_hall"}));

  // The mermaid's removal turns on the zone for the blazon part, and the placed part turns on the
  // gate to the blazon game.
  Table blazon = ZoomInTable(kRoom, "zz_blazonzz", "gzz_hall_blazonzz");
  blazon.steps.push_back(PickUp("get_mermaid", "inv_mermaid", "blazonzz",
                                {.looks = {Input("obj_blazonzz_hh_shields", true),
                                           Delete("spr_blazonzz_mermaid_sh"), Delete("spr_hall_mermaid")},
                                 .opens = {On("gfx_blazonzz_blazonpart_zone")}}));
  {
    Step s = UseOn("use_blazonpart", "inv_blazonpart", "blazonzz",
                   {.anim = "anm_blazonzz_anm_shields",
                    .seq = "1",
                    .sound = "aud_use_blazonpart_hall",
                    .looks = {Held("anm_blazonzz_anm_shields", "1"), Alpha("spr_hall_zz_blazonzz_tr", 1)},
                    .opens = {On("gmg_hall_blazon")}});
    // The finished blazon leads straight into its game as the zoom-in shuts.
    s.follow = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown("gmg_hall_blazon");
    };
    blazon.steps.push_back(std::move(s));
  }

  // The dagger uncovers the portrait, and lifting the portrait turns on the three mosaic zones
  // together. From there the order is the player's choice.
  Table floor = ZoomInTable(kRoom, "zz_floorzz", "gzz_hall_floorzz");
  floor.steps.push_back(
      UseOn("use_dagger", "inv_dagger", "floorzz",
            {.anim = "anm_floorzz_anm_floorzz_dager",
             .seq = "dager",
             .sound = "aud_use_dagger",
             .looks = {Held("anm_floorzz_anm_floorzz_dager", "dager"), Alpha("spr_hall_carpet_tr", 0),
                       Alpha("spr_hall_carpet_tr2", 1), Input("obj_floorzz_anm_hh", false)},
             .opens = {On("spr_floorzz_osvaldportrait")}}));
  floor.steps.push_back(
      PickUp("get_osvaldportrait", "inv_osvaldportrait", "floorzz",
             {.looks = {Delete("spr_floorzz_shadow_osvaldportrait"), Delete("spr_hall_poortait")},
              .opens = {On("gfx_floorzz_mosaicbird_zone"), On("gfx_floorzz_mosaicberries_zone"),
                        On("gfx_floorzz_mosaicflower_zone")}}));
  floor.steps.push_back(Mosaic("mosaicbird", kFly, "flyamulet", "spr_hall_ho_floormosaic_fly"));
  floor.steps.push_back(Mosaic("mosaicberries", kFresh, "freshamulet", "spr_hall_ho_floormosaic_cover"));
  floor.steps.push_back(Mosaic("mosaicflower", kFlower, "floweramulet", "spr_hall_ho_floormosaic_flower"));
  // Has to follow the three pushes above, since it picks these steps out of floor.steps by name.
  Either(floor.steps, {"use_mosaicbird", "use_mosaicberries", "use_mosaicflower"});

  Table truck = ZoomInTable(kRoom, "zz_truck", "gzz_hall_truck");
  truck.steps.push_back(PickUp("get_pommel", "inv_pommel", "truck",
                               {.looks = {Delete("spr_truck_pommel_sh"), Delete("spr_hall_pommel")}}));
  {
    Step s = UseOn("use_goldenwheel", "inv_goldenwheel", "truck",
                   {.anim = kPut,
                    .seq = "put",
                    .sound = "aud_use_goldenwheel_hall",
                    .looks = {Held(kPut, "put"), Input("obj_truck_put1", true), Frame(kTruck, "truck2", 0)},
                    .opens = {On("gfx_truck_cog_zone")}});
    // The same input switch stands in the looks. Here it is made before go lets the step run on,
    // so the part is already switched on while the wheel is being put in.
    s.prelude = [](std::function<void()> go) {
      Apply(Input("obj_truck_put1", true));
      go();
    };
    truck.steps.push_back(std::move(s));
  }
  {
    // The truck rolls aside in the hall once its zoom-in has shut; the
    // touch zone's event goes with it, its zone left as it is.
    Step s = UseOn("use_cog", "inv_cog", "truck",
                   {.anim = kPut,
                    .seq = "put2",
                    .sound = "aud_use_cog_hall",
                    .looks = {Held(kPut, "put2"), Held(kTruck, "truck_final"),
                              Input("obj_anm_hall_truck_hh", true), Input("obj_anm_doors_cabinet_hol", true),
                              Hide("gzz_hall_truck"), Input("gzz_hall_truck", false)},
                    .opens = {On("gzz_hall_roomdoors")}});
    // The callback before the shutting sets the truck to frame 0 of truck_final. The hall then
    // comes into view with the truck at the start of its roll, and the play that follows begins
    // from there. The looks hold the last frame instead, for a hall where this is already over.
    Play shut = CloseZoomIn(0.51);
    shut.before = [] {
      Apply({Input("obj_anm_doors_cabinet_hol", true), Frame(kTruck, "truck_final", 0)});
    };
    s.then = {shut, Play{kTruck, "truck_final"}};
    s.also_done = {"clk_touchtruck"};
    truck.steps.push_back(std::move(s));
  }

  Table balcony = ZoomInTable(kRoom, "zz_balconydoors", "gzz_hall_balconydoors");
  {
    Step s = PickUp("get_blazonpart3", "inv_blazonpart", "balconydoors");
    s.begins = {Delete("spr_balconydoors_blazonpart3_sh")};
    Collected(s, "ProcessGetBlazonpartAll");
    balcony.steps.push_back(std::move(s));
  }
  // The key only turns on the touch zone. The turning itself is the next step, whose action is
  // KeyTouch.
  balcony.steps.push_back(UseOn("use_triplekey", "inv_triplekey", "balconydoors",
                                {.anim = kKey,
                                 .seq = "key",
                                 .sound = "aud_use_triplekey_hall",
                                 .looks = {Held(kKey, "key")},
                                 .opens = {On("gfx_balconydoors_clk_triplekeytouch_zone")}}));
  {
    // The action is the room's own (KeyTouch); the table gives its handlers.
    Step s = ClickOn("clk_triplekeytouch", "balconydoors",
                     {.anim = kKey,
                      .seq = "key1",
                      .sound = "aud_clk_triplekeytouch_hall",
                      .looks = {Held(kRightDoor, "door_balcony1_right"),
                                Frame(kLeftDoor, "door_balcony_left", 0), Exit("grm_hall_balcony")}});
    // The right door swings in the hall behind the zoom-in, which shuts last.
    s.before_unlock = [] {
      if (eng::Exists(kRightDoor)) eng::O(kRightDoor).play("door_balcony1_right");
    };
    balcony.steps.push_back(std::move(s));
  }

  Table doors = ZoomInTable(kRoom, "zz_roomdoors", "gzz_hall_roomdoors");
  {
    // Taking the figurine also turns on the chalk's zone, so the lock can't be chalked before this
    // pick-up.
    Step s = PickUp(
        "get_magfigurine2", "inv_magfigurine", "roomdoors",
        {.looks = {Input("obj_roomdoors_handle_idle", true)}, .opens = {On("gfx_roomdoors_chulk_zone")}});
    s.begins = {Delete("spr_hall_mage_2")};
    Collected(s, "ProcessGetMagfigurineAll");
    doors.steps.push_back(std::move(s));
  }
  {
    // The chalk arms the lock's mini-zoom and opens it at once.
    Step s = UseOn("use_chulk", "inv_chulk", "roomdoors",
                   {.anim = "anm_roomdoors_anm_chalk",
                    .seq = "chalk",
                    .sound = "aud_use_chulk_hall",
                    .looks = {Held("anm_roomdoors_anm_chalk", "chalk"), Delete("obj_hall_anm_doors_chalk")},
                    .opens = {On(kDoorsZone)}});
    s.after_logic = [] { ld().mmgZoomInit("win_roomdoors"); };
    // The load goes before the press, so that the lock exists when its zoom opens. If the zoom-in
    // has already built it, LoadDoors keeps that one and only runs its Loader again.
    s.follow = [] {
      eng::CallIf(kRoom, "win_roomdoors_load");
      Press(kDoorsZone);
    };
    doors.steps.push_back(std::move(s));
  }
  {
    Step s = WinOf(
        "win_roomdoors", "roomdoors",
        {.looks = {Hide("gzz_hall_roomdoors"), Input("gzz_hall_roomdoors", false),
                   Frame(kCabinetDoors, "doors_cabinet_grm_open", 0), Delete(kChalk), Held(kPen, "openpen")},
         .opens = {Exit(kCabinetExit)}});
    // The lock's own glow was its win sound: the step and its buttons go
    // without a second one, its mini-zoom shuts.
    s.sound = kSilent;
    // The chalk arms the game: a won lock tells a damaged chalk done.
    s.needs = Requirements("use_chulk");
    s.prelude = [](std::function<void()> go) {
      WinButtons("roomdoors", true, kDoorsZoom);
      go();
    };
    // The chalk drawing is deleted just before the pen's sequence starts, so the two aren't seen
    // together.
    Play pen{kPen, "openpen", "aud_opn_door3"};
    pen.before = [] { Apply(Delete(kChalk)); };
    // The order matters: a pause of half a second, the pen opening in the zoom-in, the zoom-in
    // shutting, and only then the cabinet doors, which stand in the hall and would otherwise open
    // behind the zoom-in.
    s.then = {Pause(0.5), pen, CloseZoomIn(0.5), Play{kCabinetDoors, "doors_cabinet_open"}};
    doors.steps.push_back(std::move(s));
  }
  return MoveTables(rm, blazon, floor, truck, balcony, doors);
}

// Another place's event changes the hall's look at its next entry.
void React(const std::string& event, std::function<void()> f) { cmn().AddSubscriber(event, std::move(f), kRoom); }

// The gate closes only when both rewards are taken. Each of the two events calls this, and the one
// that comes second passes the test, so their order is free.
void BlazonGate() {
  if (Done("get_goldenwheel") && Done("get_signet")) Apply({Hide("gmg_hall_blazon"), Input("gmg_hall_blazon", false)});
}

}  // namespace

RmHall::RmHall() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmHall::~RmHall() = default;

// Dropping the lock makes LoadDoors build a new one for this level load, and crutch_ is cleared so
// that a press from before can't swallow the first closing of the exit doors.
void RmHall::Init() {
  doors_.reset();
  crutch_ = false;
  DefineZoomIns();
  DefineActions();
  kit_.Clear();
  kit_.Install(Tables);
  React("win_floormosaic", [] {
    // The scene's reward takes its gate away; what still stands closes.
    if (Done("win_floormosaic") && eng::Exists("gho_hall_floormosaic"))
      Apply({Hide("gho_hall_floormosaic"), Input("gho_hall_floormosaic", false)});
  });
  React("win_blazon", [] {
    if (!Done("win_blazon")) return;
    Apply({Alpha("spr_hall_mg_opencap", 1), Delete("spr_hall_mg_blazonzz_tr"), Delete("spr_hall_zz_blazonzz_tr"),
           Delete("spr_hall_mg_cap")});
  });
  React("get_goldenwheel", [] {
    BlazonGate();
    Apply(Delete("spr_hall_goldenwheel"));
  });
  React("get_signet", [] {
    BlazonGate();
    Apply(Delete("spr_hall_signet"));
  });
  // Both events lead to the same picture, the left door held in its opened pose, so it does no
  // harm if both arrive.
  for (const char* ev : {"use_flaregun", "use_flaregun_end"})
    React(ev, [] { Apply(Held(kLeftDoor, "door_balcony_left")); });
  // Until the zoom-in is first opened or the chalk used, doors_ is empty. The built() test also
  // covers a lock object that exists but isn't set up yet.
  kit_.DefButtons({{"zz_roomdoors",
                    [this] {
                      if (doors_ && doors_->built()) doors_->Choose(Choice::Reset);
                    },
                    [this] {
                      if (doors_ && doors_->built()) doors_->Choose(Choice::Skip);
                    }}});
}

// All five zoom-ins are fetched, but only the one with the lock gets a handler. PreOpen calls
// LoadDoors at each opening, so the Loader runs every time while the building happens once.
void RmHall::DefineZoomIns() {
  if (!Subroom::Get()) return;
  for (const std::string zz : {"zz_roomdoors", "zz_balconydoors", "zz_truck", "zz_floorzz", "zz_blazonzz"}) {
    SubroomTable* t = ZoomIn(zz);
    // The lock is built at the first opening of its zoom-in, chalked or not.
    if (zz == "zz_roomdoors") t->Def("PreOpen", [this](const Args&) -> Value { return LoadDoors(), Value(); });
  }
}

void RmHall::DefineActions() {
  Def("win_roomdoors_load", [this](const Args&) -> Value { return LoadDoors(), Value(); });
  Def("clk_triplekeytouch", [this](const Args&) -> Value { return KeyTouch(), Value(); });
  // The exit's own hover and press, bound by the scene on "grm_hall_cabinet".
  const std::string exit_op = "grm_";
  Def(exit_op + "menter", [this](const Args&) -> Value {
    ld().ShCur(CURSOR_UP);
    // Entering plays the opening and leaving plays the closing, both through AnimReverse, so a
    // quick pass of the mouse turns the doors around halfway instead of making them jump.
    AnimReverse(kCabinetDoors, "doors_cabinet_grm_open");
    // The popup gets the last part of the divided exit name. The test for an empty list below is
    // needed because back() on an empty vector is undefined.
    const std::vector<std::string> words = ld().StringDivide(kCabinetExit);
    if (CommonImpl* impl = CommonImpl::Get(); impl && !words.empty()) impl->PopupShow(words.back());
    return {};
  });
  Def(exit_op + "mleave", [this](const Args&) -> Value {
    if (CommonImpl* impl = CommonImpl::Get()) impl->PopupHide();
    ld().ShCur(CURSOR_DEFAULT);
    // A press sets the flag, so the next leave event skips the closing and the doors stay open
    // while the player goes through. That leave also clears it, and later ones close the doors
    // again.
    if (crutch_)
      crutch_ = false;
    else
      AnimReverse(kCabinetDoors, "doors_cabinet_grm_close");
    return {};
  });
  Def(exit_op + "mdown", [this](const Args&) -> Value {
    crutch_ = true;
    if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kCabinetExit);
    return {};
  });
}

// Starts seq at the point that mirrors the sequence now showing. With frames at 10 and the opening
// stopped at frame 3, the closing starts at frame 7, that is, nearly closed. This relies on the
// two sequences being mirror images of about that length. With no sequence, or with seq itself
// showing, there is nothing to mirror and it plays from the start.
void RmHall::AnimReverse(const std::string& obj, const std::string& seq, int frames) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  const std::string current = o.seq();
  if (current.empty() || current == seq) {
    o.play(seq);
    return;
  }
  o.play_from(seq, frames - o.frame());
}

// The lock is built once after each Init, but its Loader runs on every call, from the zoom-in's
// PreOpen as well as from the chalk step.
void RmHall::LoadDoors() {
  if (!doors_) doors_ = std::make_unique<RoomDoors>();
  doors_->Loader();
}

// The key turns and the door opens in the zoom-in; once marked, the right
// door swings in the hall behind it, and the zoom-in shuts last.
void RmHall::KeyTouch() {
  const std::string ev = "clk_triplekeytouch";
  // Claiming comes before anything is played or called, so a refused touch leaves no trace.
  if (!kit_.Claim(ev)) return;
  // This function stands in for the table's usual action, so it has to call the step's opening
  // handler itself.
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  Sfx("aud_clk_triplekeytouch_hall");
  // The two animations are nested so that the door starts only when the key has turned. Finish
  // comes in the inner callback, after the door, and ends what Hold began; calling it earlier
  // would let the zoom-in shut over a moving door.
  ld().AnimPlay(kKey, "key1", [this, ev] {
    ld().AnimPlay("anm_balconydoors_hh_door", "open_door", [this, ev] { kit_.Finish(ev); });
  });
}

void RmHall::PreOpen() {
  SoundEnv("aud_hall_env");
  // Going through the exit skips the closing because of crutch_, so the doors may still stand open
  // from the last visit. Once the lock is won, each entry stops them and puts them on the first
  // frame of the opening, which is where the exit's hover starts.
  if (Done("win_roomdoors") && eng::Exists(kCabinetDoors)) {
    eng::O(kCabinetDoors).stop();
    eng::O(kCabinetDoors).set_frame("doors_cabinet_grm_open", 0);
  }
}

void RmHall::Open() { kit_.Enter("opn_hall", kRoom); }

}  // namespace game
