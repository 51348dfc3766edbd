/*
 * Builds the castle square and its four zoom-ins as tables of steps, and hands them to the kit,
 * which runs them. Init registers the hand-written actions and installs the tables; PreOpen sets
 * the scene, and Open enters the room and starts the first cut-scene while it is not yet done.
 * From there the story runs by names: the cut-scene calls the first talk, the talk opens the
 * glue's zone, and the glue leads into the second talk, which gives the dagger. Steps depend on
 * each other through these strings, so a renamed step must be renamed wherever it is listed.
 */
#include "game/levels/level/rm_nearcastle/rm_nearcastle.h"

#include <memory>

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

constexpr const char* kRoom = "rm_nearcastle";
constexpr const char* kCouple = "vid_nearcastle_vid_princ_princessa_static_80";
constexpr const char* kAngel = "vid_nearcastle_vid_angel_is_defeated";
constexpr const char* kGlue = "vid_nearcastle_vid_princ_princessa_glue_73";
constexpr const char* kPour = "vid_kingrose_vid_pour_water_105";
constexpr const char* kDive = "vid_channels_vid_application_2_105";
constexpr const char* kSheriff = "spr_kingrose_sheriffly";
constexpr const char* kMgGate = "gmg_nearcastle_subwater";
constexpr const char* kFirst = "clk_firstenteronnearcastle";
constexpr const char* kGateAnim = "anm_castlegate_anm_castlegate";

// A set of one, so that the loop can be hidden and shown again as a whole around the glue's video
// and the cut-scene.
const VideoSet kCouples = {kCouple};


// A light over a taken item flashes out.
void LightOut(const std::string& light) {
  // The flash starts at full alpha whatever the light showed before.
  if (eng::Exists(light)) eng::O(light).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {0}}});
}

// The sprite turned as the node it lay under is turned within the zoom-in.
void TurnAs(const std::string& sprite, const std::string& node, const std::string& zz) {
  // Subtracting the zoom-in's own angle leaves the turn inside it: a node at 0.5 in a zoom-in
  // turned by 0.2 gives 0.3. If one of the three is absent, the sprite keeps its angle.
  if (eng::Exists(sprite) && eng::Exists(node) && eng::Exists(zz))
    eng::O(sprite).angle(eng::O(node).world_angle() - eng::O(zz).world_angle());
}

// The steps form one chain: first cut-scene, first talk, glue, second talk, dagger. Each talk or
// use opens the zone or sprite that the next one needs.
Table Room() {
  Table rm = RoomTable(kRoom);
  {
    // The old castle's portal is the one way in.
    Step s = FirstEntry(kRoom);
    // The assignment replaces the whole list of requirements, not just adds to it.
    s.needs = {"use_portalstone"};
    rm.steps.push_back(std::move(s));
  }
  {
    // Played by the room at every entry until the first talk has ended,
    // which marks it.
    Step s = ClickOn(kFirst, "nearcastle",
                     {.sound = kSilent,
                      .looks = {Show("spr_nearcastle_fallenangel"), Alpha("spr_nearcastle_fallenangel", 1),
                                Delete("spr_nearcastle_condor")}});
    // CutScene plays this step without marking it; the mark comes from also_done in the talk
    // below.
    s.marked_later = true;
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "princ2";
    talk.phrases = 2;
    talk.character = kCouple;
    talk.voices = {"aud_dlg_nearcastle_prince2_1_voc"};
    talk.remark = "bbt_after_princ2";
    talk.trigger = "dlg_throneroom_princ2_func_end";
    Step s = TalkOn("dlg_nearcastle_princ2", "nearcastle", talk,
                    {.opens = {On("gfx_nearcastle_glue_nearcastle_zone")}});
    // Marking the cut-scene here means that leaving the game between the scene and the end of this
    // talk plays the scene again on the next entry, and the talk with it.
    s.also_done = {kFirst};
    // The HUD that made way for the cut-scene comes back with the talk's end.
    s.follow = [] {
      CutSceneWidgets(true);
      SoundTheme("aud_minitrack1");
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // The glue's video plays in place of the couple's loop, and the second
    // talk, which marks the glue, follows at once.
    Step s = UseOn(
        "use_glue_nearcastle", "inv_glue", "nearcastle",
        {.sound = "aud_use_glue_nearcastle", .opens = {On("gfx_nearcastle_dlg_nearcastle_princ3_zone")}});
    // The glue's video is attached and the loop hidden just before the fade, so the fade has a
    // node in the scene to work on and the two videos don't overlap.
    Play fade = FadeTo(kGlue, 0, 1, 0.3);
    fade.before = [] {
      Attach(kGlue, "obj_nearcastle_vidroot2");
      kCouples.Hide();
    };
    // Fade first, then the video itself; into names the talk that takes over. That talk uses the
    // same video as its character and deletes it when it ends.
    s.then = {fade, VideoAt(kGlue, "")};
    s.into = "dlg_nearcastle_princ3";
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "princ3";
    talk.phrases = 3;
    talk.character = kGlue;
    talk.voices = {"aud_dlg_nearcastle_prince2_2_voc", "aud_dlg_nearcastle_prince2_2_voc"};
    talk.gives = "get_dagger";
    talk.remark = "bbt_after_princ3";
    talk.trigger = "dlg_throneroom_princ3_func_end";
    talk.phrase = [](int n) {
      // The glue's video fades out as the talk opens and stays out.
      if (n == 1)
        if (CommonImpl* impl = CommonImpl::Get()) impl->conversation.dialog_character_loc.clear();
      // This check comes after the first phrase's work, which doesn't need the animation and must
      // happen without it too.
      if (!eng::Exists("anm_nearcastle_princ3")) return;
      if (n == 2) eng::O("anm_nearcastle_princ3").play("give");
      // The dagger appears as the giving gesture ends, with the last of the three phrases.
      if (n == 3) {
        eng::O("anm_nearcastle_princ3").play("give_end");
        Apply({On("spr_nearcastle_dagger"), Alpha("spr_nearcastle_dagger", 1)});
      }
    };
    Step s = TalkOn("dlg_nearcastle_princ3", "nearcastle", std::move(talk),
                    {.opens = {On("spr_nearcastle_dagger")}});
    // The glue's video goes before the couple's loop returns, undoing the exchange made when the
    // glue was used.
    s.follow = [] {
      Del(kGlue);
      kCouples.Show(0.5, 0);
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_dagger", "inv_dagger", "nearcastle"));
  return rm;
}

Table CastleGate() {
  Table t = ZoomInTable(kRoom, "zz_castlegate", "gzz_nearcastle_castlegate");
  {
    // Taking this piece is what opens the zone for the king's amulet.
    Step s = PickUp("get_blazonpart1", "inv_blazonpart", "castlegate",
                    {.looks = {Delete("spr_nearcastle_flags1"), Hide("spr_castlegate_shadow_blazonpart1"),
                               Alpha("spr_castlegate_shadow_blazonpart1", 0)},
                     .opens = {On("gfx_castlegate_kingamulet_zone")}});
    // Pieces 1, 2 and 4 go into the same inventory item and name the same process, so a change to
    // that name has to be made in three tables.
    Collected(s, "ProcessGetBlazonpartAll");
    t.steps.push_back(std::move(s));
  }
  // The second amulet, whichever it is, makes the gate's lock live.
  const Requirements both = {"use_kingamulet", "use_queenamulet"};
  {
    // The numbers run crosswise: the king's amulet plays amulet2 and shows the second sprite, the
    // queen's plays amulet1 and shows the first.
    Step s = UseOn("use_kingamulet", "inv_kingamulet", "castlegate",
                   {.anim = kGateAnim,
                    .seq = "amulet2",
                    .sound = "aud_use_kingamulet",
                    .looks = {Alpha("spr_nearcastle_amulet2", 1)},
                    .opens = {On("gfx_castlegate_clk_opencastlegate_zone")}});
    s.begins = {Show("spr_castlegate_amulet2")};
    s.needs = {"use_queenamulet"};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = UseOn("use_queenamulet", "inv_queenamulet", "castlegate",
                   {.anim = kGateAnim,
                    .seq = "amulet1",
                    .sound = "aud_use_queenamulet",
                    .looks = {Alpha("spr_nearcastle_amulet1", 1)},
                    .opens = {On("gfx_castlegate_clk_opencastlegate_zone")}});
    s.begins = {Show("spr_castlegate_amulet1")};
    s.needs = {"use_kingamulet"};
    t.steps.push_back(std::move(s));
  }
  // The two steps name each other in needs, which taken literally would block both. Either is
  // given the pair by name, so it must come after both have been pushed.
  Either(t.steps, {"use_kingamulet", "use_queenamulet"});
  {
    // The gate opens in the zoom-in, which then shuts; the door fades open
    // in the square and only then leads on.
    Step s = ClickOn("clk_opencastlegate", "castlegate",
                     {.anim = kGateAnim,
                      .seq = "startamulet",
                      .sound = "aud_clk_opencastlegate",
                      .looks = {Delete("spr_nearcastle_door_close"), Alpha("spr_nearcastle_open_door", 1)},
                      .opens = {Exit("grm_nearcastle_throneroom")}});
    // The gate's animation goes on from startamulet to opendoor on the same node.
    Play open;
    open.obj = kGateAnim;
    open.seq = "opendoor";
    Play door = FadeTo("spr_nearcastle_open_door", 0, 1, 0.5);
    // The closed door fades out over the same 0.5 s in which the open one fades in, so the square
    // never shows a gap. The step's looks name the state both fades end in.
    door.before = [] { Fade("spr_nearcastle_door_close", 1, 0, 0.5); };
    s.then = {open, CloseZoomIn(0.51), door};
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table KingStatue() {
  Table t = ZoomInTable(kRoom, "zz_kingstatue", "gzz_nearcastle_kingstatue");
  {
    Step s =
        PickUp("get_kingamulet", "inv_kingamulet", "kingstatue",
               {.looks = {Delete("spr_kingstatue_shadow_kingamulet"), Delete("spr_nearcastle_kingamulet1")}});
    s.follow = [] { LightOut("spr_kingstatue_light_kingamulet"); };
    t.steps.push_back(std::move(s));
  }
  {
    // The crown uncovers the scepter, and the pommel further down uncovers the portrait and a
    // blazon piece; each item's sprite becomes live through opens.
    const std::string crown = "anm_kingstatue_anm_kingstatue_crown";
    Step s = UseOn("use_kingcrown", "inv_kingcrown", "kingstatue",
                   {.anim = crown,
                    .seq = "crown",
                    .sound = "aud_use_kingcrown",
                    .looks = {Held(crown, "crown"), Appear("gfx_kingstatue_scepter"),
                              Alpha("gfx_kingstatue_scepter", 1), Alpha("spr_nearcastle_crown", 1),
                              Alpha("spr_nearcastle_arm1", 1), Alpha("spr_nearcastle_arm", 0),
                              Show("spr_nearcastle_eyes_king"), Alpha("spr_nearcastle_eyes_king", 1)},
                    .opens = {On("spr_kingstatue_scepter")}});
    // The scepter is shown as the animation begins unless it has been taken already; without the
    // condition a collected item could reappear.
    s.begins = {Unless({"get_scepter"}, Alpha("spr_kingstatue_scepter", 1)),
                Alpha("spr_kingstatue_anm_kingstatue_crown_shadowwand", 1)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_scepter", "inv_scepter", "kingstatue",
      {.looks = {Delete("spr_kingstatue_anm_kingstatue_crown_shadowwand"), Delete("spr_nearcastle_staff")}}));
  {
    Step s = UseOn("use_pommel", "inv_pommel", "kingstatue",
                   {.anim = "anm_kingstatue_anm_cap",
                    .seq = "cap",
                    .sound = "aud_use_pommel_nearcastle",
                    .looks = {Held("anm_kingstatue_anm_cap", "cap"), Alpha("spr_nearcastle_cap_open", 1),
                              Delete("spr_nearcastle_cap_close")},
                    .opens = {On("spr_kingstatue_queenportrait"), On("spr_kingstatue_blazonpart4")}});
    // The two items are tested one by one, so taking the portrait doesn't keep the blazon piece
    // hidden.
    s.begins = {Unless({"get_queenportrait"}, Appear("spr_kingstatue_queenportrait")),
                Unless({"get_blazonpart4"}, Appear("spr_kingstatue_blazonpart4"))};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_blazonpart4", "inv_blazonpart", "kingstatue",
                    {.looks = {Delete("spr_kingstatue_blazonpart4_sh")}});
    Collected(s, "ProcessGetBlazonpartAll");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_queenportrait", "inv_queenportrait", "kingstatue",
                    {.looks = {Delete("spr_kingstatue_queenportrait_sh")}});
    // Runs after the pick-up, so the light over the empty place goes out last.
    s.follow = [] { LightOut("spr_kingstatue_light_queenportrait"); };
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table KingRose() {
  Table t = ZoomInTable(kRoom, "zz_kingrose", "gzz_nearcastle_kingrose");
  t.steps.push_back(
      PickUp("get_kingportrait", "inv_kingportrait", "kingrose",
             {.looks = {Delete("spr_kingrose_kingportrait_sh"), Delete("spr_nearcastle_kingportrait")}}));
  {
    // Hand-written: the sheriff pours, takes both items, and flies home.
    Step s = UseOn("use_sherifwithbucket", "inv_sherifwithbucket", "kingrose",
                   {.sound = "aud_use_sherifwithbucket",
                    .looks = {Delete("anm_kingrose_anm_kingrose_ststic_flags")},
                    .opens = {On("spr_kingrose_blazonpart2"), On("spr_kingrose_waterbucket")}});
    // The table still holds this step's looks and openings, but PourWater, defined under the same
    // name, plays it and ends it with Finish.
    s.begins = {Delete("obj_kingrose_sherifwithbucket_zone_dop_4")};
    s.after_logic = [] { intf().helper.HelperSetVisible({1}); };
    t.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_blazonpart2", "inv_blazonpart", "kingrose", {.looks = {Delete("spr_nearcastle_flags")}});
    Collected(s, "ProcessGetBlazonpartAll");
    t.steps.push_back(std::move(s));
  }
  // PourWater takes this bucket and blazonpart2 by name as well, so renaming either step means
  // changing it there too.
  t.steps.push_back(PickUp("get_waterbucket", "inv_waterbucket", "kingrose"));
  t.steps.push_back(
      UseOn("use_fairywings", "inv_fairywings", "kingrose",
            {.anim = "anm_kingrose_anm_use_fairy",
             .seq = "use_fairy",
             .sound = "aud_use_fairywings_nearcastle",
             .looks = {Held("anm_kingrose_anm_use_fairy", "use_fairy"), Appear("gfx_kingrose_gembettle"),
                       Alpha("gfx_kingrose_gembettle", 1), Appear("gfx_kingrose_cog"),
                       Alpha("gfx_kingrose_cog", 1), Alpha("spr_nearcastle_wings1", 1),
                       Delete("spr_nearcastle_arm_st1"), Alpha("spr_nearcastle_arm_st2", 1),
                       Delete("spr_nearcastle_cog"), Alpha("spr_nearcastle_cog1", 1),
                       Delete("spr_nearcastle_gembettle"), Alpha("spr_nearcastle_gembettle1", 1)},
             .opens = {On("spr_kingrose_cog"), On("spr_kingrose_gembettle")}}));
  // Both items follow one naming pattern: cog gives get_cog, inv_cog and spr_nearcastle_cog1, the
  // sprite in the square that the wings made visible.
  for (const char* word : {"cog", "gembettle"}) {
    const std::string w = word;
    Step s = PickUp("get_" + w, "inv_" + w, "kingrose", {.looks = {Delete("spr_nearcastle_" + w + "1")}});
    // The word is captured by value because the step runs long after this loop has ended.
    s.follow = [w] { TurnAs("spr_kingrose_" + w, "obj_kingrose_" + w, "zz_kingrose"); };
    t.steps.push_back(std::move(s));
  }
  return t;
}

Table Channels() {
  Table t = ZoomInTable(kRoom, "zz_channels", "gzz_nearcastle_channels");
  t.steps.push_back(
      PickUp("get_mosaicbird", "inv_mosaicbird", "channels",
             {.looks = {Delete("spr_channels_mosaicbird_sh"), Delete("spr_nearcastle_mosaicbird")}}));
  {
    const std::string crane = "anm_channels_anm_channels_use_crane";
    Step s = UseOn("use_faucet", "inv_faucet", "channels",
                   {.anim = crane,
                    .seq = "use_crane",
                    .sound = "aud_use_faucet_nearcastle",
                    .looks = {Held(crane, "use_crane"), Appear("gfx_channels_mosaicberries"),
                              Alpha("gfx_channels_mosaicberries", 1), Alpha("spr_nearcastle_valve", 1)},
                    .opens = {On("spr_channels_mosaicberries"), Alpha("spr_channels_mosaicberries", 1)}});
    // The berries are shown only while they haven't been taken; their shadow is added in either
    // case.
    s.begins = Unless({"get_mosaicberries"},
                      {Appear("spr_channels_mosaicberries"), Alpha("spr_channels_mosaicberries", 1)}) +
               Looks{Appear("spr_channels_channels_use_crane_mosaicberries_sh"),
                     Alpha("spr_channels_channels_use_crane_mosaicberries_sh", 1)};
    // The touch of the faucet follows by itself; the lock is free until its
    // end a tick later: the use's end frees the touch's hold too.
    s.chained = {"clk_faucetetouch"};
    s.chain_at = ChainAt::BeforeUnlock;
    s.unlock = [] {
      FreeLockIn(kRoom, "clk_faucetetouch");
      FreeHanded();
    };
    t.steps.push_back(std::move(s));
  }
  // Chained from the faucet, this step makes the change in the square outside the zoom-in: the
  // grass and the old sprites go and the loosened berries show.
  t.steps.push_back(
      ClickOn("clk_faucetetouch", "channels",
              {.sound = kSilent,
               .looks = {Delete("spr_nearcastle_grass"), Alpha("spr_nearcastle_mosaicberries1", 1),
                         Delete("spr_nearcastle_mosaicbird"), Delete("spr_nearcastle_mosaicberries")},
               .opens = {On("spr_channels_mosaicberries")}}));
  t.steps.push_back(
      PickUp("get_mosaicberries", "inv_mosaicberries", "channels",
             {.looks = {Delete("spr_channels_mosaicberries_sh"), Delete("spr_nearcastle_mosaicberries1"),
                        Hide("spr_channels_channels_use_crane_mosaicberries_sh")}}));
  {
    const std::string raven = "anm_channels_anm_channels_static_rav";
    Step s =
        UseOn("use_decoy", "inv_decoy", "channels",
              {.anim = raven,
               .seq = "use_rav",
               .sound = "aud_use_decoy_nearcastle",
               .looks = {Held(raven, "use_rav"), Appear("gfx_channels_ravenfeather"),
                         Delete("anm_nearcastle_anm_nearcastle_static_rav"),
                         Alpha("spr_nearcastle_ravenfeather", 1)},
               .opens = {On("spr_channels_ravenfeather"), On("gfx_channels_sherifwithflashhelmet_zone")}});
    // The raven's animation is stopped once the step has ended, so nothing of it keeps running
    // behind the feather.
    s.after_end = [raven] {
      if (eng::Exists(raven)) eng::O(raven).stop();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_ravenfeather", "inv_ravenfeather", "channels",
             {.looks = {Delete("spr_channels_ravenfeather_sh"), Delete("spr_nearcastle_ravenfeather")}}));
  {
    // The companion dives: the zoom-in shuts whatever it still holds, and
    // the maze is entered 0.51 s later.
    Step s = UseOn("use_sherifwithflashhelmet", "inv_sherifwithflashhelmet", "channels",
                   {.sound = kSilent, .opens = {On(kMgGate)}});
    s.then = {VideoAt(kDive, "aud_use_sherifwithflashhelmet_nearcastle", "zz_channels")};
    // Left empty on purpose of order: the hold lasts through the closing of the zoom-in, and the
    // timer below frees it with FreeHanded.
    s.unlock = [] {};
    s.follow = [] {
      // The video is taken out before the zoom-in shuts, as it was attached inside it.
      if (eng::Exists(kDive)) eng::O(kDive).detach();
      CloseZoom("zz_channels");
      // The wait is the same 0.51 used for CloseZoomIn at the castle gate. The hand is freed
      // first, then the maze's gate gets its press as if clicked.
      ld().StartTimer(0.51, [] {
        FreeHanded();
        if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kMgGate);
      });
    };
    t.steps.push_back(std::move(s));
  }
  return t;
}

}  // namespace

RmNearcastle::RmNearcastle() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmNearcastle::~RmNearcastle() = default;

void RmNearcastle::Init() {
  DefineZoomIns();
  // The loop runs from the room's opening step until use_flaregun, the same step after which
  // PreOpen removes the fallen angel.
  Declare({.set = kCouples, .owner = kRoom, .root = "obj_nearcastle_vidroot1", .gap_min = 1, .gap_max = 3,
           .after = {"opn_nearcastle"}, .until = {"use_flaregun"}});
  // The comma drops what Phrase gives back and returns an empty Value, a form the definitions
  // below share. A phrase number that isn't given counts as 0.
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  // The hand-written actions have to exist before the tables are installed, because the kit keeps
  // the ones it finds. Clear comes before the five installs for the same kind of reason: it must
  // not undo them.
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(CastleGate);
  kit_.Install(KingStatue);
  kit_.Install(KingRose);
  kit_.Install(Channels);
  // The event alone changes nothing: Done is checked first, so the maze's gate is hidden and its
  // input cut off only once the win is recorded.
  cmn().AddSubscriber("win_subwater", [] {
    if (Done("win_subwater")) Apply({Hide(kMgGate), Input(kMgGate, false)});
  }, kRoom);
}

void RmNearcastle::DefineZoomIns() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_channels", "zz_kingrose", "zz_kingstatue", "zz_castlegate"});
  // The fountain's own sound over the square's.
  SubroomTable* rose = ZoomIn("zz_kingrose");
  // The sound is turned down in PreClose, before the zoom-in is gone, so that it doesn't linger
  // over the square.
  rose->Def("Open", [](const Args&) -> Value { return SoundEnv("aud_fountain_kingrose_env", 1), Value(); });
  rose->Def("PreClose", [](const Args&) -> Value { return SoundEnv("aud_fountain_kingrose_env", 0), Value(); });
}

// The actions that depart from the kit's forms; the kit keeps them.
void RmNearcastle::DefineActions() {
  // Open calls CutScene directly; this name lets the step be run like the others.
  Def(kFirst, [this](const Args&) -> Value { return CutScene(), Value(); });
  // The first argument is the name of the carried item's node and may be empty, which PourWater
  // allows for.
  Def("use_sherifwithbucket", [this](const Args& a) -> Value { return PourWater(eng::Arg(a, 0).str()), Value(); });
  // Posed pick-ups: the sprite keeps the turn it had in the zoom-in.
  Def("get_blazonpart1", [this](const Args&) -> Value {
    return kit_.GetTurned("get_blazonpart1", "spr_castlegate_blazonpart1", "zz_castlegate"), Value();
  });
  Def("get_mosaicberries", [this](const Args&) -> Value {
    return kit_.GetTurned("get_mosaicberries", "spr_channels_mosaicberries", "zz_channels"), Value();
  });
}

// Plays the angel's video and hands over to the first talk. The HUD hidden here comes back in that
// talk's follow, so a path that ended without the talk would leave the player without it.
void RmNearcastle::CutScene() {
  // Claim turns away a second start while the first is under way; Done turns it away once the talk
  // has marked the scene.
  if (Done(kFirst) || !kit_.Claim(kFirst)) return;
  // The begin and end events are raised by hand, as this action bypasses the kit's usual course.
  cmn().CallEventHandler(std::string(kFirst) + "_beg");
  // The couple's loop is switched off under the video and switched on again before it fades back
  // in.
  if (eng::Exists(kCouple)) eng::O(kCouple).active(false);
  FreeHanded();
  CutSceneWidgets(false);
  DialogVideo(kAngel, "", [] { SoundVid("aud_angel_is_defeated"); }, [this] {
    cmn().CallEventHandler(std::string(kFirst) + "_end");
    if (eng::Exists(kCouple)) eng::O(kCouple).active(true);
    kCouples.Show(0.5, 0);
    // The hold covers the 0.7 s fade, during which the dialog video is already put away and a
    // click could otherwise start something else.
    kit_.Hold(kFirst);
    intf().DialogVideoHide();
    Fade(kAngel, 1, 0, 0.7, [this] {
      // Skipped, the video would play on out of the scene.
      if (eng::Exists(kAngel)) {
        eng::O(kAngel).video_stop();
        eng::O(kAngel).detach();
      }
      // Released before the talk is called, so that the talk doesn't meet the scene's own hold.
      kit_.Release(kFirst);
      eng::CallIf(kRoom, "dlg_nearcastle_princ2");
    });
  });
}

// Runs in three stages: the pouring video, the landing in poured, and the flight home in flown.
// Each stage starts the next through a callback, and the last one finishes the step, so a stage
// that never called back would leave the step open.
void RmNearcastle::PourWater(const std::string& item) {
  const std::string ev = "use_sherifwithbucket";
  if (!kit_.Claim(ev)) return;
  // The carried item is hidden while the sheriff is at work and shown again in flown.
  if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
  cmn().CallEventHandler(ev + "_inv");
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  // Names are captured by value, since the callback runs after PourWater has returned.
  auto flown = [this, ev, item] {
    intf().helper.HelperReturn();
    if (!item.empty() && eng::Exists(item)) eng::O(item).visible(true);
    kit_.Finish(ev);
  };
  auto poured = [this, flown] {
    if (eng::Exists(kPour)) eng::O(kPour).detach();
    // The video is gone by now, so the real sprites take its place: the sheriff and both items are
    // made visible, opaque and clickable together.
    Apply({Show(kSheriff), Alpha(kSheriff, 1), Input(kSheriff, true), Show("spr_kingrose_waterbucket"),
           Alpha("spr_kingrose_waterbucket", 1), Input("spr_kingrose_waterbucket", true),
           Show("spr_kingrose_blazonpart2"), Alpha("spr_kingrose_blazonpart2", 1),
           Input("spr_kingrose_blazonpart2", true)});
    // The flight gets its end callback here, before the items are taken; they are collected while
    // the sheriff is still on his way, and Finish waits for his return.
    intf().helper.HelperFlyReturn({kSheriff, Value(std::function<void()>(flown))});
    if (eng::Exists(kSheriff)) eng::O(kSheriff).z(-10);
    kit_.Get("get_waterbucket");
    kit_.Get("get_blazonpart2");
  };
  Attach(kPour, "zz_kingrose");
  Fade(kPour, 0, 1, 0.5, [poured] {
    // The flags go once the fade is complete, not at its start. The step's looks name the same
    // removal.
    Apply(Delete("anm_kingrose_anm_kingrose_ststic_flags"));
    // Without the video, poured is still called through Later, so the items are given and the step
    // can finish.
    if (eng::Exists(kPour))
      eng::O(kPour).video_play(poured);
    else
      Later(poured);
    Sfx("aud_use_sherifwithbucket");
  });
}

// Prepares the room before it is shown: the angel's video is already attached and opaque when Open
// starts the cut-scene, so the square isn't seen bare first.
void RmNearcastle::PreOpen() {
  SoundEnv("aud_nearcastle_env");
  if (!Done(kFirst)) {
    Attach(kAngel, kRoom);
    SetAlpha(kAngel, 1);
  }
  // Repeated on each entry, because a freshly built scene would have the angel again.
  if (Done("use_flaregun")) Apply(Delete("spr_nearcastle_fallenangel"));
}

void RmNearcastle::Open() {
  // Entering comes first: it runs opn_nearcastle, which the couple's loop waits for, and the
  // cut-scene then starts in a room that is already open.
  kit_.Enter("opn_nearcastle", kRoom, false);
  if (!Done(kFirst)) CutScene();
}

}  // namespace game
