/*
 * Runs the dark street: step tables for the room and four zoom-ins, and looping videos that follow
 * the hippogriff from shackled to saddled. Init resets the room's state and installs the tables,
 * while Load declares the videos, since that choice depends on saved events. Handlers in the
 * tables find the room through Loaded, which can give null. Progress is read from the Done events;
 * the room itself keeps just the cellar's game and one callback waiting for the broom. Several
 * uses run straight on into a pick-up, and the second token leads into the creatures game.
 */
#include "game/levels/level/rm_darkstreet/rm_darkstreet.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_darkstreet";
constexpr const char* kBroom = "anm_darkstreet_broom";
constexpr const char* kCreaturesGate = "gmg_darkstreet_creatures";
constexpr const char* kCellarGate = "gzz_darkstreet_cellar";
constexpr const char* kCover = "spr_cellar_ho_close_dark";
constexpr const char* kDigs = "vid_cellar_vid_sherif_digs";
constexpr const char* kMeatVideo = "vid_stable_vid_griph_gyve_meat";
constexpr const char* kFreeVideo = "vid_stable_vid_griph_gyve_free";
constexpr const char* kHippogriff = "spr_stable_hippogriff";

// The hippogriff's looping videos, one per stage and view.
struct StageSet {
  const char* video;
  // The view the loop belongs to, either the stable zoom-in or the room itself.
  const char* owner;
  const char* after;  // "" for none
  // The event that ends the stage. InitVideos skips the set if it is already done and otherwise
  // passes it on as the loop's limit.
  const char* stop;
  const char* root;
};
// One stage's stop is the next stage's after: the file ends the shackled loops and starts the free
// ones, the bridle and the saddle do the same in turn. The street has no saddled set, so
// kStreetBridled runs from use_bridle right up to get_hippogriff.
const StageSet kGyve = {"vid_stable_vid_griph_gyve_static_1", "zz_stable", "", "use_file_stable", "obj_stable_vid_griph_gyve_root"};
const StageSet kStreetGyve = {"vid_darkstreet_vid_griph_1_static_1", kRoom, "", "use_file_stable", "obj_darkstreet_videoroot"};
const StageSet kFree = {"vid_stable_vid_griph_1_static_1", "zz_stable", "use_file_stable", "use_bridle", "obj_stable_vid_griph_1_root"};
const StageSet kStreetFree = {"vid_darkstreet_vid_griph_2_static_1", kRoom, "use_file_stable", "use_bridle", "obj_darkstreet_videoroot"};
const StageSet kBridled = {"vid_stable_vid_griph_1a_static_1", "zz_stable", "use_bridle", "use_saddle", "obj_stable_vid_griph_1a_root"};
const StageSet kStreetBridled = {"vid_darkstreet_vid_griph_3_static_1", kRoom, "use_bridle", "get_hippogriff", "obj_darkstreet_videoroot"};
const StageSet kSaddled = {"vid_stable_vid_griph_2_static_2", "zz_stable", "use_saddle", "get_hippogriff", "obj_stable_vid_griph_2_root"};
// InitVideos walks this list, so a new stage must be entered here too or it is not declared. The
// elements are copies, so the sets have to be defined above it.
const StageSet kSets[] = {kGyve, kStreetGyve, kFree, kStreetFree, kBridled, kStreetBridled, kSaddled};

// A set is made afresh from the video's name at each use, so callers keep no handle between Play,
// Hide and Detach.
VideoSet V(const StageSet& s) { return {s.video}; }

// A sprite that flies onto the animal while the stable's sets cross-fade.
void FlyOn(const std::string& sprite, double time, std::function<void()> end) {
  if (!eng::Exists(sprite)) {
    // Without the sprite the end handler still runs, at the moment the flight would have landed:
    // 0.25 s for a time of 0.5. The step waiting on it goes on either way.
    if (end) After(time / 2, std::move(end));
    return;
  }
  eng::Obj o(sprite);
  o.visible(true);
  const double x = o.x(), y = o.y();
  // The sprite travels from where it was placed to 0, 0 in half of the given time, and its end
  // handler hangs on this track.
  o.animate(eng::ch::kPos, {{0, 0, {x, y}}, {time / 2, 0, {0, 0}}}, end ? eng::Handler(std::move(end)) : eng::Handler());
  // For a time of 0.5 the sprite stays opaque until 0.125 s and is gone at 0.25 s, just as it
  // arrives.
  o.animate(eng::ch::kAlpha, {{0, 0, {1}}, {time / 4, 0, {1}}, {time / 2, 0, {0}}});
}

// Both sets take the whole time, so they go on blending after a sprite sent by FlyOn with the same
// time has landed.
void CrossFade(const StageSet& from, const StageSet& to, double time) {
  V(from).Hide(time);
  V(to).Show(time, 0.0);
}

// The set passed in has to be the stable loop of the stage in which the refusal can happen;
// DefineStable pairs them.
Refusal StableRefusal(std::string name, std::string need, std::string video, const StageSet& set, std::string sound) {
  Refusal r;
  r.name = std::move(name);
  r.need = std::move(need);
  r.video = std::move(video);
  r.spot = "zz_stable";
  r.set = V(set);
  r.sound = Sound(std::move(sound));
  return r;
}

RmDarkstreet* Loaded() { return kit::Unit<RmDarkstreet>(kRoom); }

// A handler that takes one of the room's pick-ups.
std::function<void()> Takes(std::string event) {
  // The event's name is copied into the handler, which runs long after this call has returned. The
  // room is found by name at that point, so no pointer to it is held.
  return [event] { RoomKit::GetIn(kRoom, event); };
}

std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // A waiting action: the catch starts when the broom's running pass ends.
    Step s = UseOn("use_netting", "inv_netting", "darkstreet",
                   {.anim = kBroom,
                    .seq = "cath_broom",
                    .sound = "aud_use_netting_darkstreet",
                    .looks = {Held(kBroom, "cath_broom_end")}});
    // The step goes on only when go is called, so each path through the prelude has to pass it on
    // or call it.
    s.prelude = [](std::function<void()> go) {
      // Without its room the step still goes on: no lock may stay.
      if (RmDarkstreet* r = Loaded())
        r->WaitForBroom(std::move(go));
      else
        go();
    };
    // Catching the broom also takes it: the follow runs the get_magicbroom step below, with no
    // click from the player.
    s.follow = Takes("get_magicbroom");
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_magicbroom", "inv_magicbroom", "darkstreet");
    s.from = "obj_darkstreet_broom_root";
    rm.steps.push_back(std::move(s));
  }

  Table sign = ZoomInTable(kRoom, "zz_signboard", "gzz_darkstreet_signboard");
  sign.steps.push_back(PickUp("get_file", "inv_file", "signboard",
                              {.looks = {Delete("spr_signboard_file_sh"), Delete("spr_darkstreet_file")}}));
  {
    Step s = UseOn("use_twig", "inv_twig", "signboard",
                   {.anim = "anm_signboard_anm_twoheart",
                    .seq = "anim_hearts2",
                    .sound = "aud_use_twig_darkstreet",
                    .looks = {Delete("anm_signboard_anm_twoheart")},
                    .opens = {On("spr_signboard_twoheart"), Alpha("spr_signboard_twoheart", 1)}});
    // The piece just opened is taken at once, through its own step below.
    s.follow = Takes("get_twoheart");
    sign.steps.push_back(std::move(s));
  }
  sign.steps.push_back(
      PickUp("get_twoheart", "inv_twoheart", "signboard", {.looks = {Delete("spr_darkstreet_twoheart")}}));
  const Requirements tokens(std::vector<std::string>{"use_token1", "use_token2"});
  for (int n : {1, 2}) {
    // 3 - n names the opposite token: for n = 1, other is use_token2, and for n = 2 it is
    // use_token1.
    const std::string t = std::to_string(n), other = "use_token" + std::to_string(3 - n);
    const std::string anim = "anm_signboard_anm_anim_fishka" + t;
    Step s = UseOn("use_token" + t, "inv_token" + t, "signboard",
                   {.anim = anim,
                    .seq = "anim_fishka" + t,
                    .sound = "aud_use_token1_darkstreet",
                    .looks = {Held(anim, "anim_fishka" + t), Alpha("spr_darkstreet_tr_f" + t, 1)},
                    .opens = {On(kCreaturesGate)}});
    s.needs = tokens;
    // The second token lights both and takes the file before it counts.
    Play light{"anm_signboard_anm_anim_light", "anim_fishkalight", "aud_creatures_glow", Requirements(other)};
    // A pause of no length serves to run a handler inside the chain, here after the light.
    Play file = Pause(0, Takes("get_file"));
    file.when = Requirements(other);
    // With token 1 placed first, use_token2 is not done and both plays are skipped. Token 2 then
    // finds use_token1 done, so the light plays and the file is taken.
    s.then = {std::move(light), std::move(file)};
    // The same test as for the plays: the first token ends quietly, and only the second goes on to
    // the creatures game.
    s.follow = [other] {
      if (!Done(other)) return;
      if (RmDarkstreet* r = Loaded()) r->EnterCreatures();
    };
    sign.steps.push_back(std::move(s));
  }
  Either(sign.steps, {"use_token1", "use_token2"});

  Table shop = ZoomInTable(kRoom, "zz_shop", "gzz_darkstreet_shop");
  // The second token and the saddle are opened by this use, so it has to come before both
  // use_token2 and use_saddle.
  shop.steps.push_back(
      UseOn("use_magicbroom", "inv_magicbroom", "shop",
            {.anim = "anm_shop_anim_shop_use_broom",
             .seq = "use_broom",
             .sound = "aud_use_magicbroom_darkstreet",
             .looks = {Delete("anm_shop_anim_shop_use_broom"), Show("spr_shop_saddle_tr"),
                       Show("spr_shop_token2_sh"), Show("spr_shop_saddle_sh"), Delete("spr_darkstreet_web")},
             .opens = {On("spr_shop_token2"), On("spr_shop_saddle")}}));
  // The street shows its own small copy of the item, so taking it here deletes that copy as well
  // as the shop's shadow; the saddle below does likewise.
  shop.steps.push_back(PickUp("get_token2", "inv_token2", "shop",
                              {.looks = {Delete("spr_shop_token2_sh"), Delete("spr_darkstreet_token2")}}));
  shop.steps.push_back(PickUp("get_saddle", "inv_saddle", "shop",
                              {.looks = {Delete("spr_shop_saddle_sh"), Delete("spr_darkstreet_saddle")}}));

  Table cellar = ZoomInTable(kRoom, "zz_cellar", kCellarGate);
  {
    Step s = PickUp("get_saddlebag", "inv_saddlebag", "cellar",
                    {.looks = {Delete("spr_cellar_saddlebag_shadow"), Delete("spr_darkstreet_bag"),
                               Delete("spr_darkstreet_bag_sh")},
                     .opens = {On("gfx_cellar_helper_cellar_zone")}});
    // A compound item: opened in its own view, never dropped on the scene.
    s.inv = [] { NotDraggable("inv_saddlebag", "spr_cellar_saddlebag"); };
    cellar.steps.push_back(std::move(s));
  }
  {
    Step s =
        UseOn("use_helper_cellar", "obj_helper_cursor_drag", "cellar",
              {.sound = kSilent,
               .looks = {Frame("anm_cellar_anm_door", "anim_door_open", 0),
                         Appear("spr_cellar_wellhandle_shadow"), Alpha("spr_cellar_wellhandle_shadow", 1),
                         Delete("spr_darkstreet_ground_tr"), Delete("spr_darkstreet_ground")},
               .opens = {On("spr_cellar_wellhandle"), Alpha("spr_cellar_wellhandle", 1)}});
    s.inv = [] {};  // the companion is no inventory item
    s.companion = true;
    // The step itself is silent because the digging video brings its own sound.
    s.then = {VideoAt(kDigs, "aud_use_helper_darkstreet", "zz_cellar")};
    // The video has played once and is removed, leaving the view to the sprites that the step has
    // set.
    s.follow = [] { Del(kDigs); };
    cellar.steps.push_back(std::move(s));
  }
  cellar.steps.push_back(
      // The handle lies in the ground the companion digs.
      PickUp("get_wellhandle", "inv_wellhandle", "cellar",
             {.needs = "use_helper_cellar",
              .looks = {Delete("spr_cellar_wellhandle_shadow"), Delete("spr_darkstreet_wellhandle"),
                        Delete("spr_darkstreet_wellhandle_sh")},
              .opens = {On("gfx_cellar_cellarhandle_zone")}}));
  // The companion's step left the door at frame 0 of this same sequence, so the opening starts
  // from the picture already on screen.
  cellar.steps.push_back(
      UseOn("use_cellarhandle", "inv_cellarhandle", "cellar",
            {.anim = "anm_cellar_anm_door",
             .seq = "anim_door_open",
             .sound = "aud_use_cellarhandle_darkstreet",
             .looks = {Held("anm_cellar_anm_door", "anim_door_open"), Delete("spr_darkstreet_cellar_close"),
                       Alpha("spr_darkstreet_cellar_open_1", 1), Alpha("spr_darkstreet_cellar_open_2", 1)},
             .opens = {On("spr_cellar_meat"), On("spr_cellar_horseshoe2")}}));
  {
    // It lies behind the door the handle opens.
    Step s = PickUp("get_horseshoe2", "inv_horseshoe2", "cellar",
                    {.needs = {"use_cellarhandle"},
                     .looks = {Delete("spr_cellar_horseshoe2_shadow")},
                     .opens = {On("obj_cellar_ho_root")}});
    s.follow = [] {
      RmDarkstreet* r = Loaded();
      // The game is normally there by now, since the zoom-in's PreOpen builds it, but both the
      // room and the game can still be null.
      if (MiniHo* ho = r ? r->cellar() : nullptr) ho->Begin();
    };
    cellar.steps.push_back(std::move(s));
  }
  {
    // The dialog's close gives the meat; the event was marked as it opened.
    Step s;
    s.event = "win_cellarminiho";
    s.form = Form::Win;
    s.use_place = "obj_cellar_ho_root";
    // The game's reward shows it as the win begins; once marked, the bar has it.
    s.begins = Unless({"win_cellarminiho"}, {Show("spr_cellar_meat"), Input("spr_cellar_meat", true)});
    // The cellar is finished with the win, so its gate in the street is hidden and stops taking
    // input.
    s.looks = {Delete("spr_darkstreet_meat"), Hide(kCellarGate), Input(kCellarGate, false)};
    // The meat enters the inventory from its sprite in the cellar, which is why begins makes that
    // sprite visible first.
    s.after_logic = [] { intf().InventoryItemAdd({"inv_meat", "spr_cellar_meat"}); };
    s.hands = "inv_meat";
    s.customhint = [] { MiniHo::HintOf("cellarminiho"); };
    cellar.steps.push_back(std::move(s));
  }

  Table stable = ZoomInTable(kRoom, "zz_stable", "gzz_darkstreet_stable");
  {
    Step s = UseOn("use_hexkey", "inv_hexkey", "stable",
                   {.anim = "anm_stable_anim_anim_handle_hol1",
                    .seq = "anim_screwdriver",
                    .sound = "aud_use_hexkey_darkstreet",
                    .looks = {Delete("anm_stable_anim_anim_handle_hol1")},
                    .opens = {On("spr_stable_cellarhandle")}});
    s.follow = Takes("get_cellarhandle");
    stable.steps.push_back(std::move(s));
  }
  // use_hexkey takes the handle at once, but Takes only names an event; this is the step it runs.
  stable.steps.push_back(PickUp("get_cellarhandle", "inv_cellarhandle", "stable"));
  {
    // A video use: the meat's video stands in for the shackled loop.
    Step s = UseOn("use_meat", "inv_meat", "stable",
                   {.sound = kSilent, .opens = {On("gfx_stable_file_stable_zone")}});
    Play video = VideoAt(kMeatVideo, "aud_use_meat_darkstreet", "zz_stable");
    // The shackled loop is detached just before the one-time video starts, so the animal is not
    // drawn by both.
    video.before = [] { V(kGyve).Detach(); };
    s.then = {std::move(video)};
    // Meat does not change the stage: the one-time video goes and the same shackled loop comes
    // back.
    s.follow = [] {
      Del(kMeatVideo);
      V(kGyve).Play();
    };
    stable.steps.push_back(std::move(s));
  }
  {
    // The file works the shackles first; the freeing video follows later.
    Step s = UseOn("use_file_stable", "inv_file", "stable",
                   {.sound = "aud_use_file_darkstreet",
                    .looks = {Appear("spr_stable_gyve"), Alpha("spr_stable_gyve", 1)},
                    .opens = {On("gfx_stable_bridle_zone")}});
    s.with = {{"anm_stable_anim_use_file", "use_file"}};
    Play video = VideoAt(kFreeVideo, "", "zz_stable");
    // This has to be set before the chain below is built, because the chain stores a copy of the
    // video.
    video.before = [] { V(kGyve).Detach(); };
    // The file's animation has 1.85 s to itself before the freeing video begins.
    s.then = {Pause(1.85), video};
    // The stable's shackled loop was already detached before the video, so only the street's is
    // left to detach here. After that both views start their free loops.
    s.follow = [] {
      Del(kFreeVideo);
      V(kStreetGyve).Detach();
      V(kFree).Play();
      V(kStreetFree).Play();
    };
    stable.steps.push_back(std::move(s));
  }
  {
    // The bridle flies on in half the cross-fade; the use ends as it lands.
    Step s = UseOn("use_bridle", "inv_bridle", "stable",
                   {.sound = kSilent, .opens = {On("gfx_stable_saddle_zone")}});
    // With 0.5 passed to FlyOn, go runs at 0.25 s while the loops go on blending until 0.5 s.
    s.prelude = [](std::function<void()> go) {
      Sfx("aud_use_bridle_darkstreet");
      FlyOn("spr_stable_bridle", 0.5, std::move(go));
      CrossFade(kFree, kBridled, 0.5);
    };
    // The cross-fade changed only the stable's loops, so the street's pair is switched here.
    s.follow = [] {
      V(kStreetFree).Detach();
      V(kStreetBridled).Play();
    };
    stable.steps.push_back(std::move(s));
  }
  {
    // The saddle's twin of the bridle, ended by a timer of the whole fade.
    Step s =
        UseOn("use_saddle", "inv_saddle", "stable",
              {.sound = kSilent, .looks = {Appear("gfx_stable_hippogriff")}, .opens = {On(kHippogriff)}});
    // FlyOn gets no end handler this time, so go runs once, from the timer at 0.5 s. No street
    // loop is switched afterwards, because the street's bridled one lasts until get_hippogriff.
    s.prelude = [](std::function<void()> go) {
      Sfx("aud_use_saddle_darkstreet");
      FlyOn("spr_stable_saddle", 0.5, {});
      CrossFade(kBridled, kSaddled, 0.5);
      After(0.5, std::move(go));
    };
    stable.steps.push_back(std::move(s));
  }
  {
    // The hidden root is the one all three street loops name, so the animal leaves the street
    // whichever of them was last in use.
    Step s = PickUp("get_hippogriff", "inv_hippogriff", "stable",
                    {.looks = {Delete("spr_darkstreet_griphon"), Hide("obj_darkstreet_videoroot")}});
    s.customhint = [] { ld().HintShowAnm({"gfx_stable_hippogriff"}); };
    stable.steps.push_back(std::move(s));
  }
  return MoveTables(rm, sign, shop, cellar, stable);
}

}  // namespace

RmDarkstreet::RmDarkstreet() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { kit_.Enter("opn_darkstreet", kRoom); }, {},
                       [] {
                         // BroomStatic starts itself again from its own end handler, so the broom
                         // is stopped here rather than left looping.
                         if (eng::Exists(kBroom)) eng::O(kBroom).stop();
                       }});
  // The sets need the saved events: they are declared once the record is read.
  Def("Load", [this](const Args&) -> Value { return InitVideos(), Value(); });
}

RmDarkstreet::~RmDarkstreet() = default;

void RmDarkstreet::Init() {
  // State from an earlier run must not carry over: LoadCellar would keep an old game, and an old
  // waiting callback would fire at the end of the next broom pass.
  cellar_.reset();
  broom_next_ = nullptr;
  DefineZoomIns();
  DefineActions();
  kit_.Clear();
  kit_.Install(Tables);
  // The refusals go into kit_ as well, so they are defined after Clear.
  DefineStable();
  // These two work in sequence on the same sprite: the creatures' win brings the dolphin up to
  // alpha 1, and taking the statuette puts it back to 0 and closes the gate.
  cmn().AddSubscriber("win_creatures", [] {
    if (Done("win_creatures")) Apply({Alpha("spr_darkstreet_mmg_open", 1), Alpha("spr_darkstreet_dolphin", 1)});
  }, kRoom);
  cmn().AddSubscriber("get_elfstatuette", [] {
    if (!Done("get_elfstatuette")) return;
    Apply({Hide(kCreaturesGate), Input(kCreaturesGate, false), Alpha("spr_darkstreet_dolphin", 0)});
  }, kRoom);
}

void RmDarkstreet::InitVideos() {
  for (const StageSet& s : kSets) {
    // A stage already passed at the load never plays again.
    if (ld().CheckRequirements(Requirements(s.stop))) continue;
    Scenery sc{.set = V(s), .owner = s.owner, .root = s.root, .gap_min = 1, .gap_max = 2, .until = {s.stop}};
    // The two shackled sets have an empty after, so they are declared with no event to wait for.
    if (*s.after) sc.after = {s.after};
    Declare(sc);
  }
}

void RmDarkstreet::DefineZoomIns() {
  if (!Subroom::Get()) return;
  // These three need no handlers of their own; the cellar is set up apart because its game has to
  // follow the opening and closing.
  BareZoomIns({"zz_stable", "zz_shop", "zz_signboard"});
  SubroomTable* cellar = ZoomIn("zz_cellar");
  // The game is built before the view opens, so Open and the horseshoe's step find it ready.
  cellar->Def("PreOpen", [this](const Args&) -> Value { return LoadCellar(), Value(); });
  cellar->Def("Open", [this](const Args&) -> Value {
    // A quit between the last find and its win: the win comes now.
    if (cellar_ && cellar_->TakeSolvedAtLoad()) cellar_->Win();
    return {};
  });
  cellar->Def("PreClose", [this](const Args&) -> Value {
    if (cellar_) cellar_->PanelHideFast();
    return {};
  });
}

// The handlers work to the left of the comma and return an empty Value. Their names are how code
// without a pointer to the room reaches these methods.
void RmDarkstreet::DefineActions() {
  Def("broom_static", [this](const Args&) -> Value { return BroomStatic(), Value(); });
  Def("idle_token", [this](const Args&) -> Value { return IdleToken(), Value(); });
  Def("cellar_door_idle", [this](const Args&) -> Value { return CellarDoorIdle(), Value(); });
  Def("win_cellarminiho", [this](const Args&) -> Value { return CellarReward(), Value(); });
  Def("win_cellarminiho_load", [this](const Args&) -> Value { return LoadCellar(), Value(); });
  Def("win_cellarminiho_hint", [](const Args&) -> Value { return MiniHo::HintOf("cellarminiho"), Value(); });
  Def("get_hippogriff", [this](const Args&) -> Value { return GetHippogriff(), Value(); });
}

// Each refusal goes with the loop of its stage. The meat and the file share kGyve, because feeding
// the animal leaves it shackled.
void RmDarkstreet::DefineStable() {
  kit_.DefRefusal(StableRefusal("idle_meat", "meat", "vid_stable_vid_griph_gyve_click", kGyve, "aud_xx_grifon"));
  kit_.DefRefusal(
      StableRefusal("idle_file_stable", "file_stable", "vid_stable_vid_griph_gyve_static_3", kGyve, "aud_xx_grifon2"));
  kit_.DefRefusal(StableRefusal("idle_bridle", "bridle", "vid_stable_vid_griph_1_click", kFree, "aud_xx_grifon3"));
  kit_.DefRefusal(StableRefusal("idle_saddle", "saddle", "vid_stable_vid_griph_1a_click", kBridled, "aud_xx_grifon3"));
}

void RmDarkstreet::PreOpen() {
  SoundEnv("aud_darkstreet_env");
  // The broom sweeps on each opening until it has been caught.
  if (!Done("use_netting")) BroomStatic();
  // The cellar's find "fff" took the street's meat, saved or not yet won.
  if (Flag(FindObject(ProgressState("std", "win_cellarminiho"), {"find"}), "fff")) Del("spr_darkstreet_meat");
}

void RmDarkstreet::WaitForBroom(std::function<void()> go) {
  // Only a running static_broom pass has the end handler that hands the callback on. With the
  // broom missing, stopped or in another sequence, waiting would never end, so go is called at
  // once.
  if (eng::Exists(kBroom) && eng::O(kBroom).playing() && eng::O(kBroom).seq() == "static_broom")
    broom_next_ = std::move(go);
  else if (go)
    go();
}

void RmDarkstreet::BroomStatic() {
  if (!eng::Exists(kBroom)) return;
  eng::O(kBroom).play("static_broom", [this] {
    if (broom_next_) {
      // The callback is moved out and the member cleared before the call, so it runs once and may
      // itself register a new wait. Returning right after leaves the broom to the catch instead of
      // starting another pass.
      auto next = std::move(broom_next_);
      broom_next_ = nullptr;
      next();
      return;
    }
    // Checked after each pass, so the loop ends by itself once the netting has been used.
    if (!Done("use_netting")) BroomStatic();
  });
}

// Only a slot still empty glows; with none the lock is never taken.
void RmDarkstreet::IdleToken() {
  std::vector<std::string> glows;
  // With token 1 placed and token 2 missing, only the light with number 2 is listed.
  for (int n : {1, 2})
    if (!Done("use_token" + std::to_string(n))) glows.push_back("spr_signboard_subroot_f_light_" + std::to_string(n));
  if (glows.empty()) return;
  SharedLock lock = TakeShared();
  Sfx("aud_xx_glow1");
  for (const std::string& g : glows) {
    // The light rises for 0.2 s and is dark again at 0.4 s, the moment the message below appears.
    if (eng::Exists(g)) eng::O(g).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.2, 0, {1}}, {0.4, 0, {0}}});
    After(0.4, [lock] {
      ld().ShowBbt("need_token2");
      lock->Release();
    });
  }
}

// Once the companion has dug, the door asks for nothing more.
void RmDarkstreet::CellarDoorIdle() {
  if (Done("use_helper_cellar")) return;
  // The companion's zone opens with get_saddlebag, so before that the player gets only the
  // message; afterwards the door also rattles.
  if (!Done("get_saddlebag")) {
    ld().ShowBbt("need_helper_cellar");
    return;
  }
  Sfx("aud_xx_wood10");
  ld().Anim.Need("anm_cellar_anm_door", "anim_click1", Value("need_helper_cellar"));
}

void RmDarkstreet::LoadCellar() {
  // PreOpen and the load action both come here, so a game already built is kept. A failed build
  // leaves cellar_ empty and the next call tries again.
  if (!cellar_) {
    cellar_ = MiniHo::Build("cellarminiho");
    if (!cellar_) return;
  }
  // The two differ while the horseshoe is taken and the game not yet won, and then the panel is
  // shown and the cover removed. With neither done the cover stays, and with both done there is
  // nothing left to play.
  if (Done("get_horseshoe2") != Done("win_cellarminiho")) {
    cellar_->PanelShow({});
    Del(kCover);
  }
}

void RmDarkstreet::CellarReward() {
  if (cellar_) cellar_->Reward();
}

void RmDarkstreet::GetHippogriff() {
  // A second call, or one before the step is ready, changes nothing on screen.
  if (Done("get_hippogriff") || !kit_.Ready("get_hippogriff")) return;
  // The still picture is made visible before the saddled loop is detached, so the animal does not
  // blink out before it is taken.
  Apply({Appear(kHippogriff), Alpha(kHippogriff, 1)});
  V(kSaddled).Detach();
  kit_.Get("get_hippogriff");
  ld().ShowBbt("after_get_hippogriff");
}

// The second token takes the player into the creatures game once the
// signboard has shrunk; an unfinished signboard closes first, its gate kept.
void RmDarkstreet::EnterCreatures() {
  // The lock is held from the closing of the signboard to the entry into the game, which keeps the
  // player from acting in between.
  SharedLock lock = TakeShared();
  CloseZoom("zz_signboard");
  After(0.51, [lock] {
    // Entry goes through the gate's own mouse-down handler, as if the player had clicked it. The
    // lock is released even when there is no CommonImpl to call.
    if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kCreaturesGate);
    lock->Release();
  });
}

}  // namespace game
