/*
 * Builds the glade and its three zoom-ins from step tables and runs by hand the two actions that
 * don't fit a table. Init declares the scenery sets, registers the module's own actions and
 * installs the four tables; after that, progress lives in done events, which Done, Requirements
 * and the scenery windows consult. A step's opens typically turns on the zone of the step that
 * follows, so the tables form chains across room and zoom-ins. The flashback and the pouring
 * instead claim their event from kit_ and must finish it themselves, with pages_ and pour_live_ as
 * state between their callbacks.
 */
#include "game/levels/level/rm_forestglade/rm_forestglade.h"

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

// One string serves as the module's name, the scenery's owner, the win_gryphonho subscriber's tag
// and the key Unit looks the room up by, so these uses have to change together.
constexpr const char* kRoom = "rm_forestglade";
constexpr const char* kVidRoot = "obj_forestglade_vid_root";
constexpr const char* kNest = "anm_forestglade_anim_zz_forestglade_az_nest";
constexpr const char* kSherifVideo = "vid_forestglade_vid_gipogrif_sherif_tree_273";
constexpr const char* kHoGate = "gho_forestglade_gryphonho";
constexpr const char* kSpiny = "anm_spinythickets_anm_spiny";
constexpr const char* kWolf = "anm_spinythickets_anm_wolf";
constexpr const char* kTrap = "anm_spinythickets_anm_trap";
constexpr const char* kBowl = "anm_woundedgryphon_anm_bowl";
constexpr const char* kGryphon = "anm_woundedgryphon_anm_gryphon";
constexpr const char* kPotion = "anm_woundedgryphon_anm_potion";
constexpr const char* kPotionZone = "gfx_woundedgryphon_healingpotion_zone";
constexpr const char* kPourZone = "gfx_woundedgryphon_clk_drophealingpotion_zone";
// This is an event name as well as an action name: it is defined as a handler, marked done, used
// as a scenery boundary and extended to "clk_drophealingpotion_beg" when the pouring starts.
constexpr const char* kPour = "clk_drophealingpotion";
constexpr const char* kCrash = "vid_forestglade_vid_gipogrif_crash_319";
constexpr const char* kDoor = "anm_fallenknight_anm_open_door";
constexpr const char* kLion = "anm_fallenknight_anm_lion_amulet";

// The glade's four scenery sets, one after the other as the story goes.
const VideoSet kSet1 = {"vid_forestglade_vid_gipogrif_static_tree_98"};
const VideoSet kSet2 = {"vid_forestglade_vid_gipogrif_static_liafs_98"};
const VideoSet kSet3 = {"vid_forestglade_vid_gipogrif_static_98"};
const VideoSet kSet4 = {"vid_forestglade_vid_gipogrif_2_static_1", "vid_forestglade_vid_gipogrif_2_static_2",
                        "vid_forestglade_vid_gipogrif_2_static_3"};

// Each set's until is the next set's after, so the windows meet without a gap: with
// use_sherifharness done and win_gryphonho not, the second set is the one in its window. Live play
// makes the same changes by hand, in the harness step, the win_gryphonho subscriber and PourEnd,
// so a boundary event moved here has to move there too.
void DeclareSets() {
  auto set = [](const VideoSet& videos, std::vector<std::string> after, std::vector<std::string> until) {
    return Scenery{.set = videos, .owner = kRoom, .root = kVidRoot, .gap_min = 1, .gap_max = 3,
                   .after = std::move(after), .until = std::move(until)};
  };
  Declare(set(kSet1, {}, {"use_sherifharness"}));
  Declare(set(kSet2, {"use_sherifharness"}, {"win_gryphonho"}));
  Declare(set(kSet3, {"win_gryphonho"}, {kPour}));
  Scenery last = set(kSet4, {kPour}, {});
  // The sounds go by position against the three videos of kSet4: the named one belongs to the
  // third.
  last.sounds = {"", "", "aud_xx_grifon3"};
  Declare(last);
}

// The sprite animation keeps the sequence the scene or the last play gave
// it; its end shows that sequence's last frame.
void HoldCurrent(const std::string& obj) {
  // Reading the sequence back from the object and handing it in again changes the frame alone. An
  // object that isn't there is skipped.
  if (eng::Exists(obj)) eng::O(obj).set_frame(eng::O(obj).seq(), 999);
}

Table Room() {
  Table rm = RoomTable(kRoom);
  {
    // The hippogriff's ride is the one way in.
    Step s = FirstEntry(kRoom);
    s.needs = "use_hippogriff_neartower";
    rm.steps.push_back(std::move(s));
  }
  // The flashback's pages stand in for the click's animation.
  rm.steps.push_back(ClickOn(
      "clk_flashback2", "forestglade",
      {.looks = {Appear("gfx_forestglade_vines"), Alpha("gfx_forestglade_vines", 1)},
       .opens = {On("gfx_forestglade_stick_forestglade_zone"), On("gfx_forestglade_sherifharness_zone"),
                 On("gzz_forestglade_spinythickets"), On("spr_forestglade_vines")}}));
  // The stick's effect reaches into the thickets: kSpiny is set to frame 0 of "click1", the
  // sequence clk_pickbowl will play, and the feathers are shown and turned on, which is what lets
  // get_feathers start the chain there.
  rm.steps.push_back(
      UseOn("use_stick_forestglade", "inv_stick", "forestglade",
            {.anim = kNest,
             .seq = "az_nest",
             .sound = "aud_use_stick_forestglade",
             .looks = {Frame(kSpiny, "click1", 0), Delete("gfx_spinythickets_axe_spinythickets_zone_pre"),
                       Held(kNest, "az_nest_end"), Alpha("obj_forestglade_nest_pivot", 1),
                       Show("spr_spinythickets_spiny_feathers_sh")},
             .opens = {Alpha("spr_spinythickets_feathers", 1), On("spr_spinythickets_feathers")}}));
  {
    Step s = PickUp("get_vines", "inv_vines", "forestglade", {.looks = {Delete("spr_forestglade_vines_sh")}});
    s.poses = {Show("spr_forestglade_vines_flyghost")};
    // A compound item: opened by a click in the bar, never dragged.
    s.inv = [] { NotDraggable("inv_vines", "spr_forestglade_vines"); };
    rm.steps.push_back(std::move(s));
  }
  {
    // The harness video stands in for the first scenery set; the companion,
    // gone into the harness, comes back after it.
    Step s = UseOn("use_sherifharness", "inv_sherifharness", "forestglade",
                   {.sound = kSilent, .opens = {On(kHoGate)}});
    // A prelude holds the step up until it calls go, so each path through it has to reach that
    // call. The harness video is attached before the first set is detached, which leaves no point
    // between the two calls with neither of them under the root.
    s.prelude = [](std::function<void()> go) {
      Attach(kSherifVideo, kRoom);
      kSet1.Detach();
      go();
    };
    // Once the video is over, the pause's callback removes it and starts the second set. This is
    // the live half of the boundary that DeclareSets gives as use_sherifharness.
    s.then = {VideoAt(kSherifVideo, "aud_use_sherifharness_forestglade"), Pause(0, [] {
                if (eng::Exists(kSherifVideo)) eng::O(kSherifVideo).detach();
                kSet2.Play();
              })};
    s.after_logic = [] { intf().helper.HelperSetVisible({1}); };
    s.before_unlock = [] { intf().helper.HelperReturn(); };
    s.follow = [] { ld().ShowBbt("after_forestglade_sherifuse"); };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

// The steps form one chain, each opening the next: feathers, pickbowl, resin branch, bowlset,
// bowl, axe, sausage bun, wrench, cub. The bas-relief part is a side branch opened by the axe, and
// nothing after it waits for it. Taking a zone out of an opens list therefore cuts off all the
// steps behind it. The thicket's steps share the object kSpiny and the wolf's share kWolf, so the
// sequence names, not the objects, tell the stages apart.
Table Thickets() {
  Table t = ZoomInTable(kRoom, "zz_spinythickets", "gzz_forestglade_spinythickets");
  {
    Step s =
        PickUp("get_feathers", "inv_feathers", "spinythickets",
               {.looks = {Tag("obj_spinythickets_feathersghost", "feathers"),
                          Delete("spr_forestglade_feathers"), Delete("spr_spinythickets_spiny_feathers_sh")},
                .opens = {On("gfx_spinythickets_clk_pickbowl_zone"),
                          Alpha("gfx_spinythickets_clk_pickbowl_zone", 1)}});
    s.poses = {Angle("spr_spinythickets_feathers", 0.1079)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      ClickOn("clk_pickbowl", "spinythickets",
              {.anim = kSpiny,
               .seq = "click1",
               .sound = "aud_clk_pickbowl_forestglade",
               .looks = {Held(kSpiny, "click1"), Delete("spr_forestglade_bowl_one"),
                         Alpha("spr_forestglade_bowl_three", 1), Alpha("spr_forestglade_bowl_two", 1)},
               .opens = {On("gfx_spinythickets_resinbranch_zone")}}));
  t.steps.push_back(UseOn("use_resinbranch", "inv_resinbranch", "spinythickets",
                          {.anim = kSpiny,
                           .seq = "use_stick",
                           .sound = "aud_use_resinbranch_forestglade",
                           .looks = {Held(kSpiny, "use_stick")},
                           .opens = {On("gfx_spinythickets_clk_bowlset_zone")}}));
  {
    // The list is used twice, as the step's opens and in the prelude. The lambda captures it by
    // value because it runs long after this function, and its locals, are gone.
    const Looks bowl = {On("spr_spinythickets_bowl"), Alpha("spr_spinythickets_bowl", 1)};
    Step s = ClickOn("clk_bowlset", "spinythickets",
                     {.anim = kSpiny,
                      .seq = "click_stick",
                      .sound = "aud_clk_bowlset_forestglade",
                      .looks = {Held(kSpiny, "click_stick"), Delete("spr_forestglade_bowl_three"),
                                Delete("spr_forestglade_bowl_two"), Alpha("spr_forestglade_bowl", 1)},
                      .opens = bowl});
    // The bowl is in place while the thicket moves.
    s.prelude = [bowl](std::function<void()> go) {
      Apply(bowl);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_bowl", "inv_bowl", "spinythickets",
                           {.looks = {Tag("obj_spinythickets_bowlghost", "bowl"),
                                      Tag("obj_spinythickets_pickbowl_1ghost", "pickbowl_1"),
                                      Tag("obj_spinythickets_pickbowl_2ghost", "pickbowl_2"),
                                      Tag("obj_spinythickets_pickbowl_3ghost", "pickbowl_3"),
                                      Frame(kSpiny, "idle_axe", 0), Delete("spr_forestglade_bowl")},
                            .opens = {On("gfx_spinythickets_axe_spinythickets_zone")}}));
  {
    // The axe also changes things outside this zoom-in: kNest in the glade goes to its "branch"
    // sequence and the dark wolf sprite is removed. When the cutting ends, kSpiny goes on in a
    // sequence of its own rather than staying on the last frame of "use_axe".
    Step s =
        UseOn("use_axe_spinythickets", "inv_axe", "spinythickets",
              {.anim = kSpiny,
               .seq = "use_axe",
               .sound = "aud_use_axe_spinythickets_forestglade",
               .looks = {On("obj_spinythickets_basrelief4_dop"), Appear("gfx_spinythickets_basreliefpart4"),
                         Alpha("gfx_spinythickets_basreliefpart4", 1), Frame(kNest, "branch", 0),
                         Delete("spr_forestglade_wolf_dark")},
               .opens = {On("spr_spinythickets_basreliefpart4"), On("gfx_spinythickets_sausagebun_zone")}});
    s.after_end = [] {
      if (eng::Exists(kSpiny)) eng::O(kSpiny).play("ststic_bush");
    };
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp(
        "get_basreliefpart4", "inv_basreliefpart", "spinythickets",
        {.looks = {Delete("spr_spinythickets_basreliefpart4_sh"), Delete("obj_spinythickets_basrelief4_dop"),
                   Delete("spr_forestglade_basreliefpart4")}});
    // The event is numbered but the item is the plain inv_basreliefpart, so the pickup goes
    // through the named handler for the collected parts.
    Collected(s, "ProcessGetBasreliefpartAll");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_sausagebun", "inv_sausagebun", "spinythickets",
                   {.anim = kWolf,
                    .seq = "use_sausagebun",
                    .sound = "aud_use_sausagebun_forestglade",
                    .looks = {Show("spr_spinythickets_wolf_wolfbaby_sh"), Frame(kTrap, "trap_middle", 0)},
                    .opens = {On("gfx_spinythickets_wrench_spinythickets_zone")}});
    s.after_end = [] {
      if (eng::Exists(kWolf)) eng::O(kWolf).play("static_kindwolf1");
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The Unless keeps the wolf's pose from being undone: with get_wolfbaby not yet done, kWolf is
    // set to frame 0 of "wolf"; with it done, that look is skipped and the wolf stays as the
    // pickup left it.
    Step s = UseOn(
        "use_wrench_spinythickets", "inv_wrench", "spinythickets",
        {.anim = kWolf,
         .seq = "use_allenkey",
         .sound = "aud_use_wrench_spinythickets_forestglade",
         .looks = {Frame(kTrap, "trap_end", 0), Unless({"get_wolfbaby"}, Frame(kWolf, "wolf", 0)),
                   Appear("gfx_spinythickets_wolfbaby"), Alpha("gfx_spinythickets_wolfbaby", 1),
                   Appear("gfx_spinythickets_basreliefpart4"), Alpha("gfx_spinythickets_basreliefpart4", 1),
                   Alpha("spr_forestglade_trap_open", 1), Delete("spr_forestglade_trap_close")},
         .opens = {On(kWolf)}});
    // The trap is cleared before the key turns.
    s.prelude = [](std::function<void()> go) {
      if (eng::Exists(kTrap)) eng::O(kTrap).set_frame("", 0);
      go();
    };
    // The cub's pickup is chained to the wrench, ahead of the unlock, instead of waiting for a
    // separate click. get_wolfbaby still has its own step below, which supplies its looks, its
    // origin on kWolf and its hint.
    s.chained = {"get_wolfbaby"};
    s.chain_at = ChainAt::BeforeUnlock;
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_wolfbaby", "inv_wolfbaby", "spinythickets",
                    {.looks = {Delete("anm_forestglade_anim_zz_forestglade_az_wolf_static"),
                               Delete("spr_spinythickets_wolf_wolfbaby_sh")}});
    s.from = kWolf;
    // The cub's picture is an animation: the hint points at its zone.
    s.customhint = [] { ld().HintShowAnm({"gfx_spinythickets_wolfbaby"}); };
    t.steps.push_back(std::move(s));
  }
  return t;
}

// Two strands meet at the pouring: the bowl on one side; potion, corkscrew and its click on the
// other. Either may be finished first, so both last steps turn on kPourZone under the condition
// that the other is done. If the bowl is placed first, use_bowl finds clk_corkscrew not done and
// opens nothing, and clk_corkscrew opens the zone later; in the reverse order use_bowl opens it.
Table Gryphon() {
  Table t = ZoomInTable(kRoom, "zz_woundedgryphon", "gzz_forestglade_woundedgryphon");
  {
    Step s = UseOn("use_bowl", "inv_bowl", "woundedgryphon",
                   {.anim = kBowl,
                    .seq = "bowl",
                    .sound = "aud_use_bowl_forestglade",
                    .looks = {Held(kBowl, "bowl"), Alpha("spr_forestglade_zz_gr_bowl", 1)},
                    .opens = {When(Requirements("clk_corkscrew"), On(kPourZone))}});
    // The bowl leaves outright: it comes back with the pouring.
    s.inv = [] { intf().InventoryItemRemove({"inv_bowl"}); };
    s.then = {{kGryphon, "gryphon_bowl"}};
    // After its reaction the gryphon goes back to a resting sequence. The potion's zone is then
    // moved and given a new rectangle to go with the placed bowl, but only while the potion is
    // still to be used and the zone exists.
    s.after_end = [] {
      if (eng::Exists(kGryphon)) eng::O(kGryphon).play("gryphon_static2");
      if (Done("use_healingpotion") || !eng::Exists(kPotionZone)) return;
      eng::O(kPotionZone).y(32).rect(-135, -103, 223, 284);
    };
    t.steps.push_back(std::move(s));
  }
  // The lambda is called on the spot, so what is pushed is the finished Step; it only gives the
  // extra begins line a scope of its own.
  t.steps.push_back([] {
    Step s = UseOn("use_healingpotion", "inv_healingpotion", "woundedgryphon",
                   {.anim = kPotion,
                    .seq = "potion1",
                    .sound = "aud_use_healingpotion_forestglade",
                    .looks = {Held(kPotion, "potion1"), Alpha("spr_forestglade_zz_gr_bottle", 1),
                              Alpha("spr_forestglade_zz_gr_bung", 1)},
                    .opens = {On("gfx_woundedgryphon_corkscrew_zone")}});
    s.begins = {Delete("gfx_woundedgryphon_healingpotion_zone_ghost")};
    return s;
  }());
  t.steps.push_back(
      UseOn("use_corkscrew", "inv_corkscrew", "woundedgryphon",
            {.anim = kPotion,
             .seq = "corkscrew1",
             .sound = "aud_use_corkscrew_forestglade",
             .looks = {Held(kPotion, "corkscrew1"), Alpha("spr_forestglade_zz_gr_corlscrew", 1)},
             .opens = {On("gfx_woundedgryphon_clk_corkscrew_zone")}}));
  // This is the other half of use_bowl's condition. The two have to stay mirrored, or one of the
  // two orders would leave the pouring zone closed.
  t.steps.push_back(ClickOn("clk_corkscrew", "woundedgryphon",
                            {.anim = kPotion,
                             .seq = "corkscrew2",
                             .sound = "aud_clk_corkscrew_forestglade",
                             .looks = {Held(kPotion, "corkscrew2"), Delete("spr_forestglade_zz_gr_corlscrew"),
                                       Delete("spr_forestglade_zz_gr_bung")},
                             .opens = {When(Requirements("use_bowl"), On(kPourZone))}}));
  {
    // The action is the room's own (Pour); the table gives its handlers.
    Step s = ClickOn(kPour, "woundedgryphon");
    // The placed bowl's animation goes as the pouring begins; Pour shows the separate bowl sprites
    // in its place once the potion's animation has ended.
    s.begins = {Delete(kBowl), Delete("obj_forestglade_woundedgryphon_trashes")};
    s.looks = {Appear("obj_forestglade_fallenknight_trashes"), Alpha("obj_forestglade_fallenknight_trashes", 1),
               Delete("anm_forestglade_anim_forestglade_kn_static"), On("obj_forestglade_hypogriff_bbtzone"),
               Delete("obj_forestglade_neartower_idle"), Delete(kPotion), Delete("spr_woundedgryphon_gryphon_bowl_sh")};
    // The exits open with the same event that makes PourEnd unlock the map button, so the player
    // gets both ways out together.
    s.opens = {Exit("grm_forestglade_nearhome"), Exit("grm_forestglade_neartower"),
               On("gzz_forestglade_fallenknight")};
    // A level load gives the bowl back here, the live pouring by its timer;
    // once the home has used it, it stays gone.
    s.after_logic = [] {
      // The table comes from a free function with no room at hand, so the hook finds the module by
      // name and gives up if there is none. In live play PourEnd has pour_live() true at this
      // point and the hook returns, as the timer in Pour hands the bowl over; on a load it is
      // false and the bowl is added here.
      const RmForestglade* r = Unit<RmForestglade>(kRoom);
      if (!r || r->pour_live() || Done("use_bowl_homefireplace")) return;
      intf().InventoryItemAdd({"inv_bowl", "spr_woundedgryphon_gryphon_bowl"});
    };
    s.hands = "inv_bowl";
    t.steps.push_back(std::move(s));
  }
  return t;
}

// A golden figure: its own sequence; the third one in also opens the door,
// the flourish always on the lion.
Step Figure(const std::string& event, const std::string& item, const std::string& anim, const std::string& seq,
            const std::string& room_sprite, bool horse) {
  // Drops the four characters of "use_": "use_goldlion" becomes "goldlion" and the sound
  // "aud_use_goldlion_forestglade". An event passed in has to carry that prefix.
  const std::string word = event.substr(4);
  const std::vector<std::string> all = {"use_goldunicorn", "use_goldlion", "use_goldrosa"};
  // Holds the two figures other than this one: for use_goldlion, use_goldunicorn and use_goldrosa.
  // If both are done, this figure is the third. Asking about the others only makes the test
  // independent of whether this figure's own event is already marked done.
  std::vector<std::string> others;
  for (const std::string& e : all)
    if (e != event) others.push_back(e);
  Step s = UseOn(event, item, "fallenknight",
                 {.anim = anim,
                  .seq = seq,
                  .sound = "aud_use_" + word + "_forestglade",
                  .looks = {Appear(room_sprite), Alpha(room_sprite, 1)},
                  .opens = {On("gfx_fallenknight_firefly_zone")}});
  // The horse names its final pose outright, and it goes first in the looks. The others read back
  // whichever sequence the object has at the end, which matters for the lion: its object plays
  // both "lion_amulet" and the flourish's "amulet_start", so a fixed name would fit only one of
  // them.
  if (horse)
    s.looks.insert(s.looks.begin(), Held(anim, seq));
  else
    s.after_end = [anim] { HoldCurrent(anim); };
  s.needs = Requirements(all);
  s.joint = {Held(kDoor, "open_door"), Delete("obj_fallenknight_door_idle"), Delete("spr_forestglade_kn_zz_cover")};
  // Flourish and door carry the same condition, so they play together or not at all. With the
  // first or second figure placed, one of the others is still not done and both are passed over.
  Play flourish{kLion, "amulet_start", "aud_use_opn_armor_forestglade", Requirements(others), {}, {}, 0};
  Play door{kDoor, "open_door", "", Requirements(others), {}, {}, 0};
  s.then = {std::move(flourish), std::move(door)};
  return s;
}

Table Knight() {
  Table t = ZoomInTable(kRoom, "zz_fallenknight", "gzz_forestglade_fallenknight");
  t.steps.push_back(
      PickUp("get_helmet", "inv_helmet", "fallenknight",
             {.looks = {Delete("spr_forestglade_kn_zz_helmet"), Delete("spr_fallenknight_shadow_helmet")}}));
  t.steps.push_back(Figure("use_goldunicorn", "inv_goldunicorn", "anm_fallenknight_anm_horse_amulet", "horse_amulet",
                           "spr_forestglade_kn_zz_unicorn", true));
  t.steps.push_back(
      Figure("use_goldlion", "inv_goldlion", kLion, "lion_amulet", "spr_forestglade_kn_zz_lion", false));
  t.steps.push_back(Figure("use_goldrosa", "inv_goldrosa", "anm_fallenknight_anm_flower_amulet", "flower_amulet",
                           "spr_forestglade_kn_zz_flower", false));
  // The three figures have no order among themselves. The call refers to steps by event name, so
  // it comes after they have been pushed.
  Either(t.steps, {"use_goldunicorn", "use_goldlion", "use_goldrosa"});
  {
    Step s = UseOn(
        "use_firefly", "inv_firefly", "fallenknight",
        {.anim = kDoor,
         .seq = "firefly",
         .sound = "aud_use_firefly_forestglade",
         .looks = {Held(kDoor, "firefly"), Appear("gfx_fallenknight_bonywings"),
                   Alpha("gfx_fallenknight_bonywings", 1), Appear("gfx_fallenknight_chesshorse"),
                   Alpha("gfx_fallenknight_chesshorse", 1), Alpha("spr_forestglade_kn_zz_open", 1),
                   Alpha("spr_forestglade_kn_zz_horse", 1), Alpha("spr_forestglade_kn_zz_wings", 1),
                   Delete("spr_forestglade_kn_zz_wings_dark"), Delete("spr_forestglade_kn_zz_horse_dark")},
         .opens = {On("spr_fallenknight_bonywings"), On("spr_fallenknight_chesshorse")}});
    // The opened armour's contents show before the firefly lights them.
    s.inv = [] {
      ld().ProcessMultiUseAll({"firefly", "firefly"});
      for (const char* o : {"spr_fallenknight_bonywings", "spr_fallenknight_chesshorse",
                            "spr_fallenknight_open_door_bonywings", "spr_fallenknight_open_door_shadow_bonywings",
                            "spr_fallenknight_open_door_shadow_chesshorse"})
        SetAlpha(o, 1);
    };
    t.steps.push_back(std::move(s));
  }
  // The wings are drawn in several places: the item, the open door's picture and shadow, and the
  // small copy in the glade. Each has to go with the pickup, or the taken item would still be
  // seen. The chess horse below follows the same pattern.
  t.steps.push_back(PickUp(
      "get_bonywings", "inv_bonywings", "fallenknight",
      {.looks = {
           Off("spr_fallenknight_open_door_bonywings"), Off("spr_fallenknight_open_door_shadow_bonywings"),
           Tag("obj_fallenknight_bonywings", "bonywings_yellow"), Delete("spr_forestglade_kn_zz_wings")}}));
  t.steps.push_back(PickUp("get_chesshorse", "inv_chesshorse", "fallenknight",
                           {.looks = {Tag("obj_fallenknight_chesshorse", "chesshorse_yellow"),
                                      Off("spr_fallenknight_open_door_shadow_chesshorse"),
                                      Delete("spr_forestglade_kn_zz_horse")}}));
  Either(t.steps, {"get_bonywings", "get_chesshorse"});
  return t;
}

}  // namespace

RmForestglade::RmForestglade() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
  // The padlock lives in the button: a load straight into the gryphon's
  // scene never passes the glade's entry, which takes it again.
  Def("Load", [](const Args&) -> Value {
    // The lock applies between the first entry and the end of the pouring. Before opn_forestglade
    // the glade hasn't been reached, and after kPour PourEnd has lifted the lock, so a load in
    // either state leaves the button alone.
    if (Done("opn_forestglade") && !Done(kPour))
      intf().button_map_impl.Lock();
    return {};
  });
}

RmForestglade::~RmForestglade() = default;

// State from an earlier run is dropped first, and kit_ is cleared before the tables go in so that
// a second Init doesn't add to the old ones. The module's own actions are defined before Install
// is given the tables that contain the same events.
void RmForestglade::Init() {
  pages_.reset();
  pour_live_ = false;
  DefineZoomIns();
  DeclareSets();
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Thickets);
  kit_.Install(Gryphon);
  kit_.Install(Knight);
  // No table here has a step for this win, so the room reacts through a subscription. The done
  // check covers calls made without the win. The gate and the gryphon's zoom-in are set in every
  // case after it, but the scenery only while the pouring is still ahead: once kPour is done the
  // fourth set has taken over, and starting the third would bring back the old view.
  cmn().AddSubscriber("win_gryphonho", [] {
    if (!Done("win_gryphonho")) return;
    if (eng::Exists(kHoGate)) eng::O(kHoGate).visible(false).input(false);
    Apply(On("gzz_forestglade_woundedgryphon"));
    if (Done(kPour)) return;
    kSet2.Detach();
    kSet3.Play();
  }, kRoom);
}

void RmForestglade::DefineZoomIns() {
  // Without the subroom there is nothing to attach zoom-ins to, and the room does without these
  // definitions.
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_fallenknight", "zz_woundedgryphon"});
  SubroomTable* spiny = ZoomIn("zz_spinythickets");
  spiny->Def("PreOpen", [](const Args&) -> Value { return SetAlpha(kSpiny, 1), Value(); });
}

void RmForestglade::DefineActions() {
  Def("clk_flashback2", [this](const Args&) -> Value { return Flashback(), Value(); });
  Def(kPour, [this](const Args&) -> Value { return Pour(), Value(); });
  // The gryphon flinches: no event, no remark.
  Def("idle_gryphon", [](const Args&) -> Value {
    // The callback's copy of the lock keeps it alive until the animation ends, where it is
    // released explicitly. The gryphon then returns to the same resting sequence that use_bowl
    // leaves it in.
    SharedLock lock = TakeShared();
    ld().AnimPlay(kGryphon, "gryphon_bowl", [lock] {
      if (eng::Exists(kGryphon)) eng::O(kGryphon).play("gryphon_static2");
      lock->Release();
    });
    return {};
  });
}

void RmForestglade::PreOpen() {
  SoundEnv("aud_forestglade_env");
  // Until the gryphon drinks, the glade is left only by its own gates.
  if (!Done(kPour)) intf().button_map_impl.Lock();
}

void RmForestglade::Open() {
  // Everything below belongs to the first visit; on later ones the event is done and neither the
  // entry step nor the theme is started again.
  if (Done("opn_forestglade")) return;
  kit_.Enter("opn_forestglade", kRoom);
  SoundTheme("aud_minitrack1");
  intf().DialogVideoHide();
}

// A flashback click: its pages stand in for the animation, without a lock.
void RmForestglade::Flashback() {
  // The claim turns away a second click while the flashback is running. From here on every path
  // has to reach FlashbackEnd, which finishes the event; that is why a missing frame ends the
  // flashback at once instead of just returning.
  if (!kit_.Claim("clk_flashback2")) return;
  cmn().CallEventHandler("clk_flashback2_beg");
  if (!ld().FlashbackInit.Has() || !ld().FlashbackShow.Has()) {
    eng::Log("rm_forestglade: no flashback frame; the flashback ends at once");
    FlashbackEnd();
    return;
  }
  ld().FlashbackInit.Traced(
            {"obj_forestglade_vid_flashback2_root", Value([this] { FlashbackEnd(); }), "vid_forestglade_vid_flashback_",
             "str_forestglade_vid_flashback_", "vid_forestglade_vid_flashback_rupert3_", 0, Value(), Value()});
  // The returned object is kept in pages_ for as long as the pages are up. FlashbackEnd is handed
  // over here and in the call above, so it can be called from either side.
  pages_ = FlashbackSteps(4, [this] { FlashbackEnd(); });
}

void RmForestglade::FlashbackEnd() {
  // The last page's continue and the dialog's skip both end here: the
  // claim, freed by the finish, lets only the first through.
  if (!kit_.Running("clk_flashback2")) return;
  kit_.Finish("clk_flashback2");
  ld().FlashbackHide();
  ld().ShowBbt("after_flashback2");
  // This function may be running from a callback that pages_ itself holds. Putting the reset off
  // lets that call return before the object is destroyed.
  Later([this] { pages_.reset(); });
}

// The pouring departs throughout: two animations, the bowl's return on a
// timer, a close without the completion test, then the crash video.
void RmForestglade::Pour() {
  if (!kit_.Claim(kPour)) return;
  cmn().CallEventHandler(std::string(kPour) + "_beg");
  // The lock taken here spans both animations and the closing of the zoom-in. It is given up just
  // before the video dialog, while the claim itself lasts until PourEnd.
  kit_.Hold(kPour);
  Sfx("aud_clk_drophealingpotion_forestglade");
  ld().AnimPlay(kPotion, "potion2", [this] {
    Apply({Delete(kPotion), Show("obj_woundedgryphon_gryphon_bowl_sh"), Show("obj_woundedgryphon_gryphon_bowl")});
    // The rest of the chain doesn't wait for this timer: "gryphon_bowl2" starts right after it is
    // set. The callback captures nothing, so it depends on neither the room nor the zoom-in's
    // progress.
    ld().StartTimer(10, [] {
      intf().InventoryItemAdd({"inv_bowl", "spr_woundedgryphon_gryphon_bowl"});
      Apply(Delete("spr_woundedgryphon_gryphon_bowl_sh"));
    });
    ld().AnimPlay(kGryphon, "gryphon_bowl2", [this] {
      CloseZoom();
      // The short wait separates the closing of the zoom-in from the dialog; without it both would
      // happen in the same call.
      ld().StartTimer(0.51, [this] {
        // The video dialog takes the input over.
        kit_.FreeLock(kPour);
        std::function<void()> end = [this] { PourEnd(); };
        intf().DialogVideoShow({kCrash, 1, Value(end), 0});
        // The video is looked up on a later turn, after the dialog has been asked to show it. If
        // it isn't there, end is called directly, so the event is still completed and the map
        // button still unlocked. The lambda copies end because the local is gone by then.
        Later([end] {
          if (eng::Exists(kCrash))
            eng::O(kCrash).video_play(end);
          else
            end();
          SoundVid("aud_hippogriff_angry");
        });
      });
    });
  });
}

void RmForestglade::PourEnd() {
  // The video's end and the dialog's skip: one end step, whichever first.
  if (!kit_.Ending(kPour)) return;
  // The event is marked done before the logic runs, so hooks that ask Done(kPour) already see the
  // new state.
  cmn().SetEventDone(kPour);
  // The flag is up for the Logic call alone. It tells the step's after_logic that this is the live
  // pouring, whose timer supplies the bowl; left set, it would also hold back the bowl in a later
  // non-live pass.
  pour_live_ = true;
  kit_.Logic(kPour);
  pour_live_ = false;
  kit_.End(kPour);
  kit_.Release(kPour);
  // The live change from the third set to the fourth, at the boundary DeclareSets gives as kPour.
  // The unlock below answers the Lock in PreOpen and "Load", which no longer apply now that the
  // event is done.
  kSet3.Detach();
  kSet4.Play();
  intf().DialogVideoHide();
  intf().button_map_impl.UnLock();
  ld().ShowBbt("after_drophealingpotion");
}

}  // namespace game
