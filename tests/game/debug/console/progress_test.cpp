/*
 * Drives the debug console with keys and clicks on the ten-event fixture level and checks how it
 * runs story events forward, undoes them and rolls them back. Most tests share one scheme: write
 * the done flags straight into the save, act, let the engine settle, then compare the flags and,
 * where it matters, the handlers that ran and the growth in level switches. A flag string such as
 * "1110000000" has one character per event of kEvents, in story order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/common/common_impl.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;

// The count runs over the whole trace, so a test takes it before acting and compares afterwards; a
// growth means the level was started again.
size_t Switches(ConsoleEnv& env) { return env.engine().trace().Count("level switch:"); }

// The background of the progress row that shows `event`, "" when none does.
std::string RowOf(const std::string& event) {
  // The search takes row numbers to run from 1 without gaps: the first missing text object ends
  // it, and 200 is just a cap.
  for (int n = 1; n <= 200; ++n) {
    eng::Obj t("txt_cheater_progress_" + std::to_string(n));
    if (!t.exists()) break;
    const std::string s = t.text();
    // The event name must be the tail of the row's text. The size test comes first because the
    // subtraction would wrap around for a text shorter than the name.
    if (t.parent().exists() && s.size() >= event.size() && s.compare(s.size() - event.size(), event.size(), event) == 0)
      return "spr_cheater_progress_" + std::to_string(n);
  }
  return "";
}

void OpenProgress(ConsoleEnv& env, bool show_done) {
  env.AltF1();
  env.Click("spr_cheater_progress_back");
  if (show_done) env.Click("spr_cheater_progress_check_back");
}

void ClickRow(ConsoleEnv& env, const std::string& event) {
  const std::string row = RowOf(event);
  // A failed assertion leaves just this helper; the calling test goes on to its own checks.
  ASSERT_FALSE(row.empty()) << event;
  EXPECT_EQ(env.Click(row), row);
}

TEST(ConsoleProgress, KeysButtonsAndRowsMoveTheStory) {
  struct Case {
    const char* what;
    std::string before;
    std::function<void(ConsoleEnv&)> act;
    std::string after;
    std::vector<std::string> ran;
    bool restarts = false;
  };
  const Case cases[] = {
      {"Page Down runs the first pending event past the tutorial", "0000000000",
       [](ConsoleEnv& e) { e.Key(34); }, "0100000000", {"opn_fxhall"}},
      {"Q skips a pending tutorial", "1110000000", [](ConsoleEnv& e) { e.Key(81); }, "1110100000", {"use_fxkey"}},
      {"the step button takes the tutorial too", "1110000000",
       [](ConsoleEnv& e) {
         OpenProgress(e, false);
         e.Click("spr_cheater_progress_step");
       },
       "1111000000", {"tutorial_fxb"}},
      {"a row runs its range, setting all done before any handler runs", "1000000000",
       [](ConsoleEnv& e) {
         OpenProgress(e, false);
         ClickRow(e, "use_fxkey");
       },
       "1111100000", {"opn_fxhall", "get_fxkey", "tutorial_fxb", "use_fxkey"}},
      {"the done row before the first pending one runs only the queue", "1111100000",
       [](ConsoleEnv& e) {
         // This queues a handler without marking its event, so get_fxgem runs while its flag stays
         // 0.
         game::cmn().AddSubscribersToQueue("get_fxgem");
         OpenProgress(e, true);
         ClickRow(e, "use_fxkey");
       },
       "1111100000", {"get_fxgem"}},
      {"a row before it rolls back, events done out of order too", "1111111101",
       [](ConsoleEnv& e) {
         // The target is index 2, so flags 3 to 7 and the out-of-order 9 are cleared; the three
         // events left done run their handlers again along with the restart.
         OpenProgress(e, true);
         ClickRow(e, "get_fxkey");
       },
       "1110000000", {"tutorial_fxa", "opn_fxhall", "get_fxkey"}, true},
      {"the row just before the first pending one changes nothing", "1110000000",
       [](ConsoleEnv& e) {
         OpenProgress(e, true);
         ClickRow(e, "get_fxkey");
       },
       "1110000000", {}},
      {"Page Up undoes the console's own runs, then the story order", "1000000010",
       [](ConsoleEnv& e) {
         // Two runs give 1110000010. The first two undos take back get_fxkey and opn_fxhall,
         // though get_fxgem is later in the story; the third then clears get_fxgem.
         e.Key(34);
         e.Key(34);
         for (int i = 0; i < 3; ++i) e.Key(33);
       },
       "1000000000", {"opn_fxhall", "get_fxkey"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env;
    env.StartLevel();
    env.SetFlags(c.before);
    // Reading the list moves its mark, so handlers that ran during the level start don't count.
    env.Ran();
    const size_t switches = Switches(env);
    c.act(env);
    env.Settle();
    EXPECT_EQ(env.Flags(), c.after);
    EXPECT_EQ(env.Ran(), c.ran);
    EXPECT_EQ(Switches(env) > switches, c.restarts);
    EXPECT_FALSE(env.console()->is_progress_executing_now);
  }
}

TEST(ConsoleProgress, UndoTracesAndTouchesOnlyTheFlags) {
  ConsoleEnv env;
  env.StartLevel();
  env.SetFlags("1110000000");
  // The extra state stands beside the done flag in the same record, so an undo that replaced the
  // whole record would lose it.
  env.save()["progress"]["std"]["get_fxkey"]["state"] = {{"kept", 1}};
  env.Key(33);
  EXPECT_EQ(env.Flags(), "1100000000");
  EXPECT_TRUE(env.Traced("set progress get_fxkey done = 0"));
  EXPECT_EQ(env.save()["progress"]["std"]["get_fxkey"]["state"], (eng::Json{{"kept", 1}}));
}

TEST(ConsoleProgress, RollbackOutsideTheStoryTypesChangesRecordsWithoutARestart) {
  ConsoleEnv env;
  env.StartLevel();
  // Set before SetFlags, which writes into the records of the current progress type.
  env.save()["currentprogress"] = "scr";
  env.SetFlags("1111100000");
  const size_t switches = Switches(env);
  OpenProgress(env, true);
  ClickRow(env, "opn_fxhall");
  env.Settle();
  EXPECT_EQ(env.Flags(), "1100000000");
  EXPECT_EQ(Switches(env), switches);
}

TEST(ConsoleProgress, InsertArmsTheFastExecuterAndNeedRemarksRunToTheirUse) {
  struct Case {
    const char* what;
    std::string before;
    bool armed;
    const char* remark;
    std::string after;
    bool restarts;
    const char* line;
  };
  // need_fxcoin leads to use_fxcoin at index 7: from 1100000000 the events at 2 to 6 become done,
  // tutorials included, and the use itself stays pending.
  const Case cases[] = {
      {"a use after the first pending event runs up to it", "1100000000", true, "need_fxcoin", "1111111000", false,
       nullptr},
      {"the first pending use runs nothing", "1111000000", true, "need_fxkey", "1111000000", false, nullptr},
      {"a use before it rolls back to it", "1111110000", true, "need_fxkey", "1111000000", true, nullptr},
      {"every event done: nothing to run to", "1111111111", true, "need_fxkey", "1111111111", false, nullptr},
      {"no record: an error line", "1100000000", true, "need_fxnothing", "1100000000", false,
       "ERROR: cheater.InsertFastExecuterFunc prg not finded -> use_fxnothing"},
      {"disarmed: the use shows in the overlay", "1100000000", false, "need_fxkey", "1100000000", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env;
    env.StartLevel();
    env.SetFlags(c.before);
    env.Key(45);  // the keypad's Insert code is no toggle
    EXPECT_FALSE(env.console()->InsertFastExecuter);
    if (c.armed) env.Key(0);
    EXPECT_EQ(env.console()->InsertFastExecuter, c.armed);
    const size_t switches = Switches(env);
    eng::Call("common_impl", "ShowBbt", {c.remark});
    env.Settle();
    EXPECT_EQ(env.Flags(), c.after);
    EXPECT_EQ(Switches(env) > switches, c.restarts);
    if (c.line) {
      EXPECT_TRUE(env.Traced(c.line));
    }
    if (env.console()) {
      EXPECT_FALSE(env.console()->InsertFastExecuter);
      if (!c.armed) {
        EXPECT_EQ(eng::O("txt_cheater_soundhelper_UsePlace_3_1").text(), "use_fxkey");
      }
    }
  }
}

TEST(ConsoleProgress, DeleteRunsToAndRollsBackToThePlaceOnScreen) {
  ConsoleEnv env;
  // The hint gives get_fxcoin, index 5, the yard as its place, which makes it the event Delete
  // stops before: 1, 2 and 4 become done, tutorials 0 and 3 don't.
  env.hooks().init["rm_fxyard"] = [] {
    game::CommonImpl::Get()->hint["get_fxcoin"] = cheatertest::Hint("get", "rm_fxyard");
  };
  env.StartLevel();
  game::cmn().GotoRoom("rm_fxyard");
  env.Settle();
  env.Key(46);
  env.Settle();
  EXPECT_EQ(env.Flags(), "0110100000") << "every event before the yard's first pending one, tutorials left";
  env.Key(46);
  EXPECT_EQ(env.Flags(), "0110100000") << "a second press runs nothing more";

  env.SetFlags("1111111100");
  const size_t switches = Switches(env);
  env.Key(0);
  env.Key(46);
  env.Settle();
  EXPECT_EQ(env.Flags(), "1111100000") << "back to just before the yard's first action";
  EXPECT_GT(Switches(env), switches);
}

TEST(ConsoleProgress, ZoomInNameShowsLaterAndARoomClearsIt) {
  ConsoleEnv env;
  env.StartLevel();
  // The name appears between 0.6 and 0.65 s after this call; the room change then clears it
  // without any further clock step.
  env.console()->StartUpdateSubroom("zz_fxbox");
  env.engine().Advance(0.6);
  EXPECT_EQ(eng::O("txt_cheater_current_subroom").text(), "");
  env.engine().Advance(0.05);
  EXPECT_EQ(eng::O("txt_cheater_current_subroom").text(), "zz_fxbox");
  game::cmn().GotoRoom("rm_fxyard");
  EXPECT_EQ(eng::O("txt_cheater_current_subroom").text(), "");
  EXPECT_EQ(eng::O("txt_cheater_current_room").text(), "rm_fxyard");
}

}  // namespace
