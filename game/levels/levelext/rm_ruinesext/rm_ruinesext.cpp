/*
 * Leads the player through the ruins in a chain: the princess's wave, the levitation potion, the
 * ropes, then the exit to the fountain square. RoomRows holds that chain, and the potion close-up
 * makes the potion it needs; the other two close-ups yield further items. Init declares looping
 * videos that fill the time between steps, bounded by the same done events the steps set. PreOpen
 * has to attach the waving video before Open starts the step that plays it. CompassBase plays one
 * pick-up's opening by hand and then returns it to its table row.
 */
#include "game/levels/levelext/rm_ruinesext/rm_ruinesext.h"

#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_ruinesext";
constexpr const char* kOpn = "opn_ruinesext";
constexpr const char* kFirst = "clk_firstenterruinesext";
constexpr const char* kPotion = "use_levitationext";
constexpr const char* kRopes = "use_ropesext";
constexpr const char* kNearFirst = "opn_nearfountext";
constexpr const char* kVideoRoot = "obj_ruinesext_videoroot";
constexpr const char* kWaving = "vid_ruinesext_vid_princessa_waving_70";
constexpr const char* kPrincessStill = "vid_ruinesext_vid_princessa_stat_61";
constexpr const char* kCloudStill = "vid_ruinesext_vid_cloud_static_73";
constexpr const char* kBucket = "vid_ruinesext_vid_bucket_cloud_40";
constexpr const char* kStairs = "vid_ruinesext_vid_stairs_62";
constexpr const char* kRuins = "anm_ruinesext_anm_ruines";
constexpr const char* kGrid = "obj_breakageext_idle_grid";
constexpr const char* kBreakage = "anm_breakageext_anm_breakage";
constexpr const char* kCompassAnim = "anm_guardext_anm_get_compassbase";
constexpr const char* kCompass = "spr_guardext_compassext";
constexpr const char* kPounder = "anm_potionsext_anm_use_pounder";
constexpr const char* kPounderZone = "gfx_potionsext_clk_usepunderext_zone";

constexpr const char* kStairsStill = "vid_ruinesext_vid_stairs_static_29";

// Makes a new one-video set at each call. The steps play, hide and detach the same videos that
// Init declares, and the video's name is what ties the two together.
VideoSet Set(const char* video) { return {video}; }


// The ruins' look after the potion or the ropes, looping.
void RuinsLook(const char* seq) {
  // Potion and ropes both drive this one object, so static_rope takes over from static_pollen. The
  // alpha is set first, so the loop is visible from its start.
  SetAlpha(kRuins, 1);
  Loop(kRuins, seq);
}

Table RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = ClickOn(kFirst, "ruinesext",
                     {.sound = kSilent,
                      .opens = {On("gzz_ruinesext_breakageext"), On("gzz_ruinesext_potionsext"),
                                On("gzz_ruinesext_guardext"), On("gfx_ruinesext_levitationext_zone")}});
    // The view leans in on the princess waving from above, holds and comes
    // back; the step ends with the move.
    s.prelude = [](std::function<void()> go) {
      if (eng::Exists(kWaving)) eng::O(kWaving).video_play();
      // go is handed to LeanIn and not called here, so the step waits for the camera move.
      LeanIn(kRoom, {.dx = -120, .scale = 1.15}, std::move(go));
    };
    // The still is fully in at 0.4 while the wave fades until 0.8 and is deleted after that. The
    // overlap keeps a gap from showing between the two pictures.
    s.follow = [] {
      Set(kPrincessStill).Play();
      Fade(kPrincessStill, 0, 1, 0.4);
      Fade(kWaving, 1, 0, 0.8, [] { Del(kWaving); });
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn(kPotion, "inv_levitationext", "ruinesext",
                   {.sound = kSilent, .opens = {On("gfx_ruinesext_ropesext_zone")}});
    // The bucket's video gets its root here, while the ropes step attaches its video in the
    // prelude and passes no root to VideoAt.
    s.then = {VideoAt(kBucket, "aud_use_levitationext", kVideoRoot)};
    s.after_end = [] { RuinsLook("static_pollen"); };
    s.follow = [] {
      // Bucket and cloud cross over in the same time, 1. The bucket is detached in the fade's
      // callback, because doing it at once would cut the picture off.
      Fade(kBucket, 1, 0, 1, [] {
        if (eng::Exists(kBucket)) eng::O(kBucket).detach();
      });
      Set(kCloudStill).Play();
      Fade(kCloudStill, 0, 1, 1);
    };
    rm.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn(kRopes, "inv_ropesext", "ruinesext",
                   {.sound = kSilent, .opens = {Exit("grm_ruinesext_nearfountext")}});
    // go is called as soon as the fade has begun, so the step moves on during the 0.5 fade-in and
    // does not wait for it.
    s.prelude = [](std::function<void()> go) {
      Set(kCloudStill).Hide();
      Attach(kStairs, kRoom);
      Fade(kStairs, 0, 1, 0.5);
      go();
    };
    s.then = {VideoAt(kStairs, "aud_use_ropesext")};
    s.after_end = [] { RuinsLook("static_rope"); };
    // The ladder's video gives way to its loop at once.
    s.follow = [] {
      ld().ShowBbt("bbt_after_magicladder");
      if (eng::Exists(kStairs)) {
        eng::O(kStairs).video_stop();
        eng::O(kStairs).detach();
      }
      Set(kStairsStill).Play();
    };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}


Table BreakageRows() {
  Table t = ZoomInTable(kRoom, "zz_breakageext", "gzz_ruinesext_breakageext");
  {
    Step s = PickUp("get_spokeext2", "inv_spokeext", "breakageext",
                    {.begins = {Delete("spr_ruinesext_spokeext2"), Delete("spr_breakageext_spokeext2_sh")},
                     .looks = {Input("obj_breakageext_spokeext2", false)}});
    // The item is the inv_spokeext that the relics hall's spinning wheel takes in use_spokeext.
    Collected(s, "ProcessGetSpokeextAll");
    t.steps.push_back(std::move(s));
  }
  {
    // First link of this close-up's chain: the spear switches on the pen's zone, the pen's click
    // switches on that of clk_pen_rewext, and that click brings out the golem heart and the
    // scissors.
    Step s = UseOn("use_spearext", "inv_spearext", "breakageext",
                   {.anim = kBreakage,
                    .seq = "use_tip",
                    .sound = "aud_use_spearext",
                    .looks = {Held(kBreakage, "use_tip"), On("gfx_breakageext_clk_penext_zone"),
                              Alpha("spr_ruinesext_tip", 1)}});
    // The grid no longer answers that the spear is missing.
    s.after_end = [] {
      if (eng::Exists(kGrid)) eng::O(kGrid).off(eng::Ev::Down);
    };
    t.steps.push_back(std::move(s));
  }
  // The room mirrors the grid: this click shows castr2 and hides castr1, and clk_pen_rewext sets
  // the pair back. A change to one step needs the opposite change in the other.
  t.steps.push_back(
      ClickOn("clk_penext", "breakageext",
              {.anim = kBreakage,
               .seq = "use_grid1",
               .looks = {Alpha("anm_breakageext_anm_idle_grid", 0), Input(kGrid, false),
                         On("gfx_breakageext_clk_pen_rewext_zone"), Held(kBreakage, "use_grid1"),
                         Alpha("spr_ruinesext_castr2", 1), Alpha("spr_ruinesext_castr1", 0)}}));
  {
    Step s = ClickOn(
        "clk_pen_rewext", "breakageext",
        {.anim = kBreakage,
         .seq = "use_grid2",
         .looks = Unless("get_golemheartext", Looks{On("spr_breakageext_golemheartext")}) +
                  Unless("get_scissorsext", Looks{On("spr_breakageext_scissorsext")}) +
                  Looks{Alpha("spr_ruinesext_golemheartext", 1), Alpha("spr_ruinesext_scissorsext_sh", 1),
                        Held(kBreakage, "use_grid2"), Alpha("spr_breakageext_grid", 1),
                        Alpha("spr_breakageext_grid_sh", 1), Alpha("spr_ruinesext_grid", 1),
                        Alpha("spr_ruinesext_castr2", 0), Alpha("spr_ruinesext_castr1", 1)}});
    s.begins = {Delete("gfx_breakageext_clk_penext_zone")};
    // Its zone opens with the pen's click: a damaged record of that click
    // is told done by this one.
    s.needs = "clk_penext";
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_golemheartext", "inv_golemheartext", "breakageext",
                           {.begins = {Delete("spr_ruinesext_golemheartext")},
                            .opens = {Alpha("spr_breakageext_golemheartext_sh", 0)}}));
  t.steps.push_back(PickUp("get_scissorsext", "inv_scissorsext", "breakageext",
                           {.begins = {Delete("spr_ruinesext_scissorsext_sh")},
                            .opens = {Alpha("spr_breakageext_scissorsext_sh", 0)}}));
  Either(t.steps, {"get_golemheartext", "get_scissorsext"});
  return t;
}

Table GuardRows() {
  Table t = ZoomInTable(kRoom, "zz_guardext", "gzz_ruinesext_guardext");
  {
    // The looks match what CompassBase leaves behind, with the clickable object gone and the
    // animation held at the end of get_compassbase, so a run without that method ends in the same
    // picture.
    Step s =
        PickUp("get_compassbaseext", "inv_compassbaseext", "guardext",
               {.begins = {Delete("spr_ruinesext_compassbaseext")},
                .looks = {Delete("obj_guardext_compassbaseext"), Held(kCompassAnim, "get_compassbase")}});
    s.from = kCompass;
    s.get_obj = "spr_guardext_compassbaseext";
    // A compound item: it flies in from its logic and is opened, never
    // dragged.
    s.inv = [] {};
    s.after_logic = [] { NotDraggable("inv_compassbaseext", kCompass); };
    t.steps.push_back(std::move(s));
  }
  {
    const char* pliers = "anm_guardext_anm_idle_needpliers";
    Step s = UseOn("use_pliersext", "inv_pliersext", "guardext",
                   {.anim = pliers,
                    .seq = "use_pliers",
                    .sound = "aud_use_pliersext",
                    .looks = {Held(pliers, "use_pliers"), Alpha("spr_ruinesext_phoenixamuletext1", 0),
                              Alpha("spr_ruinesext_tr_phoenixamuletext", 1)},
                    .opens = Unless("get_phoenixamuletext", Looks{On("spr_guardext_phoenixamuletext")})});
    // The amulet can be taken while the pliers still work.
    s.prelude = [](std::function<void()> go) {
      // No Unless is needed here, as this step is what first brings out the amulet. The opens come
      // later, when it may already be taken, and so they ask get_phoenixamuletext first.
      Apply(On("spr_guardext_phoenixamuletext"));
      go();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_phoenixamuletext", "inv_phoenixamuletext", "guardext",
      {.begins = {Delete("spr_ruinesext_phoenixamuletext"), Alpha("spr_guardext_phoenixamuletext_sh", 0)}}));
  return t;
}

// One of the six ingredients laid out by the list.
struct Ingredient {
  const char* event;
  // Builds both names of the click: web gives the object anm_potionsext_anm_click_web and the
  // sequence click_web.
  const char* word;
  const char* sound;
  // Sprites that replace the animation after the click: three for the heather, one each for four
  // others, and none for the dragon tears, which keep their animation.
  std::vector<std::string> pounded;
  // The ingredient's sprite in the room, shown when the ingredients are laid out and deleted by
  // this ingredient's click.
  const char* room;
};

const std::vector<Ingredient>& Ingredients() {
  // Built at the first call and kept until the program ends, so a step's closure can still walk
  // the rows long after PotionRows has returned.
  static const std::vector<Ingredient> rows = {
      {"clk_dragontearsext", "dragontears", "aud_use_water_mmg", {}, "spr_ruinesext_tears_ingr"},
      {"clk_webext", "web", "aud_use_hair_mmg", {"spr_potionsext_pounds_web"}, "spr_ruinesext_web_ingr"},
      {"clk_dustext", "dust", "aud_use_powder_mmg", {"spr_potionsext_pounds_magic_dust"}, "spr_ruinesext_magic_dust_ingr"},
      {"clk_heatherext", "heather", "aud_use_flower_mmg",
       {"spr_potionsext_pounds_heather1", "spr_potionsext_pounds_heather2", "spr_potionsext_pounds_heather3"},
       "spr_ruinesext_heather_ingr"},
      {"clk_maneext", "mane", "aud_use_hair_mmg", {"spr_potionsext_pounds_mane"}, "spr_ruinesext_mane_ingr"},
      {"clk_flowerext", "flower", "aud_use_flower_mmg", {"spr_potionsext_pounds_flower"}, "spr_ruinesext_flower_ingr"},
  };
  return rows;
}

std::string ClickAnim(const Ingredient& i) { return std::string("anm_potionsext_anm_click_") + i.word; }

Table PotionRows() {
  Table t = ZoomInTable(kRoom, "zz_potionsext", "gzz_ruinesext_potionsext");
  t.steps.push_back(PickUp("get_cupext1", "inv_cupext1", "potionsext",
                           {.begins = {Delete("spr_potionsext_cup1_sh"), Delete("spr_ruinesext_cupext1")}}));
  // Ingredients and pounder can be laid in either order. Both uses carry the same zones under
  // When(laid), so the first opens none of them and the second opens all six.
  const Requirements laid = {"use_ingredientsext", "use_pounderext"};
  Looks zones;
  for (const Ingredient& i : Ingredients()) zones.push_back(On(std::string("gfx_potionsext_") + i.event + "_zone"));
  zones = When(laid, zones);
  {
    const char* list = "anm_potionsext_anm_use_ingridients";
    // Fifteen looks in all: six ingredient animations, three scroll sprites and six sprites in the
    // room. They take over from the laying animation, which the step's own look sets to alpha 0.
    Looks shown;
    for (const Ingredient& i : Ingredients()) shown.push_back(Alpha(ClickAnim(i), 1));
    for (const char* o : {"spr_potionsext_tr", "spr_potionsext_scroll_tr", "spr_ruinesext_scroll_tr"})
      shown.push_back(Alpha(o, 1));
    for (const Ingredient& i : Ingredients()) shown.push_back(Alpha(i.room, 1));
    Step s =
        UseOn("use_ingredientsext", "inv_ingredientsext", "potionsext",
              {.anim = list, .seq = "use_ingridients", .looks = {Alpha(list, 0)}, .opens = zones + shown});
    // The scroll fades in over 0.3 beside the laying animation, since go does not wait for it.
    // shown sets the same sprite to alpha 1, so a run without the prelude ends alike.
    s.prelude = [](std::function<void()> go) {
      Fade("spr_potionsext_scroll_tr", 0, 1, 0.3);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  // Gone with the potion's flight, which takes it along.
  t.steps.push_back(
      UseOn("use_pounderext", "inv_pounderext", "potionsext",
            {.anim = kPounder,
             .seq = "use_pounder",
             .looks = Unless("get_levitationext", Looks{Held(kPounder, "use_pounder"), Z(kPounder, 0)}),
             .opens = zones + Looks{Alpha("spr_ruinesext_pounder", 1)}}));
  Either(t.steps, laid.events);
  // The pounder waits for all six clicks: after five its zone gets no input, and the sixth,
  // whichever it is, gives it. That is why the test sits on each of the clicks.
  std::vector<std::string> six;
  for (const Ingredient& i : Ingredients()) six.push_back(i.event);
  for (const Ingredient& i : Ingredients()) {
    const std::string anim = ClickAnim(i);
    Looks looks;
    // The dragon tears hold the last pose of their click, as no other sprite replaces it. The rest
    // delete the animation and show their pounded sprites: for heather, one deletion and three
    // alphas.
    if (i.pounded.empty()) {
      looks.push_back(Held(anim, std::string("click_") + i.word));
    } else {
      looks.push_back(Delete(anim));
      for (const std::string& p : i.pounded) looks.push_back(Alpha(p, 1));
    }
    Step s = ClickOn(i.event, "potionsext",
                     {.anim = anim,
                      .seq = std::string("click_") + i.word,
                      .sound = i.sound,
                      .looks = looks,
                      .opens = {When(Requirements(six), Input(kPounderZone, true)), Delete(i.room)}});
    s.prelude = [anim](std::function<void()> go) {
      Apply(Z(anim, 50));
      go();
    };
    if (!i.pounded.empty()) {
      // The pounded sprites come in over 0.05 as the animation starts its 0.2 fade-out, so they
      // are complete with three quarters of that fade still to go.
      Play fade = FadeTo(anim, 1, 0, 0.2);
      const std::vector<std::string> pounded = i.pounded;
      fade.before = [pounded] {
        for (const std::string& p : pounded) Fade(p, 0, 1, 0.05);
      };
      s.then = {std::move(fade)};
    }
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, six);
  {
    Step s = ClickOn("clk_usepunderext", "potionsext",
                     {.anim = kPounder,
                      .seq = "click_pounder",
                      .sound = "aud_clk_pounder",
                      .opens = {Delete("spr_ruinesext_pounder")}});
    s.begins = {Delete("gfx_potionsext_levitationext"), Delete("obj_potionsext_hh_pounder")};
    // What is left of the ingredients goes under the pounder; a load does
    // not repeat it.
    s.prelude = [](std::function<void()> go) {
      // By now the dragon tears' animation is the one still held, as the other five went after
      // their own clicks. Looping over all six spares this step from knowing which row keeps its
      // animation.
      for (const Ingredient& i : Ingredients()) Del(ClickAnim(i));
      Apply(Z(kPounder, 50));
      go();
    };
    // The potion needs no click of its own: the pounder's end calls its pick-up by name. The Done
    // test prevents a second pick-up if the potion has already been taken.
    s.after_end = [] {
      if (!Done("get_levitationext")) eng::CallIf(kRoom, "get_levitationext");
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The pounder's animation serves as both the start of the flight and the object taken. The
    // item is the one that kPotion in RoomRows asks for.
    Step s =
        PickUp("get_levitationext", "inv_levitationext", "potionsext",
               {.opens = {Delete("spr_ruinesext_levitationext"), Delete("spr_ruinesext_levitationext1")}});
    s.from = kPounder;
    s.get_obj = kPounder;
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmRuinesext::RmRuinesext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmRuinesext::~RmRuinesext() = default;

void RmRuinesext::Init() {
  InitZz();
  // The three spans follow the steps' marks: the princess from her wave to the first arrival at
  // the fountain, the cloud from the potion to the ropes, and the ladder from the ropes onward
  // with no end given.
  Declare({.set = Set(kPrincessStill), .owner = kRoom, .gap_min = 1, .gap_max = 2, .after = {kFirst},
           .until = {kNearFirst}});
  Declare({.set = Set(kCloudStill), .owner = kRoom, .root = kVideoRoot, .after = {kPotion}, .until = {kRopes}});
  Declare({.set = Set(kStairsStill), .owner = kRoom, .after = {kRopes}});
  Def("get_compassbaseext", [this](const Args&) -> Value { return CompassBase(), Value(); });
  // The refusal and the four tables are added below this line, so that clearing does not take them
  // away again.
  kit_.Clear();
  kit_.DefRefusal({"hh_grid", "spearext", "anm_breakageext_anm_idle_grid", "hh_grid", "", "", {}, kSilent});
  kit_.Install(RoomRows);
  kit_.Install(BreakageRows);
  kit_.Install(GuardRows);
  kit_.Install(PotionRows);
}

void RmRuinesext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_potionsext", "zz_guardext", "zz_breakageext"});
}

void RmRuinesext::PreOpen() {
  SoundEnv("aud_ruinesext_env");
  // The first step's prelude skips a video that does not exist, so the wave is attached here,
  // before Open can start that step.
  if (!Done(kFirst)) Attach(kWaving, kVideoRoot);
  // The same event ends the still's declared span in Init; change the two together.
  if (Done(kNearFirst)) Set(kPrincessStill).Detach();
}

// The arrival remark first; the waving princess then plays at every entry
// until its move has run to its end.
void RmRuinesext::Open() {
  kit_.Enter(kOpn, kRoom);
  // The mark comes when the step ends, so Done alone does not cover a move still under way.
  // Running keeps a second start from cutting in on it.
  if (!Done(kFirst) && !kit_.Running(kFirst)) eng::CallIf(kRoom, kFirst);
}

// The compass base lifts out of the guard's hand before it flies, posed as
// the lift leaves it.
void RmRuinesext::CompassBase() {
  const std::string ev = "get_compassbaseext";
  if (!kit_.Claim(ev)) return;
  // The event stays held while the base lifts out, and the hold is released just before Get takes
  // the pick-up over.
  kit_.Hold(ev);
  if (eng::Exists(kCompassAnim)) eng::O(kCompassAnim).z(50);
  Del("obj_guardext_compassbaseext");
  ld().AnimPlay(kCompassAnim, "get_compassbase", [this, ev] {
    // The angle is in radians, so 40 degrees becomes about 0.698. The pose has to be set before
    // Get, or the sprite would set off in its old one.
    if (eng::Exists(kCompass)) eng::O(kCompass).scale(1.43).angle(40 * std::numbers::pi / 180);
    kit_.Release(ev);
    kit_.Get(ev);
  });
}

}  // namespace game
