// The later chapters' compound items: the sinister lantern, the plafond, the
// broken crossbow and the book of seals; the treasure map's drags.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/level/level_inv_items.h"
#include "game/shared/common/hubs.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

using namespace kit;

// The events SealRemark waits for. The lantern's get_sealofstrength and the plafond's
// get_sealoflove both run it as their follow, so either may come last and still bring the remark.
const std::vector<std::string> kSeals = {"get_sealoffreedom", "get_sealofstrength", "get_sealoflove"};

// Taking the last of the three seals, wherever, shows the remark once.
void SealRemark() { cview::RemarkWhenAll(kSeals, "bbt_after_get_sealoffreedom"); }

// The broken crossbow's names, for its operations and its kept table.
struct CrossbowNames {
  // The five uses that must be done before the arrow can be set. The idle click, arrow_on and
  // crossbow_on test this same list, so a change here moves all of them together.
  Requirements five = {"use_crossbowlaunchpad", "use_crossbowtrigger", "use_crossbowbolts", "use_wrench_brokencrossbow",
                       "use_quivercupid"};
  std::string arrow_zone = "gfx_brokencrossbow_clk_quivercupidset_zone";
  std::string bolts_zone = "gfx_brokencrossbow_clk_crossboltsset_zone";
  std::string bolts_idle = "obj_brokencrossbow_clk_crossboltsset_zone_idle";
  std::string quiver_idle = "obj_brokencrossbow_clk_quivercupidset_zone_idle";
  std::string screw = "anm_brokencrossbow_anm_screw", arrow = "anm_brokencrossbow_anm_arrow";
  // A prefix, completed where it is used: root + "aim" gives "spr_inv_brokencrossbow_root_st_aim".
  std::string root = "spr_inv_brokencrossbow_root_st_";
  // One-event lists. The trigger and the bolts may go in either way round, so each of the two
  // steps tests the other's event to pick its branch.
  Requirements trigger = {"use_crossbowtrigger"}, bolts = {"use_crossbowbolts"};
};

constexpr const char* kBook = "anm_book_anm_inv_book";

// These are the use_ events, not the get_ events of kSeals: a seal that is taken but not yet laid
// in the book does not count here.
Requirements BookSeals() { return {"use_sealoffreedom", "use_sealoflove", "use_sealofstrength"}; }

// The book's look inside the view, rebuilt at every opening and after each seal.
void BookPreopen() {
  const std::string book = kBook;
  // All three seals are in: the book stands in "up", the sequence the last seal plays, and the
  // separate amulet sprites are hidden.
  if (ld().CheckRequirements(BookSeals())) {
    eng::O(book).set_frame("up", 999);
    for (const char* s : {"spr_book_inv_book_fly_amulet", "spr_book_inv_book_strong_amulet", "spr_book_inv_book_love_amulet"})
      eng::O(s).visible(false);
    // The lookup comes first, so a view without this object is passed over.
    if (eng::Exists("gfx_book_bookofmagic")) eng::O("gfx_book_bookofmagic").active(true).visible(true).alpha(1);
    // Leaves before the partial look below, which would put the book back to "idle" and make the
    // three amulets visible again.
    return;
  }
  // With fewer than three seals the book rests on the first idle frame, and each amulet follows
  // its own event. With only use_sealoflove done, love is shown while fly and strong are hidden.
  // Visibility is set both ways, so the result does not depend on what the view showed before.
  eng::O(book).set_frame("idle", 0);
  eng::O("spr_book_inv_book_fly_amulet").visible(kit::Done("use_sealoffreedom"));
  eng::O("spr_book_inv_book_strong_amulet").visible(kit::Done("use_sealofstrength"));
  eng::O("spr_book_inv_book_love_amulet").visible(kit::Done("use_sealoflove"));
}

}  // namespace

// The moonstone opens the skull and uncovers two things, the seal and the figurine, which can be
// taken in either order. Each pick-up deletes its own light and shadow and hides its own layer, so
// neither touches what belongs to the other.
void MainItems::SinisterLantern() {
  // Static, because the builder below captures nothing and still has to name this string. A plain
  // local could not be used there.
  static const std::string anm = "anm_sinisterlantern_anm_sinisterlantern";
  ld().Anim.ReTag(anm);
  Install(+[] {
    // The moonstone's opens test the get_ events, so applying that step again after a pick-up does
    // not bring a taken seal or figurine back.
    return View({{.event = "use_moonstone",
                  .form = Form::Use,
                  .item = "inv_moonstone",
                  .zone = "gfx_sinisterlantern_moonstone_zone",
                  .anim = anm,
                  .seq = "open_skull",
                  .looks = {Held(anm, "open_skull"), Hide("inv_sinisterlantern_back"), Show("inv_sinisterlantern_st1"),
                            Show("inv_sinisterlantern_st2"), Show("inv_sinisterlantern_st3")},
                  .opens = {Unless({"get_sealofstrength"}, On("spr_sinisterlantern_sealofstrength")),
                            Unless({"get_manticorafigurine"}, On("spr_sinisterlantern_manticorafigurine"))}},
                 {.event = "get_sealofstrength",
                  .form = Form::Get,
                  .zone = "gfx_sinisterlantern_sealofstrength",
                  .looks = {Delete("spr_sinisterlantern_light_sealofstrength"),
                            Delete("spr_sinisterlantern_shadow_sealofstrength"), Hide("inv_sinisterlantern_st3")},
                  .reward = "inv_sealofstrength",
                  .from = "spr_sinisterlantern_sealofstrength",
                  .follow = SealRemark},
                 {.event = "get_manticorafigurine",
                  .form = Form::Get,
                  .zone = "gfx_sinisterlantern_manticorafigurine",
                  .looks = {Delete("spr_sinisterlantern_light_manticore"),
                            Delete("spr_sinisterlantern_shadow_manticore"), Hide("inv_sinisterlantern_st2")},
                  .reward = "inv_manticorafigurine",
                  .from = "spr_sinisterlantern_manticorafigurine"}},
                "sinisterlantern");
  });
}

// Three small petals open in any order, and each pair of neighbours frees the big petal between
// them. Petals 1 and 2 free the left one, 2 and 3 the right one. The big petals uncover the seal,
// the floret and the quiver, which are then taken one by one.
void MainItems::Plafond() {
  ld().Anim.ReTag("anm_plafond_anm_complex_plafond");
  Install(+[] {
    // Each big petal has two click targets: the idle object, which answers while the petal is
    // still blocked, and the zone, which really opens it. The rule below hands the input from the
    // first to the second.
    const std::string big1 = "obj_plafond_anm_big1_hh", big2 = "obj_plafond_anm_big2_hh";
    const std::string zone1 = "gfx_plafond_clk_clickpetal_zone", zone2 = "gfx_plafond_clk_clickpetal2_zone";
    // The middle petal, 1_2, is in both pairs, so opening it last frees both big petals at once.
    const Requirements left = {"clk_clickpetal1_1", "clk_clickpetal1_2"};
    const Requirements right = {"clk_clickpetal1_2", "clk_clickpetal1_3"};
    const Requirements petals = {"clk_clickpetal1_1", "clk_clickpetal1_2", "clk_clickpetal1_3", "clk_clickpetal",
                                 "clk_clickpetal2"};
    // What lies inside, unless taken.
    auto thing = [](const std::string& t) { return Unless({"get_" + t}, On("spr_plafond_" + t)); };
    // The order rule: an idle target takes clicks on a big petal from its first
    // neighbour's opening to its second's; then the petal's own zone does.
    struct Small {
      // n is the petal's number as it stands in the event and zone names; layer is the middle of
      // its inventory layer names.
      std::string n, anim, seq, layer;
      bool touches_left, touches_right;
    };
    // The flags must agree with the left and right pairs above: a petal touches a big one exactly
    // when its event is in that petal's pair.
    static const Small smalls[] = {{"1", "anm_plafond_anm_small1", "open_left_small_petal", "small1", true, false},
                                   {"2", "anm_plafond_anm_small2", "open_center_small_petal", "small2", true, true},
                                   {"3", "anm_plafond_anm_small3", "open_right_small_petal", "small3", false, true}};
    std::vector<Step> steps;
    for (const Small& s : smalls) {
      // Rebuilt for each petal, since its contents depend on the flags, and moved into the step at
      // the end of the round.
      Looks rule;
      // The idle target is switched on first and switched off further down if the pair is
      // complete, so the order of these entries matters. Open 1, then 2: petal 1 leaves big1
      // taking idle clicks; petal 2 switches it on, finds the left pair done, brings zone1 up and
      // switches big1 off again.
      if (s.touches_left) rule.push_back(Input(big1, true));
      if (s.touches_right) rule.push_back(Input(big2, true));
      // The guard on clk_clickpetal is needed because petal 3 may come late. After 1, 2 and the
      // left big petal, opening 3 still finds the left pair complete, and without the guard it
      // would bring back a zone that is already used.
      rule.push_back(Unless({"clk_clickpetal"}, When(left, On(zone1))));
      // Petal 3 can skip this: the pair is 1 and 2, so whichever of those came second has already
      // switched big1 off.
      if (s.touches_left) rule.push_back(When(left, Input(big1, false)));
      rule.push_back(Unless({"clk_clickpetal2"}, When(right, On(zone2))));
      if (s.touches_right) rule.push_back(When(right, Input(big2, false)));
      // Here the contents wait for all five petals, while each big petal's own step below uncovers
      // its share without that test.
      for (const char* t : {"sealoflove", "floret", "quivercupid"}) rule.push_back(When(petals, thing(t)));
      // For petal 2 the names come out as clk_clickpetal1_2, gfx_plafond_clk_clickpetal1_2_zone,
      // and the layers inv_plafond_small2, hidden, and inv_plafond_small2_1, shown.
      steps.push_back(
          {.event = "clk_clickpetal1_" + s.n,
           .form = Form::Click,
           .zone = "gfx_plafond_clk_clickpetal1_" + s.n + "_zone",
           .anim = s.anim,
           .seq = s.seq,
           .sound = "aud_clk_metal1",
           .looks = {Held(s.anim, s.seq), Hide("inv_plafond_" + s.layer), Show("inv_plafond_" + s.layer + "_1")},
           .opens = std::move(rule)});
    }
    // The left petal uncovers the floret and the quiver. The quiver is listed under the right
    // petal as well, so whichever opens first shows it, and the get_ test in thing() keeps the
    // second from bringing it back once taken.
    steps.push_back({.event = "clk_clickpetal",
                     .form = Form::Click,
                     .zone = zone1,
                     .anim = "anm_plafond_anm_big1",
                     .seq = "open_big_left_petal",
                     .sound = "aud_clk_metal1",
                     .looks = {Held("anm_plafond_anm_big1", "open_big_left_petal"), Hide("inv_plafond_big1"),
                               Show("inv_plafond_big1_1")},
                     .opens = {thing("floret"), thing("quivercupid")}});
    // Mirrors the left petal with the other zone and animation, and uncovers the seal in place of
    // the floret.
    steps.push_back({.event = "clk_clickpetal2",
                     .form = Form::Click,
                     .zone = zone2,
                     .anim = "anm_plafond_anm_big2",
                     .seq = "open_big_right_petal",
                     .sound = "aud_clk_metal1",
                     .looks = {Held("anm_plafond_anm_big2", "open_big_right_petal"), Hide("inv_plafond_big2"),
                               Show("inv_plafond_big2_1")},
                     .opens = {thing("sealoflove"), thing("quivercupid")}});
    // The layer numbers do not follow the order of the steps: the seal hides st3, the floret st2
    // and the quiver st1.
    steps.push_back({.event = "get_sealoflove",
                     .form = Form::Get,
                     .zone = "gfx_plafond_sealoflove",
                     .looks = {Delete("spr_plafond_shadow_sealoflove"), Hide("inv_plafond_st3")},
                     .reward = "inv_sealoflove",
                     .from = "spr_plafond_sealoflove",
                     .follow = SealRemark});
    steps.push_back(
        {.event = "get_floret",
         .form = Form::Get,
         .zone = "gfx_plafond_floret",
         .looks = {Delete("spr_plafond_light_floret"), Delete("spr_plafond_shadow_floret"), Hide("inv_plafond_st2")},
         .reward = "inv_floret",
         .from = "spr_plafond_floret"});
    steps.push_back({.event = "get_quivercupid",
                     .form = Form::Get,
                     .zone = "gfx_plafond_quivercupid",
                     .looks = {Delete("spr_plafond_shadow_quivercupid"), Hide("inv_plafond_st1")},
                     .reward = "inv_quivercupid",
                     .from = "spr_plafond_quivercupid"});
    // The chapel's chandelier game gives the plafond.
    return View(std::move(steps), "plafond", "win_chandelier",
                {{"clk_clickpetal1_1", "clk_clickpetal1_2", "clk_clickpetal1_3"}});
  });
}

// Registers three ops for clicks that can come too early or change nothing, then installs the
// view. Launchpad, trigger and bolts can go in independently; the wrench follows once the bolts
// are set, and the arrow needs all five uses. Setting the arrow leaves the finished crossbow to be
// taken.
void MainItems::Crossbow() {
  const CrossbowNames names;
  // Copies, not bindings: a lambda may capture them on every compiler.
  const Requirements five = names.five, trigger = names.trigger;
  // The ops run after this method has returned, so each lambda must own its strings and lists.
  // References into names would dangle.
  const std::string screw = names.screw, arrow = names.arrow;
  // The early clicks answer with an idle reaction and change nothing.
  Op("clk_crossboltsset", [this, trigger, screw](const eng::Args&) {
    // Without the trigger the bolts have nothing to be set against: "screw2" plays as a reaction
    // and the event is not passed to kit.Click.
    if (ld().CheckRequirements(trigger))
      kit.Click("clk_crossboltsset");
    else
      cview::IdleAnim(screw, "screw2", "aud_use_crossboltsset", "");
  });
  Op("clk_quivercupidset", [this, five, arrow](const eng::Args&) {
    // The arrow waits for the whole list, so with four of the five uses done a click still gets
    // only the "quiver2" reaction.
    if (ld().CheckRequirements(five))
      kit.Click("clk_quivercupidset");
    else
      cview::IdleAnim(arrow, "quiver2", "aud_xx_bag4", "");
  });
  Op("idle_brokencrossbow", [](const eng::Args& a) {
    // The caller passes the remark to show as the first argument. It is copied into a string
    // because the animation's callback needs it later.
    const std::string remark = eng::Arg(a, 0).str();
    // The callback keeps its own copy of this handle, so the lock lives on after the op returns
    // and until the nudge is over.
    SharedLock lock = TakeShared();
    ld().SoundSfx({"aud_xx_crossbow"});
    // A short nudge: pos_y goes from 0 to 20 at 0.2 and is back at 0 at 0.4, so repeated clicks do
    // not shift the crossbow.
    eng::O("obj_brokencrossbow_anm_pivot")
        .animate("pos_y", {{0, 0, {0}}, {0.2, 0, {20}}, {0.4, 0, {0}}},
                 [remark, lock] {
                   // Released before the remark is shown, so the remark does not come up under
                   // this lock.
                   lock->Release();
                   ld().ShowBbt(remark);
                 },
                 {false, true});
  });
  Install(+[] {
    // A second set of names, since this builder captures nothing and cannot see the one outside.
    const CrossbowNames names;
    // These references are good only while the builder runs. The bolts step's follow captures
    // trigger by value, which copies the list and not the reference.
    const Requirements &five = names.five, &trigger = names.trigger, &bolts = names.bolts;
    const std::string &arrow_zone = names.arrow_zone, &bolts_zone = names.bolts_zone, &bolts_idle = names.bolts_idle;
    const std::string &quiver_idle = names.quiver_idle, &screw = names.screw, &arrow = names.arrow, &root = names.root;
    // Whichever part comes last brings the arrow's zone alive.
    const Look arrow_on = Unless({"clk_quivercupidset"}, When(five, On(arrow_zone)));
    const Look crossbow_on = When(five, On("spr_brokencrossbow_magiccrossbow"));
    // The trigger and the bolts meet in two ways. Trigger first: the bolts play "screw5" and are
    // set without a click. Bolts first: they play "screw1" and leave the idle target on; the
    // trigger then deletes that target and brings the bolts' zone alive, and the player sets them
    // with a click. Both ways end with clk_crossboltsset done.
    return View(
        {{.event = "use_crossbowlaunchpad",
          .form = Form::Use,
          .item = "inv_crossbowlaunchpad",
          .zone = "gfx_brokencrossbow_crossbowlaunchpad_zone",
          .anim = "anm_brokencrossbow_anm_aim",
          .seq = "aim",
          .looks = {Held("anm_brokencrossbow_anm_aim", "aim"),
                    Unless({"use_wrench_brokencrossbow"}, On("obj_brokencrossbow_anm_aim_idle1")),
                    Alpha(root + "aim", 1)},
          .opens = {arrow_on, crossbow_on}},
         {.event = "use_crossbowtrigger",
          .form = Form::Use,
          .item = "inv_crossbowtrigger",
          .zone = "gfx_brokencrossbow_crossbowtrigger_zone",
          .anim = "anm_brokencrossbow_anm_arc",
          .seq = "arc",
          .looks = {Held("anm_brokencrossbow_anm_arc", "arc"), Unless(bolts, On("obj_brokencrossbow_anm_arc_idle1")),
                    Alpha(root + "arc", 1), Show(root + "arc"), When(bolts, Delete(bolts_idle))},
          .opens = {arrow_on, crossbow_on, Unless({"clk_crossboltsset"}, When(bolts, On(bolts_zone)))}},
         // With the trigger in, the bolts are laid in and set at once.
         {.event = "use_crossbowbolts",
          .form = Form::Use,
          .item = "inv_crossbowbolts",
          .zone = "gfx_brokencrossbow_crossbowbolts_zone",
          .sound = kit::kSilent,
          .looks = {Frame(screw, "screw1", 9999), Delete("obj_brokencrossbow_anm_arc_idle1"),
                    Alpha(root + "crew_full", 1), Show(root + "crew_full")},
          .opens = {arrow_on, crossbow_on, Unless({"clk_crossboltsset"}, When(trigger, On(bolts_zone))),
                    Unless(trigger, On(bolts_idle))},
          .then = {{.obj = screw, .seq = "screw5", .sound = "aud_use_crossboltsset", .when = trigger},
                   {.obj = screw, .seq = "screw1", .unless = trigger}},
          .follow =
              [trigger] {
                // Two cases leave here. Without the trigger the setting is still to come by click,
                // and with the event already done its handlers must not run twice.
                if (!ld().CheckRequirements(trigger) || kit::Done("clk_crossboltsset"))
                  return;
                // Stands in for the click the player did not have to make. The order is that of a
                // real step, begin, done, end, so the end handler already finds the event
                // recorded.
                cmn().CallEventHandler("clk_crossboltsset_beg");
                cmn().SetEventDone("clk_crossboltsset");
                cmn().CallEventHandler("clk_crossboltsset_end");
              }},
         {.event = "clk_crossboltsset",
          .form = Form::Click,
          .zone = bolts_zone,
          .anim = screw,
          .seq = "screw3",
          .sound = kit::kSilent,
          .begins = {Delete(bolts_idle)},
          .looks = {Frame(screw, "screw3", 9999), Delete(root + "crew_full"), Alpha(root + "crew", 1),
                    Show(root + "crew")},
          .opens = {Unless({"use_wrench_brokencrossbow"}, On("gfx_brokencrossbow_wrench_brokencrossbow_zone"))}},
         {.event = "use_wrench_brokencrossbow",
          .form = Form::Use,
          .item = "inv_wrench",
          .zone = "gfx_brokencrossbow_wrench_brokencrossbow_zone",
          .anim = screw,
          .seq = "screw4",
          .sound = "aud_use_wrenchcrossbow",
          .looks = {Held(screw, "screw4"), Delete("obj_brokencrossbow_anm_aim_idle1"), Delete(root + "thread1"),
                    Alpha(root + "thread2", 1)},
          .opens = {arrow_on},
          .inv =
              [] {
                ld().ProcessMultiUseAll({"wrench", "wrench_brokencrossbow"});
                // This is a plain function and not a list of looks, so the deletion has to be
                // carried out by Apply on the spot.
                Apply(Delete("spr_brokencrossbow_anm_pivot_thread"));
              }},
         {.event = "use_quivercupid",
          .form = Form::Use,
          .item = "inv_quivercupid",
          .zone = "gfx_brokencrossbow_quivercupid_zone",
          .anim = arrow,
          .seq = "quiver1",
          .looks = {Held(arrow, "quiver1"), Alpha(root + "quiver", 1)},
          .opens = {arrow_on, Unless({"clk_quivercupidset"}, On(quiver_idle))}},
         {.event = "clk_quivercupidset",
          .form = Form::Click,
          .zone = arrow_zone,
          .anim = arrow,
          .seq = "arow",
          .begins = {Delete("anm_brokencrossbow_anm_aim"), Delete("anm_brokencrossbow_anm_arc"), Delete(screw),
                     Delete(quiver_idle)},
          .looks = {Held(arrow, "arow"), Appear("gfx_brokencrossbow_magiccrossbow"),
                    Alpha("gfx_brokencrossbow_magiccrossbow", 1), Alpha(root + "arow", 1), Delete(root + "quiver")},
          .opens = {Unless({"get_magiccrossbow"}, On("obj_brokencrossbow_magiccrossbow_touch_1"))}},
         {.event = "get_magiccrossbow",
          .form = Form::Get,
          .zone = "gfx_brokencrossbow_magiccrossbow",
          .looks = {Delete("obj_brokencrossbow_magiccrossbow_touch_1")},
          .reward = "inv_magiccrossbow",
          .from = "obj_brokencrossbow_anm_pivot",
          .get_obj = "obj_brokencrossbow_magiccrossbow_touch_1",
          .customhint = cview::HintAt("gfx_brokencrossbow_magiccrossbow")}},
        "brokencrossbow");
  });
}

// The three seals go in any order. Each plays its own sequence, the last also makes the book rise,
// and then the book of magic can be taken. BookPreopen runs after each seal, so the view ends in
// the same state a new opening would give.
void MainItems::Book() {
  Install(+[] {
    const std::string book = kBook;
    const Requirements three = BookSeals();
    struct Seal {
      // name builds the event, item and zone names; seq is the sequence inside the book's
      // animation; layer is the book's look in the inventory.
      std::string name, seq, layer;
    };
    // The three spellings do not match each other: freedom goes with fly_amulet, and strength with
    // strong_amulet and the layer ending in force. Take them from this table instead of building
    // them from the name.
    static const Seal seals[] = {{"sealoffreedom", "fly_amulet", "spr_inv_book_root_st_freedom"},
                                 {"sealoflove", "love_amulet", "spr_inv_book_root_st_love"},
                                 {"sealofstrength", "strong_amulet", "spr_inv_book_root_st_force"}};
    std::vector<Step> steps;
    for (const Seal& s : seals) {
      // The two seals other than this one. For sealoflove they are use_sealoffreedom and
      // use_sealofstrength. The "up" sequence tests these, so it does not matter whether this
      // seal's own event is recorded yet when the test is made.
      std::vector<std::string> others;
      for (const Seal& o : seals)
        if (o.name != s.name) others.push_back("use_" + o.name);
      // The freedom layer is the exception: it comes in through Appear and also has its alpha set
      // to 1 below, while the other two need only Show.
      Look layer = s.name == "sealoffreedom" ? Appear(s.layer) : Show(s.layer);
      // Once all three seals are in, no single layer is shown any more and the whole inv_book_root
      // is deleted instead.
      Looks looks = {Unless(three, layer)};
      if (s.name == "sealoffreedom") looks.push_back(Unless(three, Alpha(s.layer, 1)));
      looks.push_back(When(three, Delete("inv_book_root")));
      steps.push_back({.event = "use_" + s.name,
                       .form = Form::Use,
                       .item = "inv_" + s.name,
                       .zone = "gfx_book_" + s.name + "_zone",
                       .anim = book,
                       .seq = s.seq,
                       .sound = "aud_use_sealamulets",
                       .looks = std::move(looks),
                       .opens = {When(three, On(book))},
                       .then = {{.obj = book, .seq = "up", .sound = "aud_chain_broke", .when = others}},
                       .follow = BookPreopen});
    }
    // Needs all three use_ events, and the reward flies from the book's own animation object.
    steps.push_back({.event = "get_bookofmagic",
                     .form = Form::Get,
                     .zone = "gfx_book_bookofmagic",
                     .needs = three,
                     .reward = "inv_bookofmagic",
                     .from = book,
                     .customhint = cview::HintAt("gfx_book_bookofmagic")});
    return View(std::move(steps), "book", "", {{"use_sealoffreedom", "use_sealoflove", "use_sealofstrength"}});
  });
  // Lets the opening of the view run the same rebuild the seals use as their follow.
  Op("book_preopen", [](const eng::Args&) { BookPreopen(); });
  Op("use_idleseal", [](const eng::Args& a) { cview::IdleAnim(kBook, "idle", "aud_xx_chain3", eng::Arg(a, 0).str()); });
}

// Three ops make one drag. The start swaps the item's back for the map, and the drop either uses
// the item on the near tower's zone or shows a remark and swaps the two again.
void MainItems::TreasureMap() {
  const std::string item = "inv_treasuremap", back = "inv_treasuremap_back", map = "inv_treasuremap_mmg",
                    layer = "inv_treasuremap_mmg_treasure_map_tr";
  // The input area, centred on the item.
  auto rect = [item](double size) {
    // The rectangle starts half a size up and left of the origin: a size of 10 gives -5, -5, 10,
    // 10. An absent item is left alone.
    eng::Obj o(item);
    if (o.exists()) o.rect(-size / 2, -size / 2, size, size);
  };
  Op("treasuremap_startdrag", [=](const eng::Args&) {
    // Back and map cross over in the same 0.5, with the map also growing from nothing.
    eng::O(back).animate("alpha", {{0, 0, {1}}, {0.5, 0, {0}}});
    eng::O(map).animate("alpha", {{0, 0, {0}}, {0.5, 0, {1}}});
    eng::O(map).animate("scale", {{0, 0, {0, 0}}, {0.5, 0, {1, 1}}});
    // This layer fades over 1.0, twice as long as the rest. The drop does not restore it, so every
    // start begins again from 1.
    eng::O(layer).animate("alpha", {{0, 0, {1}}, {1.0, 0, {0}}});
    // The input area stays this small only during the drag; the drop sets it to 100 again.
    rect(10);
  });
  Op("treasuremap_drag", [](const eng::Args&) {});
  Op("treasuremap_dragdrop", [=](const eng::Args&) {
    // Done before either way out, so the item gets its full area back whether it is used or
    // returned.
    rect(100);
    // The existence test must come first: in a place without this zone the overlap is never asked
    // for, and the drop counts as wrong.
    if (eng::Exists("gfx_neartower_treasuremap_zone") && eng::O(item).overlaps(eng::O("gfx_neartower_treasuremap_zone"))) {
      ld().UseItem({item});
      // A used map keeps its open look; the swap back below is for a wrong drop.
      return;
    }
    ld().ShowBbt("bbt_treasuremap_wrong");
    eng::Obj b(back), m(map);
    // Starts from the present value, not from 0, because the drop may come before the opening fade
    // is over. Let go at alpha 0.4 and it runs from 0.4 to 1 without a jump.
    b.animate("alpha", {{0, 0, {b.alpha()}}, {0.5, 0, {1}}});
    m.animate("alpha", {{0, 0, {m.alpha()}}, {0.5, 0, {0}}});
    m.animate("scale", {{0, 0, {m.scale_x(), m.scale_y()}}, {0.5, 0, {0, 0}}});
  });
}

}  // namespace game
