/*
 * Checks how progress records are read and written, and what follows when an event is done. Tests
 * put done and start numbers straight into the save record or set them through cmn, then ask the
 * level hub or the named operations for the answer. Setting an event done also reaches other
 * parts: the task button, the music, the item markers, analytics and the debug console, which
 * spies or the platform log make visible. The last group builds on the same records: a zoom-in is
 * complete once its hinted actions are done, and that answer is remembered for the level.
 */
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"

namespace {

using game::cmn;
using game::CommonImpl;
using game::ld;
using game::Requirements;
using svtest::Spy;

eng::Json& Std(qvtest::GameEnv& env) { return env.save()["progress"]["std"]; }

TEST(Requirements, CountOnlyDoneRecordsOfTheSavedProgressType) {
  qvtest::GameEnv env;
  env.StartLevel();
  // Both done, started only, neither, and events without a record.
  Std(env)["get_fxkey"] = {{"done", 1}, {"start", 1}};
  // Done without started still counts, so only the done number matters for a requirement.
  Std(env)["opn_fxhall"] = {{"done", 1}, {"start", 0}};
  Std(env)["use_fxkey"] = {{"done", 0}, {"start", 1}};
  Std(env)["get_fxcoin"] = {{"done", 0}, {"start", 0}};
  size_t mark = 0;
  // Moves the mark past what the start of the level has traced, so that the check after the loop
  // sees only new lines.
  env.TraceSince(mark);

  struct Case {
    Requirements req;
    bool all;
    int count;
    bool last;
  };
  // The columns are: all met, how many are met, and whether exactly one is still open. With
  // "get_fxkey" twice and "use_fxkey" once, 2 of 3 entries are met, so duplicates count separately
  // and one is open. An empty list is fully met, with nothing left open.
  const Case cases[] = {
      {{}, true, 0, false},
      {"get_fxkey", true, 1, false},
      {{"get_fxkey"}, true, 1, false},
      {{"use_fxkey"}, false, 0, true},
      {{"get_fxkey", "opn_fxhall"}, true, 2, false},
      {{"use_fxkey", "get_fxkey"}, false, 1, true},
      {{"get_fxcoin", "use_fxkey"}, false, 0, false},
      {{"get_fxkey", "no_such_event"}, false, 1, true},
      {{"no_such_event"}, false, 0, true},
      {{"get_fxkey", "get_fxkey", "use_fxkey"}, false, 2, true},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& e : c.req.events) label += e + " ";
    EXPECT_EQ(ld().CheckRequirements(c.req), c.all) << label;
    EXPECT_EQ(ld().CheckRequirements(c.req, true), c.count) << label;
    EXPECT_EQ(ld().CheckRequirementsLast(c.req), c.last) << label;
  }
  EXPECT_TRUE(env.TraceSince(mark).empty()) << "a missing record counts as not done, without a trace";

  // By name: one name is a list of one; a non-text entry never counts.
  EXPECT_EQ(eng::Call("common_impl", "CheckRequirements", {"get_fxkey"}), eng::Value(true));
  // The number 3 in the list is passed over, so the count is 2.
  EXPECT_EQ(eng::Call("common_impl", "CheckRequirements", {eng::Json{"get_fxkey", 3, "opn_fxhall"}, true}),
            eng::Value(2));
  // A single value that is no text is a list of one that is never met.
  for (const eng::Json& v : {eng::Json(3), eng::Json(true), eng::Json::object(), eng::Json()}) {
    EXPECT_EQ(eng::Call("common_impl", "CheckRequirements", {v}), eng::Value(false)) << v.dump();
    EXPECT_EQ(eng::Call("common_impl", "CheckRequirementsLast", {v}), eng::Value(true)) << v.dump();
  }

  // The save record's current type is read, not the loaded level's.
  env.save()["currentprogress"] = "ext";
  env.save()["progress"]["ext"]["get_fxkey"] = {{"done", 0}, {"start", 0}};
  // The same event is still done under "std", so a false answer proves that "ext" was read.
  EXPECT_FALSE(ld().CheckRequirements("get_fxkey"));
}

TEST(ProgressEvents, DoneAndStartedAreNumbersInTheLoadedType) {
  qvtest::GameEnv env;
  env.StartLevel();
  CommonImpl* impl = CommonImpl::Get();
  cmn().SetEventStart("use_fxkey");
  EXPECT_TRUE(cmn().IsEventStart("use_fxkey"));
  EXPECT_FALSE(cmn().IsEventDone("use_fxkey"));
  // Starting an event leaves done at 0; the two numbers are set independently.
  EXPECT_EQ(Std(env)["use_fxkey"], (eng::Json{{"done", 0}, {"start", 1}}));
  Std(env)["get_fxkey"]["done"] = 2;
  EXPECT_FALSE(cmn().IsEventDone("get_fxkey")) << "done means exactly 1";

  // A missing record: the trace line, and nothing as the answer.
  EXPECT_EQ(impl->IsEventDone("use_nothing"), std::nullopt);
  // Called by name, the empty answer arrives as nil and not as false, so an unknown event can be
  // told from one that is not done.
  EXPECT_TRUE(eng::Call("common_impl", "IsEventDone", {"use_nothing"}).is_nil());
  EXPECT_TRUE(svtest::Traced(env, "ERROR! You try to check unexist progress use_nothing in std"));
  // Setting one creates nothing.
  cmn().SetEventDone("use_nothing");
  cmn().SetEventStart("use_nothing");
  EXPECT_FALSE(Std(env).contains("use_nothing"));
}

TEST(ProgressEvents, SetEventDoneDrivesMarkersKeyTaskAndMusic) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy markers("interface", {"CheckInvPlus"});
  Spy task("int_button_task", {"Update_FromSetEventDone"});
  Spy music("common_impl", {"SoundBackTheme"});

  cmn().SetEventDone("get_fxkey");
  EXPECT_EQ(Std(env)["get_fxkey"]["done"], 1);
  EXPECT_EQ(task.calls(), std::vector<std::string>{"Update_FromSetEventDone(get_fxkey)"});
  EXPECT_EQ(music.calls(), std::vector<std::string>{"SoundBackTheme(true)"});
  // SetEventDone only subscribes the marker check. It runs with the event's own handlers and once
  // more with those of "get_fxkey_end".
  EXPECT_TRUE(markers.calls().empty()) << "the marker check waits for the event's handlers";

  cmn().CallEventHandler("get_fxkey");
  EXPECT_EQ(markers.calls().size(), 1u);
  cmn().CallEventHandler("get_fxkey_end");
  EXPECT_EQ(markers.calls().size(), 2u);
  // Every call subscribes the check again.
  cmn().SetEventDone("get_fxkey");
  markers.clear();
  cmn().CallEventHandler("get_fxkey");
  // Two SetEventDone calls left two subscriptions, so a single handler call now runs the check
  // twice.
  EXPECT_EQ(markers.calls().size(), 2u);
}

TEST(ProgressEvents, AnalyticsOnPhonesForRoomsEnteredAndItemsPicked) {
  for (const char* platform : {"pc", "ios", "android"}) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.name = platform;
    qvtest::GameEnv env(opt);
    env.StartLevel();
    // Drops what the start of the level logged, because the whole log is compared below.
    env->platform().ClearLog();
    for (const char* ev : {"opn_fxyard", "get_fxkey", "use_fxkey"}) cmn().SetEventDone(ev);
    std::vector<std::pair<std::string, eng::Json>> expected;
    // The word after the prefix is sent, with code 13 for "opn_" and 16 for "get_". The "use_"
    // event is reported nowhere, and on the PC the log stays empty.
    if (std::string(platform) != "pc")
      expected = {{"analytics", {{"code", 13}, {"text1", "fxyard"}}}, {"analytics", {{"code", 16}, {"text1", "fxkey"}}}};
    EXPECT_EQ(env->platform().log(), expected) << platform;
  }
}

TEST(ProgressEvents, DebugBuildsReportDoneEventsToTheConsole) {
  for (bool ld_mode : {false, true}) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = true;
    qvtest::GameEnv env(opt);
    env.StartLevel();
    auto console = std::make_unique<eng::Module>("cheater");
    console->Def("IsLdCheater", [ld_mode](const eng::Args&) -> eng::Value { return ld_mode; });
    // The console module is put in place before the spy, which attaches to it by name.
    env->modules().Put(std::move(console));
    Spy order("cheater", {"AddInGameDoneOrder"});
    cmn().SetEventDone("get_fxkey");
    // A done event goes to one of two places: the trace when IsLdCheater says no, the console's
    // own list when it says yes.
    EXPECT_EQ(svtest::Traced(env, "SetEventDone; get_fxkey; "), !ld_mode);
    EXPECT_EQ(order.count("AddInGameDoneOrder(get_fxkey)"), ld_mode ? 1u : 0u);
  }
}

// The zoom-in "zz_fxbox" holds two actions; "get_fxkey" lies in the room.
void ZoomActions(qvtest::GameEnv& env) {
  // Set before StartLevel, so that the hints are there once the hall has been initialised. The
  // sixth text names the zoom-in an action belongs to; it is empty for "get_fxkey", which
  // therefore does not count for the box.
  env.hooks().init["rm_fxhall"] = [] {
    auto& hint = CommonImpl::Get()->hint;
    hint["get_fxcoin"] = {"get", "gfx_fxbox_coin", "", "", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
    hint["use_fxkey"] = {"use", "", "inv_fxkey", "gfx_fxbox_lock", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
    hint["get_fxkey"] = {"get", "gfx_fxhall_key", "", "", "rm_fxhall", "", "", {}};
  };
  env.StartLevel();
}

TEST(ZoomCompletion, CompleteOnceEveryActionOfThePlaceIsDoneAndThenCached) {
  qvtest::GameEnv env;
  ZoomActions(env);
  cmn().SetEventDone("get_fxcoin");
  // The coin is taken but the key is not used yet, so one of the box's two actions is still open.
  EXPECT_FALSE(ld().ZzCompleteCheck("get_fxcoin"));
  cmn().SetEventDone("use_fxkey");
  EXPECT_TRUE(ld().ZzCompleteCheck("use_fxkey"));
  // Once complete, the records are not read again.
  Std(env)["use_fxkey"]["done"] = 0;
  EXPECT_TRUE(ld().ZzCompleteCheck("get_fxcoin"));
  // The cache belongs to the level.
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  // Makes one action open again in the new level, so that only a remembered answer could still say
  // complete.
  Std(env)["use_fxkey"]["done"] = 0;
  EXPECT_FALSE(ld().ZzCompleteCheck("get_fxcoin"));
}

TEST(ZoomCompletion, AnUnreleasedNoteKeepsThePlaceOpen) {
  qvtest::GameEnv env;
  ZoomActions(env);
  cmn().SetEventDone("get_fxcoin");
  cmn().SetEventDone("use_fxkey");
  CommonImpl::Get()->notes_initialized_loc["zz_fxbox"] = 1;
  // Both actions are done, yet the note alone holds the place open, for the check by event as well
  // as for the check by type.
  EXPECT_FALSE(ld().ZzCompleteCheck("use_fxkey"));
  EXPECT_FALSE(ld().ZzCompleteCheck("zz_fxbox", "get", false));
  CommonImpl::Get()->notes_initialized_loc["zz_fxbox"] = 0;
  EXPECT_TRUE(ld().ZzCompleteCheck("use_fxkey"));
}

TEST(ZoomCompletion, ByTypeAndForActionsOutsideAZoomIn) {
  qvtest::GameEnv env;
  ZoomActions(env);
  cmn().SetEventDone("use_fxkey");
  // Every action but the pick-ups is done; the pick-up is not.
  EXPECT_TRUE(ld().ZzCompleteCheck("zz_fxbox", "get", true));
  // With false only the actions of the given type are looked at, and the coin has not been picked
  // up.
  EXPECT_FALSE(ld().ZzCompleteCheck("zz_fxbox", "get", false));
  // Leaving out the last argument works like false: the one "use" action is done, while the open
  // pick-up is ignored.
  EXPECT_EQ(eng::Call("common_impl", "ZzCompleteCheck", {"zz_fxbox", "use"}), eng::Value(true));

  // One event exists but lies in the room itself, the other is unknown; both are answered with
  // false and the same trace line.
  for (const char* ev : {"get_fxkey", "no_such_event"}) {
    EXPECT_FALSE(ld().ZzCompleteCheck(ev));
    EXPECT_TRUE(svtest::Traced(env, std::string("Error: You try to check not zoomable progress ") + ev +
                                        " (common_impl:public.ZzCompleteCheck)"));
  }
}

}  // namespace
