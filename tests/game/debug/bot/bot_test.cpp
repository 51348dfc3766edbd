#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::Build;
using cheatertest::ConsoleEnv;
using game::BotController;

eng::EngineOptions With(std::vector<std::pair<std::string, std::string>> keys) {
  eng::EngineOptions opt = Build(true, false);
  opt.config_set = std::move(keys);
  return opt;
}

size_t Count(ConsoleEnv& env, const std::string& line) {
  const auto& lines = env->trace().lines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

TEST(BotKeys, ReadByTheirRules) {
  struct Case {
    const char* what;
    std::optional<std::string> value;
    bool hint_on_step;
    double step_wait;
  };
  const Case cases[] = {
      {"absent", std::nullopt, true, 1.4},
      {"true", "true", true, 1.4},
      {"1", "1", false, 1},
      {"a word", "abc", false, 1.4},
      {"empty", "", true, 1.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env(With({}));
    if (c.value) {
      env->config().Set("bot.hint_on_step", eng::Json(*c.value));
      env->config().Set("bot.step_wait", eng::Json(*c.value));
    }
    const game::BotConfig cfg = game::ReadBotConfig();
    EXPECT_EQ(cfg.hint_on_step, c.hint_on_step);
    EXPECT_DOUBLE_EQ(cfg.step_wait, c.step_wait);
  }
}

// A level whose bot has nothing to do: B starts it, the empty event list
// stops it, and every stop empties its save entry and ends the test mode.
TEST(BotFrame, StartStopAndStaleSteps) {
  ConsoleEnv env(With({{"bot.hint_on_step", "false"}, {"bot.all_objs_touch", "0"}}));
  env.StartLevel();
  BotController* bot = game::Bot();
  ASSERT_NE(bot, nullptr);
  EXPECT_FALSE(bot->started());
  env.save()["bot"] = {{"auto_bonus", true}};
  game::CommonImpl::Get()->hint.clear();
  env.SetFlags("0000000000");
  game::CommonImpl::Get()->hint["get_fxkey"] = cheatertest::Hint("get", "rm_fxhall");
  game::CommonImpl::Get()->hint["get_fxkey"].get_obj = "gfx_fxhall_key";

  bot->BotTryStartStop();
  EXPECT_TRUE(bot->started());
  EXPECT_TRUE(env->platform().facts.test_mode);
  EXPECT_DOUBLE_EQ(env->runtime().time_scale(), 5);
  bot->BotTryStartStop();
  EXPECT_FALSE(bot->started());
  EXPECT_FALSE(env->platform().facts.test_mode);
  EXPECT_EQ(env.save()["bot"], eng::Json::object());
  EXPECT_FALSE(env->closed());

  // The first run's step timer fires after a new start: it only logs, and
  // the new run keeps one chain of steps.
  bot->BotTryStartStop();
  const size_t stale_before = Count(env, "BotLog: BotStep: ERROR: Лишний запуск бота?");
  size_t mark = env->trace().lines().size();
  // 1.4 s of game time at the bot's scale of 5.
  env->Advance(0.3);
  EXPECT_EQ(Count(env, "BotLog: BotStep: ERROR: Лишний запуск бота?"), stale_before + 1);
  int heads = 0;
  for (const std::string& l : env.TraceSince(mark))
    if (l.find("BotStep: новый шаг") != std::string::npos) ++heads;
  EXPECT_EQ(heads, 1);
  bot->BotStop();
}

TEST(BotFrame, StartKeyQuitsAtTheStop) {
  ConsoleEnv env(With({{"bot.start", "1"}, {"bot.hint_on_step", "false"}}));
  env->config().Set("bot.start", eng::Json("0"));
  env.StartLevel();
  BotController* bot = game::Bot();
  ASSERT_NE(bot, nullptr);
  EXPECT_FALSE(bot->started());
  // Read again at the next start-up: inside a room the bot starts 0.5 s later.
  env->config().Set("bot.start", eng::Json("1"));
  bot->BotInit();
  env->Advance(0.6);
  EXPECT_TRUE(bot->started());
  bot->BotStop();
  EXPECT_TRUE(env->closed());
}

TEST(BotFrame, OverridesHoldOnlyWhileStarted) {
  ConsoleEnv env(With({{"bot.hint_on_step", "false"}}));
  env.StartLevel();
  BotController* bot = game::Bot();
  eng::Obj piece = eng::Create(eng::Kind::Sprite, "spr_bot_piece", eng::O("rm_fxhall"));
  bot->BotTryStartStop();
  EXPECT_FALSE(eng::StartDrag(piece));
  EXPECT_EQ(env->input().dragged(), nullptr);
  bot->BotStop();
  EXPECT_TRUE(eng::StartDrag(piece));
  EXPECT_NE(env->input().dragged(), nullptr);
}

// Attempts in a row on an object that never reacts: what each one reaches.
TEST(BotClicks, EscalationByAttempt) {
  struct Case {
    const char* what;
    bool twin;
    bool other_between;
    std::vector<std::string> reached;  // per attempt: "obj", "twin", "direct", "" for refused
  };
  const Case cases[] = {
      {"with a twin", true, false, {"obj", "obj", "obj", "twin", "obj", "direct", "", ""}},
      {"without a twin", false, false, {"obj", "obj", "obj", "obj", "obj", "direct", "", ""}},
      {"another click between restarts", true, true, {"obj", "obj", "obj", "obj", "obj", "twin", "obj", "direct"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env(With({}));
    env.StartLevel();
    BotController* bot = game::Bot();
    std::string last;
    eng::Obj o = eng::Create(eng::Kind::Sprite, "spr_fxhall_vase", eng::O("rm_fxhall"));
    o.pos(100, 150).size(40, 40).input(true).z(50);
    o.on(eng::Ev::Down, [&] { last = env->input().cursor().x == 0 && env->input().cursor().y == 0 ? "direct" : "obj"; });
    o.on(eng::Ev::Enter, [&] { last = "direct"; });
    if (c.twin) {
      eng::Obj t = eng::Create(eng::Kind::Sprite, "gfx_fxhall_vase", eng::O("rm_fxhall"));
      t.pos(-100, 150).size(40, 40).input(true).z(50).on(eng::Ev::Down, [&] { last = "twin"; });
    }
    eng::Obj other = eng::Create(eng::Kind::Sprite, "spr_fxhall_other", eng::O("rm_fxhall"));
    other.pos(-200, -150).size(40, 40).input(true).z(50);
    for (size_t i = 0; i < c.reached.size(); ++i) {
      SCOPED_TRACE(i + 1);
      if (c.other_between && i == 2) bot->BotTryObjClick("spr_fxhall_other");
      last.clear();
      env->input().MoveTo({0, 0});
      const bool ok = bot->BotTryObjClick("spr_fxhall_vase");
      env->Frame();
      // The point search of the fifth attempt ends with a click of its own.
      if (c.reached[i] == "obj" && last.empty()) env->Frame();
      EXPECT_EQ(ok, !c.reached[i].empty());
      EXPECT_EQ(last, c.reached[i]);
    }
  }
}

TEST(BotClicks, PointIsPositionInsideRectElseCentre) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  eng::Obj o = eng::Create(eng::Kind::Sprite, "spr_bot_probe", eng::O("rm_fxhall"));
  o.pos(0, 0).size(10, 10);
  EXPECT_EQ(BotController::ClickPoint(o).x, 512);
  o.rect(-20, -20, 40, 40);
  EXPECT_EQ(BotController::ClickPoint(o).x, 512);
  o.rect(10, 10, 40, 20);
  const eng::Point2 c = BotController::ClickPoint(o);
  EXPECT_EQ(c.x, 512 + 30);
  EXPECT_EQ(c.y, 384 + 20);
}

// The point search finds the uncovered half of an object and leaves every
// handler as it was, with no drag started.
TEST(BotClicks, PointSearchOnAHalfCoveredObject) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  int hits = 0, cover_hits = 0;
  eng::Obj o = eng::Create(eng::Kind::Sprite, "spr_fxhall_half", eng::O("rm_fxhall"));
  o.pos(0, 100).size(100, 100).input(true).z(50).on(eng::Ev::Down, [&] { ++hits; });
  eng::Obj cover = eng::Create(eng::Kind::Sprite, "spr_fxhall_cover", eng::O("rm_fxhall"));
  cover.pos(0, 75).size(200, 50).input(true).z(60).drag(true).on(eng::Ev::Down, [&] { ++cover_hits; });
  bot->FindClickablePoint("spr_fxhall_half");
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(cover_hits, 0);
  EXPECT_FALSE(eng::Exists("bot_cache_obj"));
  env->Frame();
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(cover_hits, 0);
  EXPECT_GT(env->input().cursor().y, 384 + 100);
  EXPECT_EQ(env->input().dragged(), nullptr);
  EXPECT_TRUE(o.handler(eng::Ev::Down));
}

TEST(BotTests, LockSourcesAndDialogs) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  EXPECT_FALSE(bot->BotIsGameLocked().locked);
  bot->BotLock(1);
  EXPECT_EQ(bot->BotIsGameLocked().count, 1);
  EXPECT_EQ(bot->BotIsGameLocked(true).count, 1);
  bot->BotLock(0);
  EXPECT_EQ(bot->BotIsGameLocked().count, 0);

  // A character dialog: centre clicks below half the repeat limit, then skips.
  int skips = 0;
  eng::Obj dlg = eng::Exists("int_dialog_character") ? eng::O("int_dialog_character")
                                                     : eng::Create(eng::Kind::Node, "int_dialog_character", eng::InterfaceRoot());
  dlg.input(true);
  auto* mod = env->modules().Put(std::make_unique<eng::Module>("int_dialog_character"));
  mod->Def("SkipClick", [&](const eng::Args&) -> eng::Value { return ++skips, eng::Value(); });
  for (int i = 0; i < 38; ++i) {
    env->input().MoveTo({0, 0});
    bot->BotIsGameLocked();
    ASSERT_EQ(env->input().cursor().x, 512) << "check " << i + 1;
  }
  EXPECT_EQ(skips, 0);
  EXPECT_EQ(bot->BotIsGameLocked().count, 39);
  EXPECT_EQ(skips, 1);
  dlg.input(false);
}

TEST(BotTests, StuckAfter77Entries) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  for (int i = 0; i < 76; ++i) ASSERT_FALSE(bot->BotIsStepChainLocked(std::string("get_fxkey")).stuck);
  EXPECT_TRUE(bot->BotIsStepChainLocked(std::string("get_fxkey")).stuck);
  EXPECT_FALSE(bot->BotIsStepChainLocked(std::string("use_fxkey")).stuck);
  EXPECT_FALSE(bot->BotIsStepChainLocked(std::nullopt).stuck);
}

TEST(BotGates, NamesOrderAndPaths) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  EXPECT_EQ(BotController::BotMakeGate("rm_home", "zz_basement"), "gzz_home_basement");
  EXPECT_EQ(BotController::BotMakeGate("rm_home", "mg_aboutbook"), "gmg_home_aboutbook");
  // The hall opens before the yard; a gate each way, and one to a zoom-in.
  fx::Gate("grm_fxhall_fxyard", "rm_fxhall", 400, -250);
  bot->BotMakeGateConnections();
  EXPECT_TRUE(bot->BotIsRoomChild("rm_fxhall", "rm_fxyard"));
  EXPECT_FALSE(bot->BotIsRoomChild("rm_fxyard", "rm_fxhall"));
  ASSERT_TRUE(bot->gates().contains("rm_fxyard"));
  EXPECT_EQ(bot->gates().at("rm_fxyard").parent, "rm_fxhall");
  EXPECT_EQ(bot->BotGetConnectedZRM("rm_fxhall", "rm_fxyard").value_or(""), "rm_fxyard");
  EXPECT_EQ(bot->BotGetConnectedZRM("rm_fxyard", "rm_fxhall").value_or(""), "rm_fxhall");
  EXPECT_EQ(bot->BotGetConnectedZRM("rm_fxhall", "zz_fxbox").value_or(""), "zz_fxbox");
  EXPECT_EQ(bot->gates().at("zz_fxbox").parent, "rm_fxhall");
  EXPECT_FALSE(bot->BotGetConnectedZRM("rm_fxhall", "rm_nowhere"));
}

TEST(BotGates, ForwardGateIsClickedAndNoPathGivesUp) {
  ConsoleEnv env(With({{"bot.hint_on_step", "false"}, {"bot.all_objs_touch", "0"}}));
  env.StartLevel();
  BotController* bot = game::Bot();
  int pressed = 0;
  eng::O("gzz_fxhall_fxbox").on(eng::Ev::Down, [&] { ++pressed; });
  bot->BotMakeGateConnections();
  EXPECT_TRUE(bot->BotTryGoTo("zz_fxbox"));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(env->input().cursor().x, eng::O("gzz_fxhall_fxbox").world().x);
  EXPECT_FALSE(bot->BotTryGoTo("rm_fxhall"));

  // An event at a place nothing leads to is given up: the bot stops.
  env.SetFlags("0000000000");
  game::CommonImpl::Get()->hint.clear();
  game::CommonImpl::Get()->hint["tutorial_fxa"] = cheatertest::Hint("get", "rm_nowhere");
  env.SetFlags("0000000000");
  bot->BotTryStartStop();
  EXPECT_FALSE(bot->started());
  EXPECT_TRUE(env.Traced("BotLog: BotStepSkip: бот не смог выполнить 'tutorial_fxa' и был остановлен"));
}

TEST(BotRegistries, OnePerKindAndClickerEntries) {
  ConsoleEnv env(With({{"bot.clicker.use_fxkey", "tester"}}));
  env.StartLevel();
  BotController* bot = game::Bot();
  int first = 0, second = 0, clicker_ran = 0;
  bot->AddActionHandler("get_fxkey", [&] { return ++first, true; });
  bot->AddActionHandler("get_fxkey", [&] { return ++second, false; });
  bot->AddStackHandler("get_fxkey", [] { return true; });
  EXPECT_FALSE(bot->ExecuteActionHandler("get_fxkey"));
  EXPECT_TRUE(bot->ExecuteStackHandler("get_fxkey"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(bot->ExecuteLockHandler("get_fxkey"));

  bot->AddActionHandler("use_fxkey", [&] { return ++clicker_ran, false; });
  EXPECT_TRUE(bot->ExecuteActionHandler("use_fxkey"));
  EXPECT_TRUE(bot->ExecuteActionHandler("use_fxkey"));
  EXPECT_EQ(clicker_ran, 0);
  EXPECT_EQ(Count(env, "BotLog: ExecuteActionHandler from config >> use_fxkey"), 1u);
  EXPECT_EQ(Count(env, "BotLog: tester"), 1u);
  // The game's own registration is there after every start-up.
  EXPECT_TRUE(bot->ExecuteActionHandler("win_globeext"));
  EXPECT_TRUE(env.Traced("AddActionHandler win_globeext!"));
}

// The toucher presses each touchable object of the place once, in scene
// order, and passes by those the sweeps' seam keeps for the story.
TEST(BotTouch, OncePerObjectPastWhatTheSeamKeeps) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  std::vector<std::string> pressed;
  for (const char* n : {"spr_fxhall_kept", "spr_fxhall_vase"}) {
    const std::string name = n;
    eng::Obj o = eng::Create(eng::Kind::Sprite, name, eng::O("rm_fxhall"));
    o.pos(name == "spr_fxhall_kept" ? -100 : 100, 150).size(40, 40).input(true).z(50);
    o.on(eng::Ev::Down, [&pressed, name] { pressed.push_back(name); });
  }
  // The fixture's own door is kept too: it would leave the hall.
  game::BotTestSeams().touches = [](const std::string& obj) { return obj == "spr_fxhall_vase"; };
  EXPECT_TRUE(bot->BotTryTouch());
  env->Frame();
  EXPECT_FALSE(bot->BotTryTouch()) << "each object once";
  game::BotTestSeams() = {};
  EXPECT_EQ(pressed, std::vector<std::string>{"spr_fxhall_vase"});
}

// An inventory use: into view without a phantom item, one use-place click,
// then the drag, whose drop handler finds the item on the place and which
// puts it back where it was held; the next step comes one interval after the drop.
TEST(BotUse, ShowClickThenDrag) {
  ConsoleEnv env(With({{"bot.hint_on_step", "false"}, {"bot.all_objs_touch", "0"}}));
  fx::InventoryLevel(env.hooks());
  env.hooks().events = cheatertest::kEvents;
  env.StartLevel("inventory");
  BotController* bot = game::Bot();
  env.Click("gfx_fxhall_key");
  env.Settle(5);
  ASSERT_TRUE(eng::Exists("inv_fxkey"));
  ASSERT_TRUE(eng::O("inv_fxkey").drag());
  eng::Obj place = eng::Create(eng::Kind::Sprite, "spr_fxhall_lock", eng::O("rm_fxhall"));
  place.pos(200, 200).size(60, 60).input(true).z(40);
  int place_clicks = 0;
  bool on_place = false;
  place.on(eng::Ev::Down, [&] { ++place_clicks; });
  eng::Obj key("inv_fxkey");
  const eng::Point2 home = key.world();
  key.on(eng::Ev::Drop, [&] { on_place = eng::DropTest(eng::O("inv_fxkey"), eng::O("spr_fxhall_lock")); });
  // Scrolling to the item must not count one more of it.
  int adds = 0;
  eng::Module* intf = eng::Mod("interface");
  const eng::Fn add = intf->Op("InventoryItemAdd");
  intf->Def("InventoryItemAdd", [&, add](const eng::Args& a) { return ++adds, add(a); });

  int ends = 0;
  bot->BotInvObjShow("inv_fxkey");
  EXPECT_TRUE(bot->BotInvObjShow("inv_fxkey"));
  EXPECT_TRUE(bot->BotTryUsePlaceClick("spr_fxhall_lock"));
  EXPECT_EQ(place_clicks, 1);
  EXPECT_FALSE(bot->BotTryUsePlaceClick("spr_fxhall_lock"));
  EXPECT_TRUE(bot->BotTryObjUse("inv_fxkey", "spr_fxhall_lock", [&] { ++ends; }));
  EXPECT_EQ(ends, 0);
  env->Advance(0.7);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(on_place);
  // Back where it was held when the drop came, not where the bar keeps it.
  EXPECT_NEAR(key.world().x, place.world().x, 1e-6);
  EXPECT_NE(key.world().x, home.x);
  EXPECT_EQ(adds, 0);
}

// A drag whose press took nothing: the wrapper must not serve the player's
// next drop of that object.
TEST(BotDrag, NothingTakenLeavesNoWrapper) {
  ConsoleEnv env(With({}));
  env.StartLevel();
  BotController* bot = game::Bot();
  eng::Obj piece = eng::Create(eng::Kind::Sprite, "spr_fxhall_piece", eng::O("rm_fxhall"));
  piece.pos(-300, 250).size(40, 40).input(false).drag(true);
  eng::Obj target = eng::Create(eng::Kind::Sprite, "spr_fxhall_target", eng::O("rm_fxhall"));
  target.pos(300, 250).size(40, 40);
  int drops = 0;
  piece.on(eng::Ev::Drop, [&] { ++drops; });
  bot->TryObjDragDrop("spr_fxhall_piece", "spr_fxhall_target");
  env->Advance(0.7);
  EXPECT_EQ(drops, 0);
  piece.input(true);
  env->input().MoveTo(piece.world());
  env->input().DragStart(*piece.get());
  env->input().Release({100, 100});
  EXPECT_EQ(drops, 1);
  EXPECT_NEAR(piece.world().x, 100, 1e-6);
}

}  // namespace
