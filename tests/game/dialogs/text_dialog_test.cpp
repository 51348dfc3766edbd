#include <gtest/gtest.h>

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/game/services/services_env.h"

namespace {

using dlgtest::Click;
constexpr const char* kRoot = "int_dialog";
constexpr const char* kText = "txt_int_dialog";
constexpr const char* kSound = "SoundSfx(reserved/aud_hint_txt_sfx)";

// A text is half its font size wide per letter and 1.25 font sizes high
// per line; the scene wraps it at 360.
TEST(TextDialog, SizesItselfToItsTextWithinItsBounds) {
  const struct {
    double font;
    std::string text;
    double w, h, frame_w, frame_h;
  } cases[] = {
      {27.8, std::string(10, 'a'), 220, 150, 220, 180},   // 139 wide
      {20, std::string(36, 'b'), 440, 150, 440, 180},     // 360 wide
      {48, "c", 220, 150, 220, 180},                      // 60 high
      {20, std::string(36 * 6, 'd'), 440, 230, 440, 230}, // six lines
      {20, std::string(36 * 30, 'e'), 440, 500, 440, 500},
  };
  for (const auto& c : cases) {
    qvtest::GameEnv env;
    dlgtest::StartHall(env);
    eng::O(kText).font_size(c.font);
    eng::Call("interface", "DialogShow", {c.text});
    eng::Rect r = eng::O(kRoot).rect();
    EXPECT_DOUBLE_EQ(r.w, c.w) << c.text.size();
    EXPECT_DOUBLE_EQ(r.h, c.h) << c.text.size();
    EXPECT_DOUBLE_EQ(r.x, -c.w / 2);
    eng::Rect frame = eng::O("grd_int_dialog").rect();
    EXPECT_DOUBLE_EQ(frame.w, c.frame_w) << c.text.size();
    EXPECT_DOUBLE_EQ(frame.h, c.frame_h) << c.text.size();
    EXPECT_DOUBLE_EQ(eng::O(kRoot).x(), 512);
    EXPECT_DOUBLE_EQ(eng::O(kRoot).y(), 384);
  }
}

TEST(TextDialog, AClickWhileItFadesInClosesItFromFullOpacity) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  svtest::Spy sound("common_impl", {"SoundSfx"});
  eng::Obj root(kRoot);
  eng::Call("interface", "DialogShow", {"str_dialog_hnt_not_ready", 300, 200});
  EXPECT_TRUE(root.input()) << "clickable at once";
  env->Advance(0.1);
  EXPECT_LT(root.alpha(), 0.5);
  // A click beside it reaches the hall, not the dialog.
  EXPECT_NE(Click(env, eng::Point2{300, 200 + 76}), root.get());
  EXPECT_TRUE(root.input());
  Click(env, eng::Point2{300, 200 + 70});
  EXPECT_FALSE(root.input());
  env->Advance(0.01);
  EXPECT_GT(root.alpha(), 0.9);
  env.Settle();
  EXPECT_FALSE(root.visible());
  EXPECT_FALSE(root.active());
  EXPECT_EQ(sound.count(kSound), 1u);

  // A hide while hidden changes nothing visible, not even for a frame, and
  // sounds nothing.
  eng::Call("interface", "DialogHide");
  for (int f = 0; f < 10; ++f) {
    EXPECT_FALSE(root.visible() || root.active() || root.input()) << "frame " << f;
    env->Frame();
  }
  env.Settle();
  EXPECT_FALSE(root.visible() || root.active() || root.input());
  EXPECT_EQ(sound.count(kSound), 1u);
}

// The game half's show stands before the generic one however often it is
// set up: one show, one sound and one layout.
TEST(TextDialog, TheGameHalfsShowWrapsTheGenericOneOnlyOnce) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  eng::Call("int_dialog_impl", "Init");
  eng::Call("int_dialog_impl", "Init");
  svtest::Spy sound("common_impl", {"SoundSfx"});
  eng::Call("interface", "DialogShow", {"str_skip_hardcore"});
  EXPECT_EQ(sound.count(kSound), 1u);
  EXPECT_EQ(eng::O(kText).text(), "str_skip_hardcore");
  env.Settle();
  EXPECT_DOUBLE_EQ(eng::O(kRoot).alpha(), 1);
}

// Pictures registered for a text stand in a column under it; another text
// shows alone, looked up again.
TEST(TextDialog, RegisteredPicturesStandUnderTheirText) {
  qvtest::GameEnv env;
  dlgtest::StartHall(env);
  eng::Obj lamp = eng::Create(eng::Kind::Sprite, "spr_fxlamp").size(100, 50);
  eng::Obj key = eng::Create(eng::Kind::Sprite, "spr_fxkey").size(60, 8);
  eng::Obj caption = eng::Create(eng::Kind::Text, "txt_fxlamp");
  caption.text(std::string(30, 'l')).font_size(40);
  eng::Call("int_dialog_impl", "PicturesAdd", {"ifo_fxlamp", "spr_fxlamp"});
  eng::Call("int_dialog_impl", "PicturesAdd", {"ifo_fxlamp", "spr_fxkey"});
  eng::Obj text(kText);
  text.font_size(20);
  eng::Call("interface", "DialogShow", {"ifo_fxlamp"});
  EXPECT_EQ(lamp.parent().name(), "grd_int_dialog");
  EXPECT_EQ(key.parent().name(), "grd_int_dialog");
  // The id is 10 letters: 100 wide, 25 high; the text grows by line breaks
  // to hold 25 + 50 + 8.
  EXPECT_EQ(text.text().substr(0, 10), "ifo_fxlamp");
  const double H = text.h();
  EXPECT_GE(H, 83);
  EXPECT_LT(H, 83 + 25);
  EXPECT_DOUBLE_EQ(lamp.x(), -50 + 50);
  EXPECT_DOUBLE_EQ(lamp.y(), -H / 2 + 25 + 25);
  EXPECT_DOUBLE_EQ(key.x(), -50 + 30);
  EXPECT_DOUBLE_EQ(key.y(), -H / 2 + 25 + 50 + 4);
  EXPECT_LE(caption.h(), 50) << "the caption shrinks to its picture";
  EXPECT_DOUBLE_EQ(caption.x(), 50) << "beside its picture";

  eng::Call("interface", "DialogShow", {"str_dialog_hnt_hardcore"});
  EXPECT_EQ(text.text(), "str_dialog_hnt_hardcore");
  EXPECT_FALSE(lamp.parent().exists());
  eng::Call("int_dialog_impl", "PicturesClear", {"ifo_fxlamp"});
  EXPECT_FALSE(lamp.exists());
}

}  // namespace
