// The info and reset buttons, the guide, map and menu buttons and the
// special-power button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/messages.h"
#include "game/shared/common/events.h"
#include "tests/game/hud/hud_env.h"

namespace {

using hudenv::Click;

// Checks the heads-up buttons from outside: each test loads a fresh game environment, acts through
// clicks, mouse moves and calls on the named objects, and reads back position, visibility, alpha
// and input. Spies record the calls that reach common_impl and interface, so a click can be
// followed from the button to its effect. Game time moves only through Advance, which is how a
// fade or slide is caught halfway. Wide builds a 1366-wide environment into the caller's pointer,
// so that pointer must outlive the returned reference.
qvtest::GameEnv& Wide(std::unique_ptr<qvtest::GameEnv>& env, const char* platform = "pc") {
  eng::EngineOptions opt = qvtest::Options("");
  opt.screen_w = 1366;
  opt.platform.name = platform;
  env = std::make_unique<qvtest::GameEnv>(opt);
  return *env;
}

double X(const char* look) { return eng::O(look).x(); }

TEST(MgButtons, SlideInFromTheRightEdgeAndOutAgainAroundAMiniGame) {
  std::unique_ptr<qvtest::GameEnv> holder;
  qvtest::GameEnv& env = Wide(holder);
  hudenv::Load(env);
  const char* info = "int_button_info";
  EXPECT_FALSE(eng::O(info).visible());
  EXPECT_FALSE(eng::O("int_button_reset").visible());

  hudenv::Enter(env, "mg_fxpuzzle");
  // Called without an argument, ShowForGame answers the current game's name, here the room's name
  // without its "mg_" prefix.
  EXPECT_EQ(eng::Call(info, "ShowForGame").str(), "fxpuzzle") << "named though shown without a name";
  // 321 is the place outside, 150 to the right of the resting place 171. The second that Enter
  // lets pass has not moved the looks yet, so the slide is timed from here.
  for (const char* look : {"int_button_info_impl", "int_button_reset_impl"}) EXPECT_DOUBLE_EQ(X(look), 321);
  EXPECT_TRUE(eng::O(info).visible());
  EXPECT_FALSE(eng::O(info).input()) << "no input while sliding";
  // The two advances bracket the end of the slide: at 0.39 s input is still off, at 0.41 s the
  // look rests at 171 and input is on.
  env->Advance(0.39);
  EXPECT_FALSE(eng::O(info).input());
  env->Advance(0.02);
  EXPECT_DOUBLE_EQ(X("int_button_info_impl"), 171);
  EXPECT_TRUE(eng::O(info).input());
  EXPECT_DOUBLE_EQ(eng::O("int_button_info_impl").y(), 0);

  // The hint sub-button stays out of the game.
  svtest::Spy impl("common_impl", {"ButtonInfoHint_Click", "ButtonInfo_Click", "ButtonReset_Click"});
  svtest::Spy itf("interface", {"DialogShow"});
  Click(env, "spr_int_button_info_hint");
  EXPECT_EQ(impl.count("ButtonInfoHint_Click()"), 0u);
  EXPECT_EQ(eng::O("spr_int_button_info_hint").alpha(), 0);
  Click(env, "obj_int_button_info");
  Click(env, "obj_int_button_reset");
  // Both clicks are in this one list, so it also proves their order and that the sub-button's
  // click added nothing.
  EXPECT_EQ(impl.calls(), (std::vector<std::string>{"ButtonInfo_Click()", "ButtonReset_Click()"}));
  // Only the info click opens a dialog, named "ifo_" plus the game's name; the reset click adds no
  // call here.
  EXPECT_EQ(itf.calls(), std::vector<std::string>{"DialogShow(ifo_fxpuzzle)"});

  // Shown again: the slide restarts from out; hidden mid-slide: from in.
  eng::Call("interface", "ButtonInfoShow", {"fxpuzzle"});
  // The button was resting at 171, so a repeated show jumps it back outside rather than leaving it
  // where it is.
  EXPECT_DOUBLE_EQ(X("int_button_info_impl"), 321);
  env->Advance(0.2);
  eng::Call("int_button_info_impl", "ShowAnimHint", {eng::Value()});
  env->Advance(0.1);
  eng::Call("interface", "ButtonInfoHide");
  EXPECT_FALSE(eng::O(info).input());
  // Only 0.3 s of the slide in has passed, yet the hide starts from the full 171 and not from the
  // point reached.
  EXPECT_DOUBLE_EQ(X("int_button_info_impl"), 171);
  // After a hide no game is remembered, so the same call that answered "fxpuzzle" now answers nil.
  EXPECT_TRUE(eng::Call(info, "ShowForGame").is_nil());
  EXPECT_FALSE(eng::O("spr_int_button_info_hint").input()) << "every hide takes the sub-button's input";
  env->Advance(0.41);
  EXPECT_DOUBLE_EQ(X("int_button_info_impl"), 321);
  EXPECT_FALSE(eng::O(info).visible());
  EXPECT_EQ(eng::O("spr_int_button_info_hint").alpha(), 0) << "and fades it out";

  hudenv::Enter(env, "rm_fxhall");
  EXPECT_FALSE(eng::O("int_button_reset").visible());
  EXPECT_TRUE(eng::O("int_button_hint").visible());
}

TEST(HudButtons, EachClickIsRoutedToItsEffect) {
  const struct {
    const char* button;
    const char* hook;    // of common_impl
    const char* effect;  // of interface
    // Zero means that the click must report nothing at all.
    int analytics;       // reported on a phone
  } cases[] = {
      {"obj_int_button_guide", "ButtonGuide_Click()", "StrategyGuideShow", 17},
      {"obj_int_button_map", "ButtonMap_Click()", "MapShow", 0},
      {"obj_int_button_menu", "ButtonMenu_Click()", "WindowShow", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    std::unique_ptr<qvtest::GameEnv> holder;
    // A new environment for each case keeps the analytics count and the last log entry down to
    // this one click.
    qvtest::GameEnv& env = Wide(holder, "ios");
    hudenv::Load(env);
    svtest::Spy impl("common_impl", {"ButtonGuide_Click", "ButtonMap_Click", "ButtonMenu_Click"});
    svtest::Spy itf("interface", {"StrategyGuideShow", "MapShow", "WindowShow"});
    Click(env, c.button);
    EXPECT_EQ(impl.calls(), std::vector<std::string>{c.hook});
    ASSERT_EQ(itf.calls().size(), 1u);
    // Finding the effect at position 0 is a prefix match: the call must start with this name,
    // while its arguments are left open.
    EXPECT_EQ(itf.calls()[0].rfind(c.effect, 0), 0u) << itf.calls()[0];
    EXPECT_EQ(env->platform().Count("analytics"), c.analytics ? 1u : 0u);
    if (c.analytics) {
      EXPECT_EQ(env->platform().log().back().second["code"], c.analytics);
    }
  }
}

TEST(HudButtons, AnchoredToTheirEdgesWithTheMenusBackingPieceOnWideScreensOnly) {
  qvtest::GameEnv env;
  hudenv::Load(env);
  EXPECT_FALSE(eng::O("spr_int_button_menu_back_add").visible());
  EXPECT_FALSE(eng::O("spr_int_button_hint_back_add").visible());
  // The width is changed in the running game and then announced by the message, so the buttons
  // have to anchor again without a new level load.
  env->display().app_w = 1366;
  eng::Send(eng::msg::kTextureUpdate);
  EXPECT_TRUE(eng::O("spr_int_button_menu_back_add").visible());
  EXPECT_FALSE(eng::O("spr_int_button_menu_back_add").active());
  EXPECT_TRUE(eng::O("spr_int_button_hint_back_add").visible());
  // The guide and hint looks move right by 171 and the map and menu looks move left by the same
  // amount, each pair keeping to its own side.
  EXPECT_DOUBLE_EQ(X("int_button_guide_impl"), 171);
  EXPECT_DOUBLE_EQ(X("int_button_hint_impl"), 171);
  EXPECT_DOUBLE_EQ(X("int_button_map_impl"), -171);
  EXPECT_DOUBLE_EQ(X("int_button_menu_impl"), -171);
}

TEST(HudButtons, ALockedMapSendsNothingAndTheLastLockCallWins) {
  qvtest::GameEnv env;
  hudenv::Load(env);
  eng::Obj padlock("spr_int_button_map_button_lock");
  svtest::Spy impl("common_impl", {"ButtonMap_Click", "SoundSfx"});
  env->input().MoveTo(eng::O("obj_int_button_map").world());
  EXPECT_EQ(impl.count("SoundSfx(reserved/aud_guidance)"), 1u);
  EXPECT_EQ(env->display().cursor, 4) << "the hand";

  eng::Call("int_button_map_impl", "Lock");
  EXPECT_EQ(padlock.parent().name(), "obj_int_button_map");
  EXPECT_FALSE(eng::O("anm_int_button_map_anim_blick").visible());
  // The click lands on the same object that carries the padlock, and the hook must stay silent
  // from the very start of the fade in.
  Click(env, "obj_int_button_map");
  EXPECT_EQ(impl.count("ButtonMap_Click()"), 0u);
  env->Advance(0.25);
  // Kept from the middle of the fade, so that the unlock can be checked to start from this value
  // and not from 1.
  const double partial = padlock.alpha();
  EXPECT_GT(partial, 0.5);
  EXPECT_LT(partial, 1);

  eng::Call("int_button_map_impl", "UnLock");
  EXPECT_DOUBLE_EQ(padlock.alpha(), partial) << "the fade out starts where the fade in stood";
  EXPECT_TRUE(eng::O("anm_int_button_map_anim_blick").visible());
  // Just past the end of the fade out the padlock is detached from the button; until then it still
  // hangs there.
  env->Advance(0.51);
  EXPECT_FALSE(padlock.parent().exists());
  Click(env, "obj_int_button_map");
  EXPECT_EQ(impl.count("ButtonMap_Click()"), 1u);

  eng::Call("int_button_map_impl", "Lock");
  env->Advance(0.6);
  EXPECT_DOUBLE_EQ(padlock.alpha(), 1);
  eng::Call("int_button_map_impl", "Lock");
  EXPECT_DOUBLE_EQ(padlock.alpha(), 0) << "locked again: faded in again from nothing";
  // Unlock and lock follow with no time between them, so the unlock's fade and its closing detach
  // are both still pending when the lock arrives. The second that follows outlasts the 0.51 s a
  // detach needed above.
  eng::Call("int_button_map_impl", "UnLock");
  eng::Call("int_button_map_impl", "Lock");
  env->Advance(1);
  EXPECT_EQ(padlock.parent().name(), "obj_int_button_map") << "the unlock's detach never comes";
  Click(env, "obj_int_button_map");
  // The spy counts from its creation, so 1 is the earlier click after the unlock and the locked
  // press added none.
  EXPECT_EQ(impl.count("ButtonMap_Click()"), 1u);
}

TEST(ProvidenceButton, PressableThroughItsFadesAndItsPressesAlternate) {
  qvtest::GameEnv env;
  hudenv::Load(env);
  eng::Call("interface", "BtnProvideAdd", {20});
  eng::Obj root("int_button_providence");
  ASSERT_TRUE(root.exists());
  EXPECT_EQ(root.z(), 20);
  EXPECT_FALSE(root.visible());
  // Asks common_impl anew each time, so every check sees the flag as the last press or stop left
  // it.
  auto flag = [] { return eng::Call("common_impl", "start_providence").truthy(); };

  eng::Call("interface", "BtnProvideShow");
  EXPECT_TRUE(root.input()) << "at once";
  EXPECT_EQ(root.alpha(), 0);
  size_t mark = 0;
  // Reads off what has been traced so far and moves the mark, so the next read holds the lines of
  // the click alone.
  env.TraceSince(mark);
  Click(env, "obj_int_button_providence");
  EXPECT_EQ(env.TraceSince(mark), std::vector<std::string>{" click int_button_providence"});
  EXPECT_TRUE(flag());
  Click(env, "obj_int_button_providence");
  EXPECT_FALSE(flag());
  env->Advance(0.7);
  EXPECT_DOUBLE_EQ(root.alpha(), 1);

  eng::Call("interface", "BtnProvideHide");
  env->Advance(0.5);
  Click(env, "obj_int_button_providence");
  EXPECT_TRUE(flag()) << "still pressable while fading out";
  env->Advance(0.2);
  EXPECT_FALSE(root.visible() || root.active() || root.input());
  // The flag was true before this click and a heard press would have turned it false, so staying
  // true proves that the hidden button ignores it.
  Click(env, "obj_int_button_providence");
  EXPECT_TRUE(flag());

  eng::Call("interface", "BtnProvideShow");
  eng::Call("interface", "BtnProvideShow");
  EXPECT_EQ(root.alpha(), 0) << "a second show fades in from nothing again";
  // The stop clears the flag that the presses alternate, so the next press turns it on again
  // instead of off.
  eng::Call("common_impl", "StopProvidence");
  EXPECT_FALSE(flag());
  Click(env, "obj_int_button_providence");
  EXPECT_TRUE(flag());
}

TEST(HudButtons, TheRechargingButtonsHandTheirVideosToTheDebugList) {
  qvtest::GameEnv env;
  hudenv::Load(env);
  // A reference to the live list, so the check after the second level load sees whatever that load
  // added.
  const auto& list = env->platform().debug_videos();
  for (const char* v : {"vid_int_button_hint_static", "vid_int_button_hint_static_2", "vid_int_button_hint_static_3",
                        "vid_int_button_hint_loader", "vid_int_button_hint_close", "vid_int_button_skip_static",
                        "vid_int_button_skip_static_2", "vid_int_button_skip_static_3", "vid_int_button_skip_reload",
                        "vid_int_button_skip_reload_begin"})
    EXPECT_EQ(std::count(list.begin(), list.end(), v), 1) << v;
  // Loading the level again starts the buttons a second time; the five hint and five skip names
  // must still make ten entries.
  game::Common::Get()->LevelSwitch("level", {});
  env->Advance(1.5);
  EXPECT_EQ(list.size(), 10u) << "each name once, however often the buttons start";
}

// Every start binds the buttons anew; each must keep fading its own glows
// and pressing its own widget, whichever buttons bound before it.
TEST(HudButtons, EachHoverFadesItsOwnGlowsAndEachPressReachesItsOwnWidgetAtEveryStart) {
  const struct {
    const char* area;
    const char* glow;
  } cases[] = {
      {"obj_int_button_guide", "spr_int_button_guide_focus"},
      {"obj_int_button_menu", "spr_int_button_menu_focus"},
      {"obj_int_button_map", "spr_int_button_map_focus"},
      {"obj_int_button_hint_button", "spr_int_button_hint_button_focus"},
  };
  qvtest::GameEnv env;
  hudenv::Load(env);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.area);
      env->input().MoveTo(eng::O(c.area).world());
      env->Advance(0.35);
      // Comparing the glow pointers is enough, because both sides come from the same table. Every
      // glow is checked, so one button fading another's glow fails here too.
      for (const auto& other : cases)
        EXPECT_EQ(eng::O(other.glow).alpha(), other.glow == c.glow ? 1 : 0) << other.glow;
      // Leaving for the corner lets this glow fade to 0 before the next case, which expects all
      // glows but its own to be dark.
      env->input().MoveTo({1, 1});
      env->Advance(0.35);
      EXPECT_EQ(eng::O(c.glow).alpha(), 0);
    }
    // Each press opens a window over the rest: one per start.
    svtest::Spy impl("common_impl", {"ButtonGuide_Click", "ButtonMenu_Click"});
    Click(env, start == 1 ? "obj_int_button_menu" : "obj_int_button_guide");
    EXPECT_EQ(impl.calls(), std::vector<std::string>{start == 1 ? "ButtonMenu_Click()" : "ButtonGuide_Click()"});
    // Starts the buttons anew for the next round, with the same 1.5 s that Load allows.
    game::Common::Get()->LevelSwitch("level", {});
    env->Advance(1.5);
  }
}

}  // namespace
