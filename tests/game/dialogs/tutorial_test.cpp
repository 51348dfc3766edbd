/*
 * Asks for tutorial tips in a freshly started hall, lets the engine clock run, clicks on and
 * beside the tip, and reads what came of it from the objects. An answer given on a button is read
 * from the message log through Answers, while a click beside the tip shows up as a spied call of
 * Tutorial_Click. The checks depend on where they stand between two advances, because a tip that
 * is still fading answers differently from one fully shown. Settle is used where just the end of a
 * fade matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/game/services/services_env.h"

namespace {

using dlgtest::Click;
constexpr const char* kLeft = "obj_int_tutorial_buttons_left";
constexpr const char* kCentre = "obj_int_tutorial_buttons_center";
// With the tip 500 wide around 512, 300, this point lies clear of it to the left and far below.
constexpr eng::Point2 kBeside{100, 700};

// Goes through the whole log at each call and clears nothing, so the answers of one env add up. A
// click message without a button_id gives an empty string rather than being passed over.
std::vector<std::string> Answers() {
  std::vector<std::string> out;
  for (const auto& [name, params] : eng::E().messages().log())
    if (name == game::Event_Tutorial_Click) out.push_back(params.value("button_id", ""));
  return out;
}

void Tip(const std::string& text, bool blocking, eng::Value arrows = {}) {
  eng::Call("interface", "TutorialShow", {text, blocking, 512, 300, arrows});
}

TEST(Tutorial, ButtonsAnswerOnlyOnceItIsShownAndTheCatcherConfirmsOnlyAFreeTip) {
  for (bool blocking : {false, true}) {
    qvtest::GameEnv env;
    dlgtest::StartHall(env);
    svtest::Spy clicks("common_impl", {"Tutorial_Click"});
    eng::Obj text("txt_int_tutorial");
    Tip("str_tutorial_fxone", blocking);
    EXPECT_FALSE(eng::LevelRoot().input()) << "the level takes no input while the tip fades in";
    env->Advance(0.1);
    // Both clicks fall 0.1 s into the fade and have to leave neither a message nor a spied call.
    Click(env, kLeft);
    Click(env, kBeside);
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(clicks.calls().empty());
    // This makes 0.25 s since the show, and by then the tip is up and the level takes input again.
    env->Advance(0.15);
    EXPECT_TRUE(eng::LevelRoot().input());
    eng::Rect r = eng::O("int_tutorial_impl").rect();
    EXPECT_DOUBLE_EQ(r.w, 500);
    EXPECT_DOUBLE_EQ(r.h, 80 + 25);
    EXPECT_DOUBLE_EQ(eng::O("grd_int_tutorial").rect().h, 176) << "the frame is never drawn lower";
    EXPECT_EQ(eng::O("txt_int_tutorial_buttons_left").text(), "str_int_tutorial_ok");

    Click(env, kBeside);
    EXPECT_EQ(clicks.calls(), blocking ? std::vector<std::string>{} : std::vector<std::string>{"Tutorial_Click(empty)"})
        << blocking;
    // A free tip has already called Tutorial_Click for the click beside it, yet the log holds one
    // answer, the one from the button.
    Click(env, kLeft);
    EXPECT_EQ(Answers(), std::vector<std::string>{"yes"}) << blocking;
  }
}

TEST(Tutorial, ArrowsBobAlongTheirDirectionAndGoWithTheTip) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  eng::Json arrows = eng::Json::array(
      {{{"pos_x", 10}, {"pos_y", 20}, {"ang", 0}},
       {{"pos_x", -5}, {"pos_y", 0}, {"ang", 0}, {"target", "rm_fxhall"}, {"scale", 0.5}, {"z", 7}, {"blend", 2},
        {"w", 30}},
       {{"pos_x", 0}, {"pos_y", 0}, {"ang", 0}, {"size", 3}}});
  Tip("str_tutorial_question", true, arrows);
  EXPECT_EQ(eng::O("txt_int_tutorial_buttons_left").text(), "str_int_tutorial_yes");
  eng::Obj one("spr_int_tutorial_arrow_1"), two("spr_int_tutorial_arrow_2");
  EXPECT_EQ(one.parent().name(), "int_tutorial_impl");
  EXPECT_EQ(two.parent().name(), "rm_fxhall");
  // Every other property of an entry goes to its arrow; one the objects do
  // not have is traced and the arrow stands as the template made it.
  EXPECT_DOUBLE_EQ(two.scale_x(), 0.5);
  EXPECT_DOUBLE_EQ(two.z(), 7);
  EXPECT_EQ(two.blend(), 2);
  EXPECT_DOUBLE_EQ(two.w(), 30);
  EXPECT_EQ(one.blend(), eng::O("spr_int_tutorial_arrow").blend());
  EXPECT_TRUE(eng::Exists("spr_int_tutorial_arrow_3"));
  EXPECT_TRUE(env->trace().Contains("int_tutorial_impl: arrow 3: object spr_int_tutorial_arrow_3: unknown property"));
  EXPECT_TRUE(one.visible());
  // One bob lasts 1.4 s: y goes from 20 to 40 in the first 0.7 s and back to 20 in the second.
  env->Advance(0.7);
  EXPECT_NEAR(one.x(), 10, 1e-6);
  EXPECT_NEAR(one.y(), 40, 0.5) << "20 px along its direction, down at angle 0";
  env->Advance(0.7);
  EXPECT_NEAR(one.y(), 20, 0.5);
  eng::Call("interface", "TutorialHide");
  env->Advance(0.1);
  EXPECT_TRUE(one.exists());
  env->Advance(0.15);
  EXPECT_FALSE(one.exists());
  // The second arrow hangs on rm_fxhall, so it does not go merely because the tip it came with
  // does.
  EXPECT_FALSE(two.exists());
  env.Settle();
  EXPECT_FALSE(eng::O("int_tutorial").visible());
}

// A tip asked for while another is on screen waits for that one to close.
TEST(Tutorial, ANewTipFollowsTheOneOnScreenOnceItHasClosed) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  Tip("str_tutorial_fxone", false);
  env->Advance(0.1);
  Tip("str_tutorial_fxtwo", false);
  EXPECT_EQ(eng::O("txt_int_tutorial").text(), "str_tutorial_fxone");
  EXPECT_EQ(eng::O("tmr_int_tutorial").parent().name(), "int_top");
  // Nothing hides or clicks the first tip. Asking for the second is enough to close it, and this
  // one Settle covers both the closing and the new fade-in.
  env.Settle();
  EXPECT_EQ(eng::O("txt_int_tutorial").text(), "str_tutorial_fxtwo");
  EXPECT_TRUE(eng::O("int_tutorial").visible());
  EXPECT_DOUBLE_EQ(eng::O("int_tutorial").alpha(), 1);
  EXPECT_TRUE(eng::LevelRoot().input());
}

// Once the standard tutorials are skipped, no tip offers the skip again,
// in this level or the next.
TEST(Tutorial, NoCentreButtonAfterTheSkipAcrossALevelSwitch) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  Tip("str_tutorial_fxone", true);
  env.Settle();
  EXPECT_TRUE(eng::O(kCentre).visible());
  // With an argument the call sets the flag; without one, as further down, it reads it back.
  eng::Call("int_tutorial_impl", "tutorial_sp_skiped", {true});
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  Tip("str_tutorial_fxtwo", true);
  env.Settle();
  EXPECT_FALSE(eng::O(kCentre).visible());
  EXPECT_FALSE(eng::O(kCentre).input());
  EXPECT_TRUE(eng::Call("int_tutorial_impl", "tutorial_sp_skiped").truthy());

  // Another profile skipped nothing.
  ASSERT_EQ(env->profiles().Add("fxother"), 1);
  game::Common::Get()->ProfileSet("fxother", false);
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  Tip("str_tutorial_fxthree", true);
  env.Settle();
  EXPECT_TRUE(eng::O(kCentre).visible());
  EXPECT_FALSE(eng::Call("int_tutorial_impl", "tutorial_sp_skiped").truthy());
}

}  // namespace

namespace {

// On phones the back key answers a fully shown tip with "yes", and only such a tip.
TEST(Tutorial, ThePhonesBackKeyAnswersAShownTip) {
  eng::EngineOptions opt = qvtest::Options("");
  // The platform has to be set before the env is built from these options.
  opt.platform.name = "android";
  qvtest::GameEnv env(opt);
  dlgtest::StartHall(env);
  Tip("str_tutorial_fxone", true);
  EXPECT_FALSE(eng::Call("int_tutorial", "GetTutorialActive").truthy()) << "not while it fades in";
  env.Settle();
  env->input().Back();
  EXPECT_EQ(Answers(), std::vector<std::string>{"yes"});
}

}  // namespace
