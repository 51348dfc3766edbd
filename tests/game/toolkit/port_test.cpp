// The phone hub: tap blocks, delayed calls, half-size videos, inventory taps,
// auto-hiding popups, the language code; the lake's pulsing exit glows and
// the pinch-zoom policy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input.h"
#include "engine/messages.h"
#include "game/levels/common/port.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"
#include "tests/support/test_engine.h"

namespace {

using game::Port;

// The blocker works by taking input above the scene, so its input flag is the whole state of a tap
// block.
bool Blocking() { return eng::O(Port::kTapBlocker).input(); }

TEST(Port, IsMadeAnewWithEveryLevel) {
  qvtest::GameEnv env;
  env.StartLevel();
  // Both a flag and a list are changed, to show that the second start brings back the starting
  // values of either kind. The hub is fetched again through Get() after each start instead of
  // keeping a pointer to the old one.
  Port::Get()->skip_mg = true;
  Port::Get()->list_gates_1.clear();
  env.StartLevel();
  EXPECT_FALSE(Port::Get()->skip_mg);
  // The counts guard the tables against entries lost or added by accident. A deliberate change to
  // a list has to be repeated here.
  EXPECT_EQ(Port::Get()->list_gates_1.size(), 54u);
  EXPECT_EQ(Port::Get()->list_gates_2.size(), 25u);
  EXPECT_TRUE(Port::Get()->list_gates_3.empty());
  EXPECT_EQ(Port::ListVideoResize().size(), 22u);
}

TEST(Port, PlatformTestsAndLanguage) {
  struct Case {
    const char* platform;
    const char* language;
    int in_devices;
    const char* lang;
  };
  // Off the devices the language is ignored and the code is "ru". On a device "de" and "fr" pass
  // through, while "ja" and "es", which are not supported, become "en".
  const Case cases[] = {
      {"pc", "de", 0, "ru"}, {"mac", "en", 0, "ru"}, {"ios", "de", 1, "de"},
      {"android", "ja", 1, "en"}, {"android", "fr", 1, "fr"}, {"ios", "es", 1, "en"},
  };
  for (const Case& c : cases) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.name = c.platform;
    opt.platform.language = c.language;
    qvtest::GameEnv env(opt);
    env.StartLevel();
    // The hub calls itself portable on each of these platforms, desktop included; inDevices is
    // what tells phones from desktops.
    EXPECT_EQ(eng::Call("port", "isPortable").integer(), 1) << c.platform;
    EXPECT_EQ(eng::Call("port", "inDevices").integer(), c.in_devices) << c.platform;
    EXPECT_EQ(eng::Call("port", "ios_lang").str(), c.lang) << c.platform << " " << c.language;
  }
}

// The blocks are not counted: the first to end frees the taps.
TEST(Port, TheFirstTapBlockToEndFreesTheTaps) {
  qvtest::GameEnv env;
  env.StartLevel();
  env.Settle();
  Port* port = Port::Get();
  port->TapDown(0.5);
  EXPECT_TRUE(Blocking());
  env->Advance(0.3);
  // This block would run until 0.8 s, but the first one ends at 0.5 s and turns off the shared
  // blocker. The steps look at 0.49 s and at 0.51 s.
  port->TapDown(0.5);
  env->Advance(0.19);
  EXPECT_TRUE(Blocking());
  env->Advance(0.02);
  EXPECT_FALSE(Blocking()) << "taps come back at 0.5 s";
  env.Settle();
  // The end of the second block later on must not turn the blocker on again.
  EXPECT_FALSE(Blocking());

  // A press while blocked reaches nothing beneath.
  bool pressed = false;
  // The sprite lies at the point pressed below and would take the press if the blocker let it
  // through.
  tktest::Sprite("spr_fxtap", 100, 100).size(50, 50).input(true).on(eng::Ev::Down, [&] { pressed = true; });
  port->TapDown(0.7);
  env->input().Down({100, 100});
  EXPECT_FALSE(pressed);

  // The function of a timed block runs after the blocker is off, so a block
  // it starts holds.
  env.Settle();
  std::vector<bool> seen;
  port->TapDownTimer(0.4, [&] {
    seen.push_back(Blocking());
    Port::Get()->TapDown(1);
  });
  // At 0.2 s the plain delayed call sees the block on, and at 0.4 s the timed function sees it
  // off. That function starts a block of 1 s, which still holds at 0.5 s.
  port->callFuncTimer(0.2, [&] { seen.push_back(Blocking()); });
  env->Advance(0.5);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(Blocking());

  // A level pause (the back key's menu) comes while taps are blocked: the
  // block still ends on time, or its blocker would take the menu's taps for
  // good; a plain delayed call waits for the game.
  env.Settle();
  seen.clear();
  port->TapDown(0.5);
  port->callFuncTimer(0.2, [&] { seen.push_back(true); });
  // Both timers are already running when the pause comes. The block of 0.5 s must be over after
  // 0.6 s of pause, while the call due at 0.2 s has not moved on.
  env->SetLevelPause(true);
  env->Advance(0.6);
  EXPECT_FALSE(Blocking());
  EXPECT_TRUE(seen.empty());
  env->SetLevelPause(false);
  // After the pause the waiting call still needs its 0.2 s, and 0.3 s of play is enough for it to
  // run once.
  env->Advance(0.3);
  EXPECT_EQ(seen.size(), 1u);
}

TEST(Port, HalfSizeVideosAreEnlargedOnce) {
  qvtest::GameEnv env;
  env.StartLevel();
  eng::Obj a = tktest::Sprite("vid_lake_vid_pick_92");
  // The offset belongs to the half-size picture, so it shrinks as the scale grows: 10 becomes 5.
  a.offset(10, 0);
  eng::Obj b = tktest::Sprite("vid_lake_vid_gippogrif_fly");
  // The scale is set before the resize. Any scale other than 1 marks a video as handled, by the
  // scene or by an earlier call.
  b.scale(1.5);
  Port* port = Port::Get();
  port->VideoResizeInRoom("rm_lake");
  // The second call finds the scale at 2.1 and leaves it, or the video would grow to 4.41 on a
  // second visit.
  port->VideoResizeInRoom("rm_lake");
  EXPECT_DOUBLE_EQ(a.scale_x(), 2.1);
  EXPECT_DOUBLE_EQ(a.scale_y(), 2.1);
  EXPECT_DOUBLE_EQ(a.off_x(), 5);
  EXPECT_DOUBLE_EQ(a.off_y(), 0);
  EXPECT_DOUBLE_EQ(b.scale_x(), 1.5) << "a video the scene scaled is left alone";
  // A room without listed videos is passed over quietly.
  port->VideoResizeInRoom("rm_nowhere");

  eng::Obj inv = tktest::Sprite("vid_vines_vid_sherif_in_team_71");
  // Videos of the inventory are asked for as "level_inv", whatever place their own name carries.
  port->VideoResizeInRoom("level_inv");
  EXPECT_DOUBLE_EQ(inv.scale_x(), 2.1);
}

TEST(Port, InventoryTapsRunTheHoverReactionThenThePress) {
  qvtest::GameEnv env;
  env.StartLevel();
  std::vector<std::string> order;
  // The module is registered under its name so that the textual handler "fxprobe.Enter()" can be
  // resolved like one from a scene file.
  eng::Module* probe = eng::E().modules().Put(std::make_unique<eng::Module>("fxprobe"));
  probe->Def("Enter", [&](const eng::Args&) -> eng::Value { return order.push_back("enter"), eng::Value(); });
  tktest::Sprite("level_inv_hub");
  tktest::Sprite("inv_fxrope", 0, 0, "level_inv_hub")
      .on(eng::Ev::Enter, "fxprobe.Enter()")
      .on(eng::Ev::Leave, [&] { order.push_back("leave"); })
      .on(eng::Ev::Down, [&] { order.push_back("down"); });
  tktest::Sprite("inv_fxbare", 0, 0, "level_inv_hub");
  Port::Get()->InventoryPopupInit("level_inv_hub");
  eng::Obj rope("inv_fxrope");
  // A touch screen has no hover, so both hover handlers are taken away. What Enter did now happens
  // at the start of the tap, and what Leave did is dropped.
  EXPECT_FALSE(rope.handler(eng::Ev::Enter));
  EXPECT_FALSE(rope.handler(eng::Ev::Leave));
  eng::E().Run(rope.handler(eng::Ev::Down), "test");
  EXPECT_EQ(order, (std::vector<std::string>{"enter", "down"}));
  // An item without handlers of its own still gets a press handler, and running that must do
  // nothing harmful.
  EXPECT_TRUE(eng::O("inv_fxbare").handler(eng::Ev::Down));
  eng::E().Run(eng::O("inv_fxbare").handler(eng::Ev::Down), "test");
}

// Scene-file items carry textual handlers: each tap runs its own item's
// texts under its own name, also after the item was laid out anew with others.
TEST(Port, InventoryTapsRunEachItemsOwnTextualHandlers) {
  std::vector<eng::Json> errors;  // outlives the engine's subscribers
  qvtest::GameEnv env;
  env.StartLevel();
  std::vector<std::string> order;
  eng::Module* probe = eng::E().modules().Put(std::make_unique<eng::Module>("fxprobe"));
  // The loop variable is captured by value, as each function needs its own name; it points to a
  // literal, which outlives the loop. The log is captured by reference.
  for (const char* op : {"Enter", "Down"})
    probe->Def(op, [&order, op](const eng::Args& a) -> eng::Value {
      return order.push_back(std::string(op) + " " + eng::Arg(a, 0).str()), eng::Value();
    });
  eng::Subscribe(eng::msg::kScriptError, [&errors](eng::Json& p) { errors.push_back(p); });
  // An empty text means that the handler is not set at all, which is different from setting one
  // that does nothing.
  auto item = [](const std::string& name, const char* enter, const char* down) {
    eng::Obj o = tktest::Sprite(name, 0, 0, "level_inv_hub");
    if (*enter) o.on(eng::Ev::Enter, enter);
    if (*down) o.on(eng::Ev::Down, down);
  };
  // Clears the log before each tap and returns a copy, so every comparison sees the calls of one
  // tap only.
  auto tap = [&](const std::string& name) {
    order.clear();
    eng::E().Run(eng::O(name).handler(eng::Ev::Down), "test");
    return order;
  };
  using Taps = std::vector<std::string>;
  tktest::Sprite("level_inv_hub");
  item("inv_fxa", "fxprobe.Enter('a')", "fxprobe.Down('a')");
  item("inv_fxb", "fxprobe.Enter('b')", "");
  item("inv_fxc", "", "fxprobe.Down('c')");
  item("inv_fxbad", "fxprobe.Nowhere()", "");
  Port::Get()->InventoryPopupInit("level_inv_hub");
  EXPECT_EQ(tap("inv_fxa"), (Taps{"Enter a", "Down a"}));
  // An item with just one of the two texts runs that one alone; the missing half must raise no
  // script error.
  EXPECT_EQ(tap("inv_fxb"), (Taps{"Enter b"}));
  EXPECT_EQ(tap("inv_fxc"), (Taps{"Down c"}));
  EXPECT_FALSE(eng::O("inv_fxa").handler(eng::Ev::Enter));
  // The text names a function the module does not have. The error must carry the item's name, or a
  // broken handler could not be traced back to its object.
  tap("inv_fxbad");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].dump().find("inv_fxbad"), std::string::npos) << errors[0].dump();

  // Laid out anew: the same name with other texts, another name with the old ones.
  eng::O("inv_fxa").del();
  eng::O("inv_fxb").del();
  item("inv_fxa", "fxprobe.Enter('a2')", "fxprobe.Down('a2')");
  // The second item now carries the first one's old texts under its own name. Anything remembered
  // by name or by text from the first layout would show up here as a wrong letter.
  item("inv_fxb", "fxprobe.Enter('a')", "fxprobe.Down('a')");
  Port::Get()->InventoryPopupInit("level_inv_hub");
  EXPECT_EQ(tap("inv_fxa"), (Taps{"Enter a2", "Down a2"}));
  EXPECT_EQ(tap("inv_fxb"), (Taps{"Enter a", "Down a"}));
  // A second pass wraps the tap it made: it still runs the item's texts once.
  EXPECT_EQ(tap("inv_fxc"), (Taps{"Down c"}));
}

TEST(Port, PopupsHideTwoSecondsAfterTheFirst) {
  qvtest::GameEnv env;
  env.StartLevel();
  env.Settle();
  svtest::Spy popup("interface", {"PopupHide"});
  Port* port = Port::Get();
  // The time runs from this first popup. The second at 1 s does not extend it: the popup is still
  // active at 1.99 s and hidden at 2.01 s, one second after the second call.
  port->ShowPopUp();
  env->Advance(1);
  port->ShowPopUp();
  env->Advance(0.99);
  EXPECT_TRUE(port->active_popup);
  EXPECT_EQ(popup.calls().size(), 0u);
  env->Advance(0.02);
  EXPECT_FALSE(port->active_popup);
  EXPECT_EQ(popup.calls().size(), 1u);
  env.Settle();
  // The second popup leaves no timer behind that would hide something later.
  EXPECT_EQ(popup.calls().size(), 1u);

  // A room change clears it at once.
  port->ShowPopUp();
  game::Common::Get()->GotoRoom("rm_fxyard");
  // Checked without settling: the flag has to fall with the room change itself and not with the
  // end of the timer.
  EXPECT_FALSE(port->active_popup);
}

// With the common scene damaged the popup timer is missing: the popup still
// hides, on a timer made for it.
TEST(Port, APopupHidesEvenWithoutItsScenesTimer) {
  // Declared before the environment, so the folder is still there while the engine runs and is
  // removed after it.
  qvtest::TempDir assets;
  const std::filesystem::path scene =
      std::filesystem::path(assets.path()) / "assets/levels/common/mod_common_impl.scene.json";
  std::filesystem::create_directories(scene.parent_path());
  // The list is cut off in the middle, so the scene cannot be parsed. The stream is a temporary:
  // it is flushed and closed at the end of the statement, before the engine starts.
  std::ofstream(scene) << "{\"objects\": [";
  eng::EngineOptions opt = qvtest::Options("");
  // The folder goes to the front of the roots so that its broken scene is found ahead of the real
  // one.
  opt.asset_roots.insert(opt.asset_roots.begin(), assets.path());
  qvtest::GameEnv env(opt);
  env.StartLevel();
  env.Settle();
  // The premise of the test: if the timer object existed, the popup would hide by the ordinary way
  // and the rest would prove nothing.
  ASSERT_FALSE(eng::Exists(Port::kPopupTimer));
  svtest::Spy popup("interface", {"PopupHide"});
  Port* port = Port::Get();
  port->ShowPopUp();
  EXPECT_TRUE(port->active_popup);
  env->Advance(2.02);
  EXPECT_FALSE(port->active_popup);
  EXPECT_EQ(popup.calls().size(), 1u);
}

TEST(Port, BottomBarOnceOnTheOnePhoneAndSceneReports) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "ios";
  opt.platform.device_model = "iPhone X";
  qvtest::GameEnv env(opt);
  env.StartLevel();
  Port* port = Port::Get();
  port->fixUI();
  // The second call has to leave the bar where the first one put it: 768 * 0.96 + 38 gives 775.28.
  port->fixUI();
  ASSERT_TRUE(eng::Exists("spr_bottom_background_ui"));
  EXPECT_DOUBLE_EQ(eng::O("spr_bottom_background_ui").y(), 768 * 0.96 + 38);

  // Drops whatever was reported while the level started, so the log can be compared as a whole.
  env->platform().ClearLog();
  port->LogEvent("opn_fxpuzzle", "open");
  port->LogEvent("opn_fxpuzzle", "open");  // reported once
  // The flag changes the report of the next win only: that one is sent with code 7 and clears it,
  // so the same win straight after is sent with code 6. The win argument may be true or 1.
  port->skip_mg = true;
  port->LogEvent("win_fxpuzzle", "close", true);
  port->LogEvent("win_fxpuzzle", "close", 1);
  port->LogEvent("win_fxother", "close");  // no win: nothing
  using P = std::pair<std::string, eng::Json>;
  // Five calls give three reports. The names have their "opn_" or "win_" replaced by "mg_".
  EXPECT_EQ(env->platform().log(), (std::vector<P>{{"analytics", {{"code", 5}, {"text1", "mg_fxpuzzle"}}},
                                                    {"analytics", {{"code", 7}, {"text1", "mg_fxpuzzle"}}},
                                                    {"analytics", {{"code", 6}, {"text1", "mg_fxpuzzle"}}}}));
  EXPECT_FALSE(port->skip_mg);
}

// --- exit glows -------------------------------------------------------------------

void ToLake(qvtest::GameEnv& env, const char* chapter = nullptr) {
  env.hooks().rooms = {"rm_fxhall", "rm_lake"};
  env.hooks().start_room = "rm_lake";
  env.StartLevel();
  // The chapter is stored under the current progress, so it can only be written once the level has
  // started. Ensure creates the steps of the path that are missing. Without a chapter the save
  // stays as it is.
  if (chapter) game::Ensure(game::Save(), {"progress", game::CurrentProgress(), "common"})["chapter"] = chapter;
  env.Settle();
}

// All three conditions are needed: an alpha animation may well run on a glow that is hidden or
// inactive, and the player would see nothing of it.
bool Pulsing(const std::string& glow) {
  eng::Obj g(glow);
  return g.visible() && g.active() && g.animating(eng::Prop::Alpha);
}

TEST(GatePulses, TheLakePulsesItsOpenExitAndItsGatesLoseHover) {
  qvtest::GameEnv env;
  ToLake(env);
  game::Common::Get()->GotoRoom("rm_lake");
  env.Settle();
  EXPECT_TRUE(Pulsing("grm_lake_square_focus"));
  EXPECT_FALSE(Pulsing("grm_lake_neartower_focus"));
  EXPECT_FALSE(Pulsing("grm_lake_darkstreet_focus"));
  for (const char* gate : {"grm_lake_square", "grm_lake_neartower", "grm_lake_darkstreet"}) {
    // The glow now belongs to the pulse. Hover handlers on the exit would work on the same glow
    // and break the rhythm.
    EXPECT_FALSE(eng::O(gate).handler(eng::Ev::Enter)) << gate;
    EXPECT_FALSE(eng::O(gate).handler(eng::Ev::Leave)) << gate;
  }
  EXPECT_TRUE(eng::O("grm_lake_square").handler(eng::Ev::Down)) << "the exit still leads through";

  // The pulse: 0, 1 by d/2, 1 until d, 0 by 1.5 d, 0 until 1.8 d, again.
  double peak = 0, low = 1;
  // Samples every 0.01 s for 6 s, because the glow stands at 0 and at 1 for part of each round and
  // a fine step is sure to meet both.
  for (int i = 0; i < 600; ++i) {
    env->Advance(0.01);
    peak = std::max(peak, eng::O("grm_lake_square_focus").alpha());
    low = std::min(low, eng::O("grm_lake_square_focus").alpha());
  }
  EXPECT_NEAR(peak, 1, 1e-9);
  EXPECT_NEAR(low, 0, 1e-9);
  EXPECT_TRUE(Pulsing("grm_lake_square_focus")) << "it loops";

  Port::Get()->GrmEventLightOn("grm_lake_darkstreet_focus");
  eng::O("grm_lake_darkstreet").enable(true);  // the glow hangs under its exit
  // The glow has to be active and visible by itself as well, since the pulse changes its alpha but
  // does not bring it on.
  eng::O("grm_lake_darkstreet_focus").active(true).visible(true);
  game::Common::Get()->GotoRoom("rm_fxhall");
  env.Settle();
  // Entering the lake again must start the pulses of all glows switched on so far. The exit to the
  // near tower was not switched on and stays dark.
  game::Common::Get()->GotoRoom("rm_lake");
  env.Settle();
  EXPECT_TRUE(Pulsing("grm_lake_square_focus"));
  EXPECT_TRUE(Pulsing("grm_lake_darkstreet_focus"));
  EXPECT_FALSE(Pulsing("grm_lake_neartower_focus"));

  Port::Get()->GrmEventLightOff("grm_lake_darkstreet_focus");
  // Switching off fades the glow instead of cutting it, and 0.2 s is enough for that. Afterwards
  // no animation may be left that would raise the alpha again.
  env->Advance(0.2);
  EXPECT_DOUBLE_EQ(eng::O("grm_lake_darkstreet_focus").alpha(), 0);
  EXPECT_FALSE(eng::O("grm_lake_darkstreet_focus").animating(eng::Prop::Alpha));
}

TEST(GatePulses, TheChapterChoosesTheList) {
  struct Case {
    const char* chapter;
    bool main_story;
  };
  // "levelext" is the one chapter here that uses another list; the replay and mini-game chapters
  // share the list of the main story.
  for (const Case& c : {Case{"level", true}, Case{"levelext", false}, Case{"levelscr", true}, Case{"levelsgm", true}}) {
    qvtest::GameEnv env;
    ToLake(env, c.chapter);
    Port* port = Port::Get();
    // Compares addresses, not contents, so a copy of the right list would not pass.
    EXPECT_EQ(port->GetCurListGates() == &port->list_gates_1, c.main_story) << c.chapter;
    port->GrmEventLightOn("grm_lake_darkstreet_focus");
    // Switching on a glow that is not in the current chapter's list has no effect, which shows
    // that the choice of list reaches the glows.
    EXPECT_EQ(eng::O("grm_lake_darkstreet_focus").animating(eng::Prop::Alpha), c.main_story) << c.chapter;
  }
}

TEST(ZoomPolicy, OnlyHiddenObjectScenesZoom) {
  qvtest::GameEnv env;
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "ho_fxscene"};
  env.StartLevel();
  env.Settle();
  std::vector<bool> sent;
  // A message without a "zoom" entry counts as off.
  eng::Subscribe(eng::msg::kSetZoom, [&](eng::Json& p) { sent.push_back(p.value("zoom", false)); });
  Port* port = Port::Get();
  struct Case {
    int enable;
    const char* place;
    bool on;
  };
  // Zoom needs both the request and a place whose name starts with "ho_". The same request for a
  // room, a zoom-in or a mini-game turns zoom off.
  const Case cases[] = {{1, "ho_fxscene", true}, {0, "ho_fxscene", false}, {1, "rm_fxhall", false},
                        {1, "zz_fxbox", false}, {1, "mg_fxpuzzle", false}};
  for (const Case& c : cases) {
    sent.clear();
    port->Scale(c.enable, c.place);
    // Exactly one message per call, even when zoom is refused, so that a zoom left over from an
    // earlier place is ended. The platform's multitouch flag must agree with it.
    EXPECT_EQ(sent, (std::vector<bool>{c.on})) << c.enable << " " << c.place;
    EXPECT_EQ(eng::E().platform().multitouch, c.on) << c.place;
  }
  // The options dialog switches it off and, closed in the scene, on again.
  game::Common::Get()->GotoRoom("ho_fxscene");
  env.Settle();
  // Entering the scene is enough to turn zoom on; nothing here calls Scale for it.
  EXPECT_TRUE(eng::E().platform().multitouch);
  game::Common::Get()->DialogWindowShow("options", eng::Value("game"), true);
  // Checked without settling, since a pinch must not reach the scene while the dialog is still
  // opening.
  EXPECT_FALSE(eng::E().platform().multitouch);
  eng::Call("common", "DialogClose", {"options"});
  // Zoom comes back with the end of the dialog's closing, so this check, unlike the one on
  // opening, waits for it.
  env.Settle();
  EXPECT_TRUE(eng::E().platform().multitouch);
}

}  // namespace
