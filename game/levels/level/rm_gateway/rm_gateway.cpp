/*
 * Describes the gateway as tables of steps, one for the room and four for its zooms, and hands
 * them to the kit, which looks steps up by event name. A step gives its animation, its final looks
 * and the objects it opens, and that chain sets the order of play. Items cross between zooms: the
 * coach's carpenter item goes into the store, and the store's wrench goes to the fountain. The
 * weights game is an object of its own, dropped by Init and built when first needed, so code that
 * reaches for weights_ has to allow for null.
 */
#include "game/levels/level/rm_gateway/rm_gateway.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_gateway";
constexpr const char* kFountain = "anm_fontain_anm";
constexpr const char* kValveDop = "anm_fontain_anm_valve_dop";
constexpr const char* kWater = "anm_gateway_anim_static_water";
constexpr const char* kStoreZone = "gfx_store_win_store_zone";

// The flag belongs to the platform, so it outlives the zoom. PreOpen and win_store_start switch it
// off for the weights game; PreClose and the win switch it back on. A new way out of the game has
// to do the same.
void TouchDrag(bool on) { eng::E().platform().touch_drag = on; }

// The filled bucket under the spout, once the valve and the bucket are both
// in: the same look whichever of the two comes last.
void FullBucket() {
  // Reached from the after_end of use_valve or use_emptybucket, whichever finds the other done.
  // With the bucket already taken, the fountain gets the same held pose that get_bucket sets.
  Apply({Delete("spr_gateway_f_bucket"), Alpha("spr_gateway_f_full_bucket", 1)});
  if (Done("get_bucket"))
    Apply(Held(kFountain, "valve"));
  else
    Apply(Frame(kFountain, "valve_end", 0));
}

// An object named in one step's opens is what a later step picks up, clicks or uses, so a renamed
// object has to change in both places.
std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));

  Table store = ZoomInTable(kRoom, "zz_store", "gzz_gateway_store");
  // Taking the netting opens the handle zone, so it comes before use_handle.
  store.steps.push_back(PickUp("get_netting", "inv_netting", "store",
                               {.looks = {Delete("spr_store_netting_sh"), Delete("spr_gateway_net")},
                                .opens = {On("gfx_store_handle_zone")}}));
  store.steps.push_back(
      UseOn("use_handle", "inv_handle", "store",
            {.anim = "anm_store_anm_use_handle",
             .seq = "use_handle",
             .sound = "aud_use_handle_gateway",
             .looks = {Held("anm_store_anm_use_handle", "use_handle"), Delete("spr_gateway_zz_store_close"),
                       Alpha("spr_gateway_zz_store_open_add", 1)},
             .opens = {On("spr_store_brokenboltcutterpart"), On("spr_store_emptybucket"),
                       On("gfx_store_carpenter_zone")}}));
  store.steps.push_back(PickUp("get_brokenboltcutterpart", "inv_brokenboltcutterpart", "store",
                               {.looks = {Delete("spr_store_brokenboltcutterpart_sh"),
                                          Delete("spr_store_brokenboltcutterpart_sh_sh")}}));
  store.steps.push_back(
      PickUp("get_emptybucket", "inv_emptybucket", "store",
             {.looks = {Delete("spr_store_emptybucket_sh"), Delete("spr_gateway_emptybucket")}}));
  {
    // Leads straight into the weights game: the step opens the game's zone, prepares its small
    // zoom with mmgZoomInit, and follow then calls win_store_start, which loads the weights and
    // presses that zone.
    Step s = UseOn("use_carpenter", "inv_carpenter", "store",
                   {.anim = "anm_store_anm_useuse",
                    .seq = "useuse",
                    .sound = "aud_carpenter_gateway",
                    .looks = {Held("anm_store_anm_useuse", "useuse")},
                    .opens = {On(kStoreZone)}});
    // The plate, not the overlay behind it, takes the clicks on the rack.
    s.after_end = [] {
      if (!eng::Exists("spr_store_mmg_back")) return;
      eng::O("spr_store_mmg_back").on(eng::Ev::Down, [] {}).on(eng::Ev::Enter, [] {}).rect(-131, -191, 375, 382);
    };
    s.after_logic = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->mmgZoomInit("win_store");
    };
    // The store zoom was opened before the carpenter was used, so its PreOpen loaded no weights;
    // this call makes up for that.
    s.follow = [] { eng::CallIf(kRoom, "win_store_start"); };
    store.steps.push_back(std::move(s));
  }
  {
    // The table's half of the win. StoreWeights::WinSequence claims, holds and finishes the step
    // under this same event name, so the name has to match in both files.
    Step s;
    s.event = "win_store";
    s.form = Form::Win;
    s.zone = kStoreZone;
    // With their input off, the weights can't be dragged once the game is won.
    for (const char* weight : {"obj_store_weight_1", "obj_store_weight_2", "obj_store_weight_3", "obj_store_weight_4",
                               "obj_store_weight_5"})
      s.looks.push_back(Input(weight, false));
    // The win's animation leaves the door slid aside but still showing; this look takes it away.
    s.looks.push_back(Hide("spr_store_mmg_door"));
    s.opens = {On("spr_store_wrench")};
    // The door swung open, the wrench comes and the game's small zoom goes.
    s.chained = {"get_wrench"};
    // Chained before the unlock, the wrench arrives while input is still held, so no click can
    // fall between the win and the pickup.
    s.chain_at = ChainAt::BeforeUnlock;
    s.before_unlock = [] { CloseGameZoom("obj_store_win_store_zoom"); };
    store.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_wrench", "inv_wrench", "store", {.looks = {Delete("spr_store_wrench_sh")}});
    // The win closes the small zoom as well, so it may be gone by the time this runs.
    s.follow = [] {
      if (eng::Exists("obj_store_win_store_zoom")) Fade("obj_store_win_store_zoom", 1, 0, 0.3);
    };
    store.steps.push_back(std::move(s));
  }

  Table coach = ZoomInTable(kRoom, "zz_coach", "gzz_gateway_coach");
  {
    // This rose and get_rose4 at the fountain give the same inventory item and name the same
    // handler, so the two have to stay in step.
    Step s = PickUp("get_rose3", "inv_rose", "coach",
                    {.looks = {Delete("spr_coach_rose3_sh"), Delete("spr_gateway_zz_c_rose")}});
    Collected(s, "ProcessGetRoseAll");
    coach.steps.push_back(std::move(s));
  }
  // The carpenter item lies behind this step, so the store's weights game can't be reached until
  // the horse has been used.
  coach.steps.push_back(
      UseOn("use_goldhorse", "inv_goldhorse", "coach",
            {.anim = "anm_coach_anm_use_horse",
             .seq = "use_horse",
             .sound = "aud_goldhorse_gateway",
             .looks = {Held("anm_coach_anm_use_horse", "use_horse"), Alpha("spr_gateway_coach_opendoor", 1),
                       Delete("spr_gateway_coach_closedoor")},
             .opens = {On("spr_coach_carpenter"), On("spr_coach_oil")}}));
  coach.steps.push_back(
      PickUp("get_carpenter", "inv_carpenter", "coach",
             {.looks = {Delete("spr_coach_carpenter_sh"), Delete("spr_gateway_carpenter")}}));
  coach.steps.push_back(PickUp("get_oil", "inv_oil", "coach",
                               {.looks = {Delete("spr_coach_oil_sh"), Delete("spr_gateway_oil")}}));
  // The diamond takes two steps on one animation object: placing it plays diamond_use and opens
  // the touch zone, then a click there plays diamond_click and opens the feather. Each step holds
  // its own sequence.
  coach.steps.push_back(UseOn("use_diamond", "inv_diamond", "coach",
                              {.anim = "anm_coach_anm_use_diamond",
                               .seq = "diamond_use",
                               .sound = "aud_use_diamond_gateway",
                               .looks = {Held("anm_coach_anm_use_diamond", "diamond_use")},
                               .opens = {On("gfx_coach_clk_diamondtouch_zone")}}));
  coach.steps.push_back(ClickOn(
      "clk_diamondtouch", "coach",
      {.anim = "anm_coach_anm_use_diamond",
       .seq = "diamond_click",
       .sound = "aud_clk_diamondtouch_gateway",
       .looks = {Held("anm_coach_anm_use_diamond", "diamond_click"), Show("spr_gateway_coach_openbox"),
                 Alpha("spr_gateway_coach_openbox", 1), Delete("spr_gateway_coach_closebox")},
       .opens = {On("spr_coach_feather")}}));
  coach.steps.push_back(
      PickUp("get_feather", "inv_feather", "coach",
             {.looks = {Hide("spr_coach_feather_sh"), Tag("obj_coach_feather_dop", "feather"),
                        Delete("spr_gateway_feather")}}));

  Table fontain = ZoomInTable(kRoom, "zz_fontain", "gzz_gateway_fontain");
  {
    Step s = PickUp("get_rose4", "inv_rose", "fontain",
                    {.looks = {Delete("spr_fountain_rose_shadow"), Delete("spr_gateway_zz_f_rose")}});
    Collected(s, "ProcessGetRoseAll");
    fontain.steps.push_back(std::move(s));
  }
  {
    // The wrench's animation object is deleted at the end, and the bolt follows through the chain
    // without a click of its own.
    Step s = UseOn("use_wrench_fontain", "inv_wrench", "fontain",
                   {.anim = "anm_fontain_anm_wrench",
                    .seq = "wrench",
                    .sound = "aud_use_wrench_gateway",
                    .looks = {Delete("anm_fontain_anm_wrench")},
                    .opens = {On("spr_fontain_bolt")}});
    s.chained = {"get_bolt"};
    fontain.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_bolt", "inv_bolt", "fontain", {.looks = {Delete("spr_gateway_zz_bolt")}});
    // Puts the bolt on show at full alpha, so the pickup has something visible to start from.
    s.poses = {On("spr_fontain_bolt"), Alpha("spr_fontain_bolt", 1)};
    fontain.steps.push_back(std::move(s));
  }
  // Shared by use_valve and use_emptybucket, which also open the same bucket. Whichever comes
  // first leaves it closed, and the second opens it, so the bucket can be taken only when both are
  // done.
  const Requirements both(std::vector<std::string>{"use_valve", "use_emptybucket"});
  {
    // With the bucket in, the valve's double turns first, then the spout.
    Step s = UseOn("use_valve", "inv_valve", "fontain", {.sound = "aud_use_valve_gateway"});
    const Requirements bucket("use_emptybucket");
    // The fourth field names what must be done for the play to run, the fifth what must not be.
    // Bucket first, then valve: dop and spout run. Valve first: turn and settle run. Both branches
    // remove the valve's double, so neither order leaves it behind.
    Play dop{kValveDop, "valve", "", bucket, {}, {}, 0};
    Play spout{kFountain, "valve3", "", bucket, {}, [] { Apply(Delete(kValveDop)); }, 0};
    Play turn{kFountain, "valve", "", {}, bucket, {}, 0};
    Play settle{kFountain, "valve_stat0", "", {}, bucket, [] { Apply(Delete(kValveDop)); }, 0};
    s.then = {std::move(dop), std::move(spout), std::move(turn), std::move(settle)};
    s.looks = {Alpha("spr_gateway_zz_handle", 1)};
    // With the bucket in place the fountain ends on the filled bucket and the water goes. Without
    // it the water and the spout loop until use_emptybucket deletes the water and moves the
    // fountain on.
    s.after_end = [] {
      if (Done("use_emptybucket")) {
        FullBucket();
        Apply(Delete(kWater));
        return;
      }
      Loop(kWater, "static_water");
      Loop(kFountain, "valve_stat1");
    };
    s.needs = both;
    s.opens = {On("spr_fontain_bucket")};
    fontain.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_emptybucket", "inv_emptybucket", "fontain", {.sound = "aud_use_emptybucket_gateway"});
    // The valve's state picks the sequence.
    s.then = {{kFountain, "valve_stat_2", "", Requirements("use_valve"), {}, {}, 0},
              {kFountain, "valve2", "", {}, Requirements("use_valve"), {}, 0}};
    s.looks = {Delete(kWater)};
    s.after_end = [] {
      // Without the valve the bucket stays empty and the fountain holds valve2, until use_valve's
      // after_end calls FullBucket.
      if (Done("use_valve"))
        FullBucket();
      else
        Apply({Alpha("spr_gateway_f_bucket", 1), Held(kFountain, "valve2")});
    };
    s.needs = both;
    s.opens = {On("spr_fontain_bucket")};
    fontain.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_bucket", "inv_bucket", "fontain", {.looks = {Delete("spr_gateway_f_full_bucket")}});
    s.poses = {Held(kFountain, "valve")};
    fontain.steps.push_back(std::move(s));
  }

  Table house = ZoomInTable(kRoom, "zz_house", "gzz_gateway_house");
  {
    Step s = PickUp("get_lantern", "inv_lantern", "house",
                    {.looks = {Delete("spr_house_lantern_sh"), Delete("spr_house_lamp_tr"),
                               Delete("spr_gateway_zz_lamp")},
                     .opens = {On("gfx_house_guardkey_zone")}});
    // A compound item: opened by a click in the bar, never dragged.
    s.inv = [] { NotDraggable("inv_lantern", "spr_house_lantern"); };
    s.follow = [] { ld().ShowBbt("after_latern"); };
    house.steps.push_back(std::move(s));
  }
  // The key also takes two steps: placing it opens the zone that clk_guarkeyrot clicks to turn it.
  house.steps.push_back(UseOn("use_guardkey", "inv_guardkey", "house",
                              {.anim = "anm_house_anm",
                               .seq = "use_key",
                               .sound = "aud_use_guardkey_gateway",
                               .looks = {Held("anm_house_anm", "use_key")},
                               .opens = {On("gfx_house_clk_guarkeyrot_zone")}}));
  {
    // The house closes before the doors fade, complete or not.
    Step s = ClickOn("clk_guarkeyrot", "house",
                     {.anim = "anm_house_anm", .seq = "click_key", .sound = "aud_clk_guardkeyrot_gateway"});
    // A crossfade: before starts the closed door's fade out, so it runs over the same 0.5 s in
    // which the open door fades in.
    Play doors = FadeTo("spr_gateway_zz_open_door", 0, 1, 0.5);
    doors.before = [] { Fade("spr_gateway_zz_close_door", 1, 0, 0.5); };
    s.then = {CloseZoomIn(0.51), doors};
    // States the end of both fades outright, so the doors' final look does not depend on the fades
    // having run.
    s.looks = {Held("anm_house_anm", "click_key"), Alpha("spr_gateway_zz_open_door", 1),
               Delete("spr_gateway_zz_close_door")};
    s.opens = {On("gho_gateway_guardroom")};
    house.steps.push_back(std::move(s));
  }
  // A table left out here never reaches the kit, and its steps with it.
  return MoveTables(rm, store, coach, fontain, house);
}

}  // namespace

RmGateway::RmGateway() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [] { SoundEnv("aud_gateway_env"); }, [this] { Open(); }});
}

// weights_ is declared after kit_, so it is destroyed first, while the kit it refers to still
// exists.
RmGateway::~RmGateway() = default;

void RmGateway::Init() {
  // A StoreWeights binds its handlers once in its life, so a new load needs a new object to bind
  // them again.
  weights_.reset();
  DefineZoomIns();
  DefineActions();
  // Clearing comes before Install, so the tables go into an empty kit when Init runs again.
  kit_.Clear();
  kit_.Install(Tables);
  // The buttons can be pressed before the game has been built, hence the null checks.
  kit_.DefButtons({{"zz_store",
                    [this] {
                      if (weights_) weights_->Reset();
                    },
                    [this] {
                      if (weights_) weights_->Skip();
                    }}});
  // The guardroom's win takes away the way into it. Done is checked again here, so the event by
  // itself changes nothing.
  cmn().AddSubscriber("win_guardroom", [] {
    if (Done("win_guardroom") && eng::Exists("gho_gateway_guardroom"))
      eng::O("gho_gateway_guardroom").visible(false).input(false);
  }, kRoom);
}

void RmGateway::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_house", "zz_fontain", "zz_coach"});
  SubroomTable* store = ZoomIn("zz_store");
  store->Def("PreOpen", [this](const Args&) -> Value {
    for (const char* o : {"spr_store_netting", "spr_store_netting_sh", "anm_store_anm_use_handle"})
      if (eng::Exists(o)) eng::O(o).alpha(1);
    // Between the carpenter and the win, each opening of the store loads the weights from their
    // saved state again. Before or after that span the zoom opens without the game.
    if (Done("use_carpenter") && !Done("win_store")) {
      LoadWeights();
      TouchDrag(false);
    }
    return {};
  });
  // Runs on closing whether or not the game was loaded; setting the flag when it is already on
  // does no harm.
  store->Def("PreClose", [](const Args&) -> Value { return TouchDrag(true), Value(); });
  store->Def("SmartScreenShotStep", [this](const Args&) -> Value {
    if (weights_) weights_->DebugStep();
    return {};
  });
}

void RmGateway::DefineActions() {
  Def("win_store_load", [this](const Args&) -> Value { return LoadWeights(), Value(); });
  // The carpenter's use ends by opening the game at once.
  Def("win_store_start", [this](const Args&) -> Value {
    LoadWeights();
    TouchDrag(false);
    Press(kStoreZone);
    return {};
  });
  // Can be called before the zoom has loaded the game, so it builds the weights if needed. A win
  // already done is left alone.
  Def("win_store", [this](const Args&) -> Value {
    if (Done("win_store")) return {};
    if (!weights_) LoadWeights();
    weights_->WinAction();
    return {};
  });
}

void RmGateway::Open() { kit_.Enter("opn_gateway", kRoom); }

void RmGateway::LoadWeights() {
  // Built once, loaded on each call: Load shows the saved heights again, while its binding step
  // runs only the first time.
  if (!weights_) weights_ = std::make_unique<StoreWeights>(kit_);
  weights_->Load();
}

}  // namespace game
