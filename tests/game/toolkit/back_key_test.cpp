// The phone's back key on "android", pressed through the engine's input.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/int_window.h"
#include "game/shared/room/room.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::Common;

// All tests here start their environment from these options, so the platform name is in place
// before the engine starts. The back key's behaviour under other platform names is not covered.
eng::EngineOptions Android() {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "android";
  return opt;
}

// The settling lets a window finish opening or closing before the stack is read. Checks on the
// very moment of the press call env->input().Back() directly instead.
void Back(qvtest::GameEnv& env) {
  env->input().Back();
  env.Settle();
}

// An empty list means either that no window is open or that the module is not registered, so a
// check for emptiness says more when the same test also sees a window open.
std::vector<std::string> Windows() {
  auto* w = eng::E().modules().Find<game::IntWindow>("int_window");
  return w ? w->stack() : std::vector<std::string>{};
}

const std::vector<std::string> kOptions = {"wnd_dialog_options"};

TEST(BackKey, ZoomInThenTheInGameOptionsThenClosed) {
  qvtest::GameEnv env(Android());
  env.StartLevel();
  Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  Back(env);
  EXPECT_FALSE(Common::Get()->IsInSubRoom());
  EXPECT_TRUE(Windows().empty());
  Back(env);
  EXPECT_EQ(Windows(), kOptions);
  Back(env);
  EXPECT_TRUE(Windows().empty());
}

TEST(BackKey, LiftsARunningLockFirst) {
  qvtest::GameEnv env(Android());
  env.StartLevel();
  env.Settle();
  eng::Call("interface", "LockShow");
  ASSERT_TRUE(eng::O("obj_int_lock").input());
  // Pressed without settling: the lock must be off and the options on the stack as soon as the
  // press returns.
  env->input().Back();
  EXPECT_FALSE(eng::O("obj_int_lock").input());
  EXPECT_EQ(Windows(), kOptions) << "the same press goes on to the table";
  Back(env);
  // A lock taken by a sequence goes with its state: the next locked action
  // is not refused as if one still ran.
  ASSERT_TRUE(game::CommonImpl::Get()->Lock(1));
  // The options were closed by the press before, so this one meets nothing but the level's own
  // lock. The Lock(1) after it succeeds only if the state was cleared too, not just the lock's
  // object.
  env->input().Back();
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  EXPECT_TRUE(game::CommonImpl::Get()->Lock(1)) << "a new locked action may start";
  game::CommonImpl::Get()->Lock(0);
}

// A lock that a sequence of the level ends must not be covered by a menu
// that pauses the level: the press waits for the lock's end.
TEST(BackKey, WaitsForARoomSwitchOrAPlacesOwnLock) {
  // Each kind of lock gets an environment of its own, so a lock or window left by the first pass
  // cannot colour the second.
  for (const char* lock : {"room", "custom"}) {
    SCOPED_TRACE(lock);
    qvtest::GameEnv env(Android());
    env.StartLevel();
    env.Settle();
    if (std::string(lock) == "room")
      eng::Call("int_lock", "ShowRm");
    else
      eng::Call("int_lock", "ShowCustom", {"fx"});
    // The press is dropped, not half done: neither a window nor a level pause may result, since a
    // paused level could not reach the end of its own lock.
    Back(env);
    EXPECT_TRUE(Windows().empty());
    EXPECT_FALSE(eng::E().level_paused());
    if (std::string(lock) == "room")
      eng::Call("int_lock", "HideRm");
    else
      eng::Call("int_lock", "HideCustom", {"fx"});
    // With the lock gone a fresh press opens exactly one menu.
    Back(env);
    EXPECT_EQ(Windows(), kOptions);
  }
}

TEST(BackKey, MiniGamesAndScenesOpenTheMenuOtherRoomsNothing) {
  struct Case {
    const char* place;
    bool options;
  };
  // The number of windows is the answer: 1 for the mini-game and the hidden object scene, 0 for
  // the cellar.
  for (const Case& c : {Case{"mg_fxpuzzle", true}, Case{"ho_fxscene", true}, Case{"rm_fxcellar", false}}) {
    qvtest::GameEnv env(Android());
    // The cellar is a room of the fixture that the level does not list.
    env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "mg_fxpuzzle", "ho_fxscene"};
    env.StartLevel();
    // The place's module is loaded by hand before the switch, because the cellar is missing from
    // the room list above.
    eng::Load(std::string("assets/levels/level/") + c.place + "/mod_" + game::ShortName(c.place));
    game::Room::Get()->Switch(c.place);
    env.Settle();
    // Without this stop a refused switch would leave another room current, and the count below
    // would speak for the wrong place.
    ASSERT_EQ(game::Room::Get()->GetCurrent(), c.place);
    Back(env);
    EXPECT_EQ(Windows().size(), c.options ? 1u : 0u) << c.place;
  }
}

TEST(BackKey, MainMenuOffersToQuitAndClosesTheGearMenuFirst) {
  qvtest::GameEnv env(Android());
  env.Start();
  env.Settle();
  game::Common::Get()->GotoRoom("rm_menu");
  env.Settle();
  ASSERT_EQ(game::Room::Get()->GetCurrent(), "rm_menu");
  bool gear_open = true;
  int gear_closed = 0;
  eng::Module* menu = eng::Mod("rm_menu");
  // The field reads gear_open through a reference at each query, so the change made by
  // closeGearSubMenu is seen by the next press.
  menu->DefField("sub_menu_active", [&] { return eng::Value(gear_open); });
  menu->Def("closeGearSubMenu", [&](const eng::Args&) -> eng::Value {
    ++gear_closed;
    gear_open = false;
    return {};
  });
  // The first press is used up by the gear menu: one close and no window. The second finds
  // gear_open false and so gets as far as the question.
  Back(env);
  EXPECT_EQ(gear_closed, 1);
  EXPECT_TRUE(Windows().empty());
  Back(env);
  EXPECT_EQ(Windows(), (std::vector<std::string>{"wnd_dialog_common"})) << "the quit question";
  Back(env);
  EXPECT_TRUE(Windows().empty()) << "closed through its own close";
}

TEST(BackKey, WithoutProfilesOrSwitchedOffNothingHappens) {
  {
    // The stack is compared with its state before the press and not with an empty one, so a window
    // that start-up itself leaves open does not matter.
    qvtest::GameEnv env(Android(), false);
    env.Start();
    env.Settle();
    auto before = Windows();
    Back(env);
    EXPECT_EQ(Windows(), before);
  }
  qvtest::GameEnv env(Android());
  env.StartLevel();
  env.Settle();
  eng::Call("common_impl", "EnableAndroidBackButton", {false});
  Back(env);
  EXPECT_TRUE(Windows().empty());
  // Positions count from one and the first match wins: in a, b, b the answer for b is 2, not 3.
  // That leaves 0 free to mean not found, as for c in the next line.
  EXPECT_EQ(eng::Call("common_impl", "FindIndexAndroid", {eng::Json{"a", "b", "b"}, "b"}).integer(), 2);
  EXPECT_EQ(eng::Call("common_impl", "FindIndexAndroid", {eng::Json{"a"}, "c"}).integer(), 0);
}

}  // namespace
