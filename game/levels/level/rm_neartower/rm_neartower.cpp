/*
 * Declares one room as tables of steps and adds the parts the tables cannot express. Tables builds
 * the steps of the room and its five zoom-ins, and Init hands it to the kit. The shared state is
 * which events are done: lifecycle methods, named actions and subscribers test that before they
 * change the scene. Steps reach back into the module by event name, as use_stone does with
 * win_waterfall_load, or through Loaded, because Tables is a free function without this. The
 * waterfall game is created on demand and dropped by Init, so its users test for null.
 */
#include "game/levels/level/rm_neartower/rm_neartower.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/notes.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_neartower";
constexpr const char* kIntro = "vid_neartower_vid_osvald_tiger";
constexpr const char* kTiger = "vid_neartower_vid_tiger_static_75";
constexpr const char* kLamp = "vid_neartower_vid_tiger_lamp_76";
constexpr const char* kVidRoot = "obj_neartower_vid_root";
constexpr const char* kMapBack = "inv_treasuremap_back";
constexpr const char* kMap = "inv_treasuremap_mmg";
constexpr const char* kStash = "gzz_neartower_stonestash";
constexpr const char* kLetter = "spr_stonestash_parentsaddress";
constexpr const char* kPreviewZone = "gfx_stonestash_clk_parentaddrespreview_zone";
constexpr const char* kSmallLetter = "spr_stonestash_use_parentsaddress_min";
constexpr const char* kBlackness = "spr_stonestash_blackness";
constexpr const char* kTotowerGate = "gmg_neartower_totower";
// In the same space as the pointer: MapPrelude subtracts the room's position from it for the
// flight, while the follow of use_treasuremap passes it to Gate_MDown unchanged.
constexpr double kStashX = 805, kStashY = 563;
const char* const kShields[] = {"spr_neartower_shield_tr", "spr_neartower_shield2_tr"};

// The tiger's loop.
const VideoSet kTigerSet = {kTiger};

void Hint(const std::string& obj) { ld().HintShowAnm({obj}); }

// For a missing object end still runs, through After with no delay, so a chain of animations or a
// step waiting on end goes on without the art instead of stalling.
void Animate(const std::string& obj, int channel, eng::KeyList keys, std::function<void()> end = {}) {
  if (!eng::Exists(obj)) {
    if (end) After(0, std::move(end));
    return;
  }
  eng::O(obj).animate(channel, std::move(keys), end ? eng::Handler(std::move(end)) : eng::Handler());
}

// The lantern's light: the tiger's loop fades out while the lamp's video
// fades in over it.
void LanternPrelude(std::function<void()> go) {
  // Both fades take 0.6 seconds: the lamp is at full alpha by 0.3 and held to 0.6, so go runs only
  // when the loop's fade-out time is over.
  kTigerSet.Hide(0.6);
  Attach(kLamp, kRoom);
  Animate(kLamp, 8, {{0, 0, {0}}, {0.3, 0, {1}}, {0.6, 0, {1}}}, std::move(go));
}

// The map flies from the pointer onto the stash, shows its way, and shrinks.
void MapPrelude(std::function<void()> go) {
  Sfx("aud_use_teasuremap_neartower");
  // With no map or room there is nothing to fly, but the step still waits for go, so it is handed
  // to Later rather than dropped.
  if (!eng::Exists(kMap) || !eng::Exists(kRoom)) {
    Later(std::move(go));
    return;
  }
  const eng::Point2 at = eng::Cursor();
  eng::Obj room(kRoom), map(kMap);
  map.attach(room);
  // The map is now a child of the room, so both ends of the flight become room coordinates. With
  // the room at x -100, the stash's 805 becomes 905.
  const double x0 = at.x - room.x(), y0 = at.y - room.y();
  const double x1 = kStashX - room.x(), y1 = kStashY - room.y();
  map.x(x0).y(y0);
  map.animate(eng::ch::kPos, {{0, 0, {x0, y0}}, {0.4, 0, {x1, y1}}});
  // The reveal fades in during the 0.4 second flight, the light then pulses twice in 1.2 seconds,
  // and the shrink takes 0.4 more, so go comes after about 2 seconds. It hangs on the last alpha
  // fade alone and is called once.
  Animate("inv_treasuremap_mmg_treasure_map_fin", 8, {{0, 0, {0}}, {0.4, 0, {1}}}, [go = std::move(go)]() mutable {
    Animate("inv_treasuremap_mmg_treasure_map_fin_light", 8,
            {{0, 0, {0}}, {0.3, 0, {1}}, {0.6, 0, {0}}, {0.9, 0, {1}}, {1.2, 0, {0}}}, [go = std::move(go)]() mutable {
              Animate(kMap, 6, {{0, 0, {1, 1}}, {0.4, 0, {0, 0}}});
              Animate(kMap, 8, {{0, 0, {1}}, {0.4, 0, {0}}}, std::move(go));
            });
  });
}

RmNeartower* Loaded() { return kit::Unit<RmNeartower>(kRoom); }

// One of the tower entrance's glow shards; the second opens the door and
// leads into the mini-game.
Step Shard(int n) {
  // 3 - n names the partner: shard 1 gives 2 and shard 2 gives 1.
  const std::string k = std::to_string(n), ev = "use_glowshard" + k, other = "use_glowshard" + std::to_string(3 - n);
  const std::string use = "anm_towerenter_anm_use";
  Step s = UseOn(ev, "inv_glowshard" + k, "towerenter",
                 {.anim = use,
                  .seq = "use_splinter" + k,
                  .sound = "aud_" + ev + "_neartower",
                  .looks = {Show("spr_towerenter_splinter" + k), Show("spr_neartower_splinter" + k)},
                  .opens = {On(kTotowerGate)}});
  s.needs = Requirements(std::vector<std::string>{"use_glowshard1", "use_glowshard2"});
  s.joint = {Delete("spr_neartower_mmg_cap"), Delete("spr_neartower_splinter1"), Delete("spr_neartower_splinter2")};
  // The first shard takes the gem along when it still lies there.
  if (n == 1) {
    s.chained = {"get_gem"};
    s.chain_at = ChainAt::Begin;
  }
  // The door's play requires the partner shard, which for shard 2 is use_glowshard1. The shard
  // animation is deleted before it, so the two do not stand in the entrance together.
  Play door{"anm_towerenter_anm_door_idle", "open_door", "aud_glowshard_opn", Requirements(other)};
  door.before = [use] { Del(use); };
  s.then = {std::move(door)};
  s.follow = [use, other] {
    // door.before deletes this object when the door plays, hence the test. After the first shard
    // it still exists and is put back on a still frame.
    if (eng::Exists(use)) eng::O(use).set_frame("use_splinter1", 0);
    // With one shard placed the follow ends here. With both, Gate_MDown is called on the gate that
    // the step lists in opens.
    if (!Done(other)) return;
    if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kTotowerGate);
  };
  return s;
}

// The event strings are the keys that needs, chained, Done and the hub's subscribers use, so a
// name must be changed everywhere at once, odd spellings such as clk_pickstrones included. The
// opens of one step switch on the zone or object of a later one, which is how the order of play is
// kept.
std::vector<Table> Tables() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    Step s = ClickOn("clk_firstclick4", "neartower",
                     {.sound = kSilent,
                      .looks = {Delete("spr_neartower_waterfall"), Delete("anm_neartower_anm_waterfall")}});
    s.then = {FadeTo("anm_neartower_anm_waterfall", 1, 0, 0.5)};
    rm.steps.push_back(std::move(s));
  }
  {
    // A video use: the lamp's video takes the tiger's loop's place for good.
    Step s = UseOn("use_magiclantern", "inv_magiclantern", "neartower",
                   {.sound = kSilent, .opens = {On("gho_neartower_shine")}});
    // The prelude only hides the tiger's loop under the lamp's video. The set is detached after
    // that video, by the zero-length pause that follows it in then.
    s.prelude = LanternPrelude;
    s.then = {VideoAt(kLamp, "aud_use_magiclantern_neartower"), Pause(0, [] { kTigerSet.Detach(); })};
    rm.steps.push_back(std::move(s));
  }
  // Open clicks this step from code once win_shine is done. Shields may have deleted both shields
  // by then; the looks name them again so that the step's end state is complete.
  rm.steps.push_back(
      ClickOn("clk_aftershineend", "neartower",
              {.anim = "anm_neartower_anim_open",
               .seq = "anim",
               .sound = "aud_clk_aftershineend_neartower",
               .looks = {Held("anm_neartower_anim_open", "anim"), Delete(kShields[0]), Delete(kShields[1])},
               .opens = {On("gzz_neartower_towerenter")}}));
  {
    // Clicked from code by the win_totower subscriber. The fade ends at alpha 1 and the look names
    // the same value, so the played and the restored scene agree.
    Step s = ClickOn("clk_firsttotowerwin", "neartower",
                     {.sound = "aud_totower_opn", .looks = {Alpha("spr_neartower_door_opeb", 1)}});
    s.then = {FadeTo("spr_neartower_door_opeb", 0, 1, 0.5)};
    rm.steps.push_back(std::move(s));
  }
  {
    Step s =
        UseOn("use_treasuremap", "inv_treasuremap", "neartower", {.sound = kSilent, .opens = {On(kStash)}});
    // The step goes on only when the map's flight calls go. The follow then passes the flight's
    // target point to the stash's gate, which opens has switched on.
    s.prelude = MapPrelude;
    s.follow = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kStash, eng::Point2{kStashX, kStashY});
    };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(UseOn("use_parentsaddress", "inv_parentsaddress", "neartower",
                           {.anim = "anm_neartower_anm_papermap",
                            .seq = "papermap",
                            .sound = "aud_use_teasuremap_neartower",
                            .looks = {Delete("anm_neartower_anm_papermap")},
                            .opens = {On("gfx_neartower_hippogriff_neartower_zone")}}));
  {
    Step s = UseOn("use_hippogriff_neartower", "inv_hippogriff", "neartower",
                   {.sound = kSilent, .opens = {Exit("grm_neartower_forestglade")}});
    s.travel = "grm_neartower_forestglade";
    s.then = {InDialog("vid_neartower_vid_grif_fall_106", "aud_use_hippogriff_neartower")};
    // The room is dark only while the ride leaves it.
    s.follow = [] { After(0.666, [] { RoomKit::Untint(kRoom); }); };
    // The hippogriff's zone opens with the address alone.
    s.needs = "use_parentsaddress";
    rm.steps.push_back(std::move(s));
  }

  // The jewels open the touch zone and the touch opens the glow shard, so those three steps form a
  // chain. get_stone stands apart and supplies inv_stone for the waterfall.
  Table grotto = ZoomInTable(kRoom, "zz_grotto", "gzz_neartower_grotto");
  grotto.steps.push_back(PickUp("get_stone", "inv_stone", "grotto",
                                {.looks = {Input("spr_grotto_photo", true), Delete("spr_grotto_stone_sh"),
                                           Delete("spr_neartower_grot_stone")}}));
  const std::string idle = "anm_grotto_anm_idle_click";
  grotto.steps.push_back(UseOn("use_coronajewels", "inv_coronajewels", "grotto",
                               {.anim = idle,
                                .seq = "use_coronajewels",
                                .sound = "aud_use_coronajewels_neartower",
                                .looks = {Held(idle, "use_coronajewels"), Appear("spr_neartower_crown"),
                                          Alpha("spr_neartower_crown", 1)},
                                .opens = {On("gfx_grotto_clk_coronajewelstouch_zone")}}));
  grotto.steps.push_back(
      ClickOn("clk_coronajewelstouch", "grotto",
              {.anim = idle,
               .seq = "use_coronajewels1",
               .sound = "aud_clk_coronajewelstouch_neartower",
               .looks = {Held(idle, "use_coronajewels1"), Delete("spr_neartower_grotto_door"),
                         Delete("spr_neartower_crown")},
               .opens = {On("spr_grotto_glowshard2")}}));
  grotto.steps.push_back(
      PickUp("get_glowshard2", "inv_glowshard2", "grotto",
             {.looks = {Delete("spr_grotto_glowshard2_sh"), Delete("spr_neartower_glowshard2")}}));

  Table fall = ZoomInTable(kRoom, "zz_waterfall", "gzz_neartower_waterfall");
  {
    Step s = PickUp("get_corona", "inv_corona", "waterfall",
                    {.looks = {Input("gfx_waterfall_stone_zone", true), Delete("spr_neartower_corona_sh"),
                               Delete("spr_waterfall_corona_sh")}});
    // A compound item: its view takes the gem, it is never dropped on the scene.
    s.inv = [] { NotDraggable("inv_corona", "spr_waterfall_corona"); };
    fall.steps.push_back(std::move(s));
  }
  {
    Step s =
        UseOn("use_stone", "inv_stone", "waterfall",
              {.anim = "anm_waterfall_anm_use_stone",
               .seq = "use_stone",
               .sound = "aud_use_stone_neartower",
               .looks = {Held("anm_waterfall_anm_use_stone", "use_stone"), Show("spr_neartower_stone_sh")}});
    // Loads the stones game by event name, the same action that the zoom's PreOpen calls on later
    // visits, so both paths end in LoadStones.
    s.follow = [] { eng::CallIf(kRoom, "win_waterfall_load"); };
    fall.steps.push_back(std::move(s));
  }
  {
    Step s = WinOf("win_waterfall", "waterfall", {.opens = {On("gho_neartower_den")}});
    s.game = "waterfall";
    // The waterfall fades once the player is back in the room.
    s.chained = {"clk_firstclick4"};
    s.chain_at = ChainAt::ZoomClosed;
    s.follow = [] {
      // Looked up when the step runs, because the game may not have been created in this level
      // load.
      RmNeartower* r = Loaded();
      if (WaterfallStones* g = r ? r->stones() : nullptr) g->WinEnded();
    };
    fall.steps.push_back(std::move(s));
  }

  Table flowers = ZoomInTable(kRoom, "zz_flowers", "gzz_neartower_flowers");
  flowers.steps.push_back(
      PickUp("get_glowshard1", "inv_glowshard1", "flowers",
             {.looks = {Delete("spr_flowers_glowshard1_sh"), Delete("obj_flowers_glowshard1"),
                        Delete("spr_neartower_glowshard1")}}));
  {
    // Two animations at once; the dust is taken after the unlock.
    Step s = UseOn("use_magicwater", "inv_magicwater", "flowers",
                   {.anim = "anm_flowers_anm_use_magicwater",
                    .seq = "use_magicwater",
                    .sound = "aud_use_magicwater_neartower",
                    .looks = {Frame("anm_flowers_anm_idle_flowers", "end_static", 0),
                              Hide("spr_neartower_rose_worth"), Show("spr_neartower_rose")},
                    .opens = {On("spr_flowers_magicdust")}});
    s.with = {{"anm_flowers_anm_idle_flowers", "use_magicwater1"}};
    s.follow = [] { RoomKit::GetIn(kRoom, "get_magicdust"); };
    flowers.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_magicdust", "inv_magicdust", "flowers");
    s.from = s.get_obj = "anm_flowers_anm_use_magicwater";
    flowers.steps.push_back(std::move(s));
  }

  Table tower = ZoomInTable(kRoom, "zz_towerenter", "gzz_neartower_towerenter");
  tower.steps.push_back(PickUp("get_gem", "inv_gem", "towerenter",
                               {.looks = {Delete("spr_towerenter_gem_shad"), Delete("spr_neartower_gem")}}));
  tower.steps.push_back(Shard(1));
  tower.steps.push_back(Shard(2));
  Either(tower.steps, {"use_glowshard1", "use_glowshard2"});

  Table stash = ZoomInTable(kRoom, "zz_stonestash", kStash);
  {
    Step s =
        PickUp("get_mosaicpart3", "inv_mosaicpart", "stonestash",
               {.looks = {Delete("spr_zz_stonestash_mosaicpart_sh"), Delete("spr_neartower_zz_stone_g")}});
    Collected(s, "ProcessGetMosaicpartAll");
    stash.steps.push_back(std::move(s));
  }
  // Each animation object serves two steps in turn: click the two stone clicks, use the amulet's
  // placing and its touch. After click_1 the object waits on frame 0 of click_2, and the second
  // click deletes it.
  const std::string click = "anm_stonestash_anm_click", use = "anm_stonestash_anm_use";
  stash.steps.push_back(ClickOn("clk_pickstrones", "stonestash",
                                {.anim = click,
                                 .seq = "click_1",
                                 .sound = "aud_clk_pickstones_neartower",
                                 .looks = {Frame(click, "click_2", 0)},
                                 .opens = {On("gfx_stonestash_clk_pickstones2_zone")}}));
  stash.steps.push_back(ClickOn("clk_pickstones2", "stonestash",
                                {.anim = click,
                                 .seq = "click_2",
                                 .sound = "aud_clk_pickstones2_neartower",
                                 .looks = {Delete(click), Delete("spr_neartower_zz_stone_tr")},
                                 .opens = {On("gfx_stonestash_princamulet_zone")}}));
  stash.steps.push_back(UseOn("use_princamulet", "inv_princamulet", "stonestash",
                              {.anim = use,
                               .seq = "use",
                               .sound = "aud_use_princamulet_neartower",
                               .looks = {Held(use, "use"), Alpha("spr_neartower_zz_stone_preopen", 1)},
                               .opens = {On("gfx_stonestash_clk_princamulettouch_zone")}}));
  {
    Step s =
        ClickOn("clk_princamulet", "stonestash",
                {.anim = use,
                 .seq = "click",
                 .sound = "aud_clk_princamulet_neartower",
                 .looks = {Held(use, "click"), Delete("spr_neartower_zz_stone_close"),
                           Alpha("spr_neartower_zz_stone_open", 1), Delete("spr_neartower_zz_stone_preopen")},
                 .opens = {On("spr_stonestash_brilliant")}});
    // The zone's name does not follow from the event clk_princamulet, so it is set by hand; it
    // must be the one that use_princamulet opens.
    s.zone = "gfx_stonestash_clk_princamulettouch_zone";
    stash.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_brilliant", "inv_brilliant", "stonestash",
               {.looks = {Delete("spr_stonestash_use_brilliant_sh"), Delete("spr_neartower_zz_stone_jew")},
                .opens = {On(kPreviewZone)}});
    s.begins = {Appear("gfx_stonestash_parentsaddress")};
    // The stone opens with the amulet's click alone.
    s.needs = "clk_princamulet";
    stash.steps.push_back(std::move(s));
  }
  {
    // Marked only with the address; its own action never runs its begin.
    Step s = ClickOn("clk_parentaddrespreview", "stonestash");
    // The animated part is in Preview; this entry carries only its end state, the letter active at
    // full alpha.
    s.opens = {On(kLetter), Alpha(kLetter, 1)};
    // Its zone opens with the brilliant taken.
    s.needs = "get_brilliant";
    stash.steps.push_back(std::move(s));
  }
  {
    // A pick-up played with a click's handler sets: the address flies from
    // the logic handler.
    Step s =
        PickUp("get_parentsaddress", "", "stonestash", {.looks = {Delete("spr_neartower_zz_stone_map")}});
    // With no source and an inv that does nothing, the usual pick-up handling is put aside.
    // after_logic adds inv_parentsaddress from the large letter instead, so the item is added in
    // one place.
    s.from.clear();
    s.get_obj = kLetter;
    s.live = true;
    s.inv = [] {};
    // The preview is marked together with the address. A player who leaves in between has neither,
    // and the stash's PreOpen relies on that to set the preview up again.
    s.also_done = {"clk_parentaddrespreview"};
    s.after_logic = [] { intf().InventoryItemAdd({"inv_parentsaddress", kLetter}); };
    s.hands = "inv_parentsaddress";
    s.customhint = [] { Hint("gfx_stonestash_parentsaddress"); };
    stash.steps.push_back(std::move(s));
  }
  return MoveTables(rm, grotto, fall, flowers, tower, stash);
}

}  // namespace

RmNeartower::RmNeartower() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }, [this] { PreClose(); }});
}

RmNeartower::~RmNeartower() = default;

void RmNeartower::Init() {
  // An old game must not survive a repeated Init: its built_ flag would still be true, and Build
  // would attach no handlers to the newly loaded stones. The bob's flag is cleared so that PreOpen
  // measures a fresh rest height.
  stones_.reset();
  bobbing_ = false;
  DefineZoomIns();
  // The tiger's loop belongs to the room from opn_neartower until use_magiclantern. On the first
  // visit Arrive starts it, and the lantern's step detaches it.
  Declare({.set = kTigerSet, .owner = kRoom, .root = kVidRoot, .sounds = {"aud_tiger_env"}, .after = {"opn_neartower"},
           .until = {"use_magiclantern"}});
  NoteReaction photo;
  photo.func_preopen = [] { Animate("spr_grotto_photo_sh", 8, {{0, 0, {1}}, {0.5, 0, {0}}}); };
  photo.func_preclose = [] { Animate("spr_grotto_photo_sh", 8, {{0, 0, {0}}, {0.5, 0, {1}}}); };
  ld().NoteInit("spr_grotto_photo", "anm_grotto_anm_photo", photo);
  DefineActions();
  kit_.Clear();
  kit_.Install(Tables);
  Refusal tiger;
  tiger.name = "tiger_idle";
  tiger.need = "magiclantern";
  tiger.video = "vid_neartower_vid_tiger_snarls_31";
  tiger.spot = kVidRoot;
  tiger.set = kTigerSet;
  tiger.sound = Sound("aud_xx_roar");
  kit_.DefRefusal(tiger);
  // The first function resets the game and the second skips it. stones_ is null until the
  // waterfall has been loaded, and until then both do nothing.
  kit_.DefButtons({{"zz_waterfall",
                    [this] {
                      if (stones_) stones_->Reset();
                    },
                    [this] {
                      if (stones_) stones_->Skip();
                    }}});
  SubscribeOthers();
}

void RmNeartower::DefineZoomIns() {
  // The ZoomIn results below are used unchecked, so without a Subroom the whole set-up is skipped.
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_stonestash", "zz_towerenter", "zz_flowers", "zz_waterfall", "zz_grotto"});
  // A preview left without the address is undone: it must be played again.
  ZoomIn("zz_stonestash")->Def("PreOpen", [](const Args&) -> Value {
    // Acts only between taking the brilliant and taking the address. Preview leaves the dark layer
    // at 0.5, the letter at 1, the small letter at 0 and its zone off; the lines below reverse all
    // four.
    if (!Done("get_brilliant") || Done("clk_parentaddrespreview")) return {};
    if (eng::Exists(kBlackness)) eng::O(kBlackness).alpha(0);
    if (eng::Exists(kLetter)) eng::O(kLetter).alpha(0).input(false);
    Apply({On(kPreviewZone), Alpha(kSmallLetter, 1)});
    return {};
  });
  SubroomTable* fall = ZoomIn("zz_waterfall");
  // The stones load at every open after the stone: no mark for a quit to
  // leave undone.
  fall->Def("PreOpen", [](const Args&) -> Value {
    // May run at every open, since LoadStones returns at once after the win.
    if (Done("use_stone")) eng::CallIf(kRoom, "win_waterfall_load");
    return {};
  });
  fall->Def("Close", [this](const Args&) -> Value {
    if (stones_) stones_->PlaceClosed();
    return {};
  });
}

void RmNeartower::DefineActions() {
  Def("win_waterfall_load", [this](const Args&) -> Value { return LoadStones(), Value(); });
  Def("win_waterfall", [this](const Args&) -> Value {
    // Lets a caller win by event name, but only between the stone's use and the win. A game not
    // loaded yet is created first, so the win still passes through Win and OnWin.
    if (!Done("use_stone") || Done("win_waterfall")) return {};
    if (!stones_) LoadStones();
    if (stones_) stones_->Win();
    return {};
  });
  Def("clk_parentaddrespreview", [this](const Args&) -> Value { return Preview(), Value(); });
  Def("get_parentsaddress", [this](const Args&) -> Value { return GetAddress(), Value(); });
  // Despite the brilliant in the event's name, the hint is shown on the address's object.
  Def("hint_get_stonestash_brilliant", [](const Args&) -> Value { return Hint("gfx_stonestash_parentsaddress"), Value(); });
}

// Each tests its event first: a load replays started events too.
void RmNeartower::SubscribeOthers() {
  // Subscribers given kRoom close or remove things standing in the room; those without it open
  // exits and zones. The scene changes set states rather than toggle them, so a repeated event
  // leaves the same result.
  CmnHub& c = cmn();
  c.AddSubscriber("win_totower", [] {
    if (Done("win_totower")) Apply(Exit("grm_neartower_tower"));
  });
  c.AddSubscriber("win_totower", [this] {
    if (!Done("win_totower")) return;
    Apply({Hide(kTotowerGate), Input(kTotowerGate, false), Delete("spr_neartower_mmg")});
    // The test limits the door's opening to one showing: a replayed win_totower finds this event
    // done and only closes the gate again.
    if (!Done("clk_firsttotowerwin")) kit_.Click("clk_firsttotowerwin");
  }, kRoom);
  c.AddSubscriber("win_shine", [] {
    if (Done("win_shine")) Apply(On("gzz_neartower_towerenter"));
  });
  c.AddSubscriber("win_shine", [] {
    if (!Done("win_shine")) return;
    // The scene's reward takes its gate away; what still stands closes.
    if (eng::Exists("gho_neartower_shine")) Apply({Hide("gho_neartower_shine"), Input("gho_neartower_shine", false)});
    Apply(Delete("anm_neartower_anm_magic_idle"));
  }, kRoom);
  c.AddSubscriber("win_den", [] {
    if (Done("win_den") && eng::Exists("gho_neartower_den"))
      Apply({Hide("gho_neartower_den"), Input("gho_neartower_den", false)});
  }, kRoom);
  // The tower's first click opens the map's spot and the address's.
  auto back = [] {
    // Shared by the event and its _end form. Whichever arrives with clk_firstclick5 done opens
    // both zones, and a second call sets the same values.
    if (!Done("clk_firstclick5")) return;
    Apply(On("gfx_neartower_parentsaddress_zone"));
    if (eng::Exists("gfx_neartower_treasuremap_zone")) eng::O("gfx_neartower_treasuremap_zone").active(true).input(true);
  };
  c.AddSubscriber("clk_firstclick5", back);
  c.AddSubscriber("clk_firstclick5_end", back);
}

void RmNeartower::PreOpen() {
  SoundEnv("aud_neartower_env");
  RoomKit::Untint(kRoom);
  // On the first visit the intro covers the room at full alpha before Arrive starts it, so the
  // bare room does not show first. The widgets switched off here come back in Arrive's end
  // handler.
  if (!Done("opn_neartower") && eng::Exists(kIntro)) {
    Attach(kIntro, kRoom);
    eng::O(kIntro).alpha(1);
    CutSceneWidgets(false);
  }
  Shields();
  // The map taken in the tower and not used yet: the item calls for its spot.
  if (ld().CheckRequirements(Requirements(std::vector<std::string>{"use_treasuremap", "get_treasuremap"}), true) == 1) {
    if (eng::Exists(kMapBack) && !bobbing_) {
      // The flag keeps the rest height from being read in mid-bob, when a rest of 700 could be
      // stored as 697 and the item would settle there. The loop lifts the item by 4 and brings it
      // back in 0.6 seconds.
      bobbing_ = true;
      rest_y_ = eng::O(kMapBack).y();
      eng::O(kMapBack).animate(eng::ch::kY, {{0, 0, {rest_y_}}, {0.3, 0, {rest_y_ - 4}}, {0.6, 0, {rest_y_}}}, {}, {.loop = true});
    }
    ld().ShowBbt("bbt_neartower_treasuremap_hint");
  }
}

void RmNeartower::Open() {
  Arrive();
  // The shine scene's aftermath waits until the room is open, and the second test keeps later
  // visits from playing it again.
  if (Done("win_shine") && !Done("clk_aftershineend")) kit_.Click("clk_aftershineend");
}

// Stops the bob and writes the stored height back, or the item would stay wherever the loop had
// it. The flag is cleared even when the item is gone, so a later PreOpen can start afresh.
void RmNeartower::PreClose() {
  if (!bobbing_) return;
  bobbing_ = false;
  if (eng::Exists(kMapBack)) {
    eng::O(kMapBack).stop_animation(eng::ch::kY);
    eng::O(kMapBack).y(rest_y_);
  }
}

// The arrival plays in the room itself; the video dialog only blocks the
// scene and offers its skip. Its end or the skip, whichever comes first,
// ends it once.
void RmNeartower::Arrive() {
  if (Done("opn_neartower")) return;
  FreeHanded();
  DialogVideo(kIntro, "", [] { SoundVid("aud_oswald_neartower"); }, [] {
    // The fade's closure carries this lock and releases it half a second later, so it covers the
    // time in which the video still lies over the room. The kit is looked up by name because the
    // handler captures nothing.
    SharedLock lock = TakeShared();
    if (RoomKit* kit = RoomKit::Of(kRoom)) kit->Enter("opn_neartower", kRoom, false);
    intf().DialogVideoHide();
    Fade(kIntro, 1, 0, 0.5, [lock] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->ShowBbtOpn(kRoom);
      lock->Release();
      Del(kIntro);
    });
    CutSceneWidgets(true);
    // The loop starts under the fading video, so the tiger is already moving when the intro is
    // gone.
    kTigerSet.Show();
    kTigerSet.Play();
  });
}

// The scene's shields go once a shield piece is freed there, won or not.
void RmNeartower::Shields() {
  // The saved progress is read only when the scene was opened but not won. With opn_shine done and
  // shield_open set, both shields go although win_shine is not done.
  bool open = Done("win_shine");
  if (!open && Done("opn_shine")) open = Flag(ProgressState("std", "win_shine"), "shield_open");
  if (open)
    for (const char* s : kShields) Del(s);
}

void RmNeartower::LoadStones() {
  // Serves the stone's use, each later opening of the zoom and a win by name. The object is made
  // once per level load and kept, while Load restarts it on each call.
  if (Done("win_waterfall")) return;
  if (!stones_) stones_ = std::make_unique<WaterfallStones>(kit_);
  stones_->Load();
}

// The address shown large; it is marked only when the address is taken.
void RmNeartower::Preview() {
  const std::string ev = "clk_parentaddrespreview";
  // Claim turns away a second click while the preview plays. Every way out after it has to release
  // the event, as the early return does, or the preview could not be played again.
  if (!kit_.Claim(ev)) return;
  if (!Done("get_brilliant")) {
    kit_.Release(ev);
    return;
  }
  if (eng::Exists(kPreviewZone)) eng::O(kPreviewZone).active(false).visible(false).input(false);
  // Held for 1.2 seconds, 0.5 for the letter and 0.7 for its light. Animate calls end for missing
  // sprites too, so Release is still reached.
  kit_.Hold(ev);
  Sfx("aud_get_parentsaddress_neartower");
  Animate(kBlackness, 8, {{0, 0, {0}}, {0.3, 0, {0.5}}});
  Animate(kSmallLetter, 8, {{0, 0, {1}}, {0.5, 0, {0}}});
  if (eng::Exists(kLetter)) {
    eng::O(kLetter).visible(true).active(true).x(0).y(0);
    Animate(kLetter, 6, {{0, 0, {0.75, 0.75}}, {0.5, 0, {1, 1}}});
  }
  Animate(kLetter, 8, {{0, 0, {0}}, {0.5, 0, {1}}}, [this, ev] {
    Animate("spr_stonestash_parentsaddress_light", 8, {{0, 0, {0}}, {0.35, 0, {1}}, {0.7, 0, {0}}}, [this, ev] {
      kit_.Release(ev);
      // Preview plays outside the kit's step, so it raises the _end event by hand, after the
      // release and before asking the kit to close the zoom.
      cmn().CallEventHandler(ev + "_end");
      kit_.CloseIfComplete(ev);
    });
  });
}

// Raises _beg itself and leaves the marking to Finish. The letter's flight belongs to the step's
// after_logic, so nothing is animated between Hold and Finish.
void RmNeartower::GetAddress() {
  const std::string ev = "get_parentsaddress";
  if (!kit_.Claim(ev)) return;
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  kit_.Finish(ev);
}

}  // namespace game
