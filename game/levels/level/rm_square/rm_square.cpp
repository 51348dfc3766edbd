/*
 * Builds the town square as tables of steps, one for the room and one for each of its four
 * zoom-ins, and connects them to the engine's lifecycle. Tables() only describes the steps; Init
 * installs it, and PreOpen and Open then choose between intro and ordinary entry by asking Done.
 * Steps are linked by string names: the zone or object one step opens is what a later step works
 * on, and an item won in one zoom-in is often used in another. Apart from the kit, the one piece
 * of state is gate_pending_, which holds back the gate game until the zoom-in in front of it has
 * closed.
 */
#include "game/levels/level/rm_square/rm_square.h"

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

// The same string names the module, owns its subscription and is the target of CallIf, so all of
// these have to go through this one constant.
constexpr const char* kRoom = "rm_square";
constexpr const char* kOpening = "vid_square_vid_osvald_ignite_213";
constexpr const char* kFireRoot = "obj_square_fire_root";
constexpr const char* kFireLoop = "vid_square_vid_fire_cicle_35";
constexpr const char* kSmoke = "vid_square_vid_fire_demph_89";
constexpr const char* kBark = "vid_grill_vid_dog_bark_37";
constexpr const char* kBarkRoot = "obj_grill_vid_root";
constexpr const char* kCat = "anm_grill_anm_cat_static";
constexpr const char* kChain = "anm_angel_anm_idle_chain";
constexpr const char* kAngel = "anm_square_angel1";
constexpr const char* kRelease = "vid_square_vid_angel_is_fly";
constexpr const char* kClosing = "vid_square_vid_angel_is_fly_2";
constexpr const char* kGateGame = "gmg_square_gatemg";

// Shared by the opening's follow, the Declare call in Init and the release video, which all have
// to mean the same pair.
const VideoSet kIdle = {"vid_square_vid_angel_chain_1_statics_49", "vid_square_vid_angel_chain_2_statics_41"};

// Init passes this function itself to kit_.Install, so it takes no arguments and its lambdas have
// no module to capture. A step that needs the module calls it by name through eng::CallIf, as
// clk_bronzekey does.
std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // This step is driven from outside the table: PreOpen calls IntroReady and Open calls Intro
    // with its name as long as it is not done. Init also uses the name as the point after which
    // the idle videos may run.
    Step s = ClickOn("clk_firstclick2", "square", {.sound = "aud_oswald_square"});
    // The dialog is there as the room fades in; the entry was marked at the
    // Open. The opening ends as its video does, with the input free; only
    // the fade goes on.
    s.intro = {.video = kOpening, .voice = "aud_oswald_square_voc", .fade = 0.5, .marks_first = true,
               .marks = {"clk_firstclick2"}, .free_fade = true, .at_once = true, .early = true, .skip_delay = 1};
    // On a first visit PreOpen leaves the fire's ambience off, so it has to start here. On later
    // visits, until the bucket is used, PreOpen starts it instead.
    s.follow = [] {
      kIdle.Show();
      kIdle.Play();
      SoundEnv("aud_fire_env", 1);
    };
    // The loop plays by its own settings once it hangs under the fire.
    s.after_end = [] {
      // Attaching comes before the Exists test, so that a loop brought in by it is counted. A loop
      // that is already playing is left alone rather than started again.
      Attach(kFireLoop, kFireRoot);
      if (eng::Exists(kFireLoop) && !eng::O(kFireLoop).video_playing()) eng::O(kFireLoop).video_play({}, true);
    };
    // The talk is the release's sequel: its zone stays off, so that neither
    // the hint nor a click offers a talk that cannot start yet.
    s.opens = {On("gfx_square_unlittorch_zone")};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_unlittorch", "inv_unlittorch", "square",
                   {.anim = "anm_square_anm_use",
                    .seq = "use_torch",
                    .sound = "aud_use_unlittorch_square",
                    .opens = {On("spr_square_torch"), On("gfx_square_bucket_zone")}});
    // The chain finds the next step by its event string, so this name and the event set below have
    // to stay equal.
    s.chained = {"get_torch"};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s;
    s.event = "get_torch";
    s.zone = "gfx_square_torch";
    s.from = "obj_square_torch_root";
    // The unlit torch goes in and a different item comes out: inv_torch is what the plate's
    // use_torch step asks for.
    s.reward = "inv_torch";
    s.begins = {Delete("spr_square_torch")};
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "angel1";
    talk.phrases = 3;
    talk.voices = {"aud_square_angel1_1_voc", "aud_square_angel1_2_voc"};
    talk.gives = "get_rose5";
    talk.remark = "square_after_dlg_angel1";
    talk.trigger = "dlg_square_angel1_func_step";
    // The phrase number arrives through SwitchFrase, defined in Init. Phrase 2 starts the angel's
    // giving gesture and phrase 3 finishes it; phrase 1 changes nothing here.
    talk.phrase = [](int n) {
      if (n == 2 && eng::Exists(kAngel)) eng::O(kAngel).play("give");
      if (n == 3 && eng::Exists(kAngel)) eng::O(kAngel).play("give_end");
    };
    // The closing video plays in the video dialog, skippable.
    talk.closing = [](std::function<void()> end) {
      // The end callback is handed on rather than called here, so that the talk's finish is left
      // to the dialog video. Calling it at this point would end the talk while the video is still
      // to come.
      DialogVideo(kClosing, kClosing, [] { SoundVid("aud_angel2"); }, end, 1);
    };
    Step s = TalkOn("dlg_square_angel1", "square", std::move(talk));
    // Both the release that leads into this talk and the closing video use the video dialog, so it
    // is put away here, when the talk is over.
    s.follow = [] { intf().DialogVideoHide(); };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s;
    s.event = "get_rose5";
    s.zone = "gfx_square_rose5";
    s.from = "spr_square_rose5";
    s.reward = "inv_rose";
    // The talk hands it over before marking it: once marked, it is gone.
    s.begins = {Unless({"get_rose5"}, Appear("spr_square_rose5"))};
    Collected(s, "ProcessGetRoseAll");
    rm.steps.push_back(std::move(s));
  }
  {
    // The smoke takes the fire's loop's place while the water pours.
    Step s = UseOn("use_bucket", "inv_bucket", "square",
                   {.anim = "anm_square_anm_use_bucket",
                    .seq = "use_bucket",
                    .sound = kSilent,
                    .looks = {Held("anm_square_anm_use_bucket", "use_bucket"),
                              Held("anm_square_anm_use_bucket1", "use_bucket1"), Delete(kFireRoot)},
                    .opens = {Exit("grm_square_lake")}});
    // The smoke is given the root on which the fire's loop hung. That root must therefore outlast
    // the pour: the prelude deletes only the loop, and the root itself goes with the step's looks.
    s.with = {{"anm_square_anm_use_bucket1", "use_bucket1"}, VideoAt(kSmoke, "aud_use_bucket_square", kFireRoot)};
    // The fire dies down, and its ambience stops.
    s.prelude = [](std::function<void()> go) {
      Apply(Delete(kFireLoop));
      // Alpha stays at 1 from 0 to 0.9 and then falls to 0 at 2.1, so the fade itself takes 1.2.
      // Since go() is called without waiting for it, the flames die while the bucket is being
      // used, not before.
      if (eng::Exists("anm_square_anm_static_fire"))
        eng::O("anm_square_anm_static_fire").animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.9, 0, {1}}, {2.1, 0, {0}}});
      SoundEnv("aud_fire_env", 0);
      go();
    };
    rm.steps.push_back(std::move(s));
  }

  // Two chains run through this zoom-in. Taking the rod turns on the paper's zone, the paper turns
  // on the ember's, and the ember brings out the code. Taking the handle lets the key's zone
  // receive input, the key turns on the click zone, and that click opens the gate game.
  Table tog = ZoomInTable(kRoom, "zz_togateway", "gzz_square_togateway");
  tog.steps.push_back(PickUp("get_rod", "inv_rod", "togateway",
                             {.looks = {Delete("spr_square_rod"), Delete("spr_togateway_rod_sh")},
                              .opens = {On("gfx_togateway_paper_zone")}}));
  tog.steps.push_back(
      PickUp("get_handle", "inv_handle", "togateway",
             {.looks = {Delete("spr_togateway_handle_tr"), Delete("spr_togateway_handle_sh"),
                        Delete("spr_square_handle"), Input("gfx_togateway_bronzekey_zone", true)}}));
  // The paper and the ember share one animation object. Resting it on frame 0 of use_ember leaves
  // it in the pose from which the next step starts.
  tog.steps.push_back(
      UseOn("use_paper", "inv_paper", "togateway",
            {.anim = "anm_togateway_anm_use_paper",
             .seq = "use_paper",
             .sound = "aud_use_paper_square",
             .looks = {Frame("anm_togateway_anm_use_paper", "use_ember", 0), Show("spr_square_code")},
             .opens = {On("gfx_togateway_ember_zone")}}));
  {
    Step s = UseOn("use_ember", "inv_ember", "togateway",
                   {.anim = "anm_togateway_anm_use_paper",
                    .seq = "use_ember",
                    .sound = "aud_use_ember_square",
                    .looks = {Delete("anm_togateway_anm_use_paper"), Show("spr_square_codetrtr")},
                    .opens = {On("spr_togateway_code"), Appear("spr_togateway_code_sh")}});
    // The code shows itself before the use ends.
    Play fade = FadeTo("spr_togateway_code", 0, 1, 0.3);
    // The sprite has to be present before its alpha can be seen climbing from 0 to 1 over 0.3,
    // hence the Appear ahead of the fade.
    fade.before = [] { Apply(Appear("spr_togateway_code")); };
    s.then = {std::move(fade)};
    tog.steps.push_back(std::move(s));
  }
  // Two room sprites have to go: use_paper showed spr_square_code, and use_ember added
  // spr_square_codetrtr without removing the first.
  tog.steps.push_back(PickUp("get_code", "inv_code", "togateway",
                             {.looks = {Delete("spr_togateway_code_sh"), Delete("spr_square_code"),
                                        Delete("spr_square_codetrtr")}}));
  tog.steps.push_back(
      UseOn("use_bronzekey", "inv_bronzekey", "togateway",
            {.anim = "anm_togateway_anm_idle_grille",
             .seq = "use_key",
             .sound = "aud_use_bronzekey_square",
             .looks = {Held("anm_togateway_anm_idle_grille", "use_key"), Show("spr_square_key_tr")},
             .opens = {On("gfx_togateway_clk_bronzekey_zone")}}));
  {
    Step s = ClickOn("clk_bronzekey", "togateway",
                     {.anim = "anm_togateway_anm_idle_grille",
                      .seq = "use_key1",
                      .sound = "aud_clk_bronzekey_square",
                      .looks = {Held("anm_togateway_anm_idle_grille", "use_key1"), Show("spr_square_mmgback"),
                                Delete("spr_square_key_tr")},
                      .opens = {On(kGateGame)}});
    // The game is not entered directly, because this click happens inside the zoom-in; FollowGate
    // closes that first when it has to.
    s.follow = [] { eng::CallIf(kRoom, "FollowGate"); };
    tog.steps.push_back(std::move(s));
  }

  // This zoom-in and the gateway feed each other: the paper taken here is used there, and the rod
  // taken there is used here. After the rod, the order is fixed by what each step opens: the click
  // brings the crown and the companion's zone, the companion opens the feather's zone, and the
  // feather frees the valve.
  Table grill = ZoomInTable(kRoom, "zz_grill", "gzz_square_grill");
  grill.steps.push_back(PickUp("get_paper", "inv_paper", "grill",
                               {.looks = {Delete("spr_grill_paper_sh"), Delete("spr_grill_paper_tr"),
                                          Delete("spr_square_paper_tr")}}));
  // The crown's shadow goes with the rod; the end handler repeats it for a reload.
  grill.steps.push_back(UseOn("use_rod", "inv_rod", "grill",
                              {.anim = "anm_grill_anm_idle_grill",
                               .seq = "use_rod",
                               .sound = "aud_use_rod_square",
                               .looks = {Held("anm_grill_anm_idle_grill", "use_rod"),
                                         Show("spr_square_rod1tr_1"), Delete("spr_grill_crown_sh")},
                               .opens = {On("gfx_grill_clk_rod_zone")}}));
  // The room's small picture follows the zoom-in: spr_square_rod1tr_1, shown when the rod went in,
  // gives way to spr_square_rod1tr.
  grill.steps.push_back(
      ClickOn("clk_rod", "grill",
              {.anim = "anm_grill_anm_idle_grill",
               .seq = "use_rod1",
               .sound = "aud_clk_rod_square",
               .looks = {Held("anm_grill_anm_idle_grill", "use_rod1"), Delete("spr_square_grill"),
                         Delete("spr_square_rod1tr_1"), Show("spr_square_rod1tr")},
               .opens = {On("spr_grill_crown"), On("gfx_grill_helper_grill_zone")}}));
  {
    Step s = PickUp(
        "get_crown", "inv_crown", "grill",
        {.looks = {Delete("spr_square_crown"), Delete("spr_grill_crown_sh2"), Delete("gfx_grill_crown")}});
    s.zone.clear();  // its begin handler leaves the zone
    grill.steps.push_back(std::move(s));
  }
  {
    // The companion's bark: its video stands in for the cat, crossfaded.
    Step s = UseOn("use_helper_grill", "obj_helper_cursor_drag", "grill",
                   {.sound = kSilent, .opens = {On("gfx_grill_feather_zone")}});
    s.inv = [] {};  // the companion is no inventory item
    s.companion = true;
    s.then = {Pause(0.3,
                    [] {
                      // The bark is attached before the test for it. If the cat or the bark is
                      // absent, only the crossfade is skipped; the steps after the pause do not
                      // depend on it.
                      Attach(kBark, kBarkRoot);
                      if (eng::Exists(kCat) && eng::Exists(kBark)) ld().Anim.SwitchByAlpha(kCat, kBark, 0.3);
                    }),
              VideoAt(kBark, "aud_use_helper_grill_square")};
    // The way back mirrors the start. The root is deleted by a timer of 0.3, the same length as
    // the fade to the cat; deleting it at once would cut the bark off in mid-fade. If the fade's
    // length changes, the timer has to change with it.
    s.follow = [] {
      if (eng::Exists(kCat) && eng::Exists(kBark)) ld().Anim.SwitchByAlpha(kBark, kCat, 0.3);
      ld().StartTimer(0.3, [] { Apply(Delete(kBarkRoot)); });
      ld().ShowBbt("grill_after_dog");
    };
    grill.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_feather", "inv_feather", "grill",
                   {.anim = kCat,
                    .seq = "use_feather",
                    .sound = "aud_use_feather_square",
                    .looks = {Show("spr_square_feather"), Frame("anm_grill_anm_cat_valve", "cat_dogg2", 0)},
                    .opens = {On("spr_grill_valve"), Appear("spr_grill_valve_sh")}});
    // The valve's animation is set to its first frame before the cat moves. The looks name the
    // same frame again, so the end state does not depend on this prelude having run.
    s.prelude = [](std::function<void()> go) {
      Apply(Frame("anm_grill_anm_cat_valve", "cat_dogg2", 0));
      go();
    };
    // The cat that played use_feather is the same object that idles, so it needs a new loop
    // afterwards, one in which it has the feather.
    s.after_end = [] { Loop(kCat, "static_cat_feather"); };
    grill.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp(
        "get_valve", "inv_valve", "grill",
        {.looks = {Delete("gfx_grill_valve"), Delete("spr_grill_valve_sh"), Delete("spr_square_valve")}});
    // As with the crown, the step keeps no zone to remove at its start, and gfx_grill_valve is
    // deleted through the looks instead.
    s.zone.clear();
    grill.steps.push_back(std::move(s));
  }

  Table plate = ZoomInTable(kRoom, "zz_plate", "gzz_square_plate");
  // Burning the ivy uncovers two finds, and neither pick-up depends on the other. The looks can be
  // applied again after one has been taken, so each On is guarded: with get_rune2 done and
  // get_brokenboltcutter not, only the bolt cutter is turned on.
  plate.steps.push_back(
      UseOn("use_torch", "inv_torch", "plate",
            {.anim = "anm_plate_anm_idle_ivy",
             .seq = "use_torch",
             .sound = "aud_use_torch_square",
             .looks = {Frame("anm_plate_anm_idle_ivy", "use_amulet_heart", 0), Delete("spr_square_ivy"),
                       Unless({"get_brokenboltcutter"}, On("spr_plate_brokenboltcutter")),
                       Unless({"get_rune2"}, On("spr_plate_rune2")), Show("spr_plate_brokenboltcutter_sh"),
                       Show("spr_plate_rune2_sh")},
             .opens = {On("gfx_plate_twoheart_zone")}}));
  {
    Step s =
        PickUp("get_brokenboltcutter", "inv_brokenboltcutter", "plate",
               {.looks = {Delete("spr_plate_brokenboltcutter_sh"), Delete("spr_square_brokenboltcutter")}});
    // A compound item: opened by a click in the bar, never dragged.
    s.inv = [] { NotDraggable("inv_brokenboltcutter", "spr_plate_brokenboltcutter"); };
    plate.steps.push_back(std::move(s));
  }
  plate.steps.push_back(PickUp("get_rune2", "inv_rune2", "plate",
                               {.looks = {Delete("spr_square_rune2"), Delete("spr_plate_rune2_sh")}}));
  {
    Step s = UseOn(
        "use_twoheart", "inv_twoheart", "plate",
        {.anim = "anm_plate_anm_idle_ivy",
         .seq = "use_amulet_heart",
         .sound = "aud_use_twoheart_square",
         .looks = {Delete("spr_square_door"), Show("spr_plate_door_tr"), Delete("anm_plate_anm_idle_ivy")},
         .opens = {On("spr_plate_token1")}});
    // The second half of the opening plays on the same object, which the looks then delete, so
    // that deletion has to wait until both sequences are through.
    Play second;
    second.obj = "anm_plate_anm_idle_ivy";
    second.seq = "use_amulet_heart1";
    s.then = {std::move(second)};
    plate.steps.push_back(std::move(s));
  }
  plate.steps.push_back(PickUp("get_token1", "inv_token1", "plate",
                               {.looks = {Delete("spr_plate_token1_sh"), Delete("spr_square_token1")}}));

  Table angel = ZoomInTable(kRoom, "zz_angel", "gzz_square_angel");
  {
    // The angel's first look: no record, so that neither the hint nor the
    // zoom-in's completion counts it.
    Step s = ClickOn("clk_firstenterzzagel", "angel",
                     {.anim = kChain, .seq = "first_entry", .sound = "aud_xx_chain"});
    s.no_record = true;
    angel.steps.push_back(std::move(s));
  }
  {
    // The release plays in the video dialog and leads into the talk.
    Step s = UseOn("use_boltcutter", "inv_boltcutter", "angel",
                   {.anim = kChain,
                    .seq = "use_boltcutter",
                    .sound = "aud_use_boltcutter_square",
                    .looks = {Held(kChain, "use_boltcutter"), Delete("obj_square_vid_angel_root"),
                              Show("spr_square_chain")}});
    // The release takes over from the idle pair. Their root is deleted in the looks above, and
    // Init declares them to run only until use_boltcutter.
    Play release = InDialog(kRelease, "aud_angel1", kIdle);
    release.skip_delay = 1;
    // The order matters: the zoom-in shuts, the release plays in the dialog, and only then does
    // the talk begin. The talk's own follow hides the dialog.
    s.then = {CloseZoomIn(), std::move(release)};
    s.into = "dlg_square_angel1";
    angel.steps.push_back(std::move(s));
  }
  return MoveTables(rm, tog, grill, plate, angel);
}

}  // namespace

// The hooks capture this, and the kit is built on a reference to the module, so the object has to
// stay at its address.
RmSquare::RmSquare() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmSquare::~RmSquare() = default;

void RmSquare::Init() {
  // A request left over from an earlier Init must not start the gate game on the next close of the
  // zoom-in.
  gate_pending_ = false;
  // Takes the talk's name and the phrase number. The number defaults to 0, which the angel's
  // phrase handler ignores, as it reacts to 2 and 3 alone.
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  ld().NoteInit("spr_plate_note_tr", "spr_plate_note");
  DefineZoomIns();
  // The idle pair may run from the end of the opening until the bolt cutter is used, with a gap of
  // between 1 and 3.
  Declare({.set = kIdle, .owner = kRoom, .root = "obj_square_vid_angel_root", .gap_min = 1, .gap_max = 3,
           .after = {"clk_firstclick2"}, .until = {"use_boltcutter"}});
  DefineActions();
  // Clearing first lets Install start from an empty kit if Init runs again.
  kit_.Clear();
  kit_.Install(Tables);
  if (CommonImpl* impl = CommonImpl::Get()) {
    // The second half of FollowGate. It is called after every close of this zoom-in; an ordinary
    // close finds gate_pending_ false and does nothing.
    impl->ZRMeventAdd("CloseAfter", "zz_togateway", [] { eng::CallIf(kRoom, "FollowGatePending"); });
  }
  cmn().AddSubscriber("win_gatemg", [] {
    // Done is asked again, so a notice without a win leaves the gate shut. After a win the game's
    // object is switched off and the room's sprites change from closed to open.
    if (!Done("win_gatemg")) return;
    if (eng::Exists(kGateGame)) eng::O(kGateGame).visible(false).input(false);
    Apply({Delete("spr_square_gate_close"), Delete("spr_square_mmgback"), Show("spr_square_gate_open")});
  }, kRoom);
}

void RmSquare::DefineZoomIns() {
  // Without a subroom there is nothing to define the zoom-ins on; Init carries on with the rest.
  if (!Subroom::Get()) return;
  SubroomTable* angel = ZoomIn("zz_angel");
  angel->Def("Open", [this](const Args&) -> Value {
    if (!Done("clk_firstenterzzagel")) kit_.Click("clk_firstenterzzagel");
    return {};
  });
  BareZoomIns({"zz_plate", "zz_grill", "zz_togateway"});
}

void RmSquare::DefineActions() {
  Def("use_rod", [this](const Args& a) -> Value {
    // The shadow has to vanish as the rod goes in, before the step's own looks are due. Once the
    // step is done this is skipped, and the kit alone handles the call.
    if (!Done("use_rod")) Apply(Delete("spr_grill_crown_sh"));
    kit_.Use("use_rod", eng::Arg(a, 0).str());
    return {};
  });
  Def("FollowGate", [this](const Args&) -> Value { return FollowGate(), Value(); });
  Def("FollowGatePending", [this](const Args&) -> Value {
    if (!gate_pending_) return {};
    // Lowered before the game is scheduled, so that a second close cannot enter it twice. The
    // entry itself is deferred, which lets the close handler return first, and CommonImpl is
    // looked up again when it finally runs.
    gate_pending_ = false;
    Later([] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kGateGame);
    });
    return {};
  });
}

void RmSquare::PreOpen() {
  SoundEnv("aud_square_env");
  // Three cases: before the opening has been seen, the intro is made ready and the cut-scene
  // widgets are switched off; after it but before the bucket, the fire is heard; after the bucket,
  // only the square's own ambience plays.
  if (!Done("clk_firstclick2")) {
    kit_.IntroReady("clk_firstclick2");
    CutSceneWidgets(false);
  } else if (!Done("use_bucket"))
    SoundEnv("aud_fire_env", 1);
}

void RmSquare::Open() {
  // The two marks are tested separately. On a first visit both calls run, entry first; if the
  // entry is marked but the opening is not, only the intro is played.
  if (!Done("opn_square")) kit_.Enter("opn_square", kRoom, false);
  if (!Done("clk_firstclick2")) kit_.Intro("clk_firstclick2");
}

void RmSquare::FollowGate() {
  // Entering the game under an open zoom-in would leave it open: it closes
  // first, its gate kept, and the game follows its close.
  Subroom* sub = Subroom::Get();
  // A zoom-in that is still animating shut counts as busy, even when open_zoom() is already empty.
  const bool zoom_busy = sub && (!sub->open_zoom().empty() || sub->close_anim);
  if (!zoom_busy) {
    if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kGateGame);
    return;
  }
  // The flag is raised before the close is requested, so that the CloseAfter handler finds it set
  // however soon it comes. That handler is registered for zz_togateway alone, which is why this
  // zoom-in is the one closed here.
  gate_pending_ = true;
  CloseZoom("zz_togateway");
}

}  // namespace game
