// The first chapter's compound items without a puzzle: the broken bolt
// cutter, the princess amulet, the lantern, the corona, the princess's bag,
// the vines and the wire.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/compound_view.h"
#include "game/levels/level/level_inv_items.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using namespace kit;


}  // namespace

// The broken part goes in first and switches on the bolt's zone. Bolt and oil may then be finished
// in either order, and the mended boltcutter can be taken after both. No step in this table
// switches on the oil's zone, so here the oil does not depend on the part.
void MainItems::Boltcutter() {
  Install(+[] {
    // Shared by the bolt and oil steps, each of which counts itself too. Whichever comes second
    // finds both done and makes the boltcutter appear; after the first alone, the When look leaves
    // it hidden.
    const Requirements both = {"use_oil", "use_bolt"};
    const std::string anm = "anm_brokenboltcutter_anm";
    return View(
        {{.event = "use_brokenboltcutterpart",
          .form = Form::Use,
          .item = "inv_brokenboltcutterpart",
          .zone = "gfx_brokenboltcutter_brokenboltcutterpart_zone",
          .anim = anm,
          .seq = "use_boltcutter",
          .looks = {Frame(anm, "idle_1", 0), Hide("inv_brokenboltcutter_back"), Show("inv_brokenboltcutter_st_1")},
          .opens = {On("gfx_brokenboltcutter_bolt_zone"), On("gfx_brokenboltcutter_coin_zone")}},
         {.event = "use_bolt",
          .form = Form::Use,
          .item = "inv_bolt",
          .zone = "gfx_brokenboltcutter_bolt_zone",
          .anim = anm,
          .seq = "use_nail",
          .needs = both,
          .looks = {When(both, Appear("gfx_brokenboltcutter_boltcutter")), Held(anm, "use_nail"),
                    Hide("inv_brokenboltcutter_st_1"), Show("inv_brokenboltcutter_st_2")},
          .opens = {Input("spr_brokenboltcutter_boltcutter", true)}},
         {.event = "use_oil",
          .form = Form::Use,
          .item = "inv_oil",
          .zone = "gfx_brokenboltcutter_oil_zone",
          .anim = "anm_brokenboltcutter_anm_use_oil",
          .seq = "use_oil",
          .needs = both,
          .looks = {When(both, Appear("gfx_brokenboltcutter_boltcutter")), Delete("inv_brokenboltcutter_rust"),
                    Delete("anm_brokenboltcutter_anm_use_oil")},
          .opens = {Input("spr_brokenboltcutter_boltcutter", true)}},
         {.event = "get_boltcutter",
          .form = Form::Get,
          .zone = "gfx_brokenboltcutter_boltcutter",
          .begins = {Delete("spr_brokenboltcutter_boltcutter")},
          .reward = "inv_boltcutter",
          .from = "obj_brokenboltcutter_fly",
          .get_obj = "spr_brokenboltcutter_boltcutter"}},
        "brokenboltcutter");
  });
  // The parts that cannot be worked on yet shake and give a remark.
  Op("idle_brokenboltcutterpart", [](const eng::Args& a) {
    // Copied into a string of its own because the timer below uses it after this call has
    // returned.
    const std::string remark = eng::Arg(a, 0).str();
    // The delay equals the length of the shake below, which goes up 10 and back in 0.4 s, so the
    // remark comes as the parts settle.
    ld().StartTimer(0.4, [remark] { ld().ShowBbt(remark); }, true);
    // The existence test matters: the use_oil step deletes its animation object, while the others
    // may still have to shake.
    for (const char* o : {"anm_brokenboltcutter_anm_bolt", "anm_brokenboltcutter_anm_use_oil", "anm_brokenboltcutter_anm"})
      if (eng::Exists(o)) eng::O(o).animate("pos_y", {{0, 0, {0}}, {0.2, 0, {-10}}, {0.4, 0, {0}}}, {}, {false, true});
  });
}

// Two steps in a fixed order: the monogram plays use_p and then open_cap, which uncovers the pin,
// and get_pin needs use_monogramp done.
void MainItems::Amulet() {
  Install(+[] {
    const std::string anm = "anm_princessamulet_anm_cap_idle";
    // The looks describe what remains after a step. use_monogramp shows both inventory layers st1
    // and st2; get_pin repeats the first and hides the second, so its list gives the full final
    // picture by itself.
    return View(
        {{.event = "use_monogramp",
          .form = Form::Use,
          .item = "inv_monogramp",
          .zone = "gfx_princessamulet_monogramp_zone",
          .anim = anm,
          .seq = "use_p",
          .looks = {Frame(anm, "open_cap1", 0), Show("spr_princessamulet_pin_sh"), Hide("inv_princessamulet_back"),
                    Show("inv_princessamulet_st1"), Show("inv_princessamulet_st2")},
          .opens = {On("spr_princessamulet_pin")},
          .then = {{.obj = anm, .seq = "open_cap"}}},
         {.event = "get_pin",
          .form = Form::Get,
          .zone = "gfx_princessamulet_pin",
          .needs = {"use_monogramp"},
          .looks = {Delete("spr_princessamulet_pin_sh"), Hide("inv_princessamulet_back"),
                    Show("inv_princessamulet_st1"), Hide("inv_princessamulet_st2")},
          .reward = "inv_pin",
          .from = "spr_princessamulet_pin"}},
        "princessamulet");
  });
}

// The note has to be read and put away before the lantern reacts. The code before Install connects
// the note to the clk_note step; the table inside then leads from the note to the lit lantern.
void MainItems::Lantern() {
  const std::string scrap = "spr_lantern_scrapped_note";
  // The scrap moves out of sight while the note is open; a view closed with
  // the note open puts it back, since it is the only way to the step.
  auto scrap_x = std::make_shared<double>(eng::O(scrap).x());
  NoteReaction reaction;
  reaction.text = "lantern_note";
  // Records the place at the moment of opening and then moves the scrap away. The position is held
  // by a shared pointer because the close handler, which outlives this function, reads the same
  // value.
  reaction.func = [scrap, scrap_x] {
    *scrap_x = eng::O(scrap).x();
    eng::O(scrap).x(-999);
  };
  ld().NoteInit(scrap, "spr_lantern_note", reaction);
  // Putting the note away counts as the click of clk_note, which deletes the scrap and switches on
  // the lantern's zone. Here `kit` is the member object, while `kit::` names the namespace.
  ld().NoteRemovable(scrap, [this] { kit.Click("clk_note"); });
  if (CommonImpl* impl = CommonImpl::Get())
    impl->ZRMeventAdd("CloseAfter", "inv_complex_lantern", [scrap, scrap_x] {
      // After clk_note the scrap has been deleted and must stay gone. Before it, the scrap returns
      // to its recorded place, which is its starting place if the note was not opened.
      if (!kit::Done("clk_note") && eng::Exists(scrap)) eng::O(scrap).x(*scrap_x);
    });
  // This lambda becomes a plain function pointer and can't capture the names above, so the scrap's
  // name is declared again and must stay the same.
  Install(+[] {
    const std::string anm = "anm_lantern_anm";
    const std::string scrap = "spr_lantern_scrapped_note";
    // Each step opens the zone of the next: clk_note, clk_lantern, use_magicdust,
    // get_magiclantern. The inventory picture follows with st0, st1 and st2, each step hiding the
    // other layers that could still be showing.
    return View({{.event = "clk_note",
                  .form = Form::Click,
                  .zone = "gfx_lantern_clk_note_zone",
                  .sound = kit::kSilent,
                  .looks = {Delete(scrap), Delete("spr_lantern_note"), Hide("inv_lantern_back"),
                            Hide("inv_lantern_st1"), Hide("inv_lantern_st2"), Show("inv_lantern_st0")},
                  .opens = {On("gfx_lantern_clk_lantern_zone")}},
                 {.event = "clk_lantern",
                  .form = Form::Click,
                  .zone = "gfx_lantern_clk_lantern_zone",
                  .anim = anm,
                  .seq = "open_cap",
                  .sound = "aud_mmg_clk8",
                  .looks = {Frame(anm, "lamp_idle", 0), Hide("inv_lantern_back"), Hide("inv_lantern_st2"),
                            Show("inv_lantern_st1")},
                  .opens = {On("gfx_lantern_magicdust_zone")}},
                 {.event = "use_magicdust",
                  .form = Form::Use,
                  .item = "inv_magicdust",
                  .zone = "gfx_lantern_magicdust_zone",
                  .anim = anm,
                  .seq = "use_magic_light",
                  .sound = "aud_use_magicdust_neartower",
                  .looks = {Hide("inv_lantern_back"), Hide("inv_lantern_st1"), Show("inv_lantern_st2"),
                            Frame(anm, "lamp_light", 0)},
                  .opens = {On("spr_lantern_magiclantern")},
                  .after_end = [anm] { eng::O(anm).play("lamp_light"); },
                  // The lantern is left lit.
                  .follow = [anm] { eng::O(anm).play("lamp_light"); }},
                 {.event = "get_magiclantern",
                  .form = Form::Get,
                  .zone = "gfx_lantern_magiclantern",
                  .looks = {Delete("spr_lantern_magiclantern")},
                  .reward = "inv_magiclantern",
                  .from = anm,
                  .get_obj = "spr_lantern_magiclantern"}},
                "lantern");
  });
}

// The gem opens the way to the jewels. The animation holds the end of use_gem afterwards, so the
// corona still shows its gem once the jewels are gone.
void MainItems::Corona() {
  Install(+[] {
    const std::string anm = "anm_corona_anm";
    // The jewels are clicked on their own sprite, but the flight to the inventory starts from the
    // corona's animation, hence the different `from` and `get_obj`.
    return View({{.event = "use_gem",
                  .form = Form::Use,
                  .item = "inv_gem",
                  .zone = "gfx_corona_gem_zone",
                  .anim = anm,
                  .seq = "use_gem",
                  .sound = "aud_use_gem_corona",
                  .looks = {Held(anm, "use_gem"), Hide("inv_corona_back"), Show("inv_corona_state1")},
                  .opens = {On("spr_corona_coronajewels")}},
                 {.event = "get_coronajewels",
                  .form = Form::Get,
                  .zone = "gfx_corona_coronajewels",
                  .looks = {Delete("spr_corona_coronajewels")},
                  .reward = "inv_coronajewels",
                  .from = anm,
                  .get_obj = "spr_corona_coronajewels"}},
                "corona");
  });
}

// The letter is a note in the view and a step in the table. Opening the butterfly clasp switches
// the letter on, and closing the letter reveals the red crystal and the mosaic part.
void MainItems::BagPrincess() {
  const std::string anm = "anm_bagprincess_anm_complex_bagprincess";
  const std::string letter = "spr_bagprincess_close_mail";
  NoteReaction reaction;
  reaction.text = "bagprincess_note";
  // Closing has two stages: the step's _beg event fires just before the note closes, and the click
  // itself follows from func_close.
  reaction.func_preclose = [] { cmn().CallEventHandler("clk_bagprincessnote_beg"); };
  reaction.func_close = [this] { kit.Click("clk_bagprincessnote"); };
  ld().NoteInit(letter, "spr_bagprincess_note", reaction);
  ld().NoteRelaseLock(letter);
  ld().Anim.ReTag(anm);
  Install(+[] {
    // Repeated from above because the lambda can't capture; both pairs of strings must match, or
    // the note and the steps would act on different objects.
    const std::string anm = "anm_bagprincess_anm_complex_bagprincess";
    const std::string letter = "spr_bagprincess_close_mail";
    // The last argument groups the crystal and the mosaic part, which the letter opens together
    // and which can be taken in either order. The mosaic part is one of three, so the end of its
    // flight reports get_mosaicpart1 to the multi-part table.
    return View({{.event = "use_goldbutterfly",
                  .form = Form::Use,
                  .item = "inv_goldbutterfly",
                  .zone = "gfx_bagprincess_goldbutterfly_zone",
                  .anim = anm,
                  .seq = "butterfly_animatiom",
                  .looks = {Frame(anm, "butterfly_animatiom1", 0), Show("inv_bagprincess_st1")},
                  .opens = {On("gfx_bagprincess_clk_goldbutterfly_zone")}},
                 {.event = "clk_goldbutterfly",
                  .form = Form::Click,
                  .zone = "gfx_bagprincess_clk_goldbutterfly_zone",
                  .anim = anm,
                  .seq = "butterfly_animatiom1",
                  .looks = {Held(anm, "butterfly_animatiom1"), Hide("inv_bagprincess_back"),
                            Hide("inv_bagprincess_st1"), Show("inv_bagprincess_back2"), Show("inv_bagprincess_st4"),
                            Show("inv_bagprincess_st5"), Show("inv_bagprincess_st2")},
                  .opens = {On(letter)}},
                 {.event = "clk_bagprincessnote",
                  .form = Form::Click,
                  .zone = "gfx_bagprincess_clk_bagprincessnote_zone",
                  .sound = kit::kSilent,
                  .begins = {Delete("spr_bagprincess_shadow_close_mail")},
                  .looks = {Hide("inv_bagprincess_st2"), Show("inv_bagprincess_st3")},
                  .opens = {On("spr_bagprincess_redcrystal"), On("spr_bagprincess_mosaicpart1")},
                  .use_place = letter,
                  // The letter stays in the view at its new place.
                  .after_beg =
                      [letter] {
                        // The position is meant relative to the view, so it is set only if the
                        // attach succeeds; otherwise the letter stays where it was.
                        eng::Obj l(letter);
                        if (l.exists() && l.attach(eng::O("inv_complex_bagprincess"))) l.pos(-160, 149).z(6);
                      }},
                 {.event = "get_redcrystal",
                  .form = Form::Get,
                  .zone = "gfx_bagprincess_redcrystal",
                  .looks = {Delete("spr_bagprincess_shadow_redcrystal"), Hide("inv_bagprincess_st5")},
                  .reward = "inv_redcrystal",
                  .from = "spr_bagprincess_redcrystal"},
                 {.event = "get_mosaicpart1",
                  .form = Form::Get,
                  .zone = "gfx_bagprincess_mosaicpart1",
                  .looks = {Delete("spr_bagprincess_shadow_mosaicpart1"), Hide("inv_bagprincess_st4")},
                  .reward = "inv_mosaicpart",
                  .from = "spr_bagprincess_mosaicpart1",
                  .flight_end =
                      eng::Value([] { eng::CallIf(kMainInventory, "ProcessGetMosaicpartAll", {"get_mosaicpart1"}); })}},
                "bagprincess", "", {{"get_redcrystal", "get_mosaicpart1"}});
  });
}

// The harness click plays both vine animations together and switches on both vine zones. Once both
// vines are pulled, the helper's zone takes the companion, whose steps end the view.
void MainItems::Vines() {
  Install(+[] {
    // Each vine's step lists both events, its own included, so the order of the two clicks doesn't
    // matter.
    const Requirements both = {"clk_vines1", "clk_vines2"};
    std::vector<Step> steps =
        Moved({{.event = "clk_createharness",
                .form = Form::Click,
                .zone = "gfx_vines_clk_createharness_zone",
                .anim = "anm_vines_anm_1",
                .seq = "1_cl",
                .looks = {Frame("anm_vines_anm_1", "2_cl", 0), Frame("anm_vines_anm_2", "4_cl", 0),
                          Hide("inv_vines_st1"), Hide("inv_vines_st2"), Show("inv_vines_st1_1"),
                          Show("inv_vines_st1_2"), Show("inv_vines_st2_1"), Show("inv_vines_st2_2")},
                .opens = {On("gfx_vines_clk_vines1_zone"), On("gfx_vines_clk_vines2_zone")},
                .with = {{.obj = "anm_vines_anm_2", .seq = "3_cl"}}},
               {.event = "clk_vines1",
                .form = Form::Click,
                .zone = "gfx_vines_clk_vines1_zone",
                .anim = "anm_vines_anm_1",
                .seq = "2_cl",
                .needs = both,
                .looks = {Held("anm_vines_anm_1", "2_cl"), Hide("inv_vines_st1_2"), Show("inv_vines_st1_3")},
                .opens = {On("gfx_vines_helper_vines_zone")}},
               {.event = "clk_vines2",
                .form = Form::Click,
                .zone = "gfx_vines_clk_vines2_zone",
                .anim = "anm_vines_anm_2",
                .seq = "4_cl",
                .needs = both,
                .looks = {Held("anm_vines_anm_2", "4_cl"), Hide("inv_vines_st2_2"), Show("inv_vines_st2_3")},
                .opens = {On("gfx_vines_helper_vines_zone")}}});
    // The companion's part is built by a shared helper and returned as ready steps. It deletes
    // both vine animations, so it can only follow the clicks that still play on them.
    std::vector<Step> companion = cview::CompanionUse(
        kMainInventory, {.view = "vines",
                         .character = "sherifharness",
                         .video = "vid_vines_vid_sherif_in_team_71",
                         .fade_from = "obj_vines_ropes",
                         // The ropes stay faded, after a reload too.
                         .looks = {Delete("anm_vines_anm_1"), Delete("anm_vines_anm_2"), Alpha("obj_vines_ropes", 0)},
                         .sound = cview::SoundWith::Jump,
                         .back = "use_sherifharness"});
    // Moves the steps instead of copying them; `companion` must not be used for its contents
    // afterwards. They go to the end, after the clicks they depend on.
    steps.insert(steps.end(), std::make_move_iterator(companion.begin()), std::make_move_iterator(companion.end()));
    return View(std::move(steps), "vines", "", {{"clk_vines1", "clk_vines2"}});
  });
}

// Picking the nettle switches on the gauze and stick zones. The gauze switches on the needle's
// zone, needle and gauze together lead to clk_needlethread, and that click and the stick together
// lead to clk_needle_stick, which turns all the pieces into the finished nettle.
void MainItems::Wire() {
  Install(+[] {
    const std::string wire = "anm_wire_complex_wire", grid = "anm_wire_complex_wire_grid1",
                      coil = "anm_wire_complex_wire_coil", stick = "anm_wire_complex_wire_stick";
    // Gauze and needle with thread must both be in place before the sewing click. The gauze step
    // opens that zone only under this condition; the needle step opens it as the usual second of
    // the two.
    const Requirements threads = {"use_gauze", "use_needlethread"};
    // The stick can go in any time after the first step, before or after the sewing, so both steps
    // list both events and open the same last zone.
    const Requirements last = {"clk_needlethread", "use_stick_wire"};
    return View(
        {{.event = "clk_picknettle",
          .form = Form::Click,
          .zone = "gfx_wire_clk_picknettle_zone",
          .anim = wire,
          .seq = "wire1",
          .looks = {Held(wire, "wire2"), Hide("inv_wire_back"), Show("inv_wire_st1")},
          .opens = {On("gfx_wire_gauze_zone"), On("gfx_wire_stick_wire_zone")},
          .then = {{.obj = wire, .seq = "wire2"}}},
         {.event = "use_gauze",
          .form = Form::Use,
          .item = "inv_gauze",
          .zone = "gfx_wire_gauze_zone",
          .anim = grid,
          .seq = "grid1",
          .looks = {Held(grid, "grid1"), Show("inv_wire_st2")},
          .opens = {On("gfx_wire_needlethread_zone"), When(threads, On("gfx_wire_clk_needlethread_zone"))}},
         {.event = "use_needlethread",
          .form = Form::Use,
          .item = "inv_needlethread",
          .zone = "gfx_wire_needlethread_zone",
          .anim = coil,
          .seq = "coil",
          .needs = threads,
          .looks = {Held(coil, "coil"), Show("inv_wire_st3")},
          .opens = {On("gfx_wire_clk_needlethread_zone")}},
         {.event = "clk_needlethread",
          .form = Form::Click,
          .zone = "gfx_wire_clk_needlethread_zone",
          .anim = wire,
          .seq = "use_grid",
          .needs = last,
          .begins = {Hide(grid)},
          .looks = {Held(wire, "use_grid_end"), Hide("inv_wire_st2"), Show("inv_wire_st4"), Show("inv_wire_st5")},
          .opens = {On("gfx_wire_clk_needle_stick_zone")},
          // The coil is hidden while the grid goes on.
          .prelude =
              [coil](std::function<void()> go) {
                // The coil must be hidden before `go` starts the animation. `go` also has to be
                // called, since it carries the step on; the coil returns in the follow below.
                eng::O(coil).visible(false);
                go();
              },
          .follow = [coil] { eng::O(coil).visible(true); }},
         {.event = "use_stick_wire",
          .form = Form::Use,
          .item = "inv_stick",
          .zone = "gfx_wire_stick_wire_zone",
          .anim = stick,
          .seq = "stick",
          .needs = last,
          .looks = {Held(stick, "stick"), Show("inv_wire_st7")},
          .opens = {On("gfx_wire_clk_needle_stick_zone")}},
         {.event = "clk_needle_stick",
          .form = Form::Click,
          .zone = "gfx_wire_clk_needle_stick_zone",
          .anim = coil,
          .seq = "coil3",
          .looks = {Delete(wire), Delete(grid), Delete(coil), Delete(stick), Show("inv_wire_st6")},
          .opens = {On("spr_wire_nettle")},
          // The finished item fades in while the wire fades out.
          .then = {Pause(0.5,
                         [wire, grid, coil, stick] {
                           // Stick, grid and coil go first, leaving only the wire, whose "end"
                           // frame stands for the whole object during the cross-fade.
                           Del(stick);
                           Del(grid);
                           Del(coil);
                           eng::O(wire).set_frame("end", 0);
                           // Enabled at alpha 0 so that the nettle is there for the fade without
                           // flashing up at full strength first.
                           eng::O("spr_wire_nettle").enable(true).alpha(0);
                           eng::O("gfx_wire_nettle").visible(false);
                           // The fade takes 0.5 s, the same as the Pause around it, so the step
                           // goes on to its follow, which starts get_nettle, when the nettle is
                           // fully visible.
                           ld().Anim.SwitchByAlpha(wire, "spr_wire_nettle", 0.5);
                         })},
          .follow = [] { RoomKit::GetIn(kMainInventory, "get_nettle"); }},
         {.event = "get_nettle",
          .form = Form::Get,
          .zone = "gfx_wire_nettle",
          .needs = {"clk_needle_stick"},
          .reward = "inv_nettle",
          .from = "spr_wire_nettle"}},
        "wire");
  });
}

}  // namespace game
