/*
 * Drives the game's dialogs as a player would and checks what they show, save and play. A Menu
 * starts a game, replaces the click sound with a recorder and goes to the main menu. Tests then
 * open a dialog through Common or a message, let the game settle, and press controls by their
 * object names. Results are read from the scene objects, the profile's saved record, the trace and
 * the dialog handlers. Most steps need a Settle before the next look, and Click brings its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/api.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"
#include "tests/support/relaunch.h"

namespace {

using game::Common;
using game::Json;

// A game in its main menu, the start-up checks done; the click sounds are
// counted.
class Menu {
 public:
  // Room changes come after the start has settled, and the recorder is in place before the menu
  // opens, so sounds may already hold entries when a test begins. Tests that count clicks clear it
  // first.
  explicit Menu(eng::EngineOptions opt = qvtest::Options(""), bool with_profile = true) : env(opt, with_profile) {
    env.Start();
    env.Settle();
    SpySound();
    Common::Get()->GotoRoom("rm_menu");
    env.Settle();
  }
  // With the game's own units for those the fixture leaves out, the start
  // a player has: the intro and what shows on the way answered.
  Menu(eng::EngineOptions opt, bool with_profile, const std::vector<std::string>& leave_out)
      : env(opt, with_profile, leave_out) {
    qvtest::OpenMenu(env.engine());
    SpySound();
  }

  // Defining SoundSfx again puts this recorder in its place. It keeps the first argument of each
  // call and holds this object's address, so it must not be called once the Menu is gone.
  void SpySound() {
    eng::Mod("common_impl")->Def("SoundSfx", [this](const eng::Args& a) -> eng::Value {
      sounds.push_back(eng::Arg(a, 0).str());
      return {};
    });
  }

  // Presses the centre of the object's own rectangle, converted to world coordinates, so the press
  // goes through the normal input path. Because ASSERT_TRUE returns only from this function, a
  // missing object fails the test but the test's later steps still run.
  void Click(const std::string& name) {
    ASSERT_TRUE(eng::Exists(name)) << name;
    eng::Obj o(name);
    eng::Rect r = o.rect();
    env->input().Down(env->scene().LocalToWorld(*o.get(), {r.x + r.w / 2, r.y + r.h / 2}));
    env.Settle();
  }

  // Presses one on-screen key for each byte, so the text must be plain lower-case letters that
  // have a key. Other scripts go through input().Type instead.
  void Type(const std::string& text) {
    for (char c : text) Click(std::string("wnd_dialog_addprofile_") + c);
  }

  std::string Field() { return eng::O("ted_dialog_addprofile").text(); }
  // Being attached to a parent is part of the test, since a dialog's window object can exist
  // without being open. An alpha of 0.5 or less counts as not shown.
  bool Shown(const std::string& dialog) {
    eng::Obj w("wnd_dialog_" + dialog);
    return w.exists() && w.parent().exists() && w.visible() && w.alpha() > 0.5;
  }

  qvtest::GameEnv env;
  std::vector<std::string> sounds;
};

// The game's own menu, come to as a player starts the game, over the
// fixture's level: its buttons take presses where the hit test finds them.
class OwnMenu : public Menu {
 public:
  // Names the units the fixture is to leave out, so that the game's own ones serve in their place.
  OwnMenu() : Menu(qvtest::Options(""), true, {"menu", "rm_intro", "rm_menu"}) {}
  // The menu's play button, pressed where the hit test finds it.
  bool PressPlay() { return qvtest::PressWhereReached(env.engine(), "menu_but_play", 30); }
};

// Gives the named dialog's handler as its concrete type, so tests can read state that no scene
// object shows. T has to match the type registered under that name.
template <class T>
T* Handler(const std::string& name) {
  return game::DialogTable::Get()->As<T>(name);
}

}  // namespace

// One run through the life of profiles. Each part builds on the list the part before it left, so
// the steps cannot be reordered.
TEST(Dialogs, CreateRefuseAndDeleteProfilesWithTheKeyboard) {
  Menu m(qvtest::Options(""), /*with_profile=*/false);
  ASSERT_TRUE(m.Shown("addprofile")) << "no profile: the add-profile dialog opens";
  EXPECT_EQ(m.Field(), "PLAYER");
  m.Type("anna");
  EXPECT_EQ(m.Field(), "Anna") << "the first key replaces the default name and is upper-cased";
  m.Click("wnd_dialog_addprofile_backspace");
  // After the backspace the field holds "Ann", and this key is added to it: only the first key
  // replaces the default. Of "Anna" and the nine letters that follow, the field keeps the first
  // ten.
  m.Click("wnd_dialog_addprofile_a");
  m.Type("lisabetha");  // eleven letters in all: the field keeps ten
  EXPECT_EQ(m.Field(), "Annalisabe");
  m.Click("dialog_addprofile_button_center");
  EXPECT_EQ(m.env->profiles().List(), std::vector<std::string>{"Annalisabe"});
  EXPECT_EQ(m.env->profiles().Current().name, "Annalisabe");
  EXPECT_FALSE(m.Shown("addprofile"));

  // A name that differs only in case is refused.
  Common::Get()->MenuProfile();
  m.env.Settle();
  m.Click("dialog_profile_button_center");
  ASSERT_TRUE(m.Shown("addprofile"));
  m.Click("ted_dialog_addprofile");  // a physical keyboard types into the field
  eng::O("ted_dialog_addprofile").text("");
  // The blanks around the name and its capitals must both be ignored, or it would pass as a new
  // name beside "Annalisabe".
  m.env->input().Type("  ANNALISABE ");
  m.Click("dialog_addprofile_button_left");
  EXPECT_EQ(Handler<game::MessageBox>("common")->current, "existprofile");
  EXPECT_EQ(m.env->profiles().List().size(), 1u);
  m.Click("dialog_common_button_center");
  // Twelve presses are more than the ten letters the field keeps, so it is empty when "bob" is
  // typed, and presses on the empty field do no harm.
  for (int i = 0; i < 12; ++i) m.Click("wnd_dialog_addprofile_backspace");
  m.Type("bob");
  m.Click("dialog_addprofile_button_left");
  EXPECT_EQ(m.env->profiles().List(), (std::vector<std::string>{"Annalisabe", "Bob"}));
  EXPECT_EQ(eng::O("txt_dialog_profile_names_2").text(), "Bob") << "the list beneath is refreshed";

  // Delete the selected profile.
  m.Click("txt_dialog_profile_names_1");
  // The first row is selected before the delete button is pressed, and the deletion itself waits
  // for the question box. The profile that is left then becomes the current one.
  m.Click("dialog_profile_button_right");
  ASSERT_EQ(Handler<game::MessageBox>("common")->current, "delprofile");
  m.Click("dialog_common_button_left");
  EXPECT_EQ(m.env->profiles().List(), std::vector<std::string>{"Bob"});
  EXPECT_EQ(m.env->profiles().Current().name, "Bob");
}

// Names are accepted as the player types them, but they must not shape file names: the test looks
// at what is on disk, not at whether a name was refused.
TEST(Dialogs, HostileNamesNeverReachAPath) {
  qvtest::TempDir dir;
  Menu m(qvtest::Options(dir.path()), false);
  for (const char* name : {"../x", "a/b", "..\\..\\y", "/etc/z", "Андрей"}) {
    // In the first round the dialog is already open because there is no profile yet. Later rounds
    // have to reach it through the profile list.
    if (!m.Shown("addprofile")) {
      Common::Get()->MenuProfile();
      m.env.Settle();
      m.Click("dialog_profile_button_center");
    }
    m.Click("ted_dialog_addprofile");  // focus
    eng::O("ted_dialog_addprofile").text("");
    m.env->input().Type(name);
    // The confirming button is the centre one when the dialog opens without any profile and the
    // left one when there are some. Pressing both serves either case.
    m.Click("dialog_addprofile_button_center");
    m.Click("dialog_addprofile_button_left");
  }
  auto list = m.env->profiles().List();
  EXPECT_EQ(list.size(), 5u);
  // The walk visits directories too, so a folder made from "a/b" would fail as surely as a badly
  // named file.
  for (const auto& f : std::filesystem::recursive_directory_iterator(dir.path())) {
    std::string n = f.path().filename().string();
    EXPECT_TRUE(n == "profiles.json" || n == "settings.json" || (n[0] == 'p' && f.path().extension() == ".json"))
        << f.path();
  }
  // This is where "../x" would have landed had it been joined to the directory and given the
  // extension.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir.path()).parent_path() / "x.json"));
}

TEST(Dialogs, TheMenusPlayOfTheServicesIsTheFrameworksOwn) {
  Menu m;
  // Goes through the module by its name, as a textual call does, while the other tests call Common
  // directly.
  eng::Call("common_impl", "MenuPlay");
  m.env.Settle();
  EXPECT_TRUE(m.Shown("gamemode"));
}

TEST(Dialogs, GameModeChosenReachesTheNextLevel) {
  Menu m;
  Common::Get()->MenuPlay();
  m.env.Settle();
  ASSERT_TRUE(m.Shown("gamemode"));
  EXPECT_FALSE(eng::O("dialog_gamemode_button_left").visible()) << "a new game shows the centre button only";
  m.Click("dialog_gamemode_hardcore_check");
  // The two lights work as a choice of one: picking hardcore lights its own and puts out the
  // casual one.
  EXPECT_EQ(eng::O("spr_dialog_gamemode_hardcore_check_light").alpha(), 1);
  EXPECT_EQ(eng::O("spr_dialog_gamemode_casual_check_light").alpha(), 0);
  m.Click("dialog_gamemode_button_center");
  m.env.Settle();
  EXPECT_EQ(game::prg().current, "std") << "the story level runs";
  // The choice is written to the save as a number, 2 for hardcore. The gamestart flag checked next
  // is what makes a later play open the play choice instead of this dialog.
  EXPECT_EQ(m.env.save()["gamemode"], 2);
  EXPECT_EQ(m.env.save()["progress"]["std"]["common"]["gamestart"], true);
}

TEST(Dialogs, CustomSliderValuesComeBackFromTheirPositions) {
  // Positions are fractions and seconds are cut to whole numbers, so a tiny rounding error could
  // lose a second. Going through each value from 15 to 90 rules that out.
  for (int v = 15; v <= 90; ++v)
    ASSERT_EQ(game::GameModeCustomDialog::SecondsAt(game::GameModeCustomDialog::PositionOf(v)), v) << v;
  // The travel of 218 covers 15 to 90 seconds. Position 100 gives 15 + 100 * 75 / 218 = 49.4, cut
  // to 49, and 217.9 gives 89.97, cut to 89. The other way, 60 seconds stand at 45 * 218 / 75 =
  // 130.8.
  struct Case {
    double position;
    int seconds;
  } cases[] = {{100, 49}, {218, 90}, {0, 15}, {217.9, 89}};
  for (const auto& c : cases) EXPECT_EQ(game::GameModeCustomDialog::SecondsAt(c.position), c.seconds) << c.position;
  EXPECT_NEAR(game::GameModeCustomDialog::PositionOf(60), 130.8, 1e-9);

  // Through the dialog: a knob dragged and dropped writes its value.
  Menu m;
  Common::Get()->DialogWindowShow("gamemode_custom", eng::Value("gamemode"), true);
  m.env.Settle();
  eng::Obj knob("spr_dialog_gamemode_custom_hint_scroll_slider");
  EXPECT_NEAR(knob.x(), 130.8, 1e-9);
  // The object that takes the drag is not the knob that is drawn, so the test moves this one and
  // reads the position from the other.
  eng::Obj drag("dialog_gamemode_custom_hint_scroll_slider");
  eng::Point2 from = drag.world();
  m.env->input().MoveTo(from);
  ASSERT_TRUE(m.env->input().DragStart(*drag.get()));
  // The knob starts at 130.8, so 30.8 to the left puts it at 100, which the table above reads as
  // 49 seconds.
  m.env->input().DragMove({from.x - 30.8, from.y});
  m.env->input().Drop({from.x - 30.8, from.y});
  EXPECT_NEAR(knob.x(), 100, 1e-9);
  EXPECT_EQ(m.env.save()["gamemode_custom"]["hint_value"], 49);
  m.env->input().MoveTo(from);
  m.env->input().DragStart(*drag.get());
  // Dropped without a move in between and far past the end, so the drop itself must place the knob
  // and hold it at 218, which is 90 seconds.
  m.env->input().Drop({from.x + 500, from.y});
  EXPECT_EQ(m.env.save()["gamemode_custom"]["hint_value"], 90) << "held at the end of the travel";
}

// Saved seconds the dialog never writes put the knob at the default minute,
// as the recharge reads them.
TEST(Dialogs, CustomSliderOfADamagedSavedTimeStandsAtTheMinute) {
  const struct {
    eng::Json saved;
    // Numbers outside 15 to 90 and a number stored as text fall back to 60. A fraction within the
    // range is cut, so 45.7 stands at 45.
    int seconds;
  } cases[] = {{600, 60}, {-30, 60}, {1e308, 60}, {"45", 60}, {45, 45}, {45.7, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.dump());
    Menu m;
    // The save is changed before the dialog opens, because opening is when the knob is placed.
    m.env.save()["gamemode_custom"]["skip_value"] = c.saved;
    Common::Get()->DialogWindowShow("gamemode_custom", eng::Value("gamemode"), true);
    m.env.Settle();
    EXPECT_NEAR(eng::O("spr_dialog_gamemode_custom_skip_scroll_slider").x(),
                game::GameModeCustomDialog::PositionOf(c.seconds), 1e-9);
  }
}

TEST(Dialogs, ClosingTheOptionsSavesAndEveryControlClicksOnce) {
  Menu m;
  Common::Get()->MenuOptions();
  m.env.Settle();
  ASSERT_TRUE(m.Shown("options"));
  EXPECT_FALSE(eng::O("dialog_options_button_left").visible()) << "from the menu: the centre button only";
  // Drops the sounds made on the way here, so the list holds just what the next press plays.
  m.sounds.clear();
  m.Click("dialog_options_perfmode_check");
  EXPECT_EQ(m.sounds, std::vector<std::string>{"reserved/aud_click_menu"});
  EXPECT_EQ(m.env->display().performance, 1);
  // The light runs against the number: performance 1 shows as a light that is out.
  EXPECT_EQ(eng::O("spr_dialog_options_perfmode_check_light").alpha(), 0);
  // Counted before the close, because earlier steps may have saved already and only the one added
  // line matters.
  size_t saves = m.env->trace().Count("profile saved");
  m.Click("dialog_options_button_center");
  EXPECT_EQ(m.env->trace().Count("profile saved"), saves + 1);
  EXPECT_FALSE(m.Shown("options"));
  EXPECT_EQ(m.env->profiles().Settings()["performance"], 1);

  // The credits control plays no click of its own.
  Common::Get()->MenuOptions();
  m.env.Settle();
  m.sounds.clear();
  // Calls the handler directly instead of pressing the control, so the press itself cannot add a
  // click to the count.
  game::DialogTable::Get()->ButtonMouseDown("options", "credits", eng::Value("menu"));
  EXPECT_EQ(m.sounds, std::vector<std::string>{"reserved/aud_click_menu"}) << "only the close it runs clicks";
}

TEST(Dialogs, OptionsInAGamePauseTheLevelAndLeaveToTheMenu) {
  Menu m;
  Common::Get()->LevelSwitch("level", {});
  m.env.Settle();
  // The recorder is set again after the level switch.
  m.SpySound();
  // The message stands for a press on the level's menu button.
  eng::Send("Event_ButtonMenu_Click");
  m.env.Settle();
  ASSERT_TRUE(m.Shown("options"));
  EXPECT_TRUE(m.env->level_paused());
  EXPECT_TRUE(eng::O("dialog_options_button_left").visible());
  // The right button goes back to the level and ends the pause. The options are then opened a
  // second time to try the left one, which leaves for the menu.
  m.Click("dialog_options_button_right");
  EXPECT_FALSE(m.env->level_paused());
  eng::Send("Event_ButtonMenu_Click");
  m.env.Settle();
  m.Click("dialog_options_button_left");
  m.env.Settle();
  // The flag may be unset, and unset is read as not being in the menu.
  EXPECT_TRUE(game::cmn().is_inmenunow.value_or(false));
}

TEST(Dialogs, RefusedScreenModeShowsTheNotice) {
  eng::EngineOptions opt = qvtest::Options("");
  // Set before the Menu is built, since the engine takes its options when it is created.
  opt.platform.can_widescreen = false;
  Menu m(opt);
  Common::Get()->MenuOptions();
  m.env.Settle();
  m.Click("dialog_options_widescreen_check");
  EXPECT_EQ(eng::O("spr_dialog_options_widescreen_check_light").alpha(), 0) << "the light shows what the engine did";
  ASSERT_TRUE(m.Shown("togglescreen"));
  EXPECT_EQ(eng::O("txt_dialog_togglescreen").text(), "str_dialog_widescreen");
  m.Click("dialog_togglescreen_button_center");
  // The notice was opened on top of the options, so closing it must take away one window and not
  // both.
  EXPECT_TRUE(m.Shown("options")) << "the notice closes back onto the options";
}

TEST(Dialogs, PersonalDataShowsTheDataWithOneButton) {
  Menu m;
  Common::Get()->DialogWindowShow("common", eng::Value("personaldata"), true);
  m.env.Settle();
  EXPECT_TRUE(eng::O("dialog_common_button_left").visible());
  EXPECT_FALSE(eng::O("dialog_common_button_center").visible());
  // The answer does not open another window: the same box takes on new content, so current, the
  // text and the set of buttons change while "common" stays shown.
  m.Click("dialog_common_button_left");
  m.env.Settle();
  EXPECT_EQ(Handler<game::MessageBox>("common")->current, "loaddata");
  EXPECT_EQ(eng::O("txt_dialog_common").text(), "Personal Data Info");
  EXPECT_TRUE(eng::O("dialog_common_button_center").visible());
  EXPECT_FALSE(eng::O("dialog_common_button_left").visible());
  EXPECT_TRUE(m.Shown("common"));
}

TEST(Dialogs, ConsentFrameFollowsItsText) {
  Menu m;
  struct Case {
    // The cases fit a frame of the text's height plus 150, held between 540 and 768: 200 gives 350
    // and is raised to 540, 500 gives 650, and 700 gives 850 and is cut to 768.
    double text_h, frame_h;
  } cases[] = {{200, 540}, {500, 650}, {700, 768}};
  for (const auto& c : cases) {
    // The text's height is set by hand and the handler's Open is called directly, so the layout is
    // computed from exactly this height.
    eng::O("txt_dialog_gdpr").size(850, c.text_h);
    Handler<game::GdprDialog>("gdpr")->Open(eng::Value(""), {});
    // The lower part hangs 20 below half the frame's height, so a frame of 540 puts it at 290.
    EXPECT_NEAR(eng::O("pnt_dialog_gdpr_bot").y(), c.frame_h / 2 + 20, 1e-9) << c.text_h;
    EXPECT_NEAR(eng::O("grd_dialog_gdpr").rect().h, c.frame_h, 1e-9) << c.text_h;
  }
}

// A damaged profile list is reported; confirming it rebuilds the list and
// goes on with a profile whose record is loaded before anything is saved.
TEST(Dialogs, DamagedProfileListIsReportedThenRebuiltWithoutLoss) {
  qvtest::TempDir dir;
  eng::EngineOptions opt = qvtest::Options(dir.path());
  {
    // This first game lives in its own block, so it has ended before its files are damaged and
    // opened by the second one.
    qvtest::GameEnv env(opt);
    env.Start();
    env.Settle();
    env.save()["marker"] = "keep";
    env->profiles().Save();
  }
  // Cuts the list off in the middle of its JSON. The profile's own record is not touched, and it
  // is what the list can be rebuilt from.
  std::ofstream(dir.path() + "/profiles.json", std::ios::trunc) << "{\"profiles\": [";
  Menu m(opt, /*with_profile=*/false);
  ASSERT_TRUE(m.Shown("common"));
  EXPECT_EQ(Handler<game::MessageBox>("common")->current, "corrupt");
  EXPECT_FALSE(m.Shown("addprofile"));
  m.Click("dialog_common_button_center");
  EXPECT_EQ(m.env->profiles().List(), std::vector<std::string>{"Tester"}) << "rebuilt from the records";
  EXPECT_EQ(m.env->profiles().Current().name, "Tester");
  EXPECT_FALSE(m.Shown("common")) << "the box does not come back";
  EXPECT_EQ(m.env.save()["marker"], "keep") << "the profile's own record was loaded";
  // Reads the files again: the rebuilt list must have been written, and no save may have put an
  // empty record over the marker.
  ASSERT_EQ(m.env->profiles().Load(), eng::LoadResult::Ok);
  EXPECT_EQ(m.env.save()["marker"], "keep");
}

// The play-choice picture is built from what the record says: only values
// that name a chapter, a place of it and a plain postfix reach the path.
TEST(Dialogs, PlayChoicePictureTakesOnlyKnownSaveValues) {
  Menu m;
  std::string postfix;
  // Captures postfix by reference, so each case can change what the operation returns without
  // defining it again.
  eng::Mod("common_impl")->Def("GetMinibackPostfixForRoom", [&postfix](const eng::Args&) -> eng::Value {
    return eng::Value(postfix);
  });
  const std::string fallback = "assets/levels/common/playchoice/playchoice_std_miniback";
  // Each row spoils one part at a time: the chapter, the room or the postfix, by a wrong type, an
  // unknown name, an empty text or path characters. "_2b" passes, while a dot or a slash in the
  // postfix does not.
  struct Case {
    Json chapter, room;
    std::string postfix, picture;
  } cases[] = {
      {"level", "rm_fxhall", "", "assets/levels/level/rm_fxhall/miniback"},
      {"level", "rm_fxyard", "_2b", "assets/levels/level/rm_fxyard/miniback_2b"},
      {"../../etc", "rm_fxhall", "", fallback},
      {"menu", "rm_menu", "", fallback},
      {5, "rm_fxhall", "", fallback},
      {"level", "rm_nowhere", "", fallback},
      {"level", "../level/rm_fxhall", "", fallback},
      {"level", "", "", fallback},
      {"level", Json::array({"rm_fxhall"}), "", fallback},
      {"levelext", "rm_fxhall", "", fallback},  // a place of another chapter
      {"level", "rm_fxhall", "/../../x", fallback},
      {"level", "rm_fxhall", "a.png", fallback},
  };
  for (const auto& c : cases) {
    Json& common = m.env.save()["progress"]["std"]["common"];
    // With gamestart true, play opens the play choice, where the picture is. The whole object is
    // replaced so that nothing carries over from the case before.
    common = {{"gamestart", true}, {"chapter", c.chapter}, {"currentroom", c.room}};
    postfix = c.postfix;
    // Remembers where the trace ends now, so a line from an earlier case is not taken for one of
    // this case.
    size_t mark = m.env->trace().lines().size();
    Common::Get()->MenuPlay();
    m.env.Settle();
    ASSERT_TRUE(m.Shown("playchoice"));
    std::string where = c.chapter.dump() + " " + c.room.dump() + " " + c.postfix;
    EXPECT_EQ(eng::O("spr_dialog_playchoice_std_miniback").res(), c.picture) << where;
    bool traced = false;
    for (size_t i = mark; i < m.env->trace().lines().size(); ++i)
      traced |= m.env->trace().lines()[i].find("names nothing known") != std::string::npos;
    // Works in both directions: a fallback without a trace line fails, and so does a trace line
    // beside an accepted picture.
    EXPECT_EQ(traced, c.picture == fallback) << where;
    m.Click("dialog_playchoice_button_center");
  }
}

// A typed name that differs from a profile's only in letter case is that
// profile's name, in every script. Folding maps one letter to one, so "ß"
// stays apart from "ss" but is the capital "ẞ".
TEST(Dialogs, ANameDifferingOnlyInLetterCaseIsRefusedInEveryScript) {
  // The Deseret pair lies beyond 16 bits, so folding must work on whole code points. "Straße" and
  // "STRASSE" stay apart because one letter is never folded into two.
  struct Case {
    const char* existing;
    const char* typed;
    bool refused;
  } cases[] = {
      {"AÉ", "Aé", true},
      {"Ёлка", "ёЛКА", true},
      {"ΣΟΦΊΑ", "σοφία", true},
      {"ΟΔΟΣ", "οδος", true},  // final sigma
      {"Արամ", "արամ", true},
      {"ＡＢ", "ａｂ", true},  // full-width Latin
      {"\U00010400", "\U00010428", true},  // Deseret, beyond the first plane
      {"Straße", "STRASSE", false},
      {"ẞ", "ß", true},
      {"Anna", "Anne", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Menu m(qvtest::Options(""), /*with_profile=*/false);
    // The name is added behind the open dialog, which had opened because there was none. The
    // dialog must compare with the list as it is at the press, not as it was on opening.
    ASSERT_EQ(m.env->profiles().Add(c.existing), 1);
    ASSERT_TRUE(m.Shown("addprofile"));
    m.Click("ted_dialog_addprofile");
    eng::O("ted_dialog_addprofile").text("");
    m.env->input().Type(c.typed);
    m.Click("dialog_addprofile_button_center");
    auto want = c.refused ? std::vector<std::string>{c.existing} : std::vector<std::string>{c.existing, c.typed};
    EXPECT_EQ(m.env->profiles().List(), want);
    // An accepted name opens no message box, so current is still empty in the fresh game of each
    // case.
    EXPECT_EQ(Handler<game::MessageBox>("common")->current, c.refused ? "existprofile" : "");
  }
}

// What the player presses on the play choice of a story under way: continue
// plays the main story, restart asks about the main story's reset.
TEST(Dialogs, PlayChoiceButtonsReachTheMainStory) {
  Menu m;
  m.env.save()["progress"]["std"]["common"] = {{"gamestart", true}, {"chapter", "level"}, {"currentroom", "rm_fxyard"}};
  Common::Get()->MenuPlay();
  m.env.Settle();
  ASSERT_TRUE(m.Shown("playchoice"));
  m.Click("spr_dialog_playchoice_std_button_reset");
  // The handler keeps which story the question is about, since the box that asks is the shared
  // "common" one.
  EXPECT_EQ(Handler<game::PlayChoiceDialog>("playchoice")->resetprogress, "std");
  EXPECT_EQ(Handler<game::MessageBox>("common")->current, "reset");
  // The right button declines the reset, so the play choice must be back and the saved place
  // unchanged for the play press that follows.
  m.Click("dialog_common_button_right");
  ASSERT_TRUE(m.Shown("playchoice"));
  m.Click("dialog_playchoice_std_button_play");
  m.env.Settle();
  EXPECT_EQ(game::prg().current, "std") << "the main story runs";
  EXPECT_EQ(m.env.save()["currentprogress"], "std");
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard") << "where the player stood";
}

// Only a won flag that is the boolean true offers a chapter anew or the
// bonus panel: any other kind is refused with a trace line. Under way, play
// goes on where the player stood; not under way, it is a new game.
TEST(Dialogs, ADamagedWonFlagNeitherOffersTheChapterAnewNorShowsTheBonusPanel) {
  // Takes each other JSON kind and numbers that a loose reading could take for true, 1 above all.
  // 2147483648 is one more than a signed 32-bit integer holds.
  const Json damaged[] = {Json::object(), Json::array(), "x", -1, 2.5, 1, 2147483648LL, 1e308};
  for (const Json& v : damaged)
    for (bool started : {true, false}) {
      SCOPED_TRACE(v.dump() + (started ? " under way" : " not under way"));
      // Uses the game's own menu, so the record is read on the path of a real press on the play
      // button.
      OwnMenu m;
      m.env.save()["progress"]["std"]["common"] = {
          {"gamestart", started}, {"gamewin", v}, {"chapter", "level"}, {"currentroom", "rm_fxyard"}};
      size_t mark = m.env->trace().lines().size();
      // The trace mark is taken before this press and the scan comes after it, so the line found
      // was caused by reading the damaged flag here.
      ASSERT_TRUE(m.PressPlay());
      bool traced = false;
      for (size_t i = mark; i < m.env->trace().lines().size(); ++i)
        traced |= m.env->trace().lines()[i].find("\"gamewin\" holds") != std::string::npos;
      EXPECT_TRUE(traced);
      // Without gamestart there is no story to continue, so the damaged flag must not keep the new
      // game's mode dialog from opening.
      if (!started) {
        EXPECT_TRUE(m.Shown("gamemode")) << "a new game";
        continue;
      }
      ASSERT_TRUE(m.Shown("playchoice"));
      EXPECT_FALSE(eng::O("spr_dialog_playchoice_ext").visible()) << "the bonus panel is a won story's";
      m.Click("dialog_playchoice_std_button_play");
      m.env.Settle();
      // A chapter taken as won would have brought up the reset question here instead of the room
      // the player had left.
      EXPECT_NE(Handler<game::MessageBox>("common")->current, "reset") << "no offer to play anew";
      EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard") << "where the player stood";
    }
}
