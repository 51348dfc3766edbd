/*
 * Sets up the first-floor room and its four zoom-ins as tables of steps, and plays by hand the few
 * events that need more than a table row. Init makes a new globe game, defines the named handlers,
 * installs the tables and subscribes to the wins of the two scenes reached from here. Steps depend
 * on each other through event names: Done, Unless and When read what has been done already. The
 * main path runs from Milena's first talk, through the apple and the medallion, to her second
 * talk, whose lightning clears the way for the amulet and the magic gate.
 */
#include "game/levels/levelext/rm_firstfloorext/rm_firstfloorext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_firstfloorext";
constexpr const char* kOpn = "opn_firstfloorext";
constexpr const char* kTalk1 = "dlg_firstfloorext_milenaext1";
constexpr const char* kTalk2 = "dlg_firstfloorext_milenaext2";
constexpr const char* kMilena = "anm_firstfloorext_anm_milena";
constexpr const char* kMilena2 = "anm_firstfloorext_anm_static_milena2";
constexpr const char* kBlock = "anm_firstfloorext_anm_block";
constexpr const char* kPort = "anm_firstfloorext_anm_static_port";
constexpr const char* kBarrier = "anm_firstfloorext_anm_az_fiarmg";
constexpr const char* kAmulet = "inv_fireamuletext";
constexpr const char* kMagicGate = "gmg_firstfloorext_magicext";
constexpr const char* kWings = "anm_unicornext_anm_get_wings";
constexpr const char* kWall = "anm_wallext_anm";

void Add(const std::string& item, const std::string& from) {
  intf().InventoryItemAdd({item, from});
}

// Short form of UseOn for steps that play one animation. In the rows below, looks holds the
// picture the step leaves behind and opens holds what it makes available next.
Step Use(std::string event, std::string item, const std::string& place, std::string anim, std::string seq,
         Looks looks = {}, Looks opens = {}) {
  return UseOn(
      std::move(event), std::move(item), place,
      {.anim = std::move(anim), .seq = std::move(seq), .looks = std::move(looks), .opens = std::move(opens)});
}

Play Anim(std::string obj, std::string seq) {
  Play p;
  p.obj = std::move(obj);
  p.seq = std::move(seq);
  return p;
}

// The globe of the unit loaded: the kept rows last the run, the game one
// level start.
GlobeGame* Globe() {
  // Null when the room is not loaded, so callers must test the result; the compass step still has
  // to free the input in that case.
  auto* r = Unit<RmFirstfloorext>(kRoom);
  return r ? r->globe() : nullptr;
}

// The three uses that together open the way to the skulls scene.
const Requirements kSkulls = {"use_crystalskullext", "use_skullcrownext", "use_knobext"};

// Looks name zoom-in sprites and also their spr_firstfloorext_ counterparts. Both have to change
// in one step, or the room would go on showing something already taken or used in the zoom-in.
Table SkullsRows() {
  Table t = ZoomInTable(kRoom, "zz_skullszzext", "gzz_firstfloorext_skullszzext");
  t.steps.push_back(PickUp(
      "get_ballerinaext", "inv_ballerinaext", "skullszzext",
      {.looks = {Delete("spr_skullszzext_ballerinaext_sh"), Delete("spr_firstfloorext_ballerinaext")}}));
  // Attached to all three uses, because they may come in any order: the gate opens with whichever
  // is done last, and the first two leave it shut.
  const Look hall = When(kSkulls, On("gho_firstfloorext_magicskullsext"));
  t.steps.push_back(Use("use_crystalskullext", "inv_crystalskullext", "skullszzext",
                        "anm_skullszzext_anm_use_skullcrown3", "use_skullcrown3",
                        {Held("anm_skullszzext_anm_use_skullcrown3", "use_skullcrown3"),
                         Alpha("spr_firstfloorext_skull_2", 1)},
                        {hall}));
  t.steps.push_back(Use("use_skullcrownext", "inv_skullcrownext", "skullszzext", "anm_skullszzext_anm_use_corona",
                        "use_corona",
                        {Held("anm_skullszzext_anm_use_corona", "use_corona"), Alpha("spr_firstfloorext_skullcrown", 1)},
                        {hall}));
  t.steps.push_back(Use("use_knobext", "inv_knobext", "skullszzext", "anm_skullszzext_anm_use_knob", "use_knob",
                        {Held("anm_skullszzext_anm_use_knob", "use_knob"), Alpha("spr_firstfloorext_button2tr", 1)},
                        {hall}));
  Either(t.steps, kSkulls.events);
  return t;
}

Table UnicornRows() {
  Table t = ZoomInTable(kRoom, "zz_unicornext", "gzz_firstfloorext_unicornext");
  {
    // Its own action plays the horse first; the wings fly in from the logic.
    Step s = PickUp("get_medalionwingsext", "inv_medalionwingsext", "unicornext",
                    {.looks = {Delete(kWings), Delete("spr_firstfloorext_medalionwings")},
                     .opens = {On("gfx_unicornext_brushext_zone")}});
    // The event has its own player, Wings. The empty inv drops the usual inventory step, and
    // after_logic adds the item instead, so it flies from the sprite that Wings has just turned.
    s.live = true;
    s.inv = [] {};
    s.after_logic = [] { Add("inv_medalionwingsext", "spr_unicornext_medalionwingsext"); };
    t.steps.push_back(std::move(s));
  }
  const char* gold = "spr_unicornext_goldenmedalext";
  const char* heather = "spr_unicornext_heatherext";
  {
    // The medal and the heather come out as the horn is used. Unless keeps out one that was
    // already picked up when these results are applied again.
    Step s = Use("use_unicornhornext", "inv_unicornhornext", "unicornext", "anm_unicornext_anm_use_horn", "use_horn",
                 {Held("anm_unicornext_anm_use_horn", "use_horn"), Alpha("spr_firstfloorext_unicornhorn", 1),
                  Alpha("spr_firstfloorext_goldenmedal", 1), Alpha("spr_firstfloorext_horse_jaw", 1)},
                 Unless("get_goldenmedalext", Looks{On(gold)}) + Unless("get_heatherext", Looks{On(heather)}));
    // Makes both items visible at the start of the horn's animation; opens then switches them on
    // as its result.
    s.begins = Unless("get_goldenmedalext", Looks{Appear(gold), Alpha(gold, 1)}) +
               Unless("get_heatherext", Looks{Appear(heather), Alpha(heather, 1)}) +
               Looks{Show("spr_unicornext_use_brush_gmedal_sh")};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_goldenmedalext", "inv_goldenmedalext", "unicornext",
      {.looks = {Hide("spr_unicornext_use_brush_gmedal_sh"), Delete("spr_firstfloorext_goldenmedal")}}));
  t.steps.push_back(PickUp("get_heatherext", "inv_heatherext", "unicornext",
                           {.looks = {Delete("spr_firstfloorext_heather")}}));
  // The medal and the heather don't depend on each other, so the order of picking them up is free.
  Either(t.steps, {"get_goldenmedalext", "get_heatherext"});
  {
    const char* mane = "spr_unicornext_maneext";
    const char* arrow = "spr_unicornext_compasarrowext";
    const char* brush = "spr_unicornext_use_brush_brush";
    // The brush sprite appears at the start and is off in the final look, so it shows just while
    // the step plays and fades.
    Step s = Use("use_brushext", "inv_brushext", "unicornext", "anm_unicornext_anm_use_brush", "use_brush",
                 {Held("anm_unicornext_anm_use_brush", "use_brush"), Off(brush), Alpha(brush, 0),
                  Delete("spr_firstfloorext_shmane_tr")},
                 Unless("get_maneext", Looks{On(mane)}) + Unless("get_compasarrowext", Looks{On(arrow)}));
    s.begins = Unless("get_maneext", Looks{Appear(mane), Alpha(mane, 1)}) +
               Unless("get_compasarrowext", Looks{Appear(arrow), Alpha(arrow, 1)}) +
               Looks{Appear(brush), Alpha(brush, 1)};
    // The brush fades while the mane and the arrow fly in by themselves.
    Play fade = FadeTo(brush, 1, 0, 0.3);
    // Calls the two pick-ups by name, which runs the handlers Init defines for them. The player
    // gets the mane and the arrow without clicking either.
    fade.before = [] {
      eng::CallIf(kRoom, "get_maneext");
      eng::CallIf(kRoom, "get_compasarrowext");
    };
    s.then = {std::move(fade)};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_maneext", "inv_maneext", "unicornext"));
  t.steps.push_back(PickUp("get_compasarrowext", "inv_compasarrowext", "unicornext"));
  return t;
}

Table WallRows() {
  Table t = ZoomInTable(kRoom, "zz_wallext", "gzz_firstfloorext_wallext");
  {
    // The wall's picture is set to the first frame of "idle_needparts", and the zone for the
    // missing parts opens with it.
    Step s = PickUp("get_awlext", "inv_awlext", "wallext",
                    {.looks = {Frame(kWall, "idle_needparts", 0), Delete("spr_firstfloorext_awlext")},
                     .opens = {On("gfx_wallext_detailsext_zone")}});
    s.live = true;
    // As with the wings, the usual inventory step is emptied and the item is added after the
    // logic, by which time Awl has put the sprite in place.
    s.inv = [] {};
    s.after_logic = [] { Add("inv_awlext", "spr_wallext_awlext"); };
    t.steps.push_back(std::move(s));
  }
  {
    const char* key = "spr_wallext_balconykeyext";
    const char* pollen = "spr_wallext_pollenext";
    const char* fx = "fx_wallext_fx_inv_pollenext";
    // Two animations play in a row, "use_parts" and then "open_wall". The final look therefore
    // holds the second one, so that a restored room shows the wall open.
    Step s = Use("use_detailsext", "inv_detailsext", "wallext", kWall, "use_parts",
                 Looks{Held(kWall, "open_wall")} +
                     Unless("get_balconykeyext", Looks{Appear(key), Alpha(key, 1), Appear("spr_wallext_key_sh"),
                                                  Alpha("spr_wallext_key_sh", 1)}) +
                     Unless("get_pollenext", Looks{Appear(pollen), Alpha(pollen, 1), Appear(fx)}) +
                     Looks{Tag("obj_wallext_pollenext", "pollenext"),
                                       Tag("obj_wallext_balconykeyext", "balconykeyext"),
                                       Tag("spr_wallext_key_sh", "key_sh"), Delete("spr_firstfloorext_wallpart1")},
                 Unless("get_balconykeyext", Looks{On(key)}) + Unless("get_pollenext", Looks{On(pollen)}));
    s.then = {Anim(kWall, "open_wall")};
    // The pollen's effect fades in after the wall has opened, and is skipped if the pollen is
    // already gone.
    s.follow = [fx] {
      if (!Done("get_pollenext")) Fade(fx, 0, 1, 0.3);
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_balconykeyext", "inv_balconykeyext", "wallext",
             {.looks = {Hide("spr_wallext_key_sh"), Delete("spr_firstfloorext_balconykeyext")}}));
  // The effect is deleted along with the pollen, or it would go on glowing over an empty place.
  t.steps.push_back(
      PickUp("get_pollenext", "inv_pollenext", "wallext",
             {.looks = {Delete("spr_wallext_pollenext_sh"), Delete("fx_wallext_fx_inv_pollenext"),
                        Delete("spr_firstfloorext_pollenext")}}));
  Either(t.steps, {"get_balconykeyext", "get_pollenext"});
  return t;
}

}  // namespace

RmFirstfloorext::RmFirstfloorext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmFirstfloorext::~RmFirstfloorext() = default;

// Starts from a fresh state: the blockage flag is cleared and a new GlobeGame is made, whose own
// flags let it bind and build again for this level load.
void RmFirstfloorext::Init() {
  blockage_ = false;
  globe_ = std::make_unique<GlobeGame>(kit_);
  InitZz();
  kit_.Clear();
  // The handlers use the comma operator: the call on the left is run for its effect, then an empty
  // Value is returned.
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  Def("wrong_fireamulet", [this](const Args&) -> Value { return WrongAmulet(), Value(); });
  Def("get_medalionwingsext", [this](const Args& a) -> Value { return Wings(eng::Arg(a, 0).str()), Value(); });
  Def("get_awlext", [this](const Args&) -> Value { return Awl(), Value(); });
  // Four pick-ups share one handler. A scale of 0 means the sprite keeps its size, while the mane
  // is set to 0.56 and the arrow to 0.45 before they fly.
  for (const auto& [ev, obj, scale] : std::initializer_list<std::tuple<const char*, const char*, double>>{
           {"get_goldenmedalext", "spr_unicornext_goldenmedalext", 0},
           {"get_heatherext", "spr_unicornext_heatherext", 0},
           {"get_maneext", "spr_unicornext_maneext", 0.56},
           {"get_compasarrowext", "spr_unicornext_compasarrowext", 0.45}}) {
    // Copied into strings and a double of their own, because the handler outlives the loop's list.
    const std::string event = ev, sprite = obj;
    const double s = scale;
    Def(event, [this, event, sprite, s](const Args&) -> Value {
      // The scale is set just for a first pick-up: an event done or already running must not have
      // its sprite resized in mid-flight.
      if (s > 0 && !Done(event) && !kit_.Running(event) && eng::Exists(sprite)) eng::O(sprite).scale(s);
      return kit_.GetTurned(event, sprite, "zz_unicornext"), Value();
    });
  }
  // Builds the board without opening the zoom-in; the handler after it wins the game outright.
  // Both read globe_ when called, so they reach the game made by the latest Init.
  Def("win_globeext_load", [this](const Args&) -> Value { return globe_->Build(), Value(); });
  Def("win_globeext", [this](const Args&) -> Value { return globe_->WinNow(), Value(); });
  kit_.Install(RoomRows);
  kit_.Install(GlobeRows);
  kit_.Install(SkullsRows);
  kit_.Install(UnicornRows);
  kit_.Install(WallRows);
  SubscribeWins();
}

// The rows follow the story. Each talk or use opens the zone or object that the next one needs, so
// removing an entry from opens can leave the player with nowhere to go.
Table RmFirstfloorext::RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    TalkFrame talk;
    talk.who = "milenaext1";
    talk.phrases = 5;
    talk.character = kMilena;
    talk.voices = {"aud_dlg_firstfloor_milena1_1_voc", "aud_dlg_firstfloor_milena1_2_voc",
                   "aud_dlg_firstfloor_milena1_3_voc", "aud_dlg_firstfloor_milena1_4_voc"};
    talk.gives = "get_medalionbaseext";
    talk.remark = "bbt_after_milenaext1";
    // The gift is tied to phrase numbers: the fourth starts the giving animation, the fifth ends
    // it and puts the medallion base on view. Changing the number of phrases means changing these
    // too.
    talk.phrase = [](int n) {
      if (n == 4) ld().AnimPlay("anm_firstfloorext_milenaext1", "givemedalion");
      if (n != 5) return;
      ld().AnimPlay("anm_firstfloorext_milenaext1", "give_end");
      Apply({On("spr_firstfloorext_medalionbaseext"), Alpha("spr_firstfloorext_medalionbaseext", 1)});
    };
    // The end of this talk is what opens the four zoom-ins. The base is turned on just while it
    // has not been taken.
    rm.steps.push_back(
        TalkOn(kTalk1, "firstfloorext", std::move(talk),
               {.opens = {Unless("get_medalionbaseext", On("spr_firstfloorext_medalionbaseext")),
                          On("gzz_firstfloorext_globeext"), On("gzz_firstfloorext_skullszzext"),
                          On("gzz_firstfloorext_unicornext"), On("gzz_firstfloorext_wallext")}}));
  }
  {
    Step s = PickUp("get_medalionbaseext", "inv_medalionbaseext", "firstfloorext");
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_medalionbaseext", "spr_firstfloorext_medalionbaseext"); };
    rm.steps.push_back(std::move(s));
  }
  // Milena's first animation is deleted and the static one takes its place; the medallion and the
  // second talk work on that second object.
  rm.steps.push_back(Use("use_appleext", "inv_appleext", "firstfloorext", kMilena, "use_milena1",
                         {Appear(kMilena2), Alpha(kMilena2, 1), Delete(kMilena)},
                         {On("gfx_firstfloorext_medalionext_zone")}));
  {
    // Milena answers the medallion with her second talk, which marks it.
    Step s = Use("use_medalionext", "inv_medalionext", "firstfloorext", kMilena2, "use_milena2", {},
                 {On("gfx_firstfloorext_dlg_firstfloorext_milenaext2_zone")});
    // Leads straight from the medallion's animation into the second talk.
    s.into = kTalk2;
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "milenaext2";
    talk.phrases = 5;
    talk.character = kMilena2;
    // The fourth phrase goes on with the third's voice.
    talk.voices = {"aud_dlg_firstfloor_milena2_1_voc", "aud_dlg_firstfloor_milena2_2_voc",
                   "aud_dlg_firstfloor_milena2_3_voc", "aud_dlg_firstfloor_milena2_3_voc"};
    talk.gives = "get_silvermedalext";
    talk.remark = "bbt_after_milenaext2";
    talk.phrase = [](int n) {
      if (n == 4) ld().AnimPlay("anm_firstfloorext_milenaext2", "givemedal");
      if (n != 5) return;
      ld().AnimPlay("anm_firstfloorext_milenaext2", "give_end");
      Apply({On("spr_firstfloorext_silvermedalext"), Alpha("spr_firstfloorext_silvermedalext", 1)});
    };
    // The talk waits for end to be called. It is passed on to Lightning, which calls it after the
    // animation, or at once when there is nothing to show.
    talk.closing = [](std::function<void()> end) {
      After(0.8, [end] {
        // Without its room the talk still ends.
        if (auto* r = Unit<RmFirstfloorext>(kRoom))
          r->Lightning(end);
        else if (end)
          end();
      });
    };
    // The last look drops the blockage together with its click object, and the amulet's zone opens
    // in its place.
    rm.steps.push_back(TalkOn(kTalk2, "firstfloorext", std::move(talk),
                              {.looks = {Appear("anm_firstfloorext_anm_static_milena2_am"), Delete(kMilena2),
                                         Delete(kBlock), Delete("obj_firstfloorext_block")},
                               .opens = {Unless("get_silvermedalext", On("spr_firstfloorext_silvermedalext")),
                                         On("gfx_firstfloorext_fireamuletext_firstfloorext_zone")}}));
  }
  rm.steps.push_back(PickUp("get_silvermedalext", "inv_silvermedalext", "firstfloorext"));
  {
    // The port gives way to the barrier, and the magic gate is switched on.
    Step s = Use("use_fireamuletext_firstfloorext", "inv_fireamuletext", "firstfloorext", kPort, "az_fiarmg",
                 {Delete(kPort), Appear(kBarrier), Alpha(kBarrier, 1)}, {On(kMagicGate)});
    // The amulet leaves outright, whatever its other uses; the game's win
    // gives it back.
    s.inv = [] {
      ld().ProcessMultiUseAll.Traced({"fireamuletext", "fireamuletext_firstfloorext"});
      intf().InventoryItemRemove({kAmulet});
    };
    // Presses the gate for the player, so the game starts right after the amulet is placed.
    s.follow = [] {
      if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kMagicGate);
    };
    rm.steps.push_back(std::move(s));
  }
  // The barrier's fall is an ordinary click step, but Open starts it when the player comes back
  // from the won game.
  rm.steps.push_back(
      ClickOn("clk_barrierdownext", "firstfloorext",
              {.anim = kBarrier, .seq = "use_fiarmg", .looks = {Held(kBarrier, "use_fiarmg")}}));
  return rm;
}

Table RmFirstfloorext::GlobeRows() {
  Table t = ZoomInTable(kRoom, "zz_globeext", "gzz_firstfloorext_globeext");
  {
    Step s = PickUp("get_knobext1", "inv_knobext", "globeext",
                    {.looks = {Delete("spr_globeext_knob_sh"), Delete("spr_firstfloorext_knob")}});
    // Adds the shared collecting routine to this pick-up; the knob itself is used later, in the
    // skulls zoom-in.
    Collected(s, "ProcessGetKnobextAll");
    t.steps.push_back(std::move(s));
  }
  const char* miniho = "anm_globeext_anm_miniho";
  {
    // The idle globe is deleted at the start and the playable one takes over. It is not switched
    // on again once the game is won.
    Step s = Use("use_compasext", "inv_compasext", "globeext", miniho, "use_global",
                 {Alpha(miniho, 1), Held(miniho, "use_global"), Delete("spr_firstfloorext_global"),
                  Alpha("spr_firstfloorext_open", 1)},
                 {On("gfx_globeext_win_globeext_zone"), Unless("win_globeext", On(miniho))});
    s.begins = {Delete("anm_globeext_anm_idle_global")};
    // Puts the new globe on its first frame before the animation starts, so no gap shows after the
    // idle one is deleted. go() must be called, or the step would stop here.
    s.prelude = [miniho](std::function<void()> go) {
      Apply({Appear(miniho), Alpha(miniho, 1), Frame(miniho, "use_global", 0)});
      go();
    };
    // Marked at once; the game is built and its panel fades in before the
    // lock goes.
    s.unlock = [] {
      if (GlobeGame* g = Globe()) {
        g->Build();
        // The input is freed from the panel's callback, which PanelShow also calls when the panel
        // is missing.
        g->PanelShow([] { FreeHanded(); });
      } else {
        FreeHanded();
      }
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The result of the win as seen from both views: the small globe goes, the big one stops
    // taking input, and the tears can be picked up unless they already were.
    Step s = WinOf("win_globeext", "globeext",
                   {.looks = {Delete("spr_globeext_miniho_miniglobe_tr"), Input(miniho, false),
                              Delete("spr_firstfloorext_fff_1"), Alpha("spr_firstfloorext_fff_win", 1),
                              Delete("spr_firstfloorext_miniglobe_tr")},
                    .opens = {Unless("get_tearsext", On("spr_globeext_tearsext"))}});
    // The board knows which object is next, so the hint is left to the game.
    s.customhint = [] {
      if (GlobeGame* g = Globe()) g->Hint();
    };
    t.steps.push_back(std::move(s));
  }
  // Taking the tears uncovers the zone where the potion amulet is used.
  t.steps.push_back(PickUp("get_tearsext", "inv_tearsext", "globeext",
                           {.looks = {Delete("spr_globeext_tears_sh"), Delete("spr_firstfloorext_tears")},
                            .opens = {On("gfx_globeext_potionamuletext_zone")}}));
  {
    const char* stone = "spr_globeext_waterstoneext";
    const char* feather = "spr_globeext_featherext";
    Step s = Use("use_potionamuletext", "inv_potionamuletext", "globeext", "anm_globeext_anm_use_amulet",
                 "use_amulet",
                 {Held("anm_globeext_anm_use_amulet", "use_amulet"), Delete("spr_firstfloorext_cap")},
                 Unless("get_waterstoneext", Looks{On(stone)}) + Unless("get_featherext", Looks{On(feather)}));
    // The stone and the feather show while the amulet plays.
    s.prelude = [stone, feather](std::function<void()> go) {
      Apply({Show(stone), Show(feather)});
      go();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp(
      "get_waterstoneext", "inv_waterstoneext", "globeext",
      {.looks = {Hide("spr_globeext_use_amulet_stone_sh"), Delete("spr_firstfloorext_waterstoneext")}}));
  t.steps.push_back(
      PickUp("get_featherext", "inv_featherext", "globeext",
             {.looks = {Delete("spr_globeext_feather_sh"), Delete("spr_firstfloorext_potionamulet")}}));
  // The stone and the feather may be taken in either order.
  Either(t.steps, {"get_waterstoneext", "get_featherext"});
  return t;
}

// Does nothing without the subroom system. Of the four zoom-ins, just the globe gets handlers:
// they build the board and show the panel, hide the panel, and settle any object still in flight.
void RmFirstfloorext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_wallext", "zz_unicornext", "zz_skullszzext", "zz_globeext"});
  SubroomTable* globe = ZoomIn("zz_globeext");
  globe->Def("PreOpen", [this](const Args&) -> Value { return globe_->PreOpen(), Value(); });
  globe->Def("PreClose", [this](const Args&) -> Value { return globe_->PreClose(), Value(); });
  globe->Def("Close", [this](const Args&) -> Value { return globe_->Close(), Value(); });
}

// True from the win of the magic game until the barrier has fallen. PreOpen and Open both ask it,
// so they agree on whether the fall is still to be played.
bool RmFirstfloorext::BarrierDue() const { return Done("win_magicext") && !Done("clk_barrierdownext"); }

void RmFirstfloorext::PreOpen() {
  SoundEnv("aud_firstfloorext_env");
  // The barrier stands while the room fades in, then falls.
  if (BarrierDue() && eng::Exists(kBarrier)) eng::O(kBarrier).set_frame("use_fiarmg", 0);
}

void RmFirstfloorext::Open() {
  // The room is entered first, and the barrier's step starts after that.
  kit_.Enter(kOpn, kRoom);
  if (BarrierDue()) kit_.Click("clk_barrierdownext");
}

// Milena's lightning clears the blockage 0.8 s after her second talk.
void RmFirstfloorext::Lightning(std::function<void()> end) {
  // The medal is marked as taken before end() runs, so whatever end() checks already sees it as
  // done.
  auto finish = [end] {
    cmn().SetEventDone("get_silvermedalext");
    end();
  };
  Sfx("aud_use_medalionext2");
  // Deleted before the test below, so the blockage is gone on both paths, with or without the
  // lightning.
  Del(kBlock);
  // Left meanwhile, the room shows no lightning: the story goes on at once.
  Room* r = Room::Get();
  if (!eng::Exists(kMilena2) || (r && r->GetCurrent() != kRoom)) {
    finish();
    return;
  }
  // The handler keeps a copy of the lock, which holds the input until the animation ends. It is
  // released before finish, so the story goes on with the input free.
  SharedLock lock = TakeShared();
  ld().AnimPlay(kMilena2, "use_lighting", [lock, finish] {
    lock->Release();
    finish();
  });
}

// Answers the amulet used too early. There are three outcomes: the common refusal, nothing while
// the blockage is already answering, or the blockage's own animation and remark.
void RmFirstfloorext::WrongAmulet() {
  Common* c = Common::Get();
  // In a zoom-in, or once milena's second talk has begun (its lightning
  // takes the blockage away), the blockage does not answer.
  if ((c && !c->GetCurrentSubRoom().empty()) || kit_.Running(kTalk2) || Done(kTalk2)) {
    Sfx("reserved/aud_wrong_apply");
    if (CommonImpl* impl = CommonImpl::Get()) impl->WrongApply();
    return;
  }
  // Busy while the blockage answers, free again at its end: a refusal, no step to claim.
  if (blockage_ || !eng::Exists(kBlock)) return;
  blockage_ = true;
  SharedLock lock = TakeShared();
  // The amulet and the port are hidden while the blockage's animation plays, and its handler shows
  // both again.
  for (const char* o : {kAmulet, kPort})
    if (eng::Exists(o)) eng::O(o).visible(false);
  ld().AnimPlay(kBlock, "az_fiarmg_notdoes", [this, lock] {
    blockage_ = false;
    if (eng::Exists(kAmulet)) eng::O(kAmulet).visible(true);
    lock->Release();
    // Goes back to the idle loop, as the refusal's sequence has replaced it on the same object.
    Loop(kBlock, "idle_blockage");
    if (eng::Exists(kPort)) eng::O(kPort).visible(true);
    ld().ShowBbt("bbt_wrong_firemaulet_block");
  });
}

// The wings: the horse plays first, then the wings fly in and its animation
// fades; the brush's zone opens, so the zoom-in stays.
void RmFirstfloorext::Wings(const std::string& obj) {
  const std::string ev = "get_medalionwingsext";
  // A second click while the wings are on their way fails the claim and changes nothing.
  if (!kit_.Claim(ev)) return;
  // The clicked object is hidden during the horse's animation and shown again at its end. An empty
  // name means there is none to hide.
  if (!obj.empty() && eng::Exists(obj)) eng::O(obj).visible(false);
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  Sfx("aud_clk_horse1");
  ld().AnimPlay(kWings, "get_wings", [this, ev, obj] {
    if (!obj.empty() && eng::Exists(obj)) eng::O(obj).visible(true);
    // The closing steps are written out here because a fade comes between them. The event is
    // marked and the sprite turned before Logic, which sends the item off from that sprite; the
    // hold is released last.
    cmn().SetEventDone(ev);
    Del("spr_firstfloorext_medalionwings");
    TurnAsIn("spr_unicornext_medalionwingsext", "zz_unicornext");
    kit_.Logic(ev);
    Fade(kWings, 1, 0, 0.4);
    kit_.Release(ev);
  });
}

// The awl: the wall gives it up, and it flies from where the wall left it.
void RmFirstfloorext::Awl() {
  const std::string ev = "get_awlext";
  if (!kit_.Claim(ev)) return;
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  Sfx("aud_get_awlext");
  ld().AnimPlay(kWall, "get_awl", [this, ev] {
    const char* awl = "spr_wallext_awlext";
    if (eng::Exists(awl)) {
      TurnAsIn(awl, "zz_wallext");
      if (eng::Exists("obj_wallext_awlext") && eng::Exists("zz_wallext")) {
        // The place is read in the zoom-in's frame and the awl is attached to that same frame
        // before it is moved. An object at (100, 200) puts the awl at (137, 149).
        const eng::Point2 at = eng::O("obj_wallext_awlext").pos_in(eng::O("zz_wallext"));
        eng::Obj a(awl);
        a.attach(eng::O("zz_wallext"));
        a.pos(at.x + 37, at.y - 51);
      }
    }
    // Comes after the awl has been placed, since the item flies to the inventory from wherever the
    // sprite stands now.
    kit_.Finish(ev);
  });
}

// The room answers the wins of its two scenes before the scenes' own
// handlers, which subscribe after it.
void RmFirstfloorext::SubscribeWins() {
  CmnHub& c = cmn();
  // The won game's gate is hidden and stops taking input, so the game can't be entered again from
  // the room.
  c.AddSubscriber("win_magicext", [] {
    if (Done("win_magicext") && eng::Exists(kMagicGate)) eng::O(kMagicGate).visible(false).input(false);
  }, kRoom);
  // A second subscriber to the same event, under kInstant instead of the room's name. It opens the
  // way to the relics hall and shows the amulet's two backing sprites in the inventory.
  c.AddSubscriber("win_magicext", [] {
    if (!Done("win_magicext")) return;
    Apply({Exit("grm_firstfloorext_relicshallext"), Show("inv_fireamuletext_back2"), Show("inv_fireamuletext_back")});
  }, kInstant);
  // Closes the skulls gate that the last of the three skull uses opened.
  c.AddSubscriber("win_magicskullsext", [] {
    const char* gate = "gho_firstfloorext_magicskullsext";
    if (Done("win_magicskullsext") && eng::Exists(gate)) eng::O(gate).visible(false).input(false);
  }, kRoom);
}

}  // namespace game
