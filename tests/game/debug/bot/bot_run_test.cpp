// The play bot's whole runs on a small fixture chapter: started from the
// menu by its keys, quitting to the menu and back, switching chapters at
// the credits, restarted by B after a broken step, and a first entry that
// nothing marks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/debug/bot/botcontroller.h"
#include "game/shared/common/common.h"
#include "game/shared/room/room.h"
#include "tests/fixture/fixture.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;
using game::BotController;

// The bot's keys for a run that only plays: no hint presses, no touches.
eng::EngineOptions Keys(std::vector<std::pair<std::string, std::string>> keys) {
  eng::EngineOptions opt = cheatertest::Build(true, false);
  keys.push_back({"bot.hint_on_step", "false"});
  keys.push_back({"bot.all_objs_touch", "0"});
  opt.config_set = std::move(keys);
  return opt;
}

// A chapter of the hall: a pick-up per name in `pickups` ("get_" plus the
// name, its object "gfx_fxhall_" plus the name), then, with `bell`, a bell
// whose ring ends the chapter at the credits. F4 starts the hall again, as
// the bonus chapter ("ext") while the bot's switch to it is under way.
void Chapter(fx::Hooks& h, const std::vector<std::string>& pickups, bool bell) {
  h.rooms = {"rm_fxhall"};
  h.events.clear();
  for (const std::string& p : pickups) h.events.push_back("get_" + p);
  if (bell) h.events.push_back("clk_fxbell");
  h.progress = "std";
  h.before_load = [] {
    if (game::Common* c = game::Common::Get()) c->SetCheaterKeyF(4, "level", "", "rm_fxhall");
    const eng::Json* bot = game::Find(game::Save(), {"bot"});
    fx::hooks().progress = bot && bot->contains("auto_bonus") ? "ext" : "std";
  };
  h.init["rm_fxhall"] = [pickups, bell] {
    game::CommonImpl* impl = game::CommonImpl::Get();
    double x = -300;
    auto zone = [&x](const std::string& name, const std::string& event, std::function<void()> then) {
      eng::Obj o = eng::Create(eng::Kind::Sprite, name, eng::O("rm_fxhall"));
      o.pos(x, 200).size(60, 60).input(true).z(50);
      x += 120;
      o.on(eng::Ev::Down, [name, event, then] {
        if (game::cmn().IsEventDone(event)) return;
        game::cmn().SetEventDone(event);
        game::cmn().CallEventHandler(event);
        if (then) then();
      });
      // A done event leaves its object gone, also after a reload.
      game::cmn().AddSubscriber(event, [name] {
        if (eng::Exists(name)) eng::O(name).input(false).visible(false);
      });
    };
    for (const std::string& p : pickups) {
      zone("gfx_fxhall_" + p, "get_" + p, {});
      impl->hint["get_" + p] = cheatertest::Hint("get", "rm_fxhall");
      impl->hint["get_" + p].get_obj = "gfx_fxhall_" + p;
    }
    if (bell) {
      zone("gfx_fxhall_bell", "clk_fxbell", [] { game::Common::Get()->MenuCredits("game"); });
      impl->hint["clk_fxbell"] = cheatertest::Hint("click", "rm_fxhall");
      impl->hint["clk_fxbell"].use_place = "gfx_fxhall_bell";
    }
  };
}

size_t Count(ConsoleEnv& env, const std::string& part) {
  size_t n = 0;
  for (const std::string& l : env->trace().lines()) n += l.find(part) != std::string::npos;
  return n;
}

// Frames until the application ends, at most `max` seconds.
bool RunToQuit(ConsoleEnv& env, double max = 600) {
  for (double t = 0; t < max && !env->closed(); t += 0.1) env->Advance(0.1);
  return env->closed();
}

int Done(const std::string& type, const std::string& event) {
  const eng::Json* r = game::Find(game::Save(), {"progress", type, event});
  return r ? game::Num(r, "done") : -1;
}

// Started from the menu by F1 with a quit cycle per event: every event's
// first success leaves for the menu and comes back, none twice, and the
// stop at the end of the list ends the application.
TEST(BotRun, FromTheMenuWithAQuitToTheMenuPerEvent) {
  ConsoleEnv env(Keys({{"bot.start", "1"}, {"bot.force_quit", "1"}}));
  Chapter(env.hooks(), {"cup", "ring"}, false);
  env.Start();
  ASSERT_TRUE(RunToQuit(env));
  EXPECT_EQ(Done("std", "get_cup"), 1);
  EXPECT_EQ(Done("std", "get_ring"), 1);
  EXPECT_EQ(Count(env, "BotLog: бот выполняет ForceQuit на прогрессе get_cup"), 1u);
  EXPECT_EQ(Count(env, "BotLog: бот выполняет ForceQuit на прогрессе get_ring"), 1u);
  EXPECT_EQ(Count(env, "LevelSwitch common.Start('menu'"), 2u) << "one quit per event";
  EXPECT_EQ(Count(env, "BotLog: прогресс для следующего шага не найден"), 1u);
  EXPECT_EQ(game::Save()["bot"], eng::Json::object()) << "the stop empties the entry";
}

// The quit cycles are kept per event: two events whose actions a quit cuts
// short must not take turns at quitting for ever.
TEST(BotRun, EachEventIsQuitOnAtMostItsCountWhateverCameBetween) {
  ConsoleEnv env(Keys({{"bot.force_quit", "1"}}));
  Chapter(env.hooks(), {"cup", "ring"}, false);
  env.StartLevel();
  BotController* bot = game::Bot();
  ASSERT_NE(bot, nullptr);
  EXPECT_TRUE(bot->BotTryForceQuit("get_cup"));
  EXPECT_TRUE(bot->BotTryForceQuit("get_ring"));
  EXPECT_FALSE(bot->BotTryForceQuit("get_cup")) << "quit on once already";
  EXPECT_FALSE(bot->BotTryForceQuit("get_ring"));
  EXPECT_EQ(game::Save()["bot"]["force_quit"]["level"], "level");
}

// A quit cycle whose way back names no chapter (the menu, a damaged name)
// is dropped: it would lead from the menu to the menu for ever.
TEST(BotRun, AQuitCycleWithoutAChapterIsDropped) {
  for (const char* level : {"menu", "../x"}) {
    SCOPED_TRACE(level);
    ConsoleEnv env(Keys({{"bot.force_quit", "1"}}));
    Chapter(env.hooks(), {"cup"}, false);
    env.Start();
    game::Save()["bot"] = {{"force_quit", {{"prg", "get_cup"}, {"count", 1}, {"level", level}}}};
    env->Advance(3);
    EXPECT_EQ(Count(env, "LevelSwitch common.Start("), 0u);
    EXPECT_EQ(Count(env, "the quit cycle names no chapter"), 1u);
    EXPECT_FALSE(game::Save()["bot"].contains("force_quit"));
  }
}

// The credits of the main story lead, with auto_bonus and the bonus start
// registered, into the bonus chapter by F4; its own credits stop the bot,
// which ends the application. Without auto_bonus the first credits stop it.
TEST(BotRun, TheCreditsSwitchToTheBonusChapterOnceThenStop) {
  struct Case {
    const char* what;
    const char* auto_bonus;
    size_t switches, ends;
    int bonus_done;
  };
  const Case cases[] = {
      {"auto_bonus on", "true", 1, 1, 1},
      {"auto_bonus off", "false", 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env(Keys({{"bot.start", "1"}, {"bot.auto_bonus", c.auto_bonus}}));
    Chapter(env.hooks(), {"cup"}, true);
    env.Start();
    ASSERT_TRUE(RunToQuit(env));
    EXPECT_EQ(Done("std", "clk_fxbell"), 1);
    EXPECT_EQ(Count(env, "BotLog: BotStep: основной час закончился, переходим в бонус, последний удачный шаг "
                         "выполнен для прогресса 'clk_fxbell'"),
              c.switches);
    EXPECT_EQ(Count(env, "BotLog: BotStep: игра кончилась, последний удачный шаг выполнен для прогресса "
                         "'clk_fxbell'"),
              c.ends);
    EXPECT_EQ(Done("ext", "clk_fxbell"), c.bonus_done);
    EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_credits");
    EXPECT_EQ(game::Save()["bot"], eng::Json::object());
  }
}

// A step that breaks off leaves the bot started with nothing to come: B
// then starts it afresh instead of stopping it, and a second B stops it.
TEST(BotRun, KeyBAfterABrokenStepStartsAfresh) {
  ConsoleEnv env(Keys({}));
  Chapter(env.hooks(), {"cup"}, false);
  env.StartLevel();
  BotController* bot = game::Bot();
  int calls = 0;
  // Waits at the first step, breaks the second.
  bot->AddForceHandler("get_cup", [&] {
    if (++calls == 2) throw std::runtime_error("broken");
    return true;
  });
  bot->BotTryStartStop();
  for (int i = 0; i < 20 && calls < 2; ++i) env->Advance(0.1);
  ASSERT_EQ(calls, 2);
  env->Advance(2);
  EXPECT_EQ(calls, 2) << "nothing comes after the broken step";
  ASSERT_TRUE(bot->started());
  const size_t starts = Count(env, "BotStart");
  bot->BotTryStartStop();
  EXPECT_TRUE(bot->started()) << "B starts a broken run afresh";
  EXPECT_EQ(Count(env, "BotStart"), starts + 1);
  EXPECT_EQ(calls, 3) << "its first step runs at once";
  bot->BotTryStartStop();
  EXPECT_FALSE(bot->started());
}

// A press on a notification opens a collection screen over the chapter:
// the bot leaves it by the screen's own button, back in the room it was
// opened from, and plays on.
TEST(BotRun, ACollectionScreenOverTheChapterIsLeftByItsButton) {
  for (const char* kind : {"achievement", "morphing"}) {
    SCOPED_TRACE(kind);
    ConsoleEnv env(Keys({}));
    Chapter(env.hooks(), {"cup", "ring"}, false);
    env.StartLevel();
    BotController* bot = game::Bot();
    bot->BotTryStartStop();
    for (int i = 0; i < 200 && Done("std", "get_cup") != 1; ++i) env->Advance(0.1);
    ASSERT_EQ(Done("std", "get_cup"), 1);
    eng::Call("common_impl", "PanelNotification_Click", {kind});
    env->Advance(0.1);
    const std::string screen = game::Room::Get()->GetCurrent();
    ASSERT_TRUE(screen == "rm_achievements" || screen == "rm_collectibles") << screen;
    std::string shown_at_ring;
    for (int i = 0; i < 600 && bot->started(); ++i) {
      env->Advance(0.1);
      if (shown_at_ring.empty() && Done("std", "get_ring") == 1) shown_at_ring = game::Room::Get()->GetCurrent();
    }
    EXPECT_EQ(shown_at_ring, "rm_fxhall") << "the ring taken in its room, the screen gone";
    EXPECT_EQ(Count(env, "стандартный клик не удался"), 0u) << "no press forced through the screen";
  }
}

// A first entry without a hint record: the bot walks to the room through
// its gate; when the entry marks nothing, it waits there once and then gives
// the event up (left open); when the entry marks it, it goes on.
TEST(BotRun, AFirstEntryWithoutRecordIsWalkedToThenWaitedForOnce) {
  for (bool marks : {false, true}) {
    SCOPED_TRACE(marks ? "the entry marks it" : "nothing marks it");
    ConsoleEnv env(Keys({}));
    fx::Hooks& h = env.hooks();
    h.rooms = {"rm_fxhall", "rm_fxyard"};
    // The hall's entry stands first: it makes the yard the hall's child.
    h.events = {"opn_fxhall", "opn_fxyard"};
    h.init["rm_fxhall"] = [] { fx::Gate("grm_fxhall_fxyard", "rm_fxhall", 400, -250); };
    if (marks)
      h.init["rm_fxyard"] = [] {
        game::cmn().AddSubscriber("opn_fxyard", [] {});
        eng::Mod("rm_fxyard")->Def("Open", [](const eng::Args&) -> eng::Value {
          game::cmn().SetEventDone("opn_fxyard");
          return {};
        });
      };
    env.StartLevel();
    env.SetFlags("10");
    BotController* bot = game::Bot();
    game::CommonImpl::Get()->hint.clear();
    bot->BotTryStartStop();
    for (int i = 0; i < 200 && bot->started(); ++i) env->Advance(0.1);
    EXPECT_FALSE(bot->started());
    EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxyard") << "walked there through the gate";
    EXPECT_EQ(Done("std", "opn_fxyard"), marks ? 1 : 0);
    EXPECT_EQ(Count(env, "BotLog: ждем на всякий случай"), marks ? 0u : 1u);
    EXPECT_EQ(Count(env, "BotLog: BotStepSkip: бот не смог выполнить 'opn_fxyard' и был остановлен"), marks ? 0u : 1u);
  }
}

}  // namespace
