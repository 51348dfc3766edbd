// A step whose saved record is damaged, in a save where the steps after it
// are done, on the next start from the menu: the load tells it done by what
// shows it, so that the story goes on from there by the player's presses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/rooms/story_room_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

using Json = eng::Json;

// A press on an exit or a gate; a remark's bar in the way takes the first.
bool PressThrough(StoryRoom& r, const std::string& obj) {
  // PressOn returns the name of what took the press. If the first press already lands on obj, the
  // && stops there and no second press is sent; only a first press that landed elsewhere is
  // followed by another. False means both missed.
  if (qvtest::PressOn(r.engine(), obj, 0) != obj && qvtest::PressOn(r.engine(), obj, 0) != obj) return false;
  // The callers compare Shown() right after this returns, so the room change has to finish here
  // first.
  r.Settle();
  return true;
}

// One damaged save and the proof that play continues from it. The strings are plain pointers to
// literals, and undone is last with a default, so a row can leave it out.
struct Case {
  const char* what;
  const char* level;
  // Also the middle part of the record's path in the load's messages, as in
  // "/progress/std/use_chulk", so it has to match the progress the room is played in.
  const char* type;
  const char* room;
  const char* upto;  // every step before it done
  const char* damaged;
  // Either a whole record of the wrong kind (null, a number, a bool, an array) or an object whose
  // "done" is unusable, such as "x" or {}.
  Json value;           // the damaged record
  const char* shown;    // the done step that shows it
  // Called once, after the restart and once input is free. It returns a bool instead of asserting,
  // so the loop reports the failure under the row's trace. Rows that only count an item press
  // nothing: they check that the told step left exactly one of it in the player's hands.
  std::function<bool(StoryRoom&)> plays_on;  // the player's next presses: whether they took
  // Null means nothing more is changed. The last row names the same step here as in shown, so
  // there the showing step's own record is saved undone and the load must still tell both done.
  const char* undone = nullptr;  // a step saved undone besides
};

// Each row plays a room up to a point, spoils one earlier record, restarts from the menu and
// checks four things: the damage is logged, the step is told done with its reason, the same room
// comes back, and the player can go on.
TEST(DamagedStep, IsToldDoneByWhatShowsItAndTheStoryGoesOn) {
  const Case cases[] = {
      {"the lock's game waits for the chalk that arms it", "level", "std", "rm_hall", "use_dagger", "use_chulk",
       Json{{"done", "x"}, {"start", 1}}, "win_roomdoors",
       [](StoryRoom& r) { return PressThrough(r, "grm_hall_cabinet") && r.Shown() == "rm_cabinet"; }},
      {"the horseshoe lies behind the door the handle opens", "level", "std", "rm_darkstreet", "use_meat",
       "use_cellarhandle", Json{{"done", Json::object()}, {"start", 1}}, "get_horseshoe2",
       [](StoryRoom& r) {
         // The damaged step is the handle's use, so once told done the handle must be gone from
         // the bar; one still held would mean its use was not carried through.
         if (r.InBar("inv_cellarhandle")) return false;
         r.OpenZoom("gzz_darkstreet_stable");
         r.DragOn("inv_meat", "gfx_stable_meat_zone");
         return r.Done("use_meat");
       }},
      {"the gate game's win runs its click, which opens the gateway", "level", "std", "rm_square", "opn_gateway",
       "clk_gatemgwin", Json::object(), "win_gatemg",
       [](StoryRoom& r) { return PressThrough(r, "grm_square_gateway") && r.Shown() == "rm_gateway"; }},
      {"the underwater game's win hands the diadem over", "level", "std", "rm_cabinet", "use_magicdiadem",
       "get_magicdiadem", nullptr, "win_subwater",
       [](StoryRoom& r) {
         r.OpenZoom("gzz_cabinet_artifacts");
         // The damaged step is the one that gives the diadem, so it has to be in the bar before it
         // can be dragged.
         if (!r.InBar("inv_magicdiadem")) return false;
         r.DragOn("inv_magicdiadem", "gfx_artifacts_magicdiadem_zone");
         return r.Done("use_magicdiadem");
       }},
      {"the lake's first entry comes before the click that leans in", "levelext", "ext", "rm_lakeext",
       "get_hookropeext", "opn_lakeext", 2.5, "clk_firstenterlakeext",
       [](StoryRoom& r) {
         r.OpenZoom("gzz_lakeext_signboardext");
         r.Press("gfx_signboardext_hookropeext");
         return r.Done("get_hookropeext");
       }},
      {"the grid's second click opens only once the pen's click is done", "levelext", "ext", "rm_ruinesext",
       "get_golemheartext", "clk_penext", nullptr, "clk_pen_rewext",
       [](StoryRoom& r) {
         r.OpenZoom("gzz_ruinesext_breakageext");
         r.Press("gfx_breakageext_golemheartext");
         return r.Done("get_golemheartext");
       }},
      {"the ember comes out of the fireplace with the spoke", "level", "std", "rm_cave", "use_ember",
       "get_ember", nullptr, "use_spoke", [](StoryRoom& r) { return r.Count("inv_ember") == 1; }},
      {"the first shard takes the gem along", "level", "std", "rm_neartower", "use_gem", "get_gem",
       Json{{"done", "x"}, {"start", 1}}, "use_glowshard1", [](StoryRoom& r) { return r.Count("inv_gem") == 1; }},
      {"the flashback's clicks are marked by the diamond alone", "level", "std", "rm_cave", "use_diamond",
       "get_diamond", Json{{"done", "x"}, {"start", 1}}, "clk_preflashback1", [](StoryRoom& r) { return r.Count("inv_diamond") == 1; }},
      {"the books show only once the search is won", "levelext", "ext", "rm_entrypointext", "use_booksext",
       "win_bookshoext", nullptr, "get_booksext", [](StoryRoom& r) { return r.Count("inv_booksext") == 1; }},
      {"the well's handle lies in the ground the companion digs", "level", "std", "rm_darkstreet", "use_cellarhandle",
       "use_helper_cellar", nullptr, "get_wellhandle",
       [](StoryRoom& r) {
         r.OpenZoom("gzz_darkstreet_cellar");
         r.DragOn("inv_cellarhandle", "gfx_cellar_cellarhandle_zone");
         return r.Done("use_cellarhandle");
       }},
      {"the brilliant lies in the stone the amulet's click opens", "level", "std", "rm_neartower",
       "use_parentsaddress", "clk_princamulet", nullptr, "get_brilliant",
       [](StoryRoom& r) {
         r.DragOn("inv_parentsaddress", "gfx_neartower_parentsaddress_zone");
         // This step is not expected to be done right at the drop, so it is waited for, unlike the
         // drags in other rows that are checked at once.
         return Until(r, [&] { return r.Done("use_parentsaddress"); }, 5);
       }},
      {"the address shows once the brilliant is taken", "level", "std", "rm_neartower", "use_parentsaddress",
       "get_brilliant", Json{{"done", "x"}, {"start", 1}}, "clk_parentaddrespreview",
       [](StoryRoom& r) {
         r.DragOn("inv_parentsaddress", "gfx_neartower_parentsaddress_zone");
         // The count guards against the damaged pick-up being told done without its item, or
         // giving it twice.
         return Until(r, [&] { return r.Done("use_parentsaddress"); }, 5) && r.Count("inv_brilliant") == 1;
       }},
      {"the hippogriff waits for the address", "level", "std", "rm_forestglade", "get_vines",
       "use_parentsaddress", -1, "use_hippogriff_neartower",
       [](StoryRoom& r) {
         r.Press("gfx_forestglade_vines");
         // A count of zero shows the address as spent: its use is the damaged step, so it must not
         // come back to the bar.
         return r.Done("get_vines") && r.Count("inv_parentsaddress") == 0;
       }},
      {"the book game opens with the talk alone", "level", "std", "rm_home", "get_skull3", "dlg_home_risalon1",
       Json::array(), "get_book",
       [](StoryRoom& r) {
         r.OpenZoom("gzz_home_homefireplace");
         r.Press("gfx_homefireplace_skull3");
         return r.Done("get_skull3");
       }},
      {"the hippogriff's ride is the one way into the glade", "level", "std", "rm_forestglade", "get_vines",
       "use_hippogriff_neartower", true, "opn_forestglade",
       [](StoryRoom& r) {
         r.Press("gfx_forestglade_vines");
         return r.Done("get_vines");
       }},
      {"the crossbow's game comes up only with the crossbow given", "level", "std", "rm_grievingangel",
       "get_sealoffreedom", "use_magiccrossbow", nullptr, "win_bullseye",
       [](StoryRoom& r) {
         r.Press("gfx_grievingangel_sealoffreedom");
         // Done alone would not show that the item arrived, so the bar is checked too.
         return r.Done("get_sealoffreedom") && r.InBar("inv_sealoffreedom");
       }},
      {"the seal shows only once the crossbow's game is won", "level", "std", "rm_grievingangel",
       "use_sealoffreedom", "win_bullseye", true, "get_sealoffreedom",
       [](StoryRoom& r) { return r.Count("inv_sealoffreedom") == 1; }},
      {"the flute's game comes up only with the flute given", "level", "std", "rm_oldcastle", "get_chip3",
       "use_fluteandnotes", Json{{"done", "x"}, {"start", 1}}, "win_onnotes",
       [](StoryRoom& r) {
         r.Press("gfx_oldcastle_chip3");
         return r.Done("get_chip3");
       }},
      {"the portal is the one way to the square before the castle, saved before its first entry", "level", "std",
       "rm_nearcastle", "clk_firstenteronnearcastle", "use_portalstone", nullptr, "opn_nearcastle",
       [](StoryRoom& r) { return r.Done("opn_nearcastle") && !r.InBar("inv_portalstone"); }, "opn_nearcastle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new StoryRoom for each row, so no progress or damage carries over to the next.
    StoryRoom r(c.level, c.type);
    r.Enter(c.room, c.upto);
    // An ASSERT leaves the whole test, so a failure here or at the restart skips the remaining
    // rows; the EXPECTs below let the loop go on.
    ASSERT_EQ(r.Shown(), c.room);
    // Written only after the room was entered with a sound record, so the damage is first met by
    // the load after the restart.
    r.Progress()[c.damaged] = c.value;
    if (c.undone) r.Progress()[c.undone] = Json{{"done", 0}, {"start", 0}};
    ASSERT_EQ(r.QuitAndRestart(), "");
    const std::string at = "/progress/" + std::string(c.type) + "/" + c.damaged;
    // The message names the record itself when that is of the wrong kind, or its "done" field when
    // only that is; either one will do.
    EXPECT_TRUE(r.Lines(at + " is ") || r.Lines(at + "/done is ")) << "the damage is told";
    // For the first row this looks for "/progress/std/use_chulk done, as win_roomdoors is", which
    // ties the repair to the step that shows it.
    EXPECT_TRUE(r.Lines(at + " done, as " + std::string(c.shown) + " is"));
    // Checked before any press, so the mark can only come from the load and not from the play that
    // follows.
    EXPECT_TRUE(r.Done(c.damaged));
    EXPECT_EQ(r.Shown(), c.room);
    // Input may still be locked just after the restart; presses made before it frees would fail
    // for the wrong reason.
    EXPECT_TRUE(Until(r, [&] { return !r.Locked(); }, 3));
    EXPECT_TRUE(c.plays_on(r)) << "the story goes on by the player's presses";
    // The presses themselves must not leave the input locked either.
    EXPECT_FALSE(r.Locked());
  }
}

}  // namespace
