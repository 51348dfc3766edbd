/*
 * Drives the extras screen of the menu level in a simulated engine and checks what is shown, heard
 * and saved. A test builds a MenuEnv, and ToExtras starts the menu level, waits for the fades and
 * enters rm_extra. Clicks or direct calls then change the screen, and Advance moves the clock.
 * Checks read scene objects by name, the save record, the engine trace and the platform log. The
 * order of click, wait and check matters, because several checks look at the screen in the middle
 * of a fade or a door move.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/menu/rm_extra.h"
#include "game/shared/common/common.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using game::Json;
using game::RmExtra;
using menutest::MenuEnv;

// Runs the clock until the room switch is over. A new screen is checked after this, since its
// entry effects and its input belong to the time after the fade.
void Settled(MenuEnv& env) {
  env.Until([] { return !game::Room::Get()->switching(); });
}

// The menu level as a game returns to it, then the extras; `before` runs
// between the screens' Init and the extras' first entry. The record's `keys`
// are there when the menu level starts.
void ToExtras(MenuEnv& env, const std::function<void()>& before = {}, const Json& keys = Json::object()) {
  env.Start("menu", "game");
  Settled(env);
  if (!keys.empty()) {
    // The record exists after the first start, so the keys go in now and the menu level starts a
    // second time to read them. The short Advance gives the requested switch time to begin before
    // Settled looks at it.
    env.save().update(keys);
    game::Common::Get()->LevelSwitch("menu", eng::Value("game"));
    env.Advance(0.1);
    Settled(env);
  }
  if (before) before();
  game::Common::Get()->GotoRoom("rm_extra");
  Settled(env);
  // A failed ASSERT leaves this helper and not the test that called it, so the test's own checks
  // still run afterwards.
  ASSERT_EQ(env.Shown(), "rm_extra");
}

// The wait covers the section's fade, in which rm_extra takes no input, so a caller can click
// inside the section right after.
void Open(MenuEnv& env, const std::string& button) {
  env.Click("spr_extra_button_" + button);
  env.Advance(0.5);
}

std::string Counter(const std::string& section) { return eng::O("txt_extra_" + section + "_counter").text(); }

bool BoxShown() {
  // A window may exist with its visible flag set while it hangs on no parent. The parent check
  // keeps such a detached window from counting as shown.
  eng::Obj w("wnd_dialog_common");
  return w.exists() && w.parent().exists() && w.visible();
}

std::string BoxType() {
  // With no dialog table or no box the answer is an empty string, the same as for a box that is
  // not on screen. Comparing with an empty string therefore means that no box is open.
  auto* t = game::DialogTable::Get();
  auto* box = t ? t->As<game::MessageBox>("common") : nullptr;
  return box && BoxShown() ? box->current : "";
}

const std::string kContent = game::kExtraContent;

// Paging is cyclic: one step left from 1 of 14 gives 14, and three steps right from 1 of 3 give 1
// again. The hidden object case also checks that the place is saved and read back.
TEST(Extras, GalleriesAndListsWrapAroundAndTheListsKeepTheirPlace) {
  struct Case {
    const char* what;
    const char* button;  // main button of the section
    const char* section;
    int saved_ho;        // extra_ho_current before the menu starts, 0 for none
    std::vector<int> steps;
    const char* counter;
    int picture;
  };
  const Case cases[] = {
      {"art 14 to 1", "art", "art", 0, {-1, 1}, "1/14", 1},
      {"art 1 to 14", "art", "art", 0, {-1}, "14/14", 14},
      {"screensaver 3 to 1", "screensaver", "screensaver", 0, {1, 1, 1}, "1/3", 1},
      {"ho 13 to 1", "ho", "ho", 13, {1}, "1/13", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuEnv env;
    // A saved_ho of 0 becomes an empty object, and ToExtras then skips its second level start.
    ToExtras(env, {}, c.saved_ho ? Json{{"extra_ho_current", c.saved_ho}} : Json::object());
    Open(env, c.button);
    const std::string arrows = std::string("spr_extra_button_") + c.section + "_arrow_";
    for (int step : c.steps) {
      env.Click(arrows + (step > 0 ? "right" : "left"));
      // A click while the pictures fade is not received.
      env.Advance(0.1);
      // This click comes 0.1 s into the change and must be lost. The first case goes 1, 14, 1; if
      // the click were taken, each round would move one further and the counter would end at 3/14.
      // The 0.3 s after it let the fade end before the next step.
      env.Click(arrows + "right");
      env.Advance(0.3);
    }
    EXPECT_EQ(Counter(c.section), c.counter);
    const std::string pic = std::string("spr_extra_") + c.section + "_" + std::to_string(c.picture);
    EXPECT_EQ(eng::O(pic).alpha(), 1);
    // The name prefix matches the backdrop too, so one visible picture gives 2. A count of 3 would
    // mean that the old picture stayed on screen after the change.
    int shown = 0;
    for (const eng::Obj& child : eng::O(std::string("obj_extra_") + c.section).children())
      if (child.name().rfind(std::string("spr_extra_") + c.section + "_", 0) == 0 && child.alpha() > 0) ++shown;
    EXPECT_EQ(shown, 2) << "the shown picture and the backdrop";
    if (std::string(c.section) == "ho") {
      EXPECT_EQ(env.save()["extra_ho_current"], 1);
      // Paging has written the new place to the record. A fresh start of the menu level must read
      // it back, with picture 1 shown and the former 13 hidden.
      game::Common::Get()->LevelSwitch("menu", eng::Value("game"));
      env.Advance(0.1);
      game::Common::Get()->GotoRoom("rm_extra");
      Settled(env);
      EXPECT_EQ(Counter("ho"), "1/13") << "the next menu start";
      EXPECT_EQ(eng::O("spr_extra_ho_1").alpha(), 1);
      EXPECT_EQ(eng::O("spr_extra_ho_13").alpha(), 0);
    }
  }
}

TEST(Extras, ListPicturesAreMadeFromTheFirstWithTheirSceneNames) {
  MenuEnv env;
  ToExtras(env);
  // Objects are numbered while the resources of the two lists carry scene names, so a scene list
  // in another order shows up here. Art resources keep the number.
  EXPECT_EQ(eng::O("spr_extra_mg_1").res(), "assets/levels/menu/rm_extra/mini_games/mg_gatemg");
  EXPECT_EQ(eng::O("spr_extra_mg_7").res(), "assets/levels/menu/rm_extra/mini_games/mg_blazon");
  EXPECT_EQ(eng::O("spr_extra_ho_13").res(), "assets/levels/menu/rm_extra/hidden_object/ho_onpanelhoext");
  EXPECT_EQ(eng::O("spr_extra_art_12").res(), "assets/levels/menu/rm_extra/art/art_12");
  // A later picture lies at the same x as the first and starts with alpha 0, because the first is
  // the one shown on entry.
  EXPECT_EQ(eng::O("spr_extra_art_12").x(), eng::O("spr_extra_art_1").x());
  EXPECT_EQ(eng::O("spr_extra_art_12").alpha(), 0);
  EXPECT_EQ(Counter("wallpaper"), "1/14");
}

TEST(Extras, SectionsFadeInOverTheScreenAndTheirBackdropTakesTheClicks) {
  MenuEnv env;
  ToExtras(env);
  // A plain click without the wait in Open, so the next checks run at the start of the fade: the
  // section is already active and attached to rm_extra while the input is still off.
  env.Click("spr_extra_button_art");
  EXPECT_EQ(RmExtra::Get()->active_screen, 1);
  EXPECT_FALSE(eng::O("rm_extra").input()) << "nothing takes a click in the fade";
  EXPECT_EQ(eng::O("obj_extra_art").parent().name(), "rm_extra");
  env.Advance(0.5);
  EXPECT_TRUE(eng::O("rm_extra").input());
  EXPECT_TRUE(eng::O("obj_extra_buttons").input());
  EXPECT_EQ(eng::O("obj_extra_art").alpha(), 1);
  // The main buttons keep their input, but the backdrop lies over them.
  env.Click("spr_extra_button_music");
  env.Advance(0.5);
  EXPECT_EQ(RmExtra::Get()->active_screen, 1);
  // The close zone does what the close button does.
  env.Click("obj_extra_art_close");
  // The active section is cleared at the click itself. The move back to hub_extra, the hiding and
  // the return of the input are checked after the fade.
  EXPECT_FALSE(RmExtra::Get()->active_screen.has_value());
  env.Advance(0.5);
  EXPECT_EQ(eng::O("obj_extra_art").parent().name(), "hub_extra");
  EXPECT_FALSE(eng::O("obj_extra_art").visible());
  EXPECT_TRUE(eng::O("rm_extra").input());
  // The back key (the menu level here started without the engine's first
  // start, which subscribes the key): a section closes first, then the
  // screen is left.
  Open(env, "mg");
  eng::Call("common_impl", "AndroidBackPressed");
  env.Advance(0.5);
  EXPECT_EQ(eng::O("obj_extra_mg").parent().name(), "hub_extra");
  eng::Call("common_impl", "AndroidBackPressed");
  Settled(env);
  EXPECT_EQ(env.Shown(), "rm_menu");
}

// A label normally stands centred above its button with a gap of 20. Take a frame of 200 by 40 and
// a button at 10, 400: the left side would be at -90, so the label moves to x 120, which puts that
// side at 20, and y is 360. Near the top the label goes below and beside the button, to its left
// at x 500 and to its right at x 40.
TEST(Extras, LabelsArePlacedLikeThePopupInsideTheVisibleField) {
  struct Case {
    const char* what;
    int app_w;
    const char* button;
    double x, y;  // where the button stands
    // Where the label settles, from its frame's width and height.
    std::function<eng::Point2(double w, double h)> want;
  };
  // At 1366 wide the label stays at x 10, where the 1024 case moves it, because the limit on the
  // left lies further out on the wide field. The art label is measured from y 450 in place of 400.
  const Case cases[] = {
      {"left edge", 1024, "music", 10, 400, [](double w, double h) { return eng::Point2{w / 2 + 20, 400 - h / 2 - 20}; }},
      {"right edge", 1024, "music", 1015, 400,
       [](double w, double h) { return eng::Point2{1024 - w / 2 - 20, 400 - h / 2 - 20}; }},
      {"top", 1024, "music", 500, 10, [](double w, double h) { return eng::Point2{500 - w / 2 - 20, 10 + h / 2 + 20}; }},
      {"top at the left", 1024, "music", 40, 10,
       [](double w, double h) { return eng::Point2{40 + w / 2 + 20 + 32, 10 + h / 2 + 20}; }},
      {"1366 wide", 1366, "music", 10, 400, [](double, double h) { return eng::Point2{10, 400 - h / 2 - 20}; }},
      {"art 50 lower", 1024, "art", 500, 400, [](double, double h) { return eng::Point2{500, 450 - h / 2 - 20}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuEnv env(menutest::Platform("pc", c.app_w, 768));
    const std::string button = std::string("spr_extra_button_") + c.button;
    // The button is moved before the first entry, because that entry places the label from where
    // the button stands at that time.
    ToExtras(env, [&] { eng::O(button).pos(c.x, c.y); });
    eng::Obj label("int_popup_" + button), text("txt_int_popup_" + button);
    ASSERT_TRUE(label.exists());
    EXPECT_EQ(label.parent().name(), "obj_extra_popup");
    EXPECT_EQ(text.text(), std::string("str_extra_button_") + c.button);
    EXPECT_TRUE(label.visible() && label.active());
    // The frame is the text plus 50 across and 20 down. The expected place depends on this size,
    // so the table holds functions of it and not fixed numbers.
    const double w = text.w() + 50, h = text.h() + 20;
    eng::Point2 p = c.want(w, h);
    EXPECT_DOUBLE_EQ(label.x(), p.x);
    EXPECT_DOUBLE_EQ(label.y(), p.y);
    eng::Rect grid = eng::O("grd_int_popup_" + button).rect();
    EXPECT_DOUBLE_EQ(grid.w, w);
    EXPECT_FALSE(eng::O(button).handler(eng::Ev::Enter)) << "the label stands in for the hover";
  }
}

// The input is switched off before the first entry, when the labels are made. With no label to
// stand in for the hover, the button must keep its Enter handler, which a labelled button loses.
TEST(Extras, AButtonWithoutInputKeepsItsHoverAndGetsNoLabel) {
  MenuEnv env;
  ToExtras(env, [] { eng::O("spr_extra_button_secretroom").input(false); });
  EXPECT_FALSE(eng::Exists("int_popup_spr_extra_button_secretroom"));
  EXPECT_TRUE(eng::O("spr_extra_button_secretroom").handler(eng::Ev::Enter));
  // The menu button's clone is made but never shown; the door zones keep theirs.
  EXPECT_FALSE(eng::O("int_popup_spr_extra_button_menu").visible());
  EXPECT_TRUE(eng::O("obj_extra_door_ho").handler(eng::Ev::Enter));
  // Later entries make no second set.
  game::Common::Get()->GotoRoom("rm_menu");
  Settled(env);
  game::Common::Get()->GotoRoom("rm_extra");
  Settled(env);
  // Clones have fixed names, so a second set made on the later entry would clash with the first
  // and leave its line in the trace.
  EXPECT_FALSE(env->trace().Contains("clone refused"));
}

const std::string kTrack1 = "assets/levels/menu/rm_extra/aud_soundtrack_1_mus";
const std::string kTrack2 = "assets/levels/menu/rm_extra/aud_soundtrack_2_mus";

// The chosen track outlives a visit, but the playing does not. Leaving stops track 2 and brings
// its play button back, and the next entry starts track 2 and not track 1.
TEST(Extras, TheSoundtrackPlaysOneTrackAndStartsAgainOnEachEntry) {
  MenuEnv env;
  ToExtras(env);
  EXPECT_TRUE(eng::SoundPlaying(kTrack1)) << "the entry plays the current track";
  Open(env, "music");
  env.Click("spr_extra_button_music_track2_play");
  // The wait lets buttons, lights and colours reach their end values. Track 1 must be back to its
  // play button with its light inactive, and track 2 must show a pause button that takes input.
  env.Advance(0.6);
  EXPECT_FALSE(eng::SoundPlaying(kTrack1));
  EXPECT_TRUE(eng::SoundPlaying(kTrack2));
  EXPECT_TRUE(eng::O("spr_extra_button_music_track1_play").visible());
  EXPECT_FALSE(eng::O("spr_extra_button_music_track1_pause").visible());
  EXPECT_FALSE(eng::O("spr_extra_music_track1_back_light").active());
  auto c1 = eng::O("txt_extra_music_track1").color();
  EXPECT_DOUBLE_EQ(c1[0], 0.239);
  EXPECT_DOUBLE_EQ(c1[2], 0.807);
  EXPECT_EQ(eng::O("txt_extra_music_track2").color()[0], 1);
  EXPECT_TRUE(eng::O("spr_extra_button_music_track2_pause").input());
  EXPECT_EQ(eng::O("spr_extra_music_track2_back_light").alpha(), 1);

  // Leaving pauses; the next entry plays track 2 from its start.
  game::Common::Get()->GotoRoom("rm_menu");
  Settled(env);
  EXPECT_FALSE(eng::SoundPlaying(kTrack2));
  EXPECT_FALSE(RmExtra::Get()->playing());
  EXPECT_TRUE(eng::O("spr_extra_button_music_track2_play").input());
  EXPECT_EQ(eng::O("spr_extra_button_music_track2_pause").alpha(), 0);
  game::Common::Get()->GotoRoom("rm_extra");
  Settled(env);
  EXPECT_TRUE(eng::SoundPlaying(kTrack2));

  // Pause from its button.
  env.Click("spr_extra_button_music");
  env.Advance(0.5);
  env.Click("spr_extra_button_music_track2_pause");
  env.Advance(0.6);
  EXPECT_FALSE(eng::SoundPlaying(kTrack2));
  EXPECT_TRUE(eng::O("spr_extra_button_music_track2_play").visible());
}

// Without a device the entry stays silent, while a track button opens the noaudio box. The refused
// click must leave the state alone: the track is still 1 and track 3 still offers play.
TEST(Extras, WithoutASoundDeviceOnlyATrackButtonSaysSo) {
  eng::EngineOptions opt = menutest::Platform("pc");
  opt.platform.sound_device = false;
  MenuEnv env(opt);
  ToExtras(env);
  EXPECT_FALSE(eng::SoundPlaying(kTrack1));
  EXPECT_FALSE(BoxShown()) << "the entry asks nothing";
  Open(env, "music");
  env.Click("spr_extra_button_music_track3_play");
  env.Advance(0.6);
  EXPECT_EQ(BoxType(), "noaudio");
  EXPECT_EQ(RmExtra::Get()->track(), 1);
  EXPECT_TRUE(eng::O("spr_extra_button_music_track3_play").visible());
}

// The index is read at the answer and not when the box opens. The arrow click shows 2, the box
// comes up, Page moves on to 3, and the path after yes must end in 3. Music is already at track 3
// when its box opens.
TEST(Extras, ExportsAskFirstAndUseTheIndexShownAtYes) {
  struct Case {
    const char* platform;
    const char* section;
    const char* action;
    const char* box;
    const char* service;
    std::string path;  // with the index 3 shown at "yes"
  };
  // The platform decides what the screensaver button does: pc installs a screensaver from its
  // path, while mac and android show another box and copy a picture to the documents.
  const Case cases[] = {
      {"pc", "art", "saveart", "save_conceptart", "copy_to_documents", kContent + "art_3"},
      {"pc", "wallpaper", "setwallpaper", "set_wallpaper", "copy_to_documents", kContent + "wallpaper_3"},
      {"pc", "screensaver", "setscreensaver", "setscreensaver", "install_screensaver",
       kContent + "screensaver_3/Quorvane_scr3.scr"},
      {"mac", "screensaver", "setscreensaver", "setscreensaver_walp", "copy_to_documents",
       kContent + "wallpaperscreensaver_3"},
      {"android", "screensaver", "setscreensaver", "setscreensaver_walp", "copy_to_documents",
       kContent + "wallpaperscreensaver_3"},
      {"ios", "music", "savemusic", "save_music", "copy_sound_to_documents", kContent + "soundtrack_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + c.box);
    // Each answer gets its own environment, so nothing done after yes can reach the run for no.
    for (bool yes : {true, false}) {
      MenuEnv env(menutest::Platform(c.platform));
      ToExtras(env);
      Open(env, c.section);
      if (std::string(c.section) == "music") {
        env.Click("spr_extra_button_music_track3_play");
        env.Advance(0.5);
      } else {
        env.Click(std::string("spr_extra_button_") + c.section + "_arrow_right");
        env.Advance(0.5);
      }
      env.Click(std::string("spr_extra_button_") + c.action);
      env.Advance(0.5);
      EXPECT_EQ(BoxType(), c.box);
      EXPECT_EQ(eng::O("txt_dialog_common").text(), std::string("str_dialog_common_") + c.box);
      // The index moves on while the box shows; "yes" takes it then.
      if (std::string(c.section) != "music")
        RmExtra::Get()->Page(std::string(c.section) == "art" ? 1 : std::string(c.section) == "wallpaper" ? 3 : 7,
                             eng::Value(1));
      else
        RmExtra::Get()->PlayExtraTrack(eng::Value(3), true);
      // The log is emptied just before the answer, so its content comes from the answer: one
      // service call for yes and none for no.
      env.engine().platform().ClearLog();
      env.Click(yes ? "dialog_common_button_left" : "dialog_common_button_right");
      env.Advance(0.5);
      EXPECT_FALSE(BoxShown());
      const auto& log = env.engine().platform().log();
      if (yes) {
        // An ASSERT, because the next lines read log[0], and an empty log has to end the test
        // before that.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].first, c.service);
        EXPECT_EQ(log[0].second.value("path", ""), c.path);
      } else {
        EXPECT_TRUE(log.empty()) << "no does nothing";
      }
    }
  }
}

// The clip door_ho1 opens and door_ho2 closes. One move lasts more than 0.2 s and at most about
// 0.6 s. A hover change during a move does not cut the clip; the door follows it when the move has
// ended.
TEST(Extras, DoorsFinishTheirMoveAndThenFollowTheHover) {
  MenuEnv env;
  ToExtras(env);
  eng::Obj door("anm_extra_ho");
  RmExtra* x = RmExtra::Get();
  // Left while it opens: the opening ends, then it closes.
  x->ButtonMouseEnter("ho");
  EXPECT_EQ(door.seq(), "door_ho1");
  env.Advance(0.2);
  x->ButtonMouseLeave("ho");
  EXPECT_EQ(door.seq(), "door_ho1");
  EXPECT_TRUE(door.playing());
  env.Advance(0.4);
  EXPECT_EQ(door.seq(), "door_ho2");
  env.Advance(0.6);
  EXPECT_FALSE(door.playing());
  EXPECT_EQ(door.seq(), "door_ho2");
  // Entered while it closes: the closing ends, then it opens and stays open.
  x->ButtonMouseEnter("ho");
  env.Advance(0.6);
  x->ButtonMouseLeave("ho");
  env.Advance(0.2);
  x->ButtonMouseEnter("ho");
  EXPECT_EQ(door.seq(), "door_ho2");
  env.Advance(0.4);
  EXPECT_EQ(door.seq(), "door_ho1");
  EXPECT_TRUE(door.playing());
  // The pointer is still inside, so nothing follows the opening: the clip stops and door_ho1 stays
  // set.
  env.Advance(1);
  EXPECT_FALSE(door.playing());
  EXPECT_EQ(door.seq(), "door_ho1");
}

// Indexing a json object with a missing key creates the entry, so this also works on a record
// without progress for the type. Both flags are written, so neither keeps a value from an earlier
// start.
void Win(Json& rec, const char* type, bool won, bool started) {
  rec["progress"][type]["common"]["gamewin"] = won;
  rec["progress"][type]["common"]["gamestart"] = started;
}

// The bonus chapter needs the main story won. The lists and the replay mode stay shut with the
// main story alone. A bonus chapter that is won and not started again brings the finishext box and
// no level switch.
TEST(Extras, TheWaysIntoPlayOpenWithTheWonChapters) {
  struct Case {
    const char* what;
    bool std_won, ext_won, ext_started;
    const char* play;  // "mg", "ho", "ext" or "scr"
    const char* box;   // "" for a level switch
    const char* level;
  };
  const Case cases[] = {
      {"neither won: a list", false, false, false, "mg", "unlockextra", ""},
      {"neither won: the bonus chapter", false, false, false, "ext", "unlockextra", ""},
      {"neither won: the replay mode", false, false, false, "scr", "unlockscr", ""},
      {"main story only: a list", true, false, false, "ho", "unlockextra", ""},
      {"main story only: the bonus chapter", true, false, true, "ext", "", "levelext"},
      {"main story only: the replay mode", true, false, false, "scr", "unlockscr", ""},
      {"bonus won, not restarted", true, true, false, "ext", "finishext", ""},
      {"bonus won: the replay mode", true, true, false, "scr", "", "levelscr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuEnv env;
    ToExtras(env);
    Json& rec = env.save();
    Win(rec, "std", c.std_won, false);
    Win(rec, "ext", c.ext_won, c.ext_started);
    // A switch goes to the level named in the chapter entry, so these names can be looked for in
    // the trace.
    rec["progress"]["ext"]["common"]["chapter"] = "levelext";
    rec["progress"]["scr"]["common"]["chapter"] = "levelscr";
    const std::string play = c.play;
    if (play == "mg") eng::Call("rm_extra", "PlayMg");
    if (play == "ho") eng::Call("rm_extra", "PlayHo");
    if (play == "ext" || play == "scr") eng::Call("rm_extra", "PlayExtra", {play});
    EXPECT_EQ(BoxType(), c.box);
    // No time has passed since the call, so a requested switch is still pending and the record can
    // be checked before the level changes.
    EXPECT_EQ(env->switch_pending(), std::string(c.level) != "");
    if (std::string(c.level) != "") {
      EXPECT_EQ(rec["currentprogress"], play) << rec.dump();
      EXPECT_EQ(rec["progress"][play]["common"]["gamestart"], true);
      // The fallback is the value that fails the check, so an unset is_inmenunow fails here and in
      // the other branch as well.
      EXPECT_FALSE(game::cmn().is_inmenunow.value_or(true));
      EXPECT_TRUE(env->trace().Contains(std::string("LevelSwitch common.Start('") + c.level + "')"));
    } else {
      EXPECT_TRUE(game::cmn().is_inmenunow.value_or(false));
    }
    if (std::string(c.box) == "finishext") {
      // Yes in this box resets the bonus chapter: gamestart is false again, the win stays, and the
      // gamemode window follows.
      env.Advance(0.5);
      env.Click("dialog_common_button_left");
      env.Advance(0.5);
      EXPECT_EQ(rec["progress"]["ext"]["common"]["gamewin"], true) << "the reset keeps the win";
      EXPECT_EQ(rec["progress"]["ext"]["common"]["gamestart"], false);
      EXPECT_EQ(rec["currentprogress"], "ext");
      eng::Obj mode("wnd_dialog_gamemode");
      EXPECT_TRUE(mode.exists() && mode.parent().exists() && mode.visible());
    }
  }
}

TEST(Extras, AListReplaysItsShownSceneFromItsChapterFolder) {
  MenuEnv env;
  ToExtras(env, {}, {{"extra_ho_current", 10}});
  // Both chapters are marked as won because the list would otherwise answer with a box. The saved
  // place 10 picks ho_floormosaic, which goes into the record and into the level start as its
  // second argument.
  Win(env.save(), "std", true, false);
  Win(env.save(), "ext", true, false);
  eng::Call("rm_extra", "PlayHo");
  EXPECT_EQ(env.save()["MOD_MASTERSCR_GOTO_ROOM"], "ho_floormosaic");
  EXPECT_TRUE(env->trace().Contains("LevelSwitch common.Start('levelscr','ho_floormosaic')"))
      << testing::PrintToString(env->trace().lines());
  struct Row {
    const char* scene;
    const char* folder;
  };
  // A scene name that ends in ext gives the folder ext. The other scenes, a plain room and an
  // empty name give an empty string.
  const Row rows[] = {{"mg_shieldmg", ""},    {"mg_stormext", "ext"},   {"ho_floormosaic", ""},
                      {"ho_onstoneext", "ext"}, {"rm_hall", ""},        {"", ""}};
  for (const Row& r : rows) EXPECT_EQ(eng::Call("rm_extra", "rm2prg", {r.scene}).str(), r.folder) << r.scene;
}

// The scene in the key leads to its records: ho_floormosaic gives win_floormosaic and
// opn_floormosaic. Both are reset if the scene was won, and both are kept if it was not won or if
// the argument is true.
TEST(Extras, TheWayBackFromAReplayOpensTheExtrasAtTheSameScene) {
  struct Case {
    const char* what;
    bool won;
    eng::Value keep;
    bool cleared;
  };
  const Case cases[] = {
      {"won", true, {}, true},
      {"not won", false, {}, false},
      {"won, records kept", true, eng::Value(true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuEnv env;
    ToExtras(env, {}, {{"extra_ho_current", 10}});
    Json& rec = env.save();
    rec["currentprogress"] = "scr";
    rec["MOD_MASTERSCR_GOTO_ROOM"] = "ho_floormosaic";
    // The found entry goes beyond the two flags, so the comparison with fresh shows that the whole
    // record is replaced.
    const Json win = {{"done", c.won ? 1 : 0}, {"start", 1}, {"found", {{"cup", true}}}};
    rec["progress"]["scr"]["win_floormosaic"] = win;
    rec["progress"]["scr"]["opn_floormosaic"] = {{"done", 1}, {"start", 1}};
    eng::Call("rm_extra", "go_back", {c.keep});
    // The flag carries the return across the level switch: go_back sets it, and it is false again
    // once the menu level has opened the extras.
    EXPECT_EQ(rec["is_scr"], true);
    EXPECT_EQ(rec["MOD_MASTERSCR_GOTO_ROOM"], false);
    const Json fresh = {{"done", 0}, {"start", 0}};
    EXPECT_EQ(rec["progress"]["scr"]["win_floormosaic"], c.cleared ? fresh : win);
    EXPECT_EQ(rec["progress"]["scr"]["opn_floormosaic"]["done"], c.cleared ? 0 : 1);
    env.Advance(0.1);
    Settled(env);
    EXPECT_EQ(env.Shown(), "rm_extra");
    EXPECT_EQ(env.save()["is_scr"], false);
    EXPECT_EQ(Counter("ho"), "10/13");
    EXPECT_EQ(eng::O("spr_extra_ho_10").alpha(), 1);
    EXPECT_EQ(eng::O("spr_extra_ho_1").alpha(), 0);
  }
}

TEST(Extras, AWayBackWithoutASceneInTheKeyChangesNoRecord) {
  MenuEnv env;
  ToExtras(env);
  Json& rec = env.save();
  rec["currentprogress"] = "scr";
  rec["MOD_MASTERSCR_GOTO_ROOM"] = false;
  // A record name built from an empty scene would be just win_. This one is marked as won, so a
  // reset with an empty name would change the progress and be noticed. The switch back still goes
  // ahead.
  rec["progress"]["scr"]["win_"] = {{"done", 1}, {"start", 1}};
  Json before = rec["progress"];
  eng::Call("rm_extra", "go_back");
  EXPECT_EQ(rec["progress"], before);
  EXPECT_EQ(rec["is_scr"], true);
  EXPECT_TRUE(env->switch_pending());
}

TEST(Extras, BadSectionsAndTracksAreTracedAndChangeNothing) {
  MenuEnv env;
  ToExtras(env);
  // The values are one below the range, one above the last section 7, text that is no number, a
  // fraction and no value at all.
  for (eng::Value v : {eng::Value(0), eng::Value(8), eng::Value("x"), eng::Value(2.5), eng::Value()}) {
    eng::Call("rm_extra", "UpdateExtraScr", {v});
    eng::Call("rm_extra", "CloseExtraScr", {v});
    eng::Call("rm_extra", "PlayExtraTrack", {v, true});
    eng::Call("rm_extra", "PauseExtraTrack", {v});
  }
  EXPECT_FALSE(RmExtra::Get()->active_screen.has_value());
  EXPECT_TRUE(eng::O("rm_extra").input());
  EXPECT_EQ(RmExtra::Get()->track(), 1);
  // A section number as text works like the number.
  eng::Call("rm_extra", "UpdateExtraScr", {"3"});
  EXPECT_EQ(RmExtra::Get()->active_screen, 3);
  // The secret room and Close do nothing.
  eng::Call("rm_extra", "ButtonSecretroom");
  eng::Call("rm_extra", "Close");
  EXPECT_EQ(env.Shown(), "rm_extra");
}

}  // namespace
