// After every step of a compound item, a save and a reload rebuild the same
// view, icon and bar: the handlers set looks from the done flags alone.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/game/levels/inv_env.h"

namespace {

using invtest::InvEnv;

// Run plays one Act in full and only then reloads, so whatever must not be split by a reload
// belongs in a single Act.
struct Act {
  enum Kind { Use, Click, Helper } kind;
  // An item name carries its four-letter "inv_" prefix, which Prepare cuts off with substr(4):
  // "inv_chisel" gives "hub_int_inventory_chisel". For Helper this is the dragged object.
  std::string a;  // Use: the item; Click: the object
  // Helper keeps its drop zone here too. An empty string on a Click means there is no second
  // click.
  std::string b;  // Use: the drop zone; Click: a second object (a note's close)
};

Act Use(std::string item, std::string zone) { return {Act::Use, std::move(item), std::move(zone)}; }
Act Click(std::string obj) { return {Act::Click, std::move(obj), ""}; }
// A readable note opened and closed: one step.
Act Note(std::string note, std::string opened) { return {Act::Click, std::move(note), std::move(opened)}; }
// The object name must match the one Prepare creates, since Play looks it up by this name.
Act Helper(std::string zone) { return {Act::Helper, "obj_helper_cursor_drag", std::move(zone)}; }

// One playthrough of one compound item. The acts are played in the order listed, so another order
// of the same parts needs its own Row.
struct Row {
  const char* what;
  std::string chapter;
  std::string item;  // the compound item's short name
  std::vector<Act> acts;
  // Pairs of event and item for uses outside this view. While such a use is open, its item has to
  // stay in the bar after the view has consumed its own use.
  std::vector<std::pair<std::string, std::string>> other_uses = {};
};

// Writes one line per object, parents before children, so a difference in nesting order also
// shows. The three flags run together: 101 is visible, not active, taking input. Alpha is rounded
// to whole percent, so 0.504 and 0.5 both print a50. Position and size are not part of the text.
void Describe(std::ostringstream& out, const eng::Obj& o) {
  out << o.name() << ":" << o.visible() << o.active() << o.input() << " a" << std::lround(o.alpha() * 100) << " z"
      << o.z() << " t" << o.tag();
  // Sequence and frame exist only for animations. Frames from 9999 up print alike, so 12000 and
  // 15000 compare equal.
  if (o.get()->kind == eng::Kind::Anim) out << " " << o.seq() << "@" << std::min(o.frame(), 9999);
  out << "\n";
  for (const eng::Obj& c : o.children()) Describe(out, c);
}

// The view's objects (its root apart: the view widget moves it), the base
// item's layers, and the bar's items, as one text.
std::string Look(const std::string& item, std::set<std::string> bar) {
  // A view or base item that does not exist adds no lines. If it is there on one side of the
  // reload only, the two texts differ by its children.
  std::ostringstream out;
  if (eng::Exists("inv_complex_" + item))
    for (const eng::Obj& c : eng::O("inv_complex_" + item).children()) Describe(out, c);
  if (eng::Exists("inv_" + item))
    for (const eng::Obj& c : eng::O("inv_" + item).children()) Describe(out, c);
  out << "bar:";
  for (const std::string& b : bar) out << " " << b;
  return out.str();
}

// Plays one Row in an environment of its own. It keeps a reference to the Row, which must outlive
// it.
class Player {
 public:
  explicit Player(const Row& r) : row_(r), f_(r.chapter) {
    f_.other_uses = r.other_uses;
    f_.Start();
  }

  void Run() {
    Prepare(0);
    for (size_t i = 0; i < row_.acts.size(); ++i) {
      Play(row_.acts[i]);
      // Read before the reload, because Prepare opens the view only for step 0 and Run has to
      // reopen it itself.
      const bool open = f_.Shown() == View();
      // The text is built from the live objects, so it has to be taken before Reload rebuilds
      // them.
      const std::string before = Look(row_.item, Bar());
      f_.Reload();
      Prepare(i + 1);
      if (open) f_.Open(row_.item);
      const std::string after = Look(row_.item, Bar());
      // A mismatch does not stop the row, so one run can report several steps. Steps count from 1
      // here.
      EXPECT_EQ(after, before) << row_.what << ", after step " << i + 1;
      // A step that leaves the view closed is still compared, but it ends the row: acts listed
      // after it are not played.
      if (!open) break;
    }
  }

 private:
  std::string View() const { return "inv_complex_" + row_.item; }
  // The set sorts the names and drops repeats, so items handed back in another order after a
  // reload still compare equal.
  std::set<std::string> Bar() {
    std::vector<std::string> v = f_.Bar();
    return {v.begin(), v.end()};
  }
  // The base item and the parts still to come, as the rooms gave them; the
  // view open.
  void Prepare(size_t next) {
    // Stays true only if every hint tied to this view is done. From then on the base item is no
    // longer handed out, so a finished item does not come back to the bar.
    bool complete = true;
    for (const auto& [event, rec] : game::CommonImpl::Get()->hint)
      if (rec.zz == View()) complete = complete && f_.Done(event);
    if (!complete && !eng::Exists("hub_int_inventory_" + row_.item)) f_.GiveBase("inv_" + row_.item);
    // An item stays while one of its uses is open, here or elsewhere.
    for (const Act& a : row_.acts) {
      // Only Use acts name bar items, and an item already in the bar is not given twice.
      if (a.kind != Act::Use || eng::Exists("hub_int_inventory_" + a.a.substr(4))) continue;
      bool open = false;
      // The scan covers all hints, not just this view's. The wrench used on the crossbow is given
      // again as long as a hint for another wrench use, such as use_wrench_fontain, is not done.
      // An item with no open use is not given.
      for (const auto& [event, rec] : game::CommonImpl::Get()->hint)
        if (rec.type == "use" && rec.inv_obj == a.a) open = open || !f_.Done(event);
      if (open) f_.Give(a.a);
    }
    // Created only when absent, as Prepare runs again after each reload. Its drop handler passes
    // the object's own name to UseItem, just as an item would be used.
    if (!eng::Exists("obj_helper_cursor_drag"))
      eng::Create(eng::Kind::Sprite, "obj_helper_cursor_drag", eng::InterfaceRoot())
          .pos(980, 80)
          .size(50, 50)
          .input(true)
          .drag(true)
          .on(eng::Ev::Drop, "common_impl.UseItem('obj_helper_cursor_drag')");
    // Later calls pass i + 1, which is never 0, so they leave the view as it is.
    if (next == 0) f_.Open(row_.item);
  }
  // Finds the event by the drop zone alone, not by the item, and returns an empty string when no
  // use hint names that zone.
  std::string EventOf(const Act& a) {
    for (const auto& [event, rec] : game::CommonImpl::Get()->hint)
      if (rec.type == "use" && rec.use_place == a.b) return event;
    return "";
  }
  void Play(const Act& a) {
    switch (a.kind) {
      case Act::Helper: {
        // The companion's widget hands its drag object over as the press starts.
        eng::Obj helper(a.a);
        // The drag carries the object away, so its place is kept to put it back after the drop.
        eng::Point2 home = helper.world();
        f_.env->input().MoveTo(home);
        // A failure here leaves Play only; Run still goes on to the comparison for this step.
        ASSERT_TRUE(f_.env->input().DragStart(*helper.get()));
        eng::Point2 to = eng::O(a.b).world();
        f_.env->input().Move(to);
        f_.env->input().Release(to);
        helper.pos(home.x, home.y);
        f_.env.Settle();
        EXPECT_TRUE(f_.Done(EventOf(a))) << row_.what;
        break;
      }
      case Act::Use:
        f_.Drop(a.a, a.b);
        // A zone without a use hint has no event to check, so the drop is then judged only by the
        // comparison in Run.
        if (!EventOf(a).empty()) {
          EXPECT_TRUE(f_.Done(EventOf(a))) << row_.what << ": " << a.a << " on " << a.b;
        }
        break;
      case Act::Click:
        f_.Click(a.a);
        f_.env.Settle();
        // The second click waits until the first has settled, as the note's close object is
        // reached by opening the note. No reload falls between the two.
        if (!a.b.empty()) {
          f_.Click(a.b);
          f_.env.Settle();
        }
        break;
    }
  }

  const Row& row_;
  InvEnv f_;
};

// Each row gets a new Player, and with it a new environment, so nothing done in one row carries
// into the next.
void RunRows(const std::vector<Row>& rows) {
  for (const Row& r : rows) Player(r).Run();
}

const std::string kCb = "gfx_brokencrossbow_";

// Both rows use the same five parts in different orders. The second adds clicks on idle zones and
// stops before the finished crossbow is clicked.
TEST(CompoundReload, TheCrossbowInEachOrderOfItsParts) {
  const std::vector<std::pair<std::string, std::string>> wrench = {{"use_wrench_spinythickets", "inv_wrench"},
                                                                   {"use_wrench_fontain", "inv_wrench"},
                                                                   {"use_wrench_stand", "inv_wrench"}};
  RunRows({
      {"trigger first", "level", "brokencrossbow",
       {Use("inv_crossbowtrigger", kCb + "crossbowtrigger_zone"), Use("inv_crossbowbolts", kCb + "crossbowbolts_zone"),
        Use("inv_wrench", kCb + "wrench_brokencrossbow_zone"), Use("inv_quivercupid", kCb + "quivercupid_zone"),
        Use("inv_crossbowlaunchpad", kCb + "crossbowlaunchpad_zone"), Click(kCb + "clk_quivercupidset_zone"),
        Click(kCb + "magiccrossbow")},
       wrench},
      {"bolts first, with the idle click, the launch pad last", "level", "brokencrossbow",
       {Use("inv_crossbowbolts", kCb + "crossbowbolts_zone"), Click("obj_brokencrossbow_clk_crossboltsset_zone_idle"),
        Use("inv_crossbowtrigger", kCb + "crossbowtrigger_zone"), Click(kCb + "clk_crossboltsset_zone"),
        Use("inv_wrench", kCb + "wrench_brokencrossbow_zone"), Use("inv_quivercupid", kCb + "quivercupid_zone"),
        Click("obj_brokencrossbow_clk_quivercupidset_zone_idle"),
        Use("inv_crossbowlaunchpad", kCb + "crossbowlaunchpad_zone"), Click(kCb + "clk_quivercupidset_zone")},
       wrench},
  });
}

TEST(CompoundReload, ThePlafondTheWoodblockAndTheSeals) {
  // Prefix for both kinds of petal zone: adding "1_1_zone" gives
  // "gfx_plafond_clk_clickpetal1_1_zone", adding "_zone" gives "gfx_plafond_clk_clickpetal_zone".
  const std::string pl = "gfx_plafond_clk_clickpetal";
  const std::string wb = "gfx_woodblock_";
  const std::vector<std::pair<std::string, std::string>> hairpin = {{"use_sharphairpin_skeleton", "inv_sharphairpin"}};
  RunRows({
      {"plafond left and centre", "level", "plafond",
       {Click(pl + "1_1_zone"), Click(pl + "1_2_zone"), Click(pl + "_zone"), Click("gfx_plafond_floret")}},
      {"plafond right alone", "level", "plafond", {Click(pl + "1_3_zone")}},
      {"woodblock, hairpin first", "level", "woodblock",
       {Use("inv_chisel", wb + "chisel_zone"), Use("inv_sharphairpin", wb + "sharphairpin_woodblock_zone"),
        Use("inv_sandpaper", wb + "sandpaper_zone"), Click(wb + "flute")},
       hairpin},
      {"woodblock, sandpaper first", "level", "woodblock",
       {Use("inv_chisel", wb + "chisel_zone"), Use("inv_sandpaper", wb + "sandpaper_zone"),
        Use("inv_sharphairpin", wb + "sharphairpin_woodblock_zone")},
       hairpin},
      {"seals of freedom, love, strength", "level", "book",
       {Use("inv_sealoffreedom", "gfx_book_sealoffreedom_zone"), Use("inv_sealoflove", "gfx_book_sealoflove_zone"),
        Use("inv_sealofstrength", "gfx_book_sealofstrength_zone"), Click("gfx_book_bookofmagic")}},
      {"seals of strength, freedom, love", "level", "book",
       {Use("inv_sealofstrength", "gfx_book_sealofstrength_zone"), Use("inv_sealoffreedom", "gfx_book_sealoffreedom_zone"),
        Use("inv_sealoflove", "gfx_book_sealoflove_zone")}},
  });
}

// The vines row is the one that plays a Helper act; its other steps are plain clicks, so Prepare
// has no part to give for it.
TEST(CompoundReload, TheFlareGunChainsInterleavedAndTheVines) {
  const std::string fg = "gfx_flaregunbase_";
  RunRows({
      {"flare gun", "level", "flaregunbase",
       {Use("inv_gunbarrel", fg + "gunbarrel_zone"), Use("inv_shell", fg + "shell_zone"),
        Use("inv_trigger", fg + "trigger_zone"), Use("inv_powder", fg + "powder_zone"), Use("inv_fuze", fg + "fuze_zone"),
        Click(fg + "clk_fuse_zone"), Use("inv_lighter", fg + "lighter_flaregunbase_zone"), Click(fg + "clk_flaregun_zone"),
        Click(fg + "flaregun")},
       {{"use_lighter", "inv_lighter"}}},
      {"vines", "level", "vines",
       {Click("gfx_vines_clk_createharness_zone"), Click("gfx_vines_clk_vines2_zone"), Click("gfx_vines_clk_vines1_zone"),
        Helper("gfx_vines_helper_vines_zone")}},
  });
}

// Two rows contain a Note, whose two clicks count as one step: the lantern row has four acts and
// so at most four reloads.
TEST(CompoundReload, TheLanternTheCoronaThePrincesssBagAndTheSinisterLantern) {
  const std::string bp = "gfx_bagprincess_", sl = "gfx_sinisterlantern_";
  RunRows({
      {"lantern", "level", "lantern",
       {Note("spr_lantern_scrapped_note", "spr_lantern_note"), Click("gfx_lantern_clk_lantern_zone"),
        Use("inv_magicdust", "gfx_lantern_magicdust_zone"), Click("gfx_lantern_magiclantern")}},
      {"corona", "level", "corona", {Use("inv_gem", "gfx_corona_gem_zone"), Click("gfx_corona_coronajewels")}},
      {"princess's bag", "level", "bagprincess",
       {Use("inv_goldbutterfly", bp + "goldbutterfly_zone"), Click(bp + "clk_goldbutterfly_zone"),
        Note("spr_bagprincess_close_mail", "spr_bagprincess_note"), Click(bp + "mosaicpart1"), Click(bp + "redcrystal")}},
      {"sinister lantern", "level", "sinisterlantern",
       {Use("inv_moonstone", sl + "moonstone_zone"), Click(sl + "manticorafigurine"), Click(sl + "sealofstrength")}},
  });
}

// These rows run in the "levelext" chapter, which the Player passes to its environment. Each
// places all its parts in one order and ends with a click.
TEST(CompoundReload, TheMedallionThePotionListAndTheDisc) {
  const std::string md = "gfx_medalionbaseext_", pt = "gfx_potionlistext_", dc = "gfx_discbaseext_";
  RunRows({
      {"medallion", "levelext", "medalionbaseext",
       {Use("inv_crystaldropext", md + "crystaldropext_zone"), Use("inv_medalionwingsext", md + "medalionwingsext_zone"),
        Use("inv_sparklingstoneext", md + "sparklingstoneext_zone"), Click("anm_medalionbaseext_hh")}},
      {"potion list", "levelext", "potionlistext",
       {Use("inv_maneext", pt + "maneext_zone"), Use("inv_tearsext", pt + "tearsext_zone"),
        Use("inv_tuftext", pt + "tuftext_zone"), Use("inv_flowerext", pt + "flowerext_zone"),
        Use("inv_pollenext", pt + "pollenext_zone"), Use("inv_heatherext", pt + "heatherext_zone"),
        Click(pt + "ingredientsext")}},
      {"disc", "levelext", "discbaseext",
       {Use("inv_firestoneext", dc + "firestoneext_zone"), Use("inv_airstoneext", dc + "airstoneext_zone"),
        Use("inv_groundstoneext", dc + "groundstoneext_zone"), Use("inv_waterstoneext", dc + "waterstoneext_zone"),
        Click(dc + "magicdiscext")}},
  });
}

}  // namespace
