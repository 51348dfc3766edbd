/*
 * Describes the home room as tables of steps, one for the room and one for each of its four
 * close-ups, and adds the actions that need code of their own. A finished step changes the looks
 * and opens the zones or objects of the next, so the order of play lies mostly in the opens lists,
 * and an item found in one close-up is often spent in another. Init installs the tables and
 * declares the basement's video scenery, PreOpen and Open run the first entry, and table_ holds
 * the chess box's board. Event names tie it together: the progress checks, the subscribers and the
 * calls by name all use them, so a renamed event must be changed in each of those places.
 */
#include "game/levels/level/rm_home/rm_home.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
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

constexpr const char* kRoom = "rm_home";
constexpr const char* kIntro = "vid_home_vid_magic_246";
constexpr const char* kSelena = "anm_home_anm_static_selen";
constexpr const char* kGiving = "anm_home_selena1";
constexpr const char* kHelmet = "anm_homefireplace_anm_use_helmet";
constexpr const char* kCup = "anm_homefireplace_anm_idle_drink";
constexpr const char* kMedusa = "anm_shelf_anim_shelf_medusa";
constexpr const char* kChess = "anm_table_chess";
constexpr const char* kDog = "anm_basement_dog";
constexpr const char* kSheriffVisit = "vid_basement_vid_sherif_singl_click_155";
constexpr const char* kSheriffPotion = "vid_basement_vid_sherif_application_2_345";
constexpr const char* kStat = "vid_basement_vid_sherif_stat_60";
constexpr const char* kStatAxe = "vid_basement_vid_sherif_stat_with_ax_31";
constexpr const char* kPotionZone = "gfx_basement_potionofdecrease_zone";
constexpr const char* kGameZone = "gfx_table_win_table_zone";
constexpr const char* kGameZoom = "obj_table_win_table_zoom";

// The basement's two scenery sets, the sheriff without and with the axe.
const VideoSet kList1 = {kStat};
const VideoSet kList2 = {kStatAxe};

// A use whose item leaves after its last use, by the usual count.
Step Standard(std::string event, std::string item, const std::string& place, std::string anim, std::string seq,
              Looks looks, Looks opens) {
  // Drops the leading "use_" and keeps the text up to the next underscore, so "use_mint" plays
  // "aud_use_mint_home". The copy is taken before event is moved into the step.
  const std::string word = event.substr(4);
  return UseOn(std::move(event), std::move(item), place,
               {.anim = std::move(anim),
                .seq = std::move(seq),
                .sound = "aud_use_" + word.substr(0, word.find('_')) + "_home",
                .looks = std::move(looks),
                .opens = std::move(opens)});
}

// The entry opens the first talk, and that talk opens the book game and all four close-ups. After
// the book, the drink leads to the second talk, which ends with the bat on show.
Table Room() {
  Table rm = RoomTable(kRoom);
  rm.steps.push_back(FirstEntry(kRoom));
  {
    // Marked as the video ends, the entry first; the HUD comes back at once
    // and the fade leaves the input free.
    Step s = ClickOn("clk_firstclickhome", "home", {.sound = "aud_clk_firstclickhome_home"});
    s.intro = {.video = kIntro, .fade = 0.5, .marks_first = true, .marks = {"opn_home", "clk_firstclickhome"},
               .free_fade = true};
    s.opens = {On("gfx_home_dlg_home_risalon1_zone")};
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "risalon1";
    talk.phrases = 4;
    talk.character = "anm_home_anm_static_pers";
    talk.voices = {"aud_home_riselion1_1_voc", "aud_home_riselion1_2_voc", "aud_home_riselion1_3_voc"};
    talk.phrase = [](int n) {
      // The book fades in with the second phrase, ahead of the game about it that follows the
      // talk.
      if (n == 2) Fade("spr_home_risalon1_book", 0, 1, 0.5);
    };
    talk.closing_locks = true;
    Step s = TalkOn("dlg_home_risalon1", "home", std::move(talk),
                    {.looks = {Show("anm_home_anm_mg_static")},
                     .opens = {On("gmg_home_aboutbook"), On("gzz_home_homefireplace"), On("gzz_home_shelf"),
                               On("gzz_home_table"), On("gzz_home_basement")}});
    // Half a second on, the book game opens by its own gate.
    s.follow = [] {
      // The callback holds its own copy of the lock, which keeps it alive through the half second.
      // It is released before the gate is pressed, so that the press does not meet the lock taken
      // here.
      SharedLock lock = TakeShared();
      After(0.5, [lock] {
        lock->Release();
        if (CommonImpl* impl = CommonImpl::Get()) impl->Gate_MDown("gmg_home_aboutbook");
      });
    };
    rm.steps.push_back(std::move(s));
  }
  {
    // No step in these tables opens the place for the drink: the get_book subscriber in Init does.
    // The step then leads into the talk whose zone it opens.
    Step s = Standard("use_drink", "inv_drink", "home", kSelena, "use_az", {}, {On("gfx_home_dlg_home_selena1_zone")});
    s.into = "dlg_home_selena1";
    s.follow = [] { Loop(kSelena, "static_selen"); };
    rm.steps.push_back(std::move(s));
  }
  {
    TalkFrame talk;
    talk.who = "selena1";
    talk.phrases = 3;
    talk.character = kSelena;
    talk.voices = {"aud_home_selene1_1_voc", "aud_home_selene1_2_voc"};
    talk.gives = "get_bat";
    talk.remark = "home_after_selena1";
    talk.phrase = [](int n) {
      // The handing over spans two phrases: "give" starts with the second and "give_end" with the
      // third, which is the last.
      if (n == 2 && eng::Exists(kGiving)) eng::O(kGiving).play("give");
      if (n == 3 && eng::Exists(kGiving)) eng::O(kGiving).play("give_end");
    };
    talk.closing_locks = true;
    Step s = TalkOn("dlg_home_selena1", "home", std::move(talk),
                    {.looks = {Frame(kSelena, "static_selen", 0)}, .opens = {On("spr_home_bat")}});
    // Once the bat is handed over she rests as "give_end" left her, also
    // after a skip or a load; a running "give_end" plays out.
    s.after_end = [] {
      if (eng::Exists(kGiving) && !eng::O(kGiving).playing()) eng::O(kGiving).set_frame("give_end", 999);
    };
    s.follow = [] { Loop(kSelena, "static_selen"); };
    rm.steps.push_back(std::move(s));
  }
  rm.steps.push_back(PickUp("get_bat", "inv_bat", "home"));
  return rm;
}

// The scarf frees the jade and clears the way for the helmet of water, and the water in turn takes
// the mint. Mint and bowl may then come in either order, and both ways end with the drink.
Table Fireplace() {
  Table t = ZoomInTable(kRoom, "zz_homefireplace", "gzz_home_homefireplace");
  {
    Step s = PickUp("get_skull3", "inv_skull", "homefireplace",
                    {.looks = {Delete("spr_homefireplace_skull3_sh"), Delete("spr_home_skull3")}});
    // This skull and skull4 in the table close-up give the same inv_skull and name the same
    // collector, while their separate events let each be marked by itself.
    Collected(s, "ProcessGetSkullAll");
    t.steps.push_back(std::move(s));
  }
  {
    Step s = Standard("use_scarf", "inv_scarf", "homefireplace", "anm_homefireplace_anm_jade", "use_scarf",
                      {Delete("anm_homefireplace_anm_jade"), Delete("spr_home_jade")},
                      {On("spr_homefireplace_jade"), On("gfx_homefireplace_helmetwithwater_zone")});
    // The jade is picked up as part of this step's chain, without a click of its own.
    s.chained = {"get_jade"};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_jade", "inv_jade", "homefireplace"));
  {
    Step s = Standard("use_helmetwithwater", "inv_helmetwithwater", "homefireplace", kHelmet, "use_helmet",
                      {Frame(kHelmet, "use_mint", 0), Show("spr_home_helmet"), Show("spr_home_water_tr"),
                       Show("anm_home_anm_static_boiling")},
                      {On("gfx_homefireplace_mint_zone")});
    // The close-up is already open when the water goes in, so its Open handler has run without the
    // boiling sound. Later openings start it there.
    s.follow = [] { SoundEnv("aud_boiling_env", 1); };
    t.steps.push_back(std::move(s));
  }
  // Each of the two steps asks whether the other is done. With the bowl first, the mint removes
  // the waiting cup and opens the click that scoops; with the mint first, the bowl's own step does
  // the scooping.
  const Requirements bowl("use_bowl_homefireplace"), mint("use_mint");
  t.steps.push_back(Standard("use_mint", "inv_mint", "homefireplace", kHelmet, "use_mint",
                             {Show("spr_home_water_tr1"), Held(kHelmet, "use_mint"), When(bowl, Delete(kCup)),
                              When(bowl, Frame(kHelmet, "use_drink", 0))},
                             {On("gfx_homefireplace_bowl_homefireplace_zone"),
                              When(bowl, On("gfx_homefireplace_clk_droptocup_zone"))}));
  {
    // With the mint in, the bowl scoops the drink at once; before it, the
    // cup is set down by the fire.
    Step s = UseOn("use_bowl_homefireplace", "inv_bowl", "homefireplace",
                   {.sound = kSilent,
                    .looks = {Show("spr_home_cup"), When(mint, Delete(kCup)), Unless(mint, On(kCup)),
                              Unless(mint, Alpha(kCup, 1))},
                    .opens = {When(mint, On("gfx_homefireplace_clk_droptocup_zone"))}});
    // The bowl is taken out of the bar directly, not by the count that Standard's items go
    // through.
    s.inv = [] { intf().InventoryItemRemove({"inv_bowl"}); };
    // The mint is required by the first play and excluded by the second, so one of the two runs
    // and never both. The cup is raised to 3 while it is set down, and follow puts it back to 1.
    Play scoop{kHelmet, "use_drink_1", "aud_clk_droptocup_home", mint, {}, {}, 0};
    Play set_down{kCup, "drink", "aud_use_cup2", {}, mint, [] { Apply({On(kCup), Alpha(kCup, 1), Z(kCup, 3)}); }, 0};
    s.then = {scoop, set_down};
    s.follow = [] {
      Apply(Z(kCup, 1));
      // Without the mint the step ends here, with the cup waiting by the fire.
      if (!Done("use_mint")) return;
      // The scoop ends the cup step too; the drink left by a quit comes with
      // the cup step's chain at the next entry.
      cmn().CallEventHandler("clk_droptocup_beg");
      cmn().SetEventDone("clk_droptocup");
      cmn().CallEventHandler("clk_droptocup_end");
      eng::CallIf(kRoom, "get_drink");
    };
    t.steps.push_back(std::move(s));
  }
  {
    // Clicked by the player when the bowl was set down before the mint. In the other order the
    // bowl's step has already marked this event as done.
    Step s = ClickOn("clk_droptocup", "homefireplace",
                     {.anim = kHelmet,
                      .seq = "use_drink",
                      .sound = "aud_clk_droptocup_home",
                      .looks = {Delete("spr_home_cup"), Held(kHelmet, "use_mint")},
                      .opens = {On("spr_homefireplace_drink")}});
    s.chained = {"get_drink"};
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(PickUp("get_drink", "inv_drink", "homefireplace"));
  return t;
}

// Builds the step for one cabinet door: the figure shows in the room, and the numbered closed-door
// sprite gives way to the open one, for door 3 "spr_home_close_door3" to "spr_home_open_door3".
// All doors share one sound. The look of the figure's own animation differs, so callers append it
// to the looks afterwards.
Step Door(std::string event, std::string item, std::string anim, std::string seq, std::string figure, int door,
          Looks opens) {
  const std::string n = std::to_string(door);
  Looks looks = {Show(figure), Delete("spr_home_close_door" + n), Show("spr_home_open_door" + n)};
  Step s = UseOn(std::move(event), std::move(item), "shelf",
                 {.anim = anim,
                  .seq = seq,
                  .sound = "aud_use_minotaurfigurine_home",
                  .looks = looks,
                  .opens = std::move(opens)});
  return s;
}

// Three figurines open three doors. The minotaur's gives the grindstone and the gold lion, the
// manticore's the mint, and the medusa's a place for the magic glove, which brings out the scroll.
Table Shelf() {
  Table t = ZoomInTable(kRoom, "zz_shelf", "gzz_home_shelf");
  // Event and bar item share one name here, so "mint" stands for both "get_mint" and "inv_mint".
  auto pick = [](const char* item, Looks gone) {
    return PickUp(std::string("get_") + item, std::string("inv_") + item, "shelf",
                  {.looks = std::move(gone)});
  };
  t.steps.push_back(pick("skullamulet", {Delete("spr_shelf_skullamulet_sh"), Delete("spr_home_skullamulet")}));
  {
    Step s = Door("use_minotaurfigurine", "inv_minotaurfigurine", "anm_shelf_anim_shelf_minotaur", "use_door1",
                  "spr_home_minotaur", 1, {On("spr_shelf_grindstone"), On("spr_shelf_goldlion")});
    s.looks.push_back(Held("anm_shelf_anim_shelf_minotaur", "use_door1"));
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(pick("grindstone", {Delete("spr_shelf_grindstone_sh"), Delete("spr_home_grindstone")}));
  t.steps.push_back(pick("goldlion", {Delete("spr_shelf_goldlion_sh"), Delete("spr_home_goldlion")}));
  {
    Step s = Door("use_manticorafigurine", "inv_manticorafigurine", "anm_shelf_anim_shelf_manticore", "use_door3",
                  "spr_home_manticore", 3, {On("spr_shelf_mint")});
    s.looks.push_back(Held("anm_shelf_anim_shelf_manticore", "use_door3"));
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(pick("mint", {Delete("spr_shelf_mint_sh"), Delete("spr_home_mint")}));
  // The medusa's figurine comes from the chapel, after the mint.
  {
    Step s = Door("use_medusafigurine", "inv_medusafigurine", kMedusa, "use_door2", "spr_home_jellyfish", 2,
                  {On("gfx_shelf_magicglove_zone")});
    // The glove's step plays on this same object later, so the look is the first frame of an idle
    // and not the held end of the door's sequence, as with the other two.
    s.looks.push_back(Frame(kMedusa, "idle_frostscroll", 0));
    t.steps.push_back(std::move(s));
  }
  {
    Step s = Standard("use_magicglove", "inv_magicglove", "shelf", kMedusa, "use_frostscroll1", {},
                      {On("spr_shelf_frostyscroll")});
    // The scroll flies in by itself.
    s.chained = {"get_frostyscroll"};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = pick("frostyscroll", {Delete("spr_home_frostyscroll1")});
    s.poses = {Angle("spr_shelf_frostyscroll", -0.2989)};  // turned as it lies
    t.steps.push_back(std::move(s));
  }
  return t;
}

// Two lines of play run side by side. The jade opens the drawer, while the horse and then the
// second figurine complete the chess box, whose board, note and hidden place follow. The floret
// goes into the casket once the gauze is gone.
Table TableTop() {
  Table t = ZoomInTable(kRoom, "zz_table", "gzz_home_table");
  // The reward is named apart from the event because counted items share one: "get_skull4" gives
  // "inv_skull" and "get_basreliefpart1" gives "inv_basreliefpart".
  auto pick = [](const char* item, const char* reward, Looks gone, Looks opens = {}) {
    return PickUp(std::string("get_") + item, reward, "table",
                  {.looks = std::move(gone), .opens = std::move(opens)});
  };
  t.steps.push_back(pick("gauze", "inv_gauze", {Delete("spr_home_gauze"), Delete("spr_table_gauze_sh")},
                         {On("gfx_table_floret_zone")}));
  // The jade comes from the fireplace close-up; the drawer it opens holds a skull and the needle
  // and thread.
  t.steps.push_back(Standard("use_jade", "inv_jade", "table", "anm_table_drawer", "use_jade",
                             {Show("spr_home_open"), Delete("spr_home_melted_ring"), Delete("spr_home_ice_tr_table"),
                              Held("anm_table_drawer", "use_jade")},
                             {On("spr_table_skull4"), On("spr_table_needlethread")}));
  {
    Step s = pick("skull4", "inv_skull", {Delete("spr_table_skull4_sh")});
    Collected(s, "ProcessGetSkullAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(pick("needlethread", "inv_needlethread", {Delete("spr_table_needlethread_sh")}));
  // The horse goes in first, since its step opens the zone for the other figurine.
  t.steps.push_back(Standard("use_chesshorse", "inv_chesshorse", "table", kChess, "use_chesshorse1",
                             {Show("spr_home_chesshorse"), Frame(kChess, "idle_chesshorse2", 0)},
                             {On("gfx_table_raderfigurine_zone")}));
  {
    // The figurine completes the box: the board's mini-zoom is armed and
    // opens at once.
    Step s = Standard("use_raderfigurine", "inv_raderfigurine", "table", kChess, "use_chesshorse",
                      {Held(kChess, "use_chesshorse")}, {On(kGameZone)});
    s.after_logic = [] { ld().mmgZoomInit("win_table"); };
    s.follow = [] {
      // The close-up is already open at this point, so its PreOpen will not load the board. It is
      // loaded here by name, before the press that opens it.
      eng::CallIf(kRoom, "win_table_load");
      Press(kGameZone);
    };
    t.steps.push_back(std::move(s));
  }
  {
    // Winning opens the box and makes the small note clickable. The box is raised to 3 before its
    // opening sequence plays.
    Step s = WinOf("win_table", "table",
                   {.looks = {Input("spr_table_note_min", true), Delete("spr_home_chesshorse"),
                              Show("spr_home_open_chessbox"), Held(kChess, "open_boxchess")},
                    .opens = {On("gfx_table_clk_floret_zone")}});
    s.begins = {Z(kChess, 3)};
    s.anim = kChess;
    s.seq = "open_boxchess";
    s.sound = "aud_chess_opn";
    // The board's buttons go without a sound, and its mini-zoom closes.
    s.prelude = [](std::function<void()> go) {
      WinButtons("table", true, kGameZoom);
      go();
    };
    t.steps.push_back(std::move(s));
  }
  // Run by its zone or by closing the read note: the guard keeps it single.
  t.steps.push_back(ClickOn("clk_floret", "table",
                            {.sound = kSilent,
                             .looks = {Delete("spr_table_note_min")},
                             .opens = {On("spr_table_basreliefpart1"), On("spr_table_magicglove")}}));
  {
    // Counted with the other parts through its collector, although its event stands for this one
    // part.
    Step s = pick("basreliefpart1", "inv_basreliefpart", {Delete("spr_table_basreliefpart1_sh")});
    Collected(s, "ProcessGetBasreliefpartAll");
    t.steps.push_back(std::move(s));
  }
  t.steps.push_back(pick("magicglove", "inv_magicglove", {Delete("spr_table_magicglove_sh")}));
  // The finished casket stays on the last pose of its sequence, and the room's own view swaps the
  // closed casket for the open one.
  t.steps.push_back(Standard("use_floret", "inv_floret", "table", "anm_table_casket", "use_floret",
                             {Show("spr_home_potionofdecrease"), Show("spr_home_casket_open"),
                              Delete("spr_home_casket_close"), Held("anm_table_casket", "use_floret")},
                             {On("spr_table_potionofdecrease")}));
  {
    Step s = pick("potionofdecrease", "inv_potionofdecrease",
                  {Delete("spr_home_potionofdecrease"), Delete("spr_table_potionofdecrease_sh")});
    s.poses = {Angle("spr_table_potionofdecrease", -0.3615)};
    t.steps.push_back(std::move(s));
  }
  return t;
}

// Taking the wire makes room for the companion, whose visit opens the place for the potion; the
// potion opens the one for the grindstone, and that ends with the axe. The horn and its two finds
// stand apart from this line.
Table Basement() {
  Table t = ZoomInTable(kRoom, "zz_basement", "gzz_home_basement");
  t.steps.push_back(ClickOn("clk_basement", "basement",
                            {.anim = "anm_basement_anm",
                             .seq = "click_axe",
                             .sound = "aud_clk_basement_home",
                             .looks = {Show("spr_basement_wire_sh"), Show("spr_home_wire"),
                                       Delete("spr_home_wire11"), Frame("anm_basement_anm", "idle", 0)},
                             .opens = {On("gfx_basement_horn_zone"), On("spr_basement_wire")}}));
  {
    Step s = PickUp("get_wire", "inv_wire", "basement",
                    {.looks = {Delete("spr_basement_wire_sh"), Delete("spr_home_wire")},
                     .opens = {On("gfx_basement_helper_basement_zone")}});
    // A compound item: opened by a click in the bar, never dragged.
    s.inv = [] { NotDraggable("inv_wire", "spr_basement_wire"); };
    t.steps.push_back(std::move(s));
  }
  {
    // The companion jumps in; it stays away until the grindstone is used.
    Step s = UseOn("use_helper_basement", "obj_helper_cursor_drag", "basement",
                   {.sound = kSilent, .looks = {Show("spr_home_dog1")}, .opens = {On(kPotionZone)}});
    // The companion is not a bar item, so its use is reported by name in place of the usual item
    // handling.
    s.inv = [] { ld().ProcessMultiUseAll({"helper", "helper_basement"}); };
    s.prelude = [](std::function<void()> go) {
      // The rest of the step is handed to the jump as its callback. Without a jump handler it is
      // merely put off, so the step goes on either way.
      if (intf().HelperJump.Has())
        intf().HelperJump.Traced({Value(std::move(go))});
      else
        Later(std::move(go));
    };
    // The video is attached just before it plays and fades in over half a second.
    Play visit = VideoAt(kSheriffVisit, "aud_use_helper_basement_home", "zz_basement");
    visit.before = [] {
      Attach(kSheriffVisit, "zz_basement");
      Fade(kSheriffVisit, 0, 1, 0.5);
    };
    s.then = {std::move(visit)};
    // Hides the companion for as long as it is busy in the basement; the grindstone's step makes
    // it visible again.
    s.after_logic = [] { intf().helper.HelperSetVisible({0}); };
    // The visit's video gives its place to the standing scenery, which stays until the potion is
    // used.
    s.follow = [] {
      if (eng::Exists(kSheriffVisit)) eng::O(kSheriffVisit).detach();
      kList1.Play();
    };
    t.steps.push_back(std::move(s));
  }
  // One use frees both the stone and the gold rose. They are picked up by separate steps, so the
  // order between them does not matter.
  t.steps.push_back(Standard("use_horn", "inv_horn", "basement", "anm_basement_anm", "get_stoneofforce",
                             {Held("anm_basement_anm", "get_stoneofforce"), Delete("spr_home_stoneofforce"),
                              Delete("spr_home_claw_1"), Delete("spr_home_goldrosa"), Show("spr_home_stoneofforce1"),
                              Show("spr_home_horn_1"), Show("spr_home_horn_2"), Show("spr_home_claw_2"),
                              Show("spr_home_goldrosa1")},
                             {On("spr_basement_stoneofforce"), On("spr_basement_goldrosa")}));
  {
    Step s = PickUp("get_stoneofforce", "inv_stoneofforce", "basement",
                    {.looks = {Delete("spr_basement_stoneofforce_sh"), Delete("spr_home_stoneofforce1")}});
    s.poses = {Angle("spr_basement_stoneofforce", -1.4206)};
    t.steps.push_back(std::move(s));
  }
  {
    Step s = PickUp("get_goldrosa", "inv_goldrosa", "basement", {.looks = {Delete("spr_home_goldrosa1")}});
    s.poses = {Angle("spr_basement_goldrosa", -1.8791)};
    t.steps.push_back(std::move(s));
  }
  {
    // The sheriff's animation hands over to the potion's video.
    Step s = Standard("use_potionofdecrease", "inv_potionofdecrease", "basement", kDog, "use_potionofdecrease",
                      {Show("spr_home_dog"), Delete("spr_home_dog1")}, {On("gfx_basement_grindstone_zone")});
    // The figure is brought in transparent, and then the scenery and the figure trade alpha before
    // the animation starts, so that the two are not seen together.
    s.prelude = [](std::function<void()> go) {
      Apply({Appear(kDog), Alpha(kDog, 0)});
      SetAlpha(kStat, 0);
      SetAlpha(kDog, 1);
      go();
    };
    Play video = VideoAt(kSheriffPotion, "", "zz_basement");
    // The same exchange the other way: the video is attached unseen, the figure is hidden, and
    // only then does the video show.
    video.before = [] {
      kList1.Detach();
      Attach(kSheriffPotion, "zz_basement");
      SetAlpha(kSheriffPotion, 0);
      SetAlpha(kDog, 0);
      SetAlpha(kSheriffPotion, 1);
    };
    s.then = {std::move(video)};
    // From here the sheriff stands with the axe, so the second scenery set takes over from the
    // first.
    s.follow = [] {
      Del(kSheriffPotion);
      kList2.Play();
    };
    t.steps.push_back(std::move(s));
  }
  {
    // The action is the room's own (Grindstone); the table gives its handlers.
    Step s = Standard("use_grindstone", "inv_grindstone", "basement", "", "", {Delete("spr_home_dog")},
                      {On("spr_basement_axe")});
    s.after_logic = [] { intf().helper.HelperSetVisible({1}); };
    t.steps.push_back(std::move(s));
  }
  // Grindstone takes the axe itself by calling this event's handler, and marks the event along
  // with its own.
  t.steps.push_back(PickUp("get_axe", "inv_axe", "basement"));
  return t;
}

}  // namespace

// Only binds the three phases; the tables are built in Init.
RmHome::RmHome() : eng::Module(kRoom), kit_(*this) {
  DefLifecycle(*this, {[this] { Init(); }, [this] { PreOpen(); }, [this] { Open(); }});
}

RmHome::~RmHome() = default;

void RmHome::Init() {
  // Drops the board of an earlier load, so the next LoadTable makes a new one.
  table_.reset();
  DefineZoomIns();
  // The two sets meet at the potion: its event ends the first and begins the second, and the
  // grindstone ends the second.
  Declare({.set = kList1, .owner = "zz_basement", .after = {"use_helper_basement"}, .until = {"use_potionofdecrease"}});
  Declare({.set = kList2, .owner = "zz_basement", .after = {"use_potionofdecrease"}, .until = {"use_grindstone"}});
  NoteReaction read;
  // Reading the note shows a remark and moves the small copy far off to the left.
  read.func = [] {
    ld().ShowBbt("table_note");
    if (eng::Exists("spr_table_note_min")) eng::O("spr_table_note_min").x(-999);
  };
  ld().NoteInit("spr_table_note_min", "spr_table_note", read);
  // Closing the note runs the same action as clicking its zone, so the player gets on by either
  // way.
  ld().NoteRemovable("spr_table_note_min", [] { eng::CallIf(kRoom, "clk_floret"); });
  Def("SwitchFrase", [this](const Args& a) -> Value {
    return kit_.Phrase(eng::Arg(a, 0).str(), int(eng::Arg(a, 1).num(0))), Value();
  });
  DefineActions();
  kit_.Clear();
  kit_.Install(Room);
  kit_.Install(Fireplace);
  kit_.Install(Shelf);
  ld().Anim.ReTag(kMedusa);
  kit_.Install(TableTop);
  kit_.Install(Basement);
  for (const char* a : {"anm_table_drawer", "anm_table_chess", "anm_table_casket", "anm_basement_anm"}) ld().Anim.ReTag(a);
  // The book is won in its own game and not by a step of these tables, so the room follows its
  // event. This subscriber opens the place for the drink.
  cmn().AddSubscriber("get_book", [] { Apply(On("gfx_home_drink_zone")); });
  cmn().AddSubscriber("get_book", [] {
    // Acts only once the event is marked. It then puts the two characters in place of the book
    // scene and makes the game's gate unseen and deaf to input.
    if (!Done("get_book")) return;
    Apply({Show("anm_home_anm_static_pers"), Show(kSelena), Delete("anm_home_anm_mg_static")});
    if (eng::Exists("gmg_home_aboutbook")) eng::O("gmg_home_aboutbook").visible(false).input(false);
  }, kRoom);
  // The board may not exist yet when a button is pressed, hence the checks. The win sound plays
  // only if Skip reports that it did something.
  kit_.DefButtons({{"zz_table",
                    [this] {
                      if (table_) table_->Reset();
                    },
                    [this] {
                      if (table_ && table_->Skip()) Sfx("reserved/aud_mmg_win");
                    }}});
}

void RmHome::DefineZoomIns() {
  if (!Subroom::Get()) return;
  // The fire is heard while this close-up is open. The boiling joins it only after the water is
  // in, and both checks use the same event so that opening and closing match.
  SubroomTable* fire = ZoomIn("zz_homefireplace");
  fire->Def("Open", [](const Args&) -> Value {
    SoundEnv("aud_fireplace_env", 1);
    if (Done("use_helmetwithwater")) SoundEnv("aud_boiling_env", 1);
    return {};
  });
  fire->Def("PreClose", [](const Args&) -> Value {
    SoundEnv("aud_fireplace_env", 0);
    if (Done("use_helmetwithwater")) SoundEnv("aud_boiling_env", 0);
    return {};
  });
  SubroomTable* table = ZoomIn("zz_table");
  // Each opening of the close-up loads the board again, before it is shown.
  table->Def("PreOpen", [this](const Args&) -> Value { return LoadTable(), Value(); });
  BareZoomIns({"zz_shelf", "zz_basement"});
}

void RmHome::DefineActions() {
  // Lets the figurine's step, a plain lambda without access to the room, reach LoadTable by name.
  Def("win_table_load", [this](const Args&) -> Value { return LoadTable(), Value(); });
  Def("use_grindstone", [this](const Args& a) -> Value {
    // The claim decides whether this call may run the action, so a repeated call does not start it
    // twice. The item is an optional argument and is hidden at once if it exists.
    if (kit_.Claim("use_grindstone")) {
      const std::string item = eng::Arg(a, 0).str();
      if (!item.empty() && eng::Exists(item)) eng::O(item).visible(false);
      Grindstone();
    }
    return {};
  });
  Def("use_helper_basement_hh", [this](const Args&) -> Value { return SheriffWaits(), Value(); });
}

void RmHome::PreOpen() {
  SoundEnv("aud_home_env");
  // Until the entry is marked, the intro is prepared and the widgets are switched off before the
  // room shows; Open then starts it on the same condition.
  if (!Done("opn_home")) {
    kit_.IntroReady("clk_firstclickhome");
    CutSceneWidgets(false);
  }
  Loop(kSelena, "static_selen");
}

void RmHome::Open() {
  if (!Done("opn_home")) kit_.Intro("clk_firstclickhome");
}

void RmHome::LoadTable() {
  // Made on first need and kept, so reopening the close-up works on the same board until Init
  // drops it.
  if (!table_) table_ = std::make_unique<TableKnight>();
  table_->Loader();
}

// The grindstone departs: the basement closes whatever is left in it, the
// axe is taken, and the sheriff flies back before the use is marked.
void RmHome::Grindstone() {
  // This action runs outside the table's usual flow, so it calls the step's handlers itself:
  // "_inv" and "_beg" now, "_end" after the event is marked.
  cmn().CallEventHandler("use_grindstone_inv");
  cmn().CallEventHandler("use_grindstone_beg");
  kit_.Hold("use_grindstone");
  // The figure is set to the first frame while still transparent, so that no earlier pose flashes
  // up when the scenery and the figure trade alpha below.
  if (eng::Exists(kDog)) {
    eng::O(kDog).visible(true).alpha(0).x(1);
    eng::O(kDog).set_frame("use_grindstone", 0);
  }
  SetAlpha(kStatAxe, 0);
  SetAlpha(kDog, 1);
  Sfx("aud_use_grindstone_home");
  ld().AnimPlay(kDog, "use_grindstone", [this] {
    // The axe must be on show before its handler runs, and the close-up is closed only after that.
    // The companion then appears in the basement as the starting point of its flight.
    kList2.Detach();
    Apply({Delete("spr_home_dog"), Appear("spr_basement_axe")});
    cmn().CallEventHandler("get_axe");
    CloseZoom("zz_basement");
    Apply(Appear("spr_basement_helper"));
    // Both events are marked here and not earlier, so neither counts as done while the animation
    // or the flight is running. The axe is marked first, so the grindstone's end handlers already
    // find it taken.
    std::function<void()> end = [this] {
      if (eng::Exists("inv_grindstone")) eng::O("inv_grindstone").visible(true);
      kit_.Release("use_grindstone");
      cmn().SetEventDone("get_axe");
      cmn().SetEventDone("use_grindstone");
      cmn().CallEventHandler("use_grindstone_end");
      intf().helper.HelperReturn();
    };
    // The flight gets the ending as its callback; without a flight handler the ending runs a
    // little later, so the hold on the action is released either way.
    if (intf().helper.HelperFlyReturn.Has())
      intf().helper.HelperFlyReturn.Traced({"spr_basement_helper", Value(end)});
    else
      Later(end);
    Del(kDog);
  });
}

// A click on the waiting sheriff: it looks round and asks for the potion.
void RmHome::SheriffWaits() {
  // The still scenery steps aside for the visit's video, shown at full alpha at once, without the
  // fade it had the first time.
  kList1.Detach();
  SetAlpha(kSheriffVisit, 1);
  Attach(kSheriffVisit, "zz_basement");
  // The potion's zone is out of reach while the video plays, and end brings it back.
  if (eng::Exists(kPotionZone)) eng::O(kPotionZone).visible(false);
  // Both callbacks hold a copy of the lock, so it lives until end releases it.
  SharedLock lock = TakeShared();
  Later([lock] {
    auto end = [lock] {
      if (eng::Exists(kPotionZone)) eng::O(kPotionZone).visible(true);
      lock->Release();
      if (eng::Exists(kSheriffVisit)) eng::O(kSheriffVisit).detach();
      kList1.Play();
      ld().ShowBbt("need_potionofdecrease");
    };
    Sfx("aud_use_helper_basement_home");
    // With no video object, end is called directly; otherwise the lock would stay taken and the
    // zone hidden.
    if (eng::Exists(kSheriffVisit))
      eng::O(kSheriffVisit).video_play(end);
    else
      end();
  });
}

}  // namespace game
