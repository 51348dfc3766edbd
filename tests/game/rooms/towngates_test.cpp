// The bonus chapter's town gates on the real level: the eagle's flight at
// the first entry, the arch and the loophole, live and after a reload.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/levels/levelext/rm_towngatesext/rm_towngatesext.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_towngatesext";
constexpr const char* kEagle = "vid_towngatesext_vid_eagle_fly_84";
// The four gates are checked as one group: presses on them open nothing during the flight, and all
// four must be on after it and again after a reload.
const char* const kGates[] = {"gzz_towngatesext_wagonext", "gzz_towngatesext_archext", "gzz_towngatesext_warriorext",
                              "gzz_towngatesext_loopholeext"};

// A plain struct built as a local, used with TEST and not TEST_F, so that a test looping over
// cases can build a new room in each pass. Its helpers settle or step the engine themselves, so a
// test calls the engine directly only where it wants to look in the middle of something.
struct Gates : StoryRoom {
  Gates() : StoryRoom("levelext", "ext") {}
  // Items other rooms give, put in the bar as those rooms would.
  void Give(const std::string& item) {
    // The add goes through the interface's own call, and the settling after it lets the item
    // arrive before a caller drags it.
    eng::Call("interface", "InventoryItemAdd", {item, ""});
    Settle();
  }
  // The item dragged from the bar onto the use place its record names.
  void Use(const std::string& event, const std::string& item) {
    // The place comes from the hint record of the event, so the test follows the game's own data.
    // at() throws when the event has no record, which fails the test instead of dragging to
    // nowhere.
    DragOn(item, game::CommonImpl::Get()->hint.at(event).use_place);
  }
  // A pick-up pressed where the hit test finds it; its zone goes with it.
  void Press(const std::string& zone) {
    // An EXPECT and not an ASSERT: the press is made even when the hit test refuses the zone, and
    // the message names the zone that was covered or dead.
    EXPECT_TRUE(qvtest::Takes(engine(), zone)) << zone;
    qvtest::PressOn(engine(), zone);
  }
  // Steps the engine by 0.05 s until the condition holds or `max` seconds have gone by, about 200
  // steps with the default. The condition is tried before each step, so one that already holds
  // costs no time. It is asked once more for the result, so it must have no side effects.
  bool Until(const std::function<bool()>& cond, double max = 10) {
    for (double t = 0; t < max && !cond(); t += 0.05) engine().Advance(0.05);
    return cond();
  }
  // The existence test comes first and cuts the expression short, so an object already removed
  // reads as not visible and is never looked up.
  bool Visible(const std::string& o) { return eng::Exists(o) && eng::O(o).visible(); }
};

TEST(Towngates, TheEaglesFlightLocksTheGatesThenOpensThemWithTheRemarkOnce) {
  Gates r;
  // Texts off: the remark has a speaker, so it shows all the same.
  r.before_load = [&r] {
    r.save()["gamemode"] = 3;
    r.save()["gamemode_custom"]["text"] = false;
  };
  r.Enter(kRoom, "opn_towngatesext", {}, {}, false);
  // The spy below is set only once the video runs, so it counts the calls made from the middle of
  // the flight on.
  ASSERT_TRUE(r.Until([] { return eng::Exists(kEagle) && eng::O(kEagle).video_playing(); }));
  svtest::Spy bbt("interface", {"BBTShow"});
  ASSERT_EQ(r.Shown(), kRoom);
  ASSERT_TRUE(eng::Exists(kEagle) && eng::O(kEagle).video_playing());
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("opn_towngatesext"));
  // Pressed while the video still plays: the lock has to keep every zoom-in closed, so the zoom
  // name stays empty.
  for (const char* g : kGates) {
    qvtest::PressOn(r.engine(), g, 0);
    EXPECT_EQ(r.Zoom(), "") << g;
  }
  while (!r.Done("opn_towngatesext") && r->Busy()) r->Advance(0.05);
  // The loop above ends either when the event is done or when the engine goes idle, and this line
  // tells the two apart. It steps in place of settling, so the checks below see the moment right
  // after the flight, with the eagle's voice still sounding.
  EXPECT_TRUE(r.Done("opn_towngatesext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(eng::Exists(kEagle));
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  // Taken with the size check on the next line, this means that the single call seen was the
  // condor's remark.
  EXPECT_EQ(bbt.count("BBTShow(str_condorflyawayext_1, {})"), 1u);
  EXPECT_EQ(bbt.calls().size(), 1u) << "no arrival remark of the room's own";
  EXPECT_EQ(eng::O("spr_int_blackbartext_character_rizzalion").parent().name(), "obj_int_blackbartext_character_root")
      << "the speaker's portrait beside the remark";
  EXPECT_TRUE(game::SoundIsPlaying("aud_eagle_fly_voc"));

  // Emptied so that the check after the reload counts only what the load itself says.
  bbt.clear();
  r.Reload();
  EXPECT_FALSE(eng::Exists(kEagle));
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  EXPECT_TRUE(bbt.calls().empty());
  r.OpenZoom("gzz_towngatesext_archext");
  EXPECT_EQ(r.Zoom(), "zz_archext");
}

TEST(Towngates, ALevelLeftDuringTheFlightPlaysItAgain) {
  Gates r;
  r.Enter(kRoom, "opn_towngatesext", {}, {}, false);
  r->Advance(1);
  r.Reload(false);
  // A flight cut off after one second leaves its event undone, so the next load starts the video
  // again. Settling then runs it to its end, where the event is recorded and the lock goes.
  EXPECT_TRUE(r.Until([] { return eng::Exists(kEagle) && eng::O(kEagle).video_playing(); }));
  EXPECT_FALSE(r.Done("opn_towngatesext"));
  r.Settle();
  EXPECT_TRUE(r.Done("opn_towngatesext"));
  EXPECT_FALSE(r.Locked());
}

// The bag opens the pick's place; the pick opens the way to the square and
// closes the arch for good, whether the bag came in this load or before it.
TEST(Towngates, TheArchGivesAnUndraggableBagAndThePickOpensTheSquareLiveAndReloaded) {
  // The second pass reloads between the bag and the pick, so the pick's place has to open from the
  // saved bag and not only from the press just made.
  for (bool reload_between : {false, true}) {
    SCOPED_TRACE(reload_between ? "bag before a reload" : "in one go");
    Gates r;
    // The last list is the `undo` one, as Warrior::Before names it: the arch's own two steps are
    // still to be played.
    r.Enter(kRoom, "get_bagext", {}, {"get_bagext", "use_pickext"});
    r.Give("inv_pickext");
    r.OpenZoom("gzz_towngatesext_archext");
    EXPECT_FALSE(r.On("gfx_archext_pickext_zone")) << "the pick's place opens with the bag";
    r.Press("gfx_archext_bagext");
    EXPECT_TRUE(r.InBar("inv_bagext"));
    EXPECT_FALSE(eng::O("inv_bagext").drag()) << "opened from the bar, never dragged";
    EXPECT_FALSE(eng::Exists("spr_towngatesext_bagext"));
    EXPECT_EQ(r.Zoom(), "zz_archext");
    if (reload_between) {
      r.Reload();
      // The pick comes from a place still to be played: given again.
      r.Give("inv_pickext");
      r.OpenZoom("gzz_towngatesext_archext");
    }
    // Set right before the pick is used, so the count of one covers that step alone.
    svtest::Spy glow("port", {"GrmEventLightOn"});
    ASSERT_TRUE(r.On("gfx_archext_pickext_zone"));
    r.Use("use_pickext", "inv_pickext");
    EXPECT_TRUE(r.Done("use_pickext"));
    EXPECT_FALSE(r.InBar("inv_pickext"));
    EXPECT_EQ(glow.count("GrmEventLightOn(grm_towngatesext_squareext_focus)"), 1u);
    // The same checks run twice. The first pass sees what live play left, and the reload at the
    // end of the body gives the second pass the state rebuilt from the save. The second pass
    // reloads as well, so the exit below is pressed in a freshly loaded room.
    for (int reload = 0; reload < 2; ++reload) {
      SCOPED_TRACE(reload ? "reloaded" : "live");
      EXPECT_EQ(eng::O("anm_archext_anm_archext").seq(), "use_pick");
      EXPECT_FALSE(eng::Exists("spr_towngatesext_arch"));
      EXPECT_TRUE(r.Visible("spr_towngatesext_arch_1") && r.Visible("spr_towngatesext_arch_2"));
      EXPECT_TRUE(r.On("grm_towngatesext_squareext"));
      EXPECT_EQ(r.Zoom(), "") << "the arch's last step closes it";
      EXPECT_FALSE(r.On("gzz_towngatesext_archext"));
      EXPECT_TRUE(r.InBar("inv_bagext"));
      EXPECT_FALSE(eng::O("inv_bagext").drag());
      r.Reload();
    }
    // The press must land on the exit itself, so nothing may lie over it, and the room shown must
    // then change.
    EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_towngatesext_squareext"), "grm_towngatesext_squareext");
    EXPECT_EQ(r.Shown(), "rm_squareext");
  }
}

TEST(Towngates, TheLoopholeWebFliesInWithTheSpindleAndTheSketchWaitsForTheStone) {
  Gates r;
  // The loophole's eight steps are all named as undone, and the test plays them in an order the
  // loophole allows, from the handle to the sketch.
  r.Enter(kRoom, "get_handleext", {}, {"get_handleext", "use_spindleext", "get_webext", "get_gumext", "get_spoonext",
                                       "use_awlext", "get_sparklingstoneext", "get_sketchext2"});
  r.OpenZoom("gzz_towngatesext_loopholeext");
  ASSERT_EQ(r.Zoom(), "zz_loopholeext");
  EXPECT_TRUE(r.On("gfx_loopholeext_spindleext_zone")) << "open from the start";
  r.Press("gfx_loopholeext_handleext");
  EXPECT_TRUE(r.InBar("inv_handleext"));
  EXPECT_TRUE(r.On("gfx_loopholeext_awlext_zone"));
  EXPECT_FALSE(eng::Exists("spr_towngatesext_handl"));

  r.Give("inv_spindleext");
  // One drag completes two events: the spindle's use and, with no press of its own, the taking of
  // the web.
  r.Use("use_spindleext", "inv_spindleext");
  EXPECT_TRUE(r.Done("use_spindleext"));
  EXPECT_TRUE(r.Done("get_webext")) << "the web comes without a click";
  EXPECT_TRUE(r.InBar("inv_webext"));
  EXPECT_FALSE(r.InBar("inv_spindleext"));
  EXPECT_FALSE(eng::Exists("anm_loopholeext_anm_loophole"));
  EXPECT_EQ(eng::O("anm_loopholeext_anm_cap").z(), 6);
  for (const char* o : {"spr_loopholeext_gumext", "spr_loopholeext_spoonext", "gfx_loopholeext_spoonext"})
    EXPECT_TRUE(r.On(o)) << o;
  r.Press("gfx_loopholeext_gumext");
  r.Press("gfx_loopholeext_spoonext");

  r.Give("inv_awlext");
  r.Use("use_awlext", "inv_awlext");
  // Each pass ends with a reload and the zoom-in opened again, so the second pass checks the saved
  // state and the code after the loop starts with the loophole open.
  for (int reload = 0; reload < 2; ++reload) {
    SCOPED_TRACE(reload ? "reloaded" : "live");
    EXPECT_EQ(eng::O("anm_loopholeext_anm_cap").seq(), "use_awl");
    EXPECT_TRUE(r.Visible("spr_loopholeext_sketchext2"));
    EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_loopholeext_sketchext2")) << "dead till the stone";
    EXPECT_TRUE(r.Visible("spr_towngatesext_cap_open") && !eng::Exists("spr_towngatesext_cap"));
    EXPECT_TRUE(r.InBar("inv_webext") && r.InBar("inv_gumext") && r.InBar("inv_spoonext"));
    EXPECT_FALSE(eng::Exists("spr_loopholeext_gumext_sh") || eng::Exists("spr_towngatesext_spoonext"));
    r.Reload();
    r.OpenZoom("gzz_towngatesext_loopholeext");
  }
  // Taking the stone frees the sketch: the hit test refused it in both passes above and takes it
  // now. The loophole stays open, as one pick-up is still left in it.
  r.Press("gfx_loopholeext_sparklingstoneext");
  EXPECT_TRUE(qvtest::Takes(r.engine(), "gfx_loopholeext_sketchext2"));
  EXPECT_EQ(r.Zoom(), "zz_loopholeext");
  r.Press("gfx_loopholeext_sketchext2");
  EXPECT_TRUE(r.InBar("inv_sketchext"));
  EXPECT_EQ(eng::O("anm_sketchext").frame(), 1) << "the collector counted the part";
  EXPECT_EQ(r.Zoom(), "") << "the last pick-up closes the loophole";
  EXPECT_FALSE(r.On("gzz_towngatesext_loopholeext"));
  // The gate must stay off after a load too, and the room's own small copies of the two items must
  // not come back.
  r.Reload();
  EXPECT_FALSE(r.On("gzz_towngatesext_loopholeext"));
  EXPECT_FALSE(eng::Exists("spr_towngatesext_sketchext2") || eng::Exists("spr_towngatesext_sparklingstoneext"));
}

TEST(Towngates, ResetAndSkipDoNothingOutsideTheWarrior) {
  Gates r;
  r.Enter(kRoom, "get_bagext");
  svtest::Spy spy("common_impl", {"MiniGameShow"});
  for (const char* gate : {"", "gzz_towngatesext_archext"}) {
    if (*gate) r.OpenZoom(gate);
    EXPECT_FALSE(qvtest::OffersResetOrSkip(r.engine())) << "the HUD offers neither";
    // No press reaches the room's dispatch here; asked all the same, it refuses.
    eng::Call(kRoom, "Reset");
    eng::Call(kRoom, "Skip");
    r.Settle();
    // The bag's event is the witness here: a reset or skip that went through to some step of the
    // room would leave it done or leave the lock on.
    EXPECT_FALSE(r.Done("get_bagext"));
    EXPECT_FALSE(r.Locked());
  }
}

}  // namespace

namespace {

const char* const kKeys[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh"};
constexpr const char* kWallpaper = "anm_wagonext_anm_click_wallpaper";

// The find as it lies in the wagon's zoom-in. Its copy in the room has the same key after
// "spr_towngatesext_".
std::string Find(const char* key) { return std::string("spr_wagonext_") + key; }

// The wagon with its door open, the saved finds `found` (none: the handle's
// empty board).
void EnterWagon(Gates& r, const std::vector<std::string>& found) {
  r.Enter(kRoom, "win_wagonext");
  // Made as an object from the start, so that a list with no finds is saved as {"find": {}} and
  // not as a null.
  eng::Json f = eng::Json::object();
  for (const std::string& k : found) f[k] = true;
  // Started and not done is a game in play. The record is written after the first entry and read
  // by the reload that follows, so the board comes up as a saved game would bring it.
  r.Progress()["win_wagonext"] = {{"done", 0}, {"start", 1}, {"state", {{"find", f}}}};
  r.Reload();
}

std::array<double, 3> Colour(int n) { return eng::O("txt_wagonext_task_" + std::to_string(n)).color(); }
// Colour parts are fractions of 255, so 230, 155, 57 comes to about 0.902, 0.608, 0.224.
const std::array<double, 3> kOpen = {230 / 255.0, 155 / 255.0, 57 / 255.0};
const std::array<double, 3> kFound = {135 / 255.0, 128 / 255.0, 119 / 255.0};

void ExpectColour(const std::array<double, 3>& got, const std::array<double, 3>& want, int n) {
  // Compared within a millionth, since the parts are results of division. The message gives the
  // task line, not the colour part.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 1e-6) << "line " << n;
}

TEST(TowngatesWagon, TheHandleStartsAnEmptyBoardAndTheTornWallpaperAndThreeFindsSurviveAReload) {
  Gates r;
  // No Give comes before the handle is used on the door, so it has to be in the bar through
  // get_handleext in this list.
  r.Enter(kRoom, "get_heartext1", {"get_bagext", "get_pawext", "get_handleext"});
  r.OpenZoom("gzz_towngatesext_wagonext");
  EXPECT_FALSE(r.On("gfx_wagonext_handleext_zone")) << "the door's place opens with the heart";
  r.Press("gfx_wagonext_heartext1");
  EXPECT_TRUE(r.InBar("inv_heartext"));
  EXPECT_EQ(eng::O("anm_heartext").frame(), 1) << "the collector counted the half";
  EXPECT_FALSE(eng::Exists("spr_wagonext_chain") || eng::Exists("spr_towngatesext_amulet"));
  EXPECT_TRUE(r.On("gfx_wagonext_handleext_zone"));
  // The panel counts as on show when the zoom-in's frame is its parent. Its existence alone says
  // nothing, so both are asked, and the existence first.
  EXPECT_FALSE(eng::Exists("spr_wagonext_win_wagonext_taskpanel") &&
               eng::O("spr_wagonext_win_wagonext_taskpanel").parent().name() == "int_frame_subroom_impl")
      << "no panel before the door";
  EXPECT_FALSE(qvtest::Takes(r.engine(), Find("aaa")));
  r.Use("use_handleext", "inv_handleext");
  // The empty board is in the save as soon as the handle has been used, before any find.
  EXPECT_EQ(r.Progress()["win_wagonext"]["state"], eng::Json::parse(R"({"find": {}})"));
  eng::Obj panel("spr_wagonext_win_wagonext_taskpanel");
  EXPECT_EQ(panel.parent().name(), "int_frame_subroom_impl");
  EXPECT_EQ(panel.x(), 0);
  EXPECT_EQ(panel.y(), 225);
  EXPECT_EQ(panel.alpha(), 1);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(eng::O("anm_wagonext_anm_door").seq(), "use_handle");

  // The wallpaper tears first; the find shows on top and then sparkles.
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  ASSERT_TRUE(qvtest::Takes(r.engine(), Find("ddd")));
  // No time is let pass after this press, so the checks below catch the tearing while it plays.
  // Settling then brings the end sequence and the find's own fading.
  qvtest::PressOn(r.engine(), Find("ddd"), 0);
  EXPECT_EQ(sfx.count("SoundSfx(aud_tear_paper2)"), 1u);
  EXPECT_TRUE(eng::O(kWallpaper).playing());
  EXPECT_EQ(eng::O(kWallpaper).seq(), "click_wallpaper");
  r.Settle();
  EXPECT_EQ(eng::O(kWallpaper).seq(), "click_wallpaper_end");
  EXPECT_EQ(eng::O(kWallpaper).frame(), 0);
  // The find was raised to the top for its sparkle and then faded out, and its copy in the room is
  // gone with it.
  EXPECT_EQ(eng::O(Find("ddd")).z(), 10);
  EXPECT_EQ(eng::O(Find("ddd")).alpha(), 0);
  EXPECT_FALSE(eng::Exists("spr_towngatesext_ddd"));
  for (const char* k : {"aaa", "eee"}) qvtest::PressOn(r.engine(), Find(k));
  // The finds were pressed as ddd, aaa, eee. The record holds a flag for each key and not the
  // order of finding.
  EXPECT_EQ(r.Progress()["win_wagonext"]["state"], eng::Json::parse(R"({"find": {"aaa": true, "ddd": true, "eee": true}})"));

  r.Reload();
  for (int n = 1; n <= 8; ++n) {
    const std::string k = kKeys[n - 1];
    const bool found = k == "aaa" || k == "ddd" || k == "eee";
    ExpectColour(Colour(n), found ? kFound : kOpen, n);
    EXPECT_EQ(r.Visible("spr_towngatesext_" + k), !found) << k;
  }
  EXPECT_EQ(eng::O(kWallpaper).seq(), "click_wallpaper_end");
  EXPECT_FALSE(eng::Exists("spr_wagonext_eee_sh"));
  r.OpenZoom("gzz_towngatesext_wagonext");
  EXPECT_EQ(eng::O("spr_wagonext_win_wagonext_taskpanel").parent().name(), "int_frame_subroom_impl");
  // The same split in the hit test: a key found before the load takes no press, and each of the
  // other five still does.
  for (const char* k : kKeys) {
    const bool found = std::string(k) == "aaa" || std::string(k) == "ddd" || std::string(k) == "eee";
    EXPECT_EQ(qvtest::Takes(r.engine(), Find(k)), !found) << k;
  }
  r.CloseZoom();
  EXPECT_FALSE(eng::O("spr_wagonext_win_wagonext_taskpanel").parent().name() == "int_frame_subroom_impl")
      << "the panel leaves with the zoom-in";
}

// The board fades in after the door under the lock: a press on a find
// then is refused, and the fade's end frees only its own hold.
TEST(TowngatesWagon, TheBoardFadesInUnderItsOwnLock) {
  Gates r;
  r.Enter(kRoom, "get_heartext1", {"get_bagext", "get_pawext", "get_handleext"});
  r.OpenZoom("gzz_towngatesext_wagonext");
  r.Press("gfx_wagonext_heartext1");
  // Dragged directly and not through Use, with false as the last argument, so that the test can
  // stop inside the fade.
  r.DragOn("inv_handleext", game::CommonImpl::Get()->hint.at("use_handleext").use_place, false);
  eng::Obj panel("spr_wagonext_win_wagonext_taskpanel");
  // Waits for both the event and the panel's move into the frame, since the fade is looked at from
  // that moment on.
  ASSERT_TRUE(r.Until([&] { return r.Done("use_handleext") && panel.parent().name() == "int_frame_subroom_impl"; }));
  r->Advance(0.1);
  // An ASSERT, since the checks of the lock below mean nothing once the fade is over.
  ASSERT_LT(panel.alpha(), 1) << "still fading in";
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(qvtest::Takes(r.engine(), Find("aaa")));
  r.Settle();
  EXPECT_EQ(panel.alpha(), 1);
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(qvtest::Takes(r.engine(), Find("aaa")));
}

// The eighth find, whichever it is: both events at 0.3 s, the close and the
// dialog at 0.9 s, and the dialog's close flies the pick in and opens the
// wagon again on the box.
TEST(TowngatesWagon, TheEighthFindWinsOnceAndTheDialogsCloseGivesThePickAndReopensTheWagon) {
  // "hhh" is a plain find, while "ddd" first tears the wallpaper. Both ways to the win have to
  // keep the same times.
  for (const char* last : {"hhh", "ddd"}) {
    SCOPED_TRACE(std::string("winning ") + last);
    Gates r;
    std::vector<std::string> found;
    for (const char* k : kKeys)
      if (std::string(k) != last) found.push_back(k);
    EnterWagon(r, found);
    r.OpenZoom("gzz_towngatesext_wagonext");
    ASSERT_TRUE(qvtest::Takes(r.engine(), Find(last)));
    qvtest::PressOn(r.engine(), Find(last), 0);
    EXPECT_TRUE(r.Locked());
    // The clock from the press: at 0.25 s nothing is won yet. At 0.35 s both events are done, with
    // the lock on and the wagon still open. At 0.95 s the lock is off, but the pick is not in the
    // bar, as it waits for the dialog.
    r->Advance(0.25);
    EXPECT_FALSE(r.Done("win_wagonext"));
    r->Advance(0.1);
    EXPECT_TRUE(r.Done("win_wagonext") && r.Done("get_pickext"));
    EXPECT_TRUE(r.Locked());
    EXPECT_EQ(r.Zoom(), "zz_wagonext");
    r->Advance(0.6);
    EXPECT_FALSE(r.Locked());
    EXPECT_FALSE(eng::Exists("gfx_wagonext_pickext"));
    EXPECT_FALSE(r.InBar("inv_pickext"));
    r.Settle();
    EXPECT_EQ(r.Zoom(), "");
    const eng::Json& f = r.Progress()["win_wagonext"]["state"]["find"];
    // Holds whether the winning key is missing from the record (7 - 0) or stored as false (8 - 1).
    // The next line refuses the remaining case, a stored true.
    EXPECT_EQ(f.size() - f.count(last), 7u);
    EXPECT_FALSE(f.value(last, false)) << "the winning key stays unfound";
    // Closing the dialog is what gives the pick and opens the wagon again, so the room's hook must
    // be in place before the press.
    ASSERT_TRUE(game::CommonImpl::Get()->DialogHo_Hide_Custom);
    EXPECT_EQ(qvtest::PressOn(r.engine(), "spr_int_dialog_ho"), "spr_int_dialog_ho") << "the won picture closes it";
    EXPECT_TRUE(r.InBar("inv_pickext"));
    EXPECT_EQ(r.Zoom(), "zz_wagonext") << "the wagon opens again from its gate";
    EXPECT_TRUE(r.On("gfx_wagonext_foxext_zone") && r.On("gfx_wagonext_dryadext_zone"));
    EXPECT_FALSE(r.Visible("spr_wagonext_win_wagonext_taskpanel"));
    EXPECT_FALSE(eng::O("obj_wagonext_win_wagonext_root").active());
    EXPECT_FALSE(eng::Exists("gfx_wagonext_win_wagonext_zone"));
    EXPECT_FALSE(r.Locked());
    // After the load the win must hold without the dialog: the pick is in the bar, the panel stays
    // away and none of the eight finds takes a press.
    r.Reload();
    EXPECT_TRUE(r.InBar("inv_pickext"));
    r.OpenZoom("gzz_towngatesext_wagonext");
    EXPECT_TRUE(r.On("gfx_wagonext_foxext_zone"));
    EXPECT_FALSE(r.Visible("spr_wagonext_win_wagonext_taskpanel"));
    for (const char* k : kKeys) EXPECT_FALSE(qvtest::Takes(r.engine(), Find(k))) << k;
  }
}

TEST(TowngatesWagon, TheHintPointsOnlyAtFindsLeftEachInTurn) {
  Gates r;
  // Five of the eight are found, which leaves ddd, ggg and hhh for the hint to point at.
  EnterWagon(r, {"aaa", "bbb", "ccc", "eee", "fff"});
  r.OpenZoom("gzz_towngatesext_wagonext");
  svtest::Spy hint("common_impl", {"HintShowAnm"});
  const auto& rec = game::CommonImpl::Get()->hint.at("win_wagonext");
  ASSERT_TRUE(rec.customhint);
  std::map<std::string, int> seen;
  // Sixty hints over three finds make 20 each when spread evenly. The check below asks for more
  // than 5, which leaves room for an uneven choice. The spy is cleared each time, so every call
  // must show exactly one hint.
  for (int i = 0; i < 60; ++i) {
    hint.clear();
    rec.customhint();
    ASSERT_EQ(hint.calls().size(), 1u);
    ++seen[hint.calls()[0]];
  }
  // Must come before the loop below: indexing the map with a hint never shown would add it with a
  // count of 0 and change the size.
  EXPECT_EQ(seen.size(), 3u);
  for (const char* k : {"ddd", "ggg", "hhh"}) EXPECT_GT(seen["HintShowAnm(" + Find(k) + ")"], 5) << k;
}

TEST(TowngatesWagon, ADamagedSavedBoardStartsAfreshWithATraceAndAGoodOneIsTaken) {
  struct Case {
    const char* state;
    std::vector<std::string> found;  // empty with `bad`
    bool bad;
  };
  // A good board is an object under "find" whose keys are among the eight and whose values are
  // booleans; a false is allowed and means not found. A 1, an unknown key, an array, a wrong outer
  // key or a bare string makes it damaged. So do eight finds, since the winning key is not saved
  // as found and a real record stops at seven.
  const Case cases[] = {
      {R"({"find": {"aaa": false, "bbb": true}})", {"bbb"}, false},
      {R"({"find": {}})", {}, false},
      {R"({"find": {"aaa": 1}})", {}, true},
      {R"({"find": {"zzz": true}})", {}, true},
      {R"({"find": ["aaa"]})", {}, true},
      {R"({"found": {}})", {}, true},
      {R"("aaa")", {}, true},
      {R"({"find": {"aaa": true, "bbb": true, "ccc": true, "ddd": true, "eee": true, "fff": true, "ggg": true, "hhh": true}})",
       {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Gates r;
    // Written before the first load, so that Enter itself reads the record. The lambda holds
    // references to `r` and `c`, which both live until the end of the pass.
    r.before_load = [&r, &c] {
      r.Progress()["win_wagonext"] = {{"done", 0}, {"start", 1}, {"state", eng::Json::parse(c.state)}};
    };
    r.Enter(kRoom, "win_wagonext");
    // Checked in both directions: the trace must appear for a damaged board and must not for a
    // good one.
    EXPECT_EQ(r.Lines("saved state of wagonext (win_wagonext) is damaged"), c.bad);
    r.OpenZoom("gzz_towngatesext_wagonext");
    // A damaged board has an empty `found`, so all eight finds must take a press again.
    for (const char* k : kKeys) {
      const bool found = std::find(c.found.begin(), c.found.end(), k) != c.found.end();
      EXPECT_EQ(qvtest::Takes(r.engine(), Find(k)), !found) << k;
    }
  }
}

TEST(TowngatesWagon, TheSecondFigurineOpensTheBoxInEitherOrder) {
  for (bool fox_first : {true, false}) {
    SCOPED_TRACE(fox_first ? "fox first" : "dryad first");
    Gates r;
    // The two figurines count as already taken and their uses as undone. The items themselves are
    // given by hand below.
    r.Enter(kRoom, "use_foxext", {"get_foxext", "get_dryadext"}, {"use_foxext", "use_dryadext"});
    r.Give("inv_foxext");
    r.Give("inv_dryadext");
    r.OpenZoom("gzz_towngatesext_wagonext");
    // Each pair is an event and the item it uses. Swapping the pairs changes only the order of
    // play, while the final state checked below is the same.
    std::pair<std::string, std::string> first{"use_foxext", "inv_foxext"}, second{"use_dryadext", "inv_dryadext"};
    if (!fox_first) std::swap(first, second);
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    r.Use(first.first, first.second);
    EXPECT_EQ(sfx.count("SoundSfx(aud_opn_wagonchestext)"), 0u);
    // Sequence and frame are joined into one string, so the check fails only when both match, the
    // cover's opening standing at frame 999. The same sequence at another frame is allowed.
    EXPECT_NE(eng::O("anm_wagonext_anm_box").seq() + std::to_string(eng::O("anm_wagonext_anm_box").frame()),
              "open_cover999");
    EXPECT_FALSE(r.On("spr_wagonext_codeext"));
    // The fox moves the box's "dog" object and the dryad its "girl" object, so the one to look at
    // depends on which went first.
    EXPECT_EQ(eng::O(fox_first ? "anm_wagonext_anm_box_dog" : "anm_wagonext_anm_box_girl").z(), 6);
    r.Use(second.first, second.second);
    EXPECT_EQ(sfx.count("SoundSfx(aud_opn_wagonchestext)"), 1u);
    // Live first, then rebuilt from the save. The second pass also ends with the wagon open, ready
    // for the three pick-ups below.
    for (int reload = 0; reload < 2; ++reload) {
      SCOPED_TRACE(reload ? "reloaded" : "live");
      EXPECT_EQ(eng::O("anm_wagonext_anm_box").seq(), "open_cover");
      EXPECT_EQ(eng::O("anm_wagonext_anm_box_dog").seq(), "use_figurine_dog");
      EXPECT_EQ(eng::O("anm_wagonext_anm_box_girl").seq(), "use_figurine_girl");
      for (const char* o : {"spr_wagonext_codeext", "spr_wagonext_clayext", "spr_wagonext_gryphonpicext"})
        EXPECT_TRUE(r.On(o)) << o;
      r.Reload();
      r.OpenZoom("gzz_towngatesext_wagonext");
    }
    for (const char* item : {"codeext", "clayext", "gryphonpicext"}) r.Press(std::string("gfx_wagonext_") + item);
    EXPECT_TRUE(r.InBar("inv_codeext") && r.InBar("inv_clayext") && r.InBar("inv_gryphonpicext"));
    EXPECT_EQ(r.Zoom(), "") << "the wagon's last step closes it";
    EXPECT_FALSE(r.On("gzz_towngatesext_wagonext"));
  }
}

}  // namespace

namespace {

using game::SwapBoard;

// Names a place on the board, from 1 to 8, and not the symbol lying there. The symbols are the
// sprites "spr_warriorext_symbol_" with their own number, and they move from slot to slot.
std::string Slot(int i) { return "obj_warriorext_symbol_" + std::to_string(i); }
// Looks the room up by name on every call, so a test that reloads does not keep hold of an earlier
// room.
game::RmTowngatesext& Towngates() { return *dynamic_cast<game::RmTowngatesext*>(eng::Mod(kRoom)); }

// Lit objects by number: the glows of the symbols, the ovals, the chain halves.
std::vector<int> Lit(const char* prefix, int n) {
  // A symbol's glow is its own sprite with a "b" at the end, so symbol 4 glows through
  // "spr_warriorext_symbol_4b"; ovals and chain halves take no ending. Only an alpha above 0.99
  // counts as lit, so a light halfway through a fade is left out. The numbers come out in rising
  // order, ready to compare with a written list.
  std::vector<int> out;
  for (int i = 1; i <= n; ++i)
    if (eng::O(prefix + std::to_string(i) + (std::string(prefix) == "spr_warriorext_symbol_" ? "b" : "")).alpha() > 0.99)
      out.push_back(i);
  return out;
}

TEST(WarriorSwap, TheLightsFollowTheBoard) {
  struct Case {
    SwapBoard b;
    std::vector<int> glow_slots, ovals, chains;
  };
  // A glow does not need a symbol on the slot of its own number. In the third board, 3 lies in
  // slot 2 and 2 in slot 3, yet all eight slots glow, and only the dark ovals 1 and 3 and the dark
  // chain halves show that it is not solved.
  const Case cases[] = {
      {game::kSwapBegin, {}, {}, {}},
      {{{3, 8, 7, 4, 2, 6, 5, 1}}, {4, 6}, {}, {6, 8, 9}},
      {{{1, 3, 2, 4, 5, 6, 7, 8}}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 4, 5, 6}, {1, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
      {{{2, 1, 3, 4, 6, 5, 8, 7}}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 3, 4, 6}, {1, 2, 4, 5, 6, 7, 8, 11, 12}},
      {{{5, 2, 3, 8, 1, 6, 7, 4}}, {2, 3, 6, 7}, {2, 5}, {2, 3, 4, 5, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    const game::SwapLights l = game::LightsOf(c.b);
    // The lights are arrays counted from 0, while the expected lists use the numbers in the object
    // names, so glow[3] becomes 4.
    std::vector<int> g, o, ch;
    for (int i = 0; i < 8; ++i) if (l.glow[size_t(i)]) g.push_back(i + 1);
    for (int i = 0; i < 6; ++i) if (l.oval[size_t(i)]) o.push_back(i + 1);
    for (int i = 0; i < 12; ++i) if (l.chain[size_t(i)]) ch.push_back(i + 1);
    EXPECT_EQ(g, c.glow_slots) << eng::Json(c.b.board).dump();
    EXPECT_EQ(o, c.ovals) << eng::Json(c.b.board).dump();
    EXPECT_EQ(ch, c.chains) << eng::Json(c.b.board).dump();
  }
}

TEST(WarriorSwap, OnlyAPermutationOfTheEightIsTakenFromTheRecord) {
  EXPECT_EQ(game::ReadBoard(eng::Json::parse("[3,8,7,6,2,4,5,1]")), game::kSwapBegin);
  // Each text breaks one rule: a number twice, one below the range, one above it, too few, too
  // many, a fraction, a string among the numbers, and two values that are no array at all.
  for (const char* bad : {"[1,2,3,4,5,6,7,7]", "[0,1,2,3,4,5,6,7]", "[1,2,3,4,5,6,7,9]", "[1,2,3,4,5,6,7]",
                          "[1,2,3,4,5,6,7,8,1]", "[1,2,3,4,5,6,7,8.5]", "[1,2,3,4,5,6,7,\"8\"]", "{\"a\":1}", "8"})
    EXPECT_FALSE(game::ReadBoard(eng::Json::parse(bad)).has_value()) << bad;
}

// Adds the warrior's zoom-in and its swap game to the gate helpers. Before stops ahead of a named
// step, with the zoom-in open; OpenSwap goes on to the overlay, where the slots can be pressed.
struct Warrior : Gates {
  // The warrior with everything before the ring done and the ring in the bar.
  void Before(const std::string& upto, const std::vector<std::string>& undo = {}) {
    Enter(kRoom, upto, {}, undo);
    OpenZoom("gzz_towngatesext_warriorext");
  }
  // The ring used before the load: the swap opened from its zone.
  void OpenSwap() {
    Enter(kRoom, "win_warriorext");
    OpenZoom("gzz_towngatesext_warriorext");
    qvtest::PressOn(engine(), "gfx_warriorext_win_warriorext_zone");
  }
  void Ring() {
    Give("inv_ringext");
    Use("use_ringext", "inv_ringext");
  }
  // The first press selects and the second swaps. No slot may be selected beforehand, since a
  // press on the selected slot puts it down and any other would swap at once.
  void Swap(int a, int b) {
    qvtest::PressOn(engine(), Slot(a));
    qvtest::PressOn(engine(), Slot(b));
  }
  // Null in a room loaded with the game already won, so it is to be followed only while the swap
  // is still to be played.
  game::WarriorSwap* Game() { return Towngates().warrior(); }
  // A record with no saved board gives a null value in place of an exception.
  eng::Json Saved() { return Progress()["win_warriorext"].value("state", eng::Json()); }
};

// A board saved solved, its win cut short by a quit: the swap wins as it
// shows, with no swap to wait for.
TEST(WarriorSwap, ABoardSavedSolvedWinsAsItShows) {
  Warrior r;
  // Started, not done and already in the order 1 to 8. Nothing below presses a slot, so the win
  // has to come from the opening alone.
  r.before_load = [&r] { r.Progress()["win_warriorext"] = {{"done", 0}, {"start", 1}, {"state", {1, 2, 3, 4, 5, 6, 7, 8}}}; };
  r.OpenSwap();
  r.Settle();
  EXPECT_TRUE(r.Done("win_warriorext"));
  EXPECT_FALSE(r.Locked());
}

TEST(WarriorSwap, TheRingOpensTheSwapAndASwapLightsFadesSoundsOnceAndSaves) {
  Warrior r;
  r.Before("use_ringext");
  ASSERT_TRUE(r.Game() && r.Game()->built()) << "built at the zoom-in's first opening, before the ring";
  EXPECT_TRUE(Lit("spr_warriorext_symbol_", 8).empty());
  EXPECT_FALSE(r.Progress()["win_warriorext"].value("start", 0) == 1);
  r.Ring();
  EXPECT_EQ(eng::O("anm_warriorext_anm_cover").seq(), "use_ring");
  EXPECT_TRUE(r.Visible("spr_towngatesext_ring_l") && r.Visible("spr_towngatesext_ring_r"));
  EXPECT_TRUE(eng::O("obj_warriorext_win_warriorext_zoom").input()) << "the overlay opens by itself";
  EXPECT_EQ(r.Progress()["win_warriorext"].value("start", 0), 1) << "the overlay announced the game";
  for (int i = 1; i <= 8; ++i) ASSERT_TRUE(qvtest::Takes(r.engine(), Slot(i))) << i;

  svtest::Spy sfx("common_impl", {"SoundSfx"});
  // The begin board 3 8 7 6 2 4 5 1 has 6 in slot 4 and 4 in slot 6. The swap sends both home,
  // which gives 3 8 7 4 2 6 5 1 and lights just those two symbols.
  r.Swap(4, 6);
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_clk10)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_clk11)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_menter1)"), 1u);
  EXPECT_EQ(Lit("spr_warriorext_symbol_", 8), (std::vector<int>{4, 6}));
  EXPECT_TRUE(Lit("spr_warriorext_lightoval_", 6).empty());
  EXPECT_EQ(Lit("spr_warriorext_lightchain_", 12), (std::vector<int>{6, 8, 9}));
  EXPECT_EQ(r.Saved(), eng::Json::parse("[3,8,7,4,2,6,5,1]"));
  // The sprite itself has moved: symbol 4 now stands where slot 4 is, not only in the saved list.
  EXPECT_EQ(eng::O("spr_warriorext_symbol_4").x(), eng::O(Slot(4)).x());

  // A selection outlives the overlay's closing.
  qvtest::PressOn(r.engine(), Slot(2));
  EXPECT_EQ(r.Game()->chosen(), 2);
  // A press on the board beside the slots, here on an oval, closes the overlay. Slot 2 has to be
  // still selected when it opens again.
  qvtest::PressOn(r.engine(), "spr_warriorext_lightoval_1");
  EXPECT_FALSE(eng::O("obj_warriorext_win_warriorext_zoom").input());
  qvtest::PressOn(r.engine(), "gfx_warriorext_win_warriorext_zone");
  EXPECT_TRUE(eng::O("obj_warriorext_win_warriorext_zoom").input());
  EXPECT_EQ(r.Game()->chosen(), 2);
  sfx.clear();
  qvtest::PressOn(r.engine(), Slot(2));
  EXPECT_EQ(r.Game()->chosen(), 0) << "a second press puts the selection down";
  EXPECT_TRUE(sfx.calls().empty() || sfx.count("SoundSfx(aud_mmg_clk10)") == 0);

  r.Reload();
  r.OpenZoom("gzz_towngatesext_warriorext");
  EXPECT_EQ(Lit("spr_warriorext_symbol_", 8), (std::vector<int>{4, 6})) << "the saved board, lit at once";
}

TEST(WarriorSwap, TheSolvingSwapSavesNothingAndTheWinOpensTheCoverOnce) {
  Warrior r;
  r.Enter(kRoom, "win_warriorext");
  // One swap away from the win: only slots 2 and 3 have to change places.
  r.Progress()["win_warriorext"] = {{"done", 0}, {"start", 1}, {"state", eng::Json::parse("[1,3,2,4,5,6,7,8]")}};
  r.Reload();
  r.OpenZoom("gzz_towngatesext_warriorext");
  EXPECT_EQ(Lit("spr_warriorext_symbol_", 8).size(), 8u);
  EXPECT_EQ(Lit("spr_warriorext_lightoval_", 6), (std::vector<int>{2, 4, 5, 6}));
  qvtest::PressOn(r.engine(), "gfx_warriorext_win_warriorext_zone");
  ASSERT_TRUE(eng::O("obj_warriorext_win_warriorext_zoom").input());
  svtest::Spy hud("common_impl", {"SoundSfx"});
  // Neither press lets time pass, so 0.6 s later the win is under way and has not finished.
  qvtest::PressOn(r.engine(), Slot(2), 0);
  qvtest::PressOn(r.engine(), Slot(3), 0);
  r->Advance(0.6);
  // The record keeps the last unsolved board, and the win is kept as the event's own done mark.
  EXPECT_EQ(r.Saved(), eng::Json::parse("[1,3,2,4,5,6,7,8]")) << "the solving swap writes nothing";
  EXPECT_TRUE(r.Locked()) << "the win holds the input";
  // During the win the skip button must not take a press, and a debug step is asked for as well.
  // The sounds counted after settling show that neither brought a second win.
  EXPECT_NE(qvtest::PressOn(r.engine(), "obj_int_button_skip_button", 0), "obj_int_button_skip_button");
  eng::Call("zz_warriorext", "SmartScreenShotStep");
  r.Settle();
  EXPECT_EQ(hud.count("SoundSfx(reserved/aud_mmg_win)"), 1u);
  EXPECT_EQ(hud.count("SoundSfx(aud_opn_rune_box)"), 1u) << "one win";
  EXPECT_TRUE(r.Done("win_warriorext"));
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(eng::O("obj_warriorext_win_warriorext_zoom").input());
  EXPECT_FALSE(eng::Exists("gfx_warriorext_win_warriorext_zone"));
  EXPECT_EQ(eng::O("anm_warriorext_anm_cover").seq(), "open_cover");
  EXPECT_TRUE(r.On("spr_warriorext_bladeext") && r.On("spr_warriorext_crystalskullext"));
  EXPECT_TRUE(r.Visible("spr_towngatesext_handleft_open") && !eng::Exists("spr_towngatesext_ring_l"));
  // Winning closes the overlay but not the zoom-in, because the blade and the skull still have to
  // be taken from the opened cover.
  EXPECT_EQ(r.Zoom(), "zz_warriorext");
  r.Press("gfx_warriorext_bladeext");
  r.Press("gfx_warriorext_crystalskullext");
  EXPECT_TRUE(r.InBar("inv_bladeext") && r.InBar("inv_crystalskullext"));
  EXPECT_EQ(r.Zoom(), "") << "the seventh step closes the warrior";
  r.Reload();
  EXPECT_FALSE(r.On("gzz_towngatesext_warriorext"));
  EXPECT_EQ(eng::O("anm_warriorext_anm_cover").seq(), "open_cover");
  EXPECT_FALSE(Towngates().warrior()) << "never built once won";
}

// The HUD offers its reset and skip only over the swap's open overlay,
// and they reach the swap there.
TEST(WarriorSwap, ResetAndSkipReachOnlyAPlayableSwap) {
  // Of the five places only AfterRing has a started game under an open overlay. The others are the
  // room itself, another zoom-in, the warrior before its ring, and the warrior after the win.
  enum Where { Room, Arch, BeforeRing, AfterRing, WonAtLoad };
  for (Where w : {Room, Arch, BeforeRing, AfterRing, WonAtLoad}) {
    SCOPED_TRACE(int(w));
    Warrior r;
    // The arch, finished by the pick, keeps its gate only until then.
    r.Enter(kRoom, w == WonAtLoad ? "get_bladeext"
                   : w == AfterRing ? "win_warriorext"
                   : w == Arch      ? "use_pickext"
                                    : "use_ringext");
    // The same board, one swap from solved, goes into every case. It differs from the begin board,
    // so a reset that gets through can be seen in the save.
    r.Progress()["win_warriorext"]["state"] = eng::Json::parse("[1,3,2,4,5,6,7,8]");
    r.Reload();
    if (w == Arch) r.OpenZoom("gzz_towngatesext_archext");
    if (w == BeforeRing || w == AfterRing || w == WonAtLoad) r.OpenZoom("gzz_towngatesext_warriorext");
    if (w == AfterRing) qvtest::PressOn(r.engine(), "gfx_warriorext_win_warriorext_zone");
    const bool offered = w == AfterRing;
    EXPECT_EQ(qvtest::Takes(r.engine(), "obj_int_button_reset"), offered);
    EXPECT_EQ(qvtest::Takes(r.engine(), "obj_int_button_skip_button"), offered);
    if (!offered) continue;
    // No time is let pass, so the lock can be seen while the symbols fade. Once settled, the save
    // holds the begin board, and the skip then wins from there.
    ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset");
    EXPECT_TRUE(r.Locked());
    r.Settle();
    EXPECT_EQ(r.Saved(), eng::Json::parse("[3,8,7,6,2,4,5,1]"));
    ASSERT_EQ(qvtest::PressSkip(r.engine()), "obj_int_button_skip_button");
    r.Settle();
    EXPECT_TRUE(r.Done("win_warriorext"));
    EXPECT_FALSE(r.Locked());
  }
}

// The info button shows the swap's rules, not their id.
TEST(WarriorSwap, TheInfoButtonShowsTheRules) {
  Warrior r;
  r.OpenSwap();
  ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_info"), "obj_int_button_info");
  // Takes the text as displayed. It must differ from the id and contain the word "swap", which
  // leaves the rest of the wording free to change.
  const std::string shown = eng::O("txt_int_dialog").shown();
  EXPECT_NE(shown, "ifo_warriorext");
  EXPECT_NE(shown.find("swap"), std::string::npos) << shown;
}

// A console step asked for while the last one waits still counts: the
// waiting step plays the swap of the latest count.
TEST(WarriorSwap, AConsoleStepAskedForWhileOneWaitsCounts) {
  Warrior r;
  r.OpenSwap();
  // Both calls come with no time between them. The first waits, the second raises the count to 2,
  // and then a single swap is played, the one for step 2. Slots 3 and 7 change places, so 3 8 7 6
  // 2 4 5 1 becomes 3 8 5 6 2 4 7 1, and the pair of step 1 is left out.
  eng::Call("zz_warriorext", "SmartScreenShotStep");
  eng::Call("zz_warriorext", "SmartScreenShotStep");
  r.Settle();
  EXPECT_FALSE(r.Lines("1 step autogame"));
  EXPECT_TRUE(r.Lines("2 step autogame"));
  EXPECT_EQ(r.Saved(), eng::Json::parse("[3,8,5,6,2,4,7,1]")) << "the second pair, slots 3 and 7";
  eng::Call("zz_warriorext", "SmartScreenShotStep");
  r.Settle();
  EXPECT_TRUE(r.Lines("3 step autogame"));
}

TEST(WarriorSwap, AResetFadesEverySymbolAndSavesTwice) {
  Warrior r;
  r.OpenSwap();
  // A slot is selected first, so that the check at the end can show the reset putting the
  // selection down.
  qvtest::PressOn(r.engine(), Slot(3), 0);
  ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset");
  EXPECT_EQ(r.Saved(), eng::Json::parse("[3,8,7,6,2,4,5,1]")) << "saved at once";
  // The first save is wiped by hand, so the board found after settling can only come from a second
  // one.
  r.Progress()["win_warriorext"]["state"] = nullptr;
  r->Advance(0.2);
  // At 0.2 s every symbol must be partly faded, including those that already lie where the begin
  // board has them.
  for (int s = 1; s <= 8; ++s) EXPECT_LT(eng::O("spr_warriorext_symbol_" + std::to_string(s)).alpha(), 1) << s;
  r.Settle();
  EXPECT_EQ(r.Saved(), eng::Json::parse("[3,8,7,6,2,4,5,1]")) << "and again at its end";
  EXPECT_EQ(r.Game()->chosen(), 0);
  for (int s = 1; s <= 8; ++s) EXPECT_EQ(eng::O("spr_warriorext_symbol_" + std::to_string(s)).alpha(), 1) << s;
}

TEST(WarriorSwap, ADebugStepDuringASwapIsDroppedAndTheScriptThenSolvesFromTheBegin) {
  Warrior r;
  r.OpenSwap();
  // The two presses leave the swap still moving when the debug step is asked for. A dropped step
  // is not counted either, so the next one accepted is traced as step 1.
  qvtest::PressOn(r.engine(), Slot(1), 0);
  qvtest::PressOn(r.engine(), Slot(2), 0);
  eng::Call("zz_warriorext", "SmartScreenShotStep");
  r.Settle();
  EXPECT_EQ(r.Saved(), eng::Json::parse("[8,3,7,6,2,4,5,1]")) << "only the player's swap";
  EXPECT_FALSE(r.Lines("step autogame"));
  // Swapping the same two slots again undoes the player's swap. The script's pairs are fixed for
  // the begin board, so it has to start from there.
  qvtest::PressOn(r.engine(), Slot(1));
  qvtest::PressOn(r.engine(), Slot(2));
  ASSERT_EQ(r.Saved(), eng::Json::parse("[3,8,7,6,2,4,5,1]"));
  // Six swaps solve the begin board: the symbols in slots 1, 3, 7, 5, 2 and 8 form one ring, which
  // takes five, and slots 4 and 6 take one more. The seventh call finds the game won and leaves no
  // trace.
  for (int n = 1; n <= 7; ++n) {
    eng::Call("zz_warriorext", "SmartScreenShotStep");
    r.Settle();
  }
  EXPECT_TRUE(r.Lines("1 step autogame") && r.Lines("6 step autogame"));
  EXPECT_FALSE(r.Lines("7 step autogame"));
  EXPECT_TRUE(r.Done("win_warriorext"));
}

}  // namespace
