/*
 * Follows the game from its first start through room changes, messages and the return to the menu.
 * Each test builds its own environment, sets platform options or save values first, acts through
 * Common or an engine message, and then reads the trace, the save or the current room. Platform
 * options must be in place before the environment is built, and hooks before the level starts.
 * Where order counts, the fixture's trace lines after a noted mark are compared as one exact list.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/support/game_env.h"

namespace {

using game::Common;


// The start must not lie beyond the end; callers pass the size of an earlier reading of the same
// growing trace.
std::vector<std::string> After(const std::vector<std::string>& lines, size_t from) {
  return std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end());
}

}  // namespace

TEST(Start, AndroidWaitsForItsExpansionFile) {
  struct Case {
    const char* answer;
    bool started;
    bool picture;
  } cases[] = {{"download", false, true}, {"error", false, true}, {"ready", true, false}, {"checking", true, false}};
  // Judged straight after Start, without settling. While the answer is download or error, the menu
  // module is not there and the loading picture shows under the level root; with ready or checking
  // it is the other way round.
  for (const auto& c : cases) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.name = "android";
    opt.platform.expansion = c.answer;
    qvtest::GameEnv env(opt);
    env.Start();
    EXPECT_EQ(eng::Mod("menu") != nullptr, c.started) << c.answer;
    eng::Obj pic("spr_common_loading");
    EXPECT_EQ(pic.visible() && pic.parent().name() == eng::kLevelRoot, c.picture) << c.answer;
    EXPECT_TRUE(env->trace().Contains(std::string("expansion file: ") + c.answer));
  }
}

TEST(Lifecycle, HooksWrapEveryCallInTheirOrder) {
  qvtest::GameEnv env;
  env.hooks().init["rm_fxyard"] = [] {
    auto* impl = game::CommonImpl::Get();
    // Registers one hook for each side of the four room calls. The name is copied into the closure
    // as a string, so every handler logs its own kind.
    for (const char* kind : {"PreOpenBefore", "PreOpenAfter", "OpenBefore", "OpenAfter", "PreCloseBefore",
                             "PreCloseAfter", "CloseBefore", "CloseAfter"})
      impl->ZRMeventAdd(kind, "rm_fxyard", [k = std::string(kind)] { eng::Log("fixture: hook " + k); });
    // Not a known kind: it is reported in the trace and its handler never runs, which the exact
    // list below also proves.
    impl->ZRMeventAdd("Opening", "rm_fxyard", [] { eng::Log("fixture: never"); });
    // Another place's hook between two of the yard's: each place runs its
    // own, in the order they came.
    impl->ZRMeventAdd("OpenBefore", "rm_fxhall", [] { eng::Log("fixture: hall hook OpenBefore"); });
    impl->ZRMeventAdd("OpenBefore", "rm_fxyard", [] { eng::Log("fixture: hook OpenBefore again"); });
  };
  env.StartLevel();
  // Leaves out what the level start itself logged, such as the first opening of the hall.
  size_t mark = env.FixtureLines().size();
  Common::Get()->GotoRoom("rm_fxyard");
  env.Settle();
  Common::Get()->GotoRoom("rm_fxhall");
  env.Settle();
  auto lines = After(env.FixtureLines(), mark);
  // The old room is closed completely before the new one begins to open. On the way back the hall
  // shows just its single OpenBefore hook, between PreOpen and Open.
  std::vector<std::string> want = {"rm_fxhall.PreClose",    "rm_fxhall.Close",     "hook PreOpenBefore",
                                   "rm_fxyard.PreOpen",     "hook PreOpenAfter",   "hook OpenBefore",
                                   "hook OpenBefore again", "rm_fxyard.Open",      "hook OpenAfter",
                                   "hook PreCloseBefore",   "rm_fxyard.PreClose",  "hook PreCloseAfter",
                                   "hook CloseBefore",      "rm_fxyard.Close",     "hook CloseAfter",
                                   "rm_fxhall.PreOpen",     "hall hook OpenBefore", "rm_fxhall.Open"};
  EXPECT_EQ(lines, want);
  EXPECT_TRUE(env->trace().Contains("ZRMeventAdd: unknown hook kind Opening"));
}

TEST(Lifecycle, MapRoomAndUnrecordedEntries) {
  qvtest::GameEnv env;
  env.StartLevel();
  // With these two flags the yard is really shown, yet only the map room in the save follows; the
  // logical room and the saved current room stay at the hall.
  Common::Get()->GotoRoom("rm_fxyard", false, true);
  env.Settle();
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxhall") << "an unrecorded entry keeps the logical room";
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxhall");
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentmaproom"), "rm_fxyard") << "the map room follows";
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard");
}

TEST(Messages, ClosingWritesTimersWithoutSavingAndUnsubscribes) {
  qvtest::GameEnv env;
  env.StartLevel();
  // A value other than 0, so that the 0 read after closing must have been written by the handler.
  env.save()["progress"]["std"]["common"]["hinttimer"] = 0.5;
  size_t saves = env->trace().Count("profile saved");
  eng::Send(eng::msg::kAppClosing);
  // The fallback of -1 tells a missing timer from one written as 0.
  EXPECT_EQ(game::Num(game::ProgressCommon("std"), "hinttimer", -1), 0) << "written";
  EXPECT_EQ(env->trace().Count("profile saved"), saves) << "not saved by the handler";
  // The handlers are gone once the message has been handled, so a second closing message would
  // find none of them.
  EXPECT_EQ(env->messages().Count(eng::msg::kAppClosing), 0u);
  EXPECT_EQ(env->messages().Count(eng::msg::kScriptError), 0u);
}

TEST(Messages, MainMenuRequestGoesToTheMainMenu) {
  qvtest::GameEnv env;
  env.StartLevel();
  eng::Send(eng::msg::kMainMenu);
  env.Settle();
  EXPECT_TRUE(game::cmn().is_inmenunow.value_or(false));
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_menu") << "not the intro";
  // Leaving the level also writes the hint state, which shows up as this trace line.
  EXPECT_TRUE(env->trace().Contains("Save HINT = "));
}

TEST(Messages, EditorBuildsAddTheBonusChapterKeys) {
  for (bool editor : {false, true}) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.editor = editor;
    qvtest::GameEnv env(opt);
    env.Start();
    Common* c = Common::Get();
    for (int k : {1, 2, 3, 4}) EXPECT_NE(c->CheaterKeyF(k), nullptr) << k;
    // These three exist in editor builds only, while keys 1 to 4 exist in both.
    for (int k : {6, 7, 8}) EXPECT_EQ(c->CheaterKeyF(k) != nullptr, editor) << k;
    EXPECT_EQ(c->CheaterKeyF(2)->prg_elem, "get_bagprincess");
    // Key 5 stays free in both builds; the jump tests register their own target there.
    EXPECT_EQ(c->CheaterKeyF(5), nullptr);
  }
}

TEST(MenuLoad, ReturningFromAReplayOpensTheExtras) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  // Marks the game just left as a replay. The same switch without the flag ends in rm_menu; with
  // it the menu loads rm_extra and clears the flag, so the next return is an ordinary one.
  env.save()["is_scr"] = true;
  Common::Get()->LevelSwitch("menu", eng::Value("game"));
  env.Settle();
  EXPECT_EQ(env.save()["is_scr"], false);
  EXPECT_TRUE(env->trace().Contains("MenuLoad rm_extra"));
}
