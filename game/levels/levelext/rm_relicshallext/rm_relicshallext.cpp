/*
 * Builds the relics hall from five tables of steps, one for the hall and four for its close-ups,
 * which Init installs in the kit. Steps depend on each other through done events, tested by
 * Unless, When and Due. Play begins with the video and the princess's talk; the potion list she
 * hands over then opens the four close-ups. PreOpen has to run before Open, since it can restore
 * the first entry's mark that Open tests. EmptyStand, Flower and KeyTurn play three clicks by
 * hand.
 */
#include "game/levels/levelext/rm_relicshallext/rm_relicshallext.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using eng::Args;
using eng::Value;
using namespace kit;

constexpr const char* kRoom = "rm_relicshallext";
constexpr const char* kOpn = "opn_relicshallext";
constexpr const char* kFirst = "clk_firstenterrelicext";
constexpr const char* kTalk = "dlg_relicshallext_princessext1";
constexpr const char* kVideo = "vid_relicshallext_vid_princess_was_found_206";
constexpr const char* kVideoRoot = "obj_relicshallext_videoroot";
constexpr const char* kPrincess = "anm_relicshallext_princessext1";
constexpr const char* kDetailsGate = "gmg_relicshallext_detailsext";
constexpr const char* kCup1 = "anm_trophysext_anm_cup1";
constexpr const char* kMedal = "anm_trophysext_anm_medal";
constexpr const char* kDoor = "anm_balconydoorsext_anm_door";

// Passes the usual arguments of a use on to UseOn by field name. No sound goes along, so a use
// that wants its own has to call UseOn directly.
Step Use(std::string event, std::string item, const std::string& place, std::string anim, std::string seq,
         Looks looks = {}, Looks opens = {}) {
  return UseOn(
      std::move(event), std::move(item), place,
      {.anim = std::move(anim), .seq = std::move(seq), .looks = std::move(looks), .opens = std::move(opens)});
}

// The medals can go in in any order, so whatever waits for the full set asks this list and not one
// last event.
const Requirements kMedals = {"use_goldenmedalext", "use_bronzemedalext", "use_silvermedalext"};
// BakeRows' gate and IntoDetails both ask this list, which keeps them agreed on when the details
// game opens.
const Requirements kBake = {"use_bucketext", "use_sketchext"};

Table TrophyRows() {
  Table t = ZoomInTable(kRoom, "zz_trophysext", "gzz_relicshallext_trophysext");
  {
    // The shield takes its click itself; it has no zone of its own.
    Step s = PickUp(
        "get_shieldext1", "inv_shieldext1", "trophysext",
        {.begins = {Delete("spr_relicshallext_shieldext1"), Delete("spr_trophysext_shadow_shieldext1")}});
    s.zone.clear();
    t.steps.push_back(std::move(s));
  }
  struct Medal {
    // anim and seq play the placing, still is the sprite that replaces that animation in the
    // close-up, and room is the medal's copy in the hall.
    const char *event, *item, *anim, *seq, *still, *room;
  };
  // The hall's sprites count medal1 gold, medal2 silver and medal3 bronze, the reverse of the rows
  // here, so match them by metal and not by position.
  const Medal medals[] = {
      {"use_bronzemedalext", "inv_bronzemedalext", "anm_trophysext_anm_bronze", "broze_medal", "spr_trophysext_bronze",
       "spr_relicshallext_medal3"},
      {"use_silvermedalext", "inv_silvermedalext", "anm_trophysext_anm_silver", "silver_medal", "spr_trophysext_silver",
       "spr_relicshallext_medal2"},
      {"use_goldenmedalext", "inv_goldenmedalext", "anm_trophysext_anm_gold", "gold_medal", "spr_trophysext_gold",
       "spr_relicshallext_medal1"},
  };
  const std::vector<std::string> stand = {"anm_trophysext_anm_gold", "anm_trophysext_anm_silver",
                                          "anm_trophysext_anm_bronze", "anm_trophysext_anm_hh_medal"};
  for (const Medal& m : medals) {
    // The stand with the full set: two looks for the open mechanism and four deletions, six in
    // all. They go under When(kMedals), so the first two medals leave the mechanism closed.
    Looks open = {Alpha(kMedal, 1), Held(kMedal, "open_medal")};
    for (const std::string& o : stand) open.push_back(Delete(o));
    // The sketch takes input with three medals in and get_sketchext3 not yet done, so running
    // these looks again later does not bring a taken sketch back to life.
    Step s = Use(m.event, m.item, "trophysext", m.anim, m.seq,
                 Looks{Appear(m.still), Delete(m.anim)} + When(kMedals, open) +
                     Looks{Alpha(m.room, 1)},
                 {Unless("get_sketchext3", When(kMedals, Input("spr_trophysext_sketchext3", true)))});
    // Hangs on all three uses, but Due holds it back until the set is complete; the hall's cover
    // then moves to x 353.
    s.after_end = [] {
      if (Due(kMedals, {}) && eng::Exists("spr_relicshallext_medal_cover")) eng::O("spr_relicshallext_medal_cover").x(353);
    };
    // The last medal opens the mechanism before it is marked.
    std::vector<std::string> others;
    // The medal being placed has no mark yet, so kMedals would still be unmet here. Its own event
    // is left out instead: for bronze the list is gold and silver. With both done the mechanism
    // plays, with one missing it does not.
    for (const std::string& e : kMedals.events)
      if (e != m.event) others.push_back(e);
    Play mech;
    mech.obj = kMedal;
    mech.seq = "open_medal";
    mech.sound = "aud_opn_trophysext_medal";
    mech.when = Requirements(others);
    // stand is copied into the closure because the local vector is gone once TrophyRows returns.
    mech.before = [stand] {
      SetAlpha(kMedal, 1);
      for (const std::string& o : stand) Del(o);
    };
    s.then = {std::move(mech)};
    t.steps.push_back(std::move(s));
  }
  // Either gets the list as built so far, so the call comes after the pushes of the events it
  // names.
  Either(t.steps, kMedals.events);
  {
    // The numbered event hands over the plain inv_sketchext, the item that the bake's
    // use_sketchext asks for.
    Step s = PickUp("get_sketchext3", "inv_sketchext", "trophysext",
                    {.begins = {Delete("spr_trophysext_shadow_sketche"), Delete("spr_relicshallext_scetch"),
                                Alpha(kCup1, 1)}});
    Collected(s, "ProcessGetSketchextAll");
    t.steps.push_back(std::move(s));
  }
  {
    // Brush and coin each have their own Unless: with the brush taken and the coin left, running
    // the opens again switches on the coin alone.
    Step s = Use("use_cupext1", "inv_cupext1", "trophysext", kCup1, "potion_cup",
                 {Alpha(kCup1, 1), Z(kCup1, 10), Held(kCup1, "potion_cup"), Delete("anm_trophysext_anm_statics2")},
                 Unless("get_brushext", Looks{On("spr_trophysext_brushext")}) +
                     Unless("get_coinext", Looks{On("spr_trophysext_coinext")}) +
                     Looks{Alpha("spr_relicshallext_potion_cup", 1)});
    // Deleting anm_trophysext_anm_hh_cup1 also ends the empty stand's answer, since EmptyStand
    // returns when that object is missing.
    s.begins = {Delete("obj_trophysext_cupext1_zone2"), Delete("spr_relicshallext_zz_cup_door"),
                Alpha("spr_trophysext_cup1_tag", 1), Delete("anm_trophysext_anm_hh_cup1")};
    // A prelude comes ahead of the step's animation and has to call go, or the step gets no
    // further. The cup is put at depth 20 for the animation, and the looks settle it at 10.
    s.prelude = [](std::function<void()> go) {
      Apply({Alpha(kCup1, 1), Z(kCup1, 20)});
      go();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_brushext", "inv_brushext", "trophysext",
             {.begins = {Delete("spr_trophysext_shadow_brush"), Delete("spr_relicshallext_brush")}}));
  t.steps.push_back(
      PickUp("get_coinext", "inv_coinext", "trophysext", {.begins = {Delete("spr_trophysext_shadow_coin")}}));
  Either(t.steps, {"get_brushext", "get_coinext"});
  {
    const char* cup2 = "anm_trophysext_anm_cup2";
    Step s = Use("use_cupext2", "inv_cupext2", "trophysext", cup2, "life_cup", {Held(cup2, "life_cup"), Z(cup2, 11)},
                 Unless("get_firestoneext", Looks{On("spr_trophysext_firestoneext")}) +
                     Unless("get_vaultwheelext", Looks{On("spr_trophysext_vaultwheelext")}) +
                     Looks{Alpha("spr_relicshallext_life_cup", 1)});
    s.begins = {Delete("obj_trophysext_cupext2_zone2"), Delete("anm_trophysext_anm_cup2_1")};
    // As with the first cup, but from 20 down to 11 at rest. The closure copies a pointer to a
    // string literal, which stays valid after this function returns.
    s.prelude = [cup2](std::function<void()> go) {
      Apply(Z(cup2, 20));
      go();
    };
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_firestoneext", "inv_firestoneext", "trophysext",
                           {.begins = {Delete("spr_trophysext_shadow_firestone")}}));
  t.steps.push_back(PickUp("get_vaultwheelext", "inv_vaultwheelext", "trophysext",
                           {.begins = {Delete("spr_trophysext_shadow_cod")}}));
  Either(t.steps, {"get_firestoneext", "get_vaultwheelext"});
  return t;
}

Table SpinningRows() {
  Table t = ZoomInTable(kRoom, "zz_spinningext", "gzz_relicshallext_spinningext");
  const char* milk = "anm_spinningext_anm_milk";
  const char* wheel = "anm_spinningext_anm_wheel";
  const char* hh = "anm_spinningext_anm_hh";
  {
    // get_milkext deletes the hall's full plate and hides the plate's shadow. One Unless covers
    // the three opens, because running them after the pick-up would show the shadow again.
    Step s = ClickOn("clk_milkpourext", "spinningext",
                     {.anim = milk,
                      .seq = "use_milk",
                      .looks = {Held(milk, "use_milk")},
                      .opens = Unless("get_milkext",
                                      Looks{On("spr_spinningext_milkext"), Appear("spr_spinningext_plate_sh"),
                                            Alpha("spr_relicshallext_plate_milk", 1)})});
    s.begins = {Delete("spr_relicshallext_jug_milk")};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(
      PickUp("get_milkext", "inv_milkext", "spinningext",
             {.begins = {Delete("spr_relicshallext_plate"), Delete("spr_relicshallext_plate_milk"),
                         Alpha("spr_spinningext_plate_sh", 0)}}));
  {
    Step s = Use("use_spokeext", "inv_spokeext", "spinningext", wheel, "use_spoke",
                 {On(wheel), Held(wheel, "use_spoke"), Frame(hh, "idle_web", 0)},
                 {On("gfx_spinningext_webext_zone"), Alpha("spr_relicshallext_wheel", 1),
                  Alpha("spr_relicshallext_broken_wheel", 0)});
    // use_spoke plays on the wheel, so the wheel is switched on before go starts it. The looks
    // repeat both changes for a run without the prelude.
    s.prelude = [wheel, hh](std::function<void()> go) {
      Apply({On(wheel), Frame(hh, "idle_web", 0)});
      go();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The rope flies from the wheel's animation, which then is gone.
    Looks looks = Unless("get_ropesext", Looks{On("anm_spinningext_anm_static")});
    looks = looks + Unless("get_ropesext", Looks{Appear("anm_relicshallext_anim_static_rope")});
    // The six rope sprites are hidden whether or not the rope is taken, while the two static ropes
    // above depend on get_ropesext. After the pick-up these looks bring back none of them.
    for (const char* rope : {"spr_spinningext_rope_1", "spr_spinningext_rope_2", "spr_spinningext_rope_3",
                             "spr_spinningext_rope_4", "spr_spinningext_rope_5", "spr_spinningext_rope_6"})
      looks.push_back(Alpha(rope, 0));
    looks.push_back(Held(wheel, "use_web"));
    Step s = Use("use_webext", "inv_webext", "spinningext", wheel, "use_web", looks,
                 Unless("get_tuftext", Looks{On("spr_spinningext_web")}) +
                     Looks{On("spr_spinningext_webext"), Alpha("spr_relicshallext_web", 1),
                                       Alpha("spr_relicshallext_spoke", 1)} +
                     Unless("get_ropesext", Looks{Input("obj_spinningext_rope_hint", true)}));
    // The tuft is switched on as the use begins and again in the opens. The second time needs its
    // Unless too, as the tuft may have been taken while use_web was playing.
    s.begins = Unless("get_tuftext", Looks{On("spr_spinningext_web")});
    t.steps.push_back(std::move(s));
  }
  {
    // The rope flies from the wheel's animation, not from its hint object.
    Step s = PickUp(
        "get_ropesext", "inv_ropesext", "spinningext",
        {.begins = {Delete("spr_relicshallext_rope"), Delete("anm_relicshallext_anim_static_rope"),
                    Alpha("obj_spinningext_ropesext_sh", 0), Input("obj_spinningext_ropesext_sh", false)},
         .opens = {Delete("obj_spinningext_rope_hint")}});
    s.from = "anm_spinningext_anm_static";
    // get_obj stays on the object that use_webext gives input to; the opens delete it, so a taken
    // rope leaves nothing to click.
    s.get_obj = "obj_spinningext_rope_hint";
    t.steps.push_back(std::move(s));
  }
  {
    Step s =
        PickUp("get_tuftext", "inv_tuftext", "spinningext", {.begins = {Delete("spr_relicshallext_web")}});
    s.from = "spr_spinningext_web";
    // The tuft turns as it flies to the bar.
    s.after_logic = [] {
      // The angle is in radians: -0.83 is about -47.6 degrees.
      if (eng::Exists("spr_spinningext_web")) eng::O("spr_spinningext_web").angle(-0.83);
    };
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, {"get_ropesext", "get_tuftext"});
  return t;
}

// The second of the bake's two uses leads straight into the details game.
void IntoDetails() {
  // Both bake uses have this as their follow. After the first, one event of kBake is missing and
  // it returns; after the second it presses the gate on the player's behalf, whichever use came
  // last.
  if (!Due(kBake, {})) return;
  if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown(kDetailsGate);
}

Table BakeRows() {
  Table t = ZoomInTable(kRoom, "zz_bakeext", "gzz_relicshallext_bakeext");
  t.steps.push_back(PickUp("get_oilext", "inv_oilext", "bakeext",
                           {.begins = {Delete("spr_bakeext_oilext_sh"), Delete("spr_relicshallext_oil")},
                            .opens = {On("gfx_bakeext_bucketext_zone")}}));
  // On when bucket and sketch are both used and get_detailsext is not done. Both uses carry it,
  // because either may be the last. Init's subscriber turns the gate off after the details game,
  // and the Unless stops a later run of these looks from turning it on again.
  const Look gate = Unless(Requirements("get_detailsext"), When(kBake, On(kDetailsGate)));
  const char* bucket = "anm_bakeext_use_bucket";
  {
    Step s = Use("use_bucketext", "inv_bucketext", "bakeext", bucket, "use_bucket",
                 {Alpha(bucket, 1), Held(bucket, "use_bucket")}, {gate, Alpha("spr_relicshallext_water", 1)});
    s.prelude = [bucket](std::function<void()> go) {
      SetAlpha(bucket, 1);
      go();
    };
    s.follow = IntoDetails;
    t.steps.push_back(std::move(s));
  }
  {
    Step s = Use("use_sketchext", "inv_sketchext", "bakeext", "anm_bakeext_use_sketch", "use_sketch",
                 {Held("anm_bakeext_use_sketch", "use_sketch")}, {gate});
    s.follow = IntoDetails;
    t.steps.push_back(std::move(s));
  }
  Either(t.steps, kBake.events);
  return t;
}

Table BalconyRows() {
  Table t = ZoomInTable(kRoom, "zz_balconydoorsext", "gzz_relicshallext_balconydoorsext");
  const char* flower = "anm_balconydoorsext_anm_get_flower";
  t.steps.push_back(
      PickUp("get_flowerext", "inv_flowerext", "balconydoorsext",
             {.begins = {Delete("spr_relicshallext_flower"), Delete("spr_relicshallext_liana_start")},
              .opens = {Alpha("spr_relicshallext_liana_end", 1)}}));
  // Set on the row just pushed, so this has to stay ahead of the next push_back. It is the state
  // after the pluck: the animation held, the still flower hidden, and the zone for the key
  // switched on.
  t.steps.back().looks = {Held(flower, "get_flower"), Z(flower, 4), On("gfx_balconydoorsext_balconykeyext_zone"),
                          Alpha("spr_balconydoorsext_flower", 0)};
  // Middle link of the balcony's chain: the flower switches on this use's zone, the use switches
  // on the zone for turning the key, and the turn opens the exit to the ruins.
  t.steps.push_back(Use("use_balconykeyext", "inv_balconykeyext", "balconydoorsext", kDoor, "use_key",
                        {Held(kDoor, "use_key")},
                        {On("gfx_balconydoorsext_clk_balconykeyclkext_zone"), Appear("spr_relicshallext_key")}));
  // KeyTurn plays this click itself, while the row lists the result. Both name the same sequence
  // and door sprites, so a change to them belongs in both places.
  t.steps.push_back(
      ClickOn("clk_balconykeyclkext", "balconydoorsext",
              {.anim = kDoor,
               .seq = "click_key",
               .looks = {Delete("spr_relicshallext_key")},
               .opens = {Exit("grm_relicshallext_ruinesext"), Alpha("spr_relicshallext_open_door", 1),
                         Delete("spr_relicshallext_close_door")}}));
  return t;
}

}  // namespace

RmRelicshallext::RmRelicshallext() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmRelicshallext::~RmRelicshallext() = default;

void RmRelicshallext::Init() {
  // A reaction whose end callback did not run would leave the flag set, and EmptyStand would then
  // turn down all further clicks.
  reacting_ = false;
  InitZz();
  // Clearing ahead of the installs lets a second Init start from an empty kit instead of adding
  // the five tables again.
  kit_.Clear();
  // The comma runs the call for its effect and then yields the empty Value that a handler returns;
  // the next three handlers use the same form.
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  Def("clk_hh_cup1", [this](const Args&) -> Value { return EmptyStand(), Value(); });
  Def("get_flowerext", [this](const Args&) -> Value { return Flower(), Value(); });
  Def("clk_balconykeyclkext", [this](const Args&) -> Value { return KeyTurn(), Value(); });
  kit_.Install(RoomRows);
  kit_.Install(SpinningRows);
  kit_.Install(BakeRows);
  kit_.Install(TrophyRows);
  kit_.Install(BalconyRows);
  // Back from the details game, the hall closes its gate for good.
  cmn().AddSubscriber("get_detailsext", [] {
    // The Done test keeps a call of the handler without the mark from closing the gate early.
    if (Done("get_detailsext") && eng::Exists(kDetailsGate)) eng::O(kDetailsGate).visible(false).input(false);
  }, kRoom);
}

Table RmRelicshallext::RoomRows() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // The video of the princess found, its dialog there as the room fades
    // in; marked with the talk it leads to.
    Step s = ClickOn(kFirst, "relicshallext",
                     {.sound = "aud_clk_firstenterrelicext",
                      .opens = {On("gfx_relicshallext_dlg_relicshallext_princessext1_zone")}});
    // The video's end leaves kFirst unmarked; the talk marks it through marks_last. A player who
    // leaves between the two gets the video again at the next entry.
    s.marked_later = true;
    s.intro = {.video = kVideo, .voice = "aud_found_princess_voc", .fade = 0.5, .early = true, .skip_delay = 1,
               .kept = true, .spot = kVideoRoot, .into = kTalk, .into_after = 0.8};
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "princessext1";
    talk.phrases = 3;
    talk.voices = {"aud_ext_dlg_princess1_1_voc", "aud_ext_dlg_princess1_2_voc", "aud_ext_dlg_princess1_2_voc"};
    talk.gives = "get_potionlistext";
    talk.remark = "bbt_after_princessext1";
    // The first entry and the list count only once the talk has fully ended.
    talk.marks = {kTalk};
    talk.marks_last = {kFirst, "get_potionlistext"};
    // Phrase 1 moves nothing, phrase 2 starts give_list, and phrase 3 plays give_end and shows the
    // list, so it is on screen before the talk ends.
    talk.phrase = [](int n) {
      if (n == 2) ld().AnimPlay(kPrincess, "give_list");
      if (n != 3) return;
      ld().AnimPlay(kPrincess, "give_end");
      Apply({On("spr_relicshallext_potionlistext"), Alpha("spr_relicshallext_potionlistext", 1)});
    };
    // With the talk marked and the list not, the list lies in the hall to be picked up by hand.
    rm.steps.push_back(
        TalkOn(kTalk, "relicshallext", std::move(talk),
               {.opens = {Unless("get_potionlistext", Looks{On("spr_relicshallext_potionlistext")})}}));
  }
  {
    // Taking the list switches on the gates of all four close-ups. A further close-up would need
    // its gate here, its name in InitZz and its table in Init.
    Step s = PickUp("get_potionlistext", "inv_potionlistext", "relicshallext",
                    {.opens = {On("gzz_relicshallext_balconydoorsext"), On("gzz_relicshallext_trophysext"),
                               On("gzz_relicshallext_bakeext"), On("gzz_relicshallext_spinningext")}});
    // A compound item: opened from the bar, never dragged.
    s.inv = [] { NotDraggable("inv_potionlistext", "spr_relicshallext_potionlistext"); };
    rm.steps.push_back(std::move(s));
  }
  return rm;
}

void RmRelicshallext::InitZz() {
  if (!Subroom::Get()) return;
  BareZoomIns({"zz_balconydoorsext", "zz_trophysext", "zz_bakeext", "zz_spinningext"});
}

// Until the talk after it has ended, every entry shows the video of the
// princess found in the video frame, the HUD away.
void RmRelicshallext::PreOpen() {
  SoundEnv("aud_relicshallext_env");
  // The talk marks the first entry as it ends: a record that lost the mark
  // while the talk kept its own gets it back, and no video plays again.
  if (!Done(kFirst) && Done(kTalk)) {
    // The mark goes before the handler call, so a handler that asks Done(kFirst) finds it set. The
    // test below then returns with the widgets left alone.
    cmn().SetEventDone(kFirst);
    cmn().CallEventHandler(kFirst);
  }
  if (Done(kFirst)) return;
  kit_.IntroReady(kFirst);
  CutSceneWidgets(false);
}

void RmRelicshallext::Open() {
  kit_.Enter(kOpn, kRoom);
  // The mark is read afresh here, because PreOpen may just have restored it.
  if (!Done(kFirst)) kit_.Intro(kFirst);
}

// The empty first stand answers that a cup is missing.
void RmRelicshallext::EmptyStand() {
  // Busy while the stand answers, free again at its end: a refusal, no step to claim.
  if (reacting_ || !eng::Exists("anm_trophysext_anm_hh_cup1")) return;
  // Set before the animation starts, so a second click during it returns at the test above.
  reacting_ = true;
  // The callback keeps its own copy of the handle, so the lock outlives this method and is
  // released at the animation's end.
  SharedLock lock = TakeShared();
  Sfx("aud_xx_part2");
  SetAlpha(kCup1, 0);
  ld().AnimPlay("anm_trophysext_anm_hh_cup1", "hh_potion_cup", [this, lock] {
    reacting_ = false;
    ld().ShowBbt("need_cupext1");
    lock->Release();
  });
}

// The flower is plucked before it flies; the zoom-in stays for the key.
void RmRelicshallext::Flower() {
  const std::string ev = "get_flowerext";
  if (!kit_.Claim(ev)) return;
  const char* flower = "spr_balconydoorsext_flowerext";
  TurnAsIn(flower, "zz_balconydoorsext");
  // Hold and Release bracket the pluck. The release belongs in the callback, as this method
  // returns while the animation is still to finish.
  kit_.Hold(ev);
  Sfx("aud_clk_balconydoorext");
  ld().AnimPlay("anm_balconydoorsext_anm_get_flower", "get_flower", [this, ev, flower] {
    cmn().SetEventDone(ev);
    cmn().CallEventHandler(ev);
    if (eng::Exists(flower)) eng::O(flower).visible(true).active(true);
    SetAlpha("spr_balconydoorsext_flower", 0);
    kit_.Release(ev);
  });
}

// The key turns, the zoom-in closes at once, and the door opens in the
// hall; the way to the ruins opens when the door stands open.
void RmRelicshallext::KeyTurn() {
  const std::string ev = "clk_balconykeyclkext";
  if (!kit_.Claim(ev)) return;
  // The extra names are built from ev: clk_balconykeyclkext_beg is called before the key turns,
  // clk_balconykeyclkext_med once the zoom-in has been told to close. Renaming the event renames
  // both.
  cmn().CallEventHandler(ev + "_beg");
  kit_.Hold(ev);
  ld().AnimPlay(kDoor, "click_key", [this, ev] {
    CloseZoom("zz_balconydoorsext", "gzz_relicshallext_balconydoorsext");
    cmn().CallEventHandler(ev + "_med");
    Fade("spr_relicshallext_close_door", 1, 0, 0.4);
    Fade("spr_relicshallext_key", 1, 0, 0.2);
    Sfx("aud_clk_balconykeyclkext");
    // The doors cross over in 0.4 and the key is gone after 0.2. Finish hangs on this fade, one of
    // the longest, so the exit does not open on a half-faded door.
    Fade("spr_relicshallext_open_door", 0, 1, 0.4, [this, ev] { kit_.Finish(ev); });
  });
}

}  // namespace game
