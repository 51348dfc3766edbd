// The chapel on the real main story: the altar drawn baked only while it
// grows and shrinks before the lighter, the lighter's late unlock, and the
// chandelier's small hidden-object game: its finds and their own lines, the
// extra click areas, the hint, close and reopen, a reload, the win's
// timeline and its one reward.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/common/common_impl.h"
#include "game/levels/level/rm_chapel/rm_chapel.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_chapel";
const char* const kKeys[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};

// A line counts as completed by its text colour, about 0.53 red and 0.50 green, within 0.01. Blue
// is not compared. Lines are numbered from 1.
bool Completed(int line) {
  const auto c = eng::O("txt_chandelier_task_" + std::to_string(line)).color();
  return std::abs(c[0] - 135 / 255.0) < 0.01 && std::abs(c[1] - 128 / 255.0) < 0.01;
}

// Gives an empty value when the event has no state yet, so a comparison fails plainly instead of
// reading a missing entry.
eng::Json Saved(StoryRoom& r) {
  const eng::Json& rec = r.Progress()["win_chandelier"];
  return rec.contains("state") ? rec["state"] : eng::Json();
}

// Matches the start of the recorded call, so the plafond is counted whatever arguments follow the
// item's name.
size_t Plafonds(const svtest::Spy& spy) {
  return size_t(std::count_if(spy.calls().begin(), spy.calls().end(),
                              [](const std::string& c) { return c.rfind("InventoryItemAdd(inv_plafond", 0) == 0; }));
}

struct Chandelier : StoryRoom {
  // In the chapel with the scroll used; `state` is the saved game, if any.
  explicit Chandelier(eng::Json state = nullptr, std::vector<std::string> undo = {}) {
    // The hook has to be set before Enter, which loads the level; a state planted later would come
    // after the game has read its record. A null state plants nothing, and the game writes its own
    // begin value.
    before_load = [this, state] {
      if (!state.is_null()) Progress()["win_chandelier"]["state"] = state;
    };
    Enter(kRoom, "win_chandelier", {}, undo);
    OpenZoom("gzz_chapel_chandelier");
  }
  void Find(const std::string& obj) { Press(obj); }
};

TEST(Chapel, TheAltarIsBakedOnlyWhileItGrowsAndShrinksBeforeTheLighter) {
  StoryRoom r;
  r.Enter(kRoom, "use_lighter", {"get_lighter"});
  StoryRoom::Give("inv_lighter");
  // The first pass opens the altar unlit and uses the lighter inside it; the second opens it lit.
  // The baked picture and the particles are opposites in mid-grow: baked with particles off before
  // the lighter, live with particles on after it.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "lit" : "before the lighter");
    r.Tap("gzz_chapel_altar");
    r->Advance(0.25);
    EXPECT_EQ(eng::O("zz_altar").baked(), pass == 0) << "mid-grow";
    EXPECT_EQ(eng::O("pfx_altar_light_pm").active(), pass == 1);
    EXPECT_EQ(eng::O("fx_altar_light_spark").active(), pass == 1) << "its children too";
    r.Settle();
    EXPECT_FALSE(eng::O("zz_altar").baked()) << "fully open";
    EXPECT_TRUE(eng::O("fx_altar_light_spark").active());
    if (pass == 0) {
      r.DragOn("inv_lighter", "gfx_altar_lighter_zone", false);
      // The event is done once the sequence has run, but the input stays locked for the light. It
      // is released within a further 0.62 s, so the two must be checked at separate times.
      r->Advance(1.0);  // the lighter's sequence
      r.Settle(0);
      EXPECT_TRUE(r.Done("use_lighter"));
      EXPECT_TRUE(r.Locked()) << "the light comes up first";
      r->Advance(0.62);
      EXPECT_FALSE(r.Locked());
      EXPECT_TRUE(r.InBar("inv_lighter")) << "its use in the flare gun's view is still to come";
      // The trigger shows from the lighter on, and is taken after the chalk.
      EXPECT_TRUE(eng::O("spr_altar_crossbowtrigger").visible());
      EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_altar_crossbowtrigger"));
      r.Press("gfx_altar_chulk");
      EXPECT_TRUE(r.Done("get_chulk"));
      EXPECT_TRUE(qvtest::Takes(r.engine(), "gfx_altar_crossbowtrigger"));
    }
    r.CloseZoom();
    // After the lighter, the altar is closed again only 0.05 s into its opening. The interrupted
    // growth must leave nothing behind that would make the second pass appear baked.
    if (pass == 0) {
      r.Tap("gzz_chapel_altar");
      r->Advance(0.05);
      r.CloseZoom();
    }
  }
}

TEST(Chapel, TheBakingIsSeenMidShrinkBeforeTheLighter) {
  StoryRoom r;
  r.Enter(kRoom, "use_lighter");
  r.OpenZoom("gzz_chapel_altar");
  // The shrink is watched from a fully open altar, where the picture is not baked. Baking
  // therefore has to start with the close and end once the altar is shut.
  game::CommonImpl::Get()->CloseSubRoom();
  r->Advance(0.25);
  EXPECT_TRUE(eng::O("zz_altar").baked());
  EXPECT_FALSE(eng::O("pfx_altar_light_pm").active());
  r.Settle();
  EXPECT_FALSE(eng::O("zz_altar").baked());
}

TEST(Chandelier, FindsInAnyOrderMarkTheirOwnLinesAndSaveAllSixKeys) {
  Chandelier r;
  EXPECT_EQ(Saved(r), (eng::Json{{"find", {{"aaa", false}, {"bbb", false}, {"ccc", false}, {"ddd", false},
                                            {"eee", false}, {"fff", false}}}}))
      << "the begin value, written at the build";
  EXPECT_EQ(eng::O("spr_chandelier_task_panel").parent().name(), "int_frame_subroom_impl");
  r.Find("spr_chandelier_eee");
  r.Find("spr_chandelier_bbb");
  EXPECT_TRUE(Completed(5));
  EXPECT_TRUE(Completed(2));
  EXPECT_FALSE(Completed(1));
  EXPECT_FALSE(Completed(3));
  EXPECT_FALSE(eng::O("spr_chandelier_eee").visible());
  // A found object is hidden and also moved out of the way, to x 999.
  EXPECT_EQ(eng::O("spr_chandelier_eee").x(), 999);
  EXPECT_EQ(Saved(r)["find"]["eee"], true);
  EXPECT_EQ(Saved(r)["find"]["aaa"], false);

  // The extra areas count as their keys' finds, once.
  r.Find("obj_chandelier_ddd_dopzone_1");
  r.Find("spr_chandelier_fff_sh");
  EXPECT_EQ(Saved(r)["find"]["ddd"], true);
  EXPECT_EQ(Saved(r)["find"]["fff"], true);
  EXPECT_FALSE(eng::O("spr_chandelier_fff").visible());
  // Four of the six are found here: eee, bbb, ddd and fff. The two left, aaa and ccc, are what the
  // hint checks below work through in key order.
  EXPECT_FALSE(r.Done("win_chandelier"));

  // The hint goes to the first key the record has not found.
  svtest::Spy hints("common_impl", {"HintShowAnm"});
  game::CommonImpl::Get()->hint["win_chandelier"].customhint();
  EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(obj_chandelier_aaa_hint)"});
  r.Find("spr_chandelier_aaa");
  hints.clear();
  game::CommonImpl::Get()->hint["win_chandelier"].customhint();
  EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(spr_chandelier_ccc)"});
}

// A second press on an extra area once its key is found: the find's
// sparkle and sound again, and the finds stay as they were.
TEST(Chandelier, ASecondPressOnAnExtraAreaReplaysTheFindAndCountsNothing) {
  Chandelier r;
  r.Find("obj_chandelier_ddd_dopzone_1");
  // Kept for comparing the whole record after the second press, so a change to any key would show.
  const eng::Json after = Saved(r);
  ASSERT_EQ(after["find"]["ddd"], true);
  ASSERT_TRUE(qvtest::Takes(r.engine(), "obj_chandelier_ddd_dopzone_1"));
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  // The sparkle of the first find may still exist. It is deleted so that finding one afterwards
  // proves the second press made it.
  if (eng::Exists("fx_item_name_collectblick_spr_chandelier_ddd")) eng::O("fx_item_name_collectblick_spr_chandelier_ddd").del();
  r.Tap("obj_chandelier_ddd_dopzone_1");
  r->Advance(0.1);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_hide)"), 1u);
  EXPECT_TRUE(eng::Exists("fx_item_name_collectblick_spr_chandelier_ddd")) << "its sparkle again";
  EXPECT_EQ(Saved(r), after);
  EXPECT_FALSE(r.Done("win_chandelier"));
}

TEST(Chandelier, CloseReopenAndReloadKeepTheFinds) {
  Chandelier r;
  r.Find("spr_chandelier_aaa");
  r.Find("obj_chandelier_ccc_dopzone_1");
  game::CommonImpl::Get()->CloseSubRoom();
  // Halfway through the 0.2 s fade, so the panel must be partly transparent already. The settle
  // then takes it to the end.
  r->Advance(0.1);
  EXPECT_LT(eng::O("spr_chandelier_task_panel").alpha(), 1) << "the panel goes over 0.2 s";
  r.Settle();
  // The panel may be without a parent or attached elsewhere; it just must not remain in the
  // zoom-in's frame. The name is read only if there is a parent.
  EXPECT_FALSE(eng::O("spr_chandelier_task_panel").parent().exists() &&
               eng::O("spr_chandelier_task_panel").parent().name() == "int_frame_subroom_impl");
  r.OpenZoom("gzz_chapel_chandelier");
  EXPECT_EQ(eng::O("spr_chandelier_task_panel").alpha(), 1);
  EXPECT_FALSE(eng::O("spr_chandelier_aaa").visible());
  EXPECT_TRUE(Completed(1));
  EXPECT_TRUE(Completed(3));

  r.Reload();
  r.OpenZoom("gzz_chapel_chandelier");
  // One very short step is enough: restored lines must appear completed without playing the find's
  // change of colour again.
  r->Advance(0.01);
  EXPECT_TRUE(Completed(1)) << "at once after a reload";
  EXPECT_TRUE(Completed(3));
  EXPECT_FALSE(Completed(2));
  EXPECT_FALSE(eng::O("spr_chandelier_ccc").visible());
  EXPECT_EQ(eng::O("spr_chandelier_ccc").x(), 999);
  EXPECT_TRUE(r.On("spr_chandelier_bbb"));
}

TEST(Chandelier, TheSixthFindLocksClosesShowsTheDialogAndGivesOnePlafondOnItsClose) {
  // The figurine's pick-up is taken back, so the chandelier still has something to do after the
  // win and its gate stays for the reopening below.
  Chandelier r(nullptr, {"get_raderfigurine"});
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee"}) r.Find(std::string("spr_chandelier_") + k);
  svtest::Spy spy("interface", {"InventoryItemAdd"});
  svtest::Spy dialog("int_dialog_ho", {"Show"});
  // Tapped without settling, because the next checks fall inside the 0.3 s between the sixth find
  // and the dialog: still closed at 0.25 s, open at 0.35 s.
  r.Tap("spr_chandelier_fff");
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("win_chandelier"));
  r->Advance(0.25);
  EXPECT_EQ(dialog.calls().size(), 0u) << "0.3 s first";
  r->Advance(0.1);
  EXPECT_EQ(dialog.calls(), std::vector<std::string>{"Show(spr_chandelier_win)"});
  EXPECT_TRUE(r.Done("win_chandelier")) << "done as the dialog opens";
  EXPECT_FALSE(r.Locked());
  // A complete table is therefore not a state that play leaves behind, which is why the shape test
  // below has one rejected.
  EXPECT_EQ(Saved(r)["find"]["fff"], false) << "the sixth is never saved";
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_EQ(Plafonds(spy), 0u);
  r.Press("obj_int_dialog_ho_button");
  r.Settle();
  // The reward belongs to the closing of the dialog, and the count stays at one through the
  // reopening as well.
  EXPECT_EQ(Plafonds(spy), 1u);
  EXPECT_TRUE(r.InBar("inv_plafond"));
  EXPECT_FALSE(eng::O("inv_plafond").drag());
  EXPECT_FALSE(eng::Exists("gfx_chandelier_win_chandelier_zone"));
  EXPECT_TRUE(eng::O("gzz_chapel_chandelier").visible()) << "the figurine is still to take";

  // Reopened after the win: an extra area finds nothing more.
  r.OpenZoom("gzz_chapel_chandelier");
  ASSERT_TRUE(qvtest::Takes(r.engine(), "obj_chandelier_ddd_dopzone_1"));
  r.Find("obj_chandelier_ddd_dopzone_1");
  EXPECT_EQ(dialog.calls().size(), 1u) << "no second dialog";
  EXPECT_EQ(Plafonds(spy), 1u);
}

TEST(Chandelier, AQuitWithTheDialogOpenGivesThePlafondAtTheNextLoad) {
  Chandelier r;
  for (const char* k : kKeys) r.Find(std::string("spr_chandelier_") + k);
  // The moment between win and reward: the event is done, but the plafond is not in the bar. The
  // reload has to make up for the dialog that was never closed.
  ASSERT_TRUE(r.Done("win_chandelier"));
  ASSERT_FALSE(r.InBar("inv_plafond"));
  r.Reload();
  EXPECT_TRUE(r.InBar("inv_plafond"));
  EXPECT_FALSE(eng::O("inv_plafond").drag());
}

TEST(Chandelier, ASavedStateIsTakenOnlyInItsShape) {
  struct Case {
    const char* name;
    eng::Json state;
    bool aaa_found;
  };
  // A shorter table is accepted, with the missing keys counted as not found. A foreign key, a
  // number instead of true or false, a table with all six found or no table at all rejects the
  // record, including the finds in it that were valid.
  const Case cases[] = {
      {"two found", {{"find", {{"aaa", true}, {"bbb", true}, {"ccc", false}}}}, true},
      {"a key of another game", {{"find", {{"aaa", true}, {"zzz", true}}}}, false},
      {"a number for a find", {{"find", {{"aaa", 1}}}}, false},
      {"every find made", {{"find", {{"aaa", true}, {"bbb", true}, {"ccc", true}, {"ddd", true}, {"eee", true},
                                     {"fff", true}}}}, false},
      {"no find table", {{"level", 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chandelier r(c.state);
    r->Advance(0.01);
    EXPECT_EQ(Completed(1), c.aaa_found);
    EXPECT_EQ(r.On("spr_chandelier_aaa"), !c.aaa_found);
    // A rejected record must also be reported in the log, and an accepted one must not be.
    EXPECT_EQ(r.Lines("is damaged"), !c.aaa_found);
  }
}

}  // namespace
