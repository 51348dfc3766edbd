// The phone back key reaches the window stack through the game.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "tests/support/game_env.h"

namespace {

// A window counts as shown only when it exists, hangs on a parent, is visible and is more than
// half opaque. One that is still faint while fading does not count.
bool Shown(const std::string& dialog) {
  eng::Obj w("wnd_dialog_" + dialog);
  return w.exists() && w.parent().exists() && w.visible() && w.alpha() > 0.5;
}

// The two runs differ in the platform name alone, so the different outcome comes from that.
TEST(BackKey, ClosesTheOpenWindowOnAndroidOnly) {
  struct Case {
    const char* platform;
    bool closes;
  };
  for (const Case& c : {Case{"android", true}, Case{"pc", false}}) {
    SCOPED_TRACE(c.platform);
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.name = c.platform;
    qvtest::GameEnv env(opt);
    env.Start();
    env.Settle();
    game::Common::Get()->GotoRoom("rm_menu");
    env.Settle();
    game::Common::Get()->MenuOptions();
    env.Settle();
    ASSERT_TRUE(Shown("options"));

    env->input().Back();
    env.Settle();
    EXPECT_EQ(Shown("options"), !c.closes);
    // Holds for both platforms: even where the window stays open, the press must not end as a call
    // to an operation that is not there.
    EXPECT_FALSE(env->trace().Contains("no operation AndroidBackPressed")) << "the call is never lost";
  }
}

// Without a profile there is nothing to go back to, so the dialog has to outlast the key.
TEST(BackKey, DoesNothingWithoutAPlayerProfile) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "android";
  qvtest::GameEnv env(opt, /*profile=*/false);
  env.Start();
  env.Settle();
  game::Common::Get()->GotoRoom("rm_menu");
  env.Settle();
  ASSERT_TRUE(Shown("addprofile")) << "no profile: the add-profile dialog opens";
  env->input().Back();
  env.Settle();
  EXPECT_TRUE(Shown("addprofile"));
}

}  // namespace
