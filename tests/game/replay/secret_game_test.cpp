/*
 * Plays the secret game through a replay environment, from the hub's play button to the win, and
 * checks what the player sees against what the save holds. A test builds the environment first,
 * then seeds the save with the mode, the collected objects and the game's common record, and only
 * then enters the level, since the level takes its quest, room and clock from that record. After
 * that it taps objects, moves time on by fixed amounts and compares the counter, the progress bar,
 * the icon and the record. The quit test carries one save directory through two environments, one
 * after the other.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/runtime.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/levelsgm/rm_mastersgm/rm_mastersgm.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "tests/game/replay/replay_env.h"

namespace {

using eng::Json;
using replaytest::ReplayEnv;

// The bar moves by whole quests, not by objects: its crop is 1 wide at the start, 83 after one
// quest and 165 after two, even with 7 of 12 croissants of the third found.
constexpr const char* kBar = "spr_panelsgm_progress_bar";
constexpr const char* kCount = "txt_panelsgm_ico_panel";
constexpr const char* kGray = "spr_panelsgm_ico_panel_quest_gray";

// Gives a reference into the save, so assigning to it replaces the whole common record. Fields
// that a test leaves out, such as "currentroom", are then really absent and not left over.
Json& Secret() { return game::Ensure(game::Save(), {"progress", "sgm", "common"}); }

// From the hub's secret-game tab, its play button: the level starts.
void PlayFromHub(ReplayEnv& env) {
  env.Switch("levelscr");
  env.Press("spr_secretroomscr_button_secretgame");
  env.Press("spr_secretroomscr_button_play");
}

// Marks the events of a quest up to `found` done, the earlier quests whole.
void Collected(const std::string& upto, int found) {
  // Relies on Quests() listing the quests in playing order. With "croissant" and 7, the quests
  // before it are marked whole, croissants 1 to 7 are done and the loop stops there. With found 0
  // the named quest stays untouched. A name that matches no quest would mark them all.
  Json& sgm = game::Ensure(game::Save(), {"progress", "sgm"});
  for (const auto& q : game::RmMastersgm::Quests()) {
    const bool this_one = upto == q.name;
    for (int n = 1; n <= q.count; ++n)
      if (!this_one || n <= found) sgm[game::RmMastersgm::Event(q.name, n)] = {{"done", 1}, {"start", 0}};
    if (this_one) break;
  }
}

// An advanced player: no tip stands in the way.
void NoTips() { game::Save()["gamemode"] = 1; }

TEST(SecretGame, ANewGameActivatesThePortraitsAndCollectsThem) {
  ReplayEnv env;
  NoTips();
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_entrypointsgm");
  EXPECT_EQ(game::G().progress_names.size(), 67u);
  EXPECT_EQ(game::G().progress_names.front(), "get_portrait1sgm");
  // The counter shows the current quest only: none of the four portraits, although two of them lie
  // in this room.
  EXPECT_EQ(eng::O(kCount).text(), "0/4");
  EXPECT_EQ(eng::O(kBar).crop().w, 1);
  EXPECT_NEAR(eng::O(kGray).alpha(), 0, 1e-9) << "two portraits lie here";
  // Every object waits visible; the portraits come alive within six seconds.
  EXPECT_TRUE(eng::O("anm_dove20sgm").visible());
  // Visible but not playing is how an object looks before it comes alive. The same flag counts the
  // active croissants in the resume test.
  EXPECT_FALSE(eng::O("anm_dove20sgm").playing());
  env->Advance(6.1);
  for (const char* p : {"spr_portrait1sgm", "spr_portrait2sgm"}) EXPECT_TRUE(qvtest::Takes(env.engine(), p)) << p;
  EXPECT_GE(eng::O("spr_portrait1sgm").rect().w, 100);
  // Only the current quest's objects take input, so a statuette stays deaf while portraits are
  // being sought.
  EXPECT_FALSE(qvtest::Takes(env.engine(), "spr_statuette1sgm"));

  EXPECT_EQ(env.Tap("spr_portrait1sgm"), "spr_portrait1sgm");
  EXPECT_EQ(eng::O(kCount).text(), "1/4");
  EXPECT_TRUE(env.Rec("sgm", "get_portrait1sgm")["done"] == 1);
  // The count and the record change with the tap itself, while the picture takes longer: it is
  // still there after 0.3 s and gone by 0.65 s.
  env->Advance(0.3);
  EXPECT_TRUE(eng::O("anm_portrait1sgm").visible()) << "still fading";
  env->Advance(0.35);
  EXPECT_FALSE(eng::O("anm_portrait1sgm").visible());
  // The room's last portrait greys the icon at once.
  env.Tap("spr_portrait2sgm");
  // The icon has turned fully grey within 0.45 s of the tap, so the change does not wait for the
  // room to be left.
  env->Advance(0.45);
  EXPECT_NEAR(eng::O(kGray).alpha(), 1, 1e-9);
  env.Settle();
  // The others lie next door.
  env.Press("grm_entrypointsgm_circussquaresgm");
  EXPECT_EQ(env.Shown(), "rm_circussquaresgm");
  EXPECT_EQ(Secret()["cur_room"], "rm_circussquaresgm");
  // Both room fields have to follow a room change; the saved-game tests set them separately.
  EXPECT_EQ(Secret()["currentroom"], "rm_circussquaresgm");
  env->Advance(6.1);
  env.Press("spr_portrait3sgm");
  env.Press("spr_portrait4sgm");
  // Portraits 3 and 4 complete the quest, so the counter never rests at "4/4" but moves on to the
  // next quest, which has eight objects.
  EXPECT_EQ(eng::O(kCount).text(), "0/8") << "the statuettes";
  EXPECT_EQ(eng::O(kBar).crop().w, 83);
  EXPECT_EQ(Secret()["cur_quest"], "statuette");
}

// The clock's tick and the idle loops of the hint button and the companion
// never end by themselves: a settle waits only for what does.
TEST(SecretGame, SettleEndsWhileOnlyTheClockAndIdleLoopsRun) {
  ReplayEnv env;
  NoTips();
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_entrypointsgm");
  // A result under the limit of 30 means that the wait ended by itself. The second call then finds
  // nothing left to wait for and returns 0, although the clock is running.
  EXPECT_LT(env->Settle(30), 30);
  EXPECT_DOUBLE_EQ(env->Settle(30), 0);
  const std::string face = eng::O("txt_panelsgm_timer").text();
  env->Advance(2);
  EXPECT_NE(eng::O("txt_panelsgm_timer").text(), face) << "the clock still ticks";
}

TEST(SecretGame, AResumedGameContinuesItsQuestRoomAndClock) {
  ReplayEnv env;
  NoTips();
  Collected("croissant", 7);
  // 125.5 seconds is 2 minutes and 5.5 seconds. Only the "02:" is compared further down, as the
  // seconds run on while the room opens.
  Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", "croissant"}, {"time", 125.5},
              {"cur_room", "rm_housephilipsgm"}, {"currentroom", "rm_housephilipsgm"}};
  PlayFromHub(env);
  EXPECT_EQ(env.Shown(), "rm_housephilipsgm");
  EXPECT_EQ(eng::O(kCount).text(), "7/12");
  EXPECT_EQ(eng::O(kBar).crop().w, 165) << "two sixths";
  EXPECT_EQ(eng::O("txt_panelsgm_timer").text().rfind("02:", 0), 0u) << "from the saved 02:05";
  env->Advance(6.1);
  int active = 0;
  for (int n = 1; n <= 12; ++n) active += eng::O("anm_croissant" + std::to_string(n) + "sgm").playing() ? 1 : 0;
  // Seven of the twelve are already found, so exactly five may come alive.
  EXPECT_EQ(active, 5);
  EXPECT_FALSE(eng::O("anm_croissant1sgm").visible()) << "found before";
}

TEST(SecretGame, BadSavedRoomsAndClocksStartSafely) {
  struct Row {
    const char* what;
    Json common;
    const char* room;
    const char* clock;  // what the clock's face begins with
    const char* told = "";  // a part of the trace line that tells of the refusal
  };
  // Each row's fields are laid over a valid record, so one fault is tried at a time and a row
  // without a room keeps the entry point. 4000 seconds would be 66:40, past what the face can
  // show, so the clock stays at 59:59.
  const Row rows[] = {
      {"a saved room that is no secret-game room", {{"cur_room", "../x"}, {"currentroom", "../x"}}, "rm_entrypointsgm",
       "00:"},
      {"a clock that is no time", {{"time", "soon"}}, "rm_entrypointsgm", "00:", "is no time"},
      {"a negative clock", {{"time", -40}}, "rm_entrypointsgm", "00:"},
      {"a clock at its end", {{"time", 4000}}, "rm_entrypointsgm", "59:59"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReplayEnv env;
    NoTips();
    Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", "portrait"}, {"cur_room", "rm_entrypointsgm"}};
    Secret().update(r.common);
    PlayFromHub(env);
    EXPECT_EQ(env.Shown(), r.room);
    // Three seconds are enough to show a clock that runs past its end, yet too few to take a fresh
    // clock out of its "00:" minute.
    env->Advance(3);
    EXPECT_EQ(eng::O("txt_panelsgm_timer").text().rfind(r.clock, 0), 0u)
        << eng::O("txt_panelsgm_timer").text() << ": stopped, or started afresh";
    if (*r.told) {
      const auto& lines = env->trace().lines();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(r.told) != l.npos; }));
    }
  }
}

TEST(SecretGame, AHintForAnObjectElsewhereTeleports) {
  ReplayEnv env;
  NoTips();
  // Portraits 1 and 2 lie at the entry point and are done here, so the two still missing are in
  // the circus square, where the hint has to lead.
  Collected("portrait", 2);
  Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", "portrait"}, {"time", 0},
              {"cur_room", "rm_entrypointsgm"}};
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_entrypointsgm");
  env->Advance(6.1);
  eng::Call("rm_mastersgm", "GotoRoom", {"rm_circussquaresgm"});
  env.Settle();
  EXPECT_EQ(eng::Call("rm_mastersgm", "GetCurrentRoom").str(), "rm_circussquaresgm");
  // Going there and back first shows that GotoRoom works in both directions, and leaves the player
  // away from the hint's room, without which the teleport would prove nothing.
  eng::Call("rm_mastersgm", "GotoRoom", {"rm_entrypointsgm"});
  env.Settle();
  eng::Call("int_dialog_hint", "Show", {"rm_circussquaresgm"});
  env.Settle();
  env.Press("obj_int_dialog_hint_teleport");
  EXPECT_EQ(env.Shown(), "rm_circussquaresgm");
  EXPECT_EQ(Secret()["currentroom"], "rm_circussquaresgm");
  EXPECT_EQ(Secret()["cur_room"], "rm_circussquaresgm");
  // A bad room goes nowhere.
  eng::Call("rm_mastersgm", "GotoRoom", {"rm_cave"});
  env.Settle();
  // The refused name leaves the player where the teleport took him.
  EXPECT_EQ(env.Shown(), "rm_circussquaresgm");
}

TEST(SecretGame, TheChimeraWinsAndTheHubShowsTheTimeOnce) {
  ReplayEnv env;
  NoTips();
  // Found 0 leaves the chimera open with every earlier quest whole, so a single press wins the
  // game.
  Collected("chimera", 0);
  Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", "chimera"}, {"time", 754.2},
              {"cur_room", "rm_museumhallsgm"}};
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_museumhallsgm");
  env->Advance(6.1);
  EXPECT_EQ(env.Press("spr_chimera1sgm"), "spr_chimera1sgm");
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_secretroomscr");
  EXPECT_EQ(Secret()["gamewin"], true);
  EXPECT_EQ(Secret()["gamestart"], false);
  // The lower bound is the 6.1 s played before the press, which shows that the clock went on from
  // the saved 754.2. The upper bound leaves room for fades and the room switch, but would catch
  // the saved time being added twice.
  EXPECT_GT(Secret()["time"].get<double>(), 754.2 + 6);
  EXPECT_LT(Secret()["time"].get<double>(), 754.2 + 90);
  Json& scr = game::Save()["progress"]["scr"]["common"];
  EXPECT_EQ(scr["ShowTime"], false) << "shown";
  // The time box belongs to the hub room only while it is shown, so its parent tells whether it is
  // on the screen.
  EXPECT_EQ(eng::O("obj_secretroomscr_time").parent().name(), "rm_secretroomscr");
  EXPECT_EQ(scr["time_sgm"], Secret()["time"]);
  env.Press("spr_secretroomscr_button_time");
  env.Switch("levelscr");
  EXPECT_NE(eng::O("obj_secretroomscr_time").parent().name(), "rm_secretroomscr") << "only once";

  // "yes" on the won game's box starts a new one, the best time kept.
  env.Press("spr_secretroomscr_button_secretgame");
  env.Press("spr_secretroomscr_button_play");
  env.Press("dialog_common_button_left");
  EXPECT_EQ(env.Shown(), "rm_entrypointsgm");
  // Starting anew has to clear the objects' records as well as the common one, or the new game
  // would find its objects already collected.
  EXPECT_EQ(env.Rec("sgm", "get_chimera1sgm")["done"], 0);
  EXPECT_EQ(Secret()["cur_quest"], "portrait");
  EXPECT_TRUE(game::Save()["progress"]["scr"]["common"].contains("time_sgm"));
}

TEST(SecretGame, TipsByMode) {
  struct Row {
    const char* what;
    int mode;
    bool custom_tips;
    int width;
    const char* answer;  // the opening tip's button, "" for none
    bool tips_after;     // the counter tip follows
  };
  const Row rows[] = {
      {"casual on a wide screen", 0, false, 1366, "yes", true},
      {"casual, declined", 0, false, 1024, "no", false},
      {"advanced", 1, false, 1024, "", false},
      {"custom without tips", 3, false, 1024, "", false},
      {"custom with tips", 3, true, 1024, "yes", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    eng::EngineOptions opt = qvtest::Options("");
    // The width has to be set before the environment is built from these options, as the arrow
    // positions checked below depend on it.
    opt.screen_w = r.width;
    ReplayEnv env(opt);
    game::Save()["gamemode"] = r.mode;
    game::Ensure(game::Save(), {"gamemode_custom"})["tutorial"] = r.custom_tips;
    PlayFromHub(env);
    ASSERT_EQ(env.Shown(), "rm_entrypointsgm");
    const std::string shown = eng::Call("levelsgm", "tutorial_current").str();
    if (!*r.answer) {
      EXPECT_EQ(shown, "");
      // Without tips, their events are marked done at once, which keeps them from coming up later
      // in the same game.
      for (const char* t : {"tutorial_opnsgm", "tutorial_countersgm", "tutorial_timersgm", "tutorial_achsgm"})
        EXPECT_EQ(env.Rec("sgm", t)["done"], 1) << t;
      continue;
    }
    EXPECT_EQ(shown, "tutorial_opnsgm");
    // The tips shown from here on, as the widget is asked.
    auto asked = std::make_shared<std::vector<eng::Json>>();
    eng::Module* intf = eng::Mod("interface");
    ASSERT_TRUE(intf);
    // The widget's own handler is fetched before Def replaces it. The wrapper notes the fifth
    // argument and passes the call on, so the tips still appear and can be clicked.
    eng::Fn own = intf->Op("TutorialShow");
    intf->Def("TutorialShow", [asked, own](const eng::Args& a) -> eng::Value {
      asked->push_back(eng::Arg(a, 4).json());
      return own ? own(a) : eng::Value();
    });
    eng::Call("common_impl", "Tutorial_Click", {r.answer});
    env->Advance(0.35);
    EXPECT_EQ(eng::Call("levelsgm", "tutorial_current").str(), r.tips_after ? "tutorial_countersgm" : "");
    if (!r.tips_after) {
      // Declining the first tip also marks those not yet shown as done.
      EXPECT_EQ(env.Rec("sgm", "tutorial_prgbar")["done"], 1);
      continue;
    }
    ASSERT_EQ(asked->size(), 1u);
    // The wide screen has 1366 - 1024 = 342 more pixels, 171 on each side. An arrow on the left
    // goes from -275 to -446, one on the right from 300 to 471.
    EXPECT_EQ((*asked)[0][0]["pos_x"], r.width == 1366 ? -446 : -275) << "the arrow moves by the margin";
    eng::Call("common_impl", "Tutorial_Click", {"empty"});
    env->Advance(0.35);
    ASSERT_EQ(asked->size(), 2u);
    EXPECT_EQ((*asked)[1][0]["pos_x"], r.width == 1366 ? 471 : 300);
  }
}

TEST(SecretGame, TipsWaitForTheEntryPoint) {
  ReplayEnv env;
  // NoTips is left out on purpose, so the tips are due, but the saved room is not the one where
  // they start.
  Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", "portrait"}, {"time", 0},
              {"cur_room", "rm_housephilipsgm"}, {"currentroom", "rm_housephilipsgm"}};
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_housephilipsgm");
  EXPECT_EQ(eng::Call("levelsgm", "tutorial_current").str(), "");
  env.Press("grm_housephilipsgm_circussquaresgm");
  env.Press("grm_circussquaresgm_entrypointsgm");
  EXPECT_EQ(eng::Call("levelsgm", "tutorial_current").str(), "tutorial_opnsgm");
}

// A room of the four that holds an object of the quest, by the objects'
// hint records.
std::string RoomOf(const std::string& quest, int n) {
  // Reads the hint table of the running game, so it can only be called while an environment is
  // alive.
  return game::CommonImpl::Get()->hint[game::RmMastersgm::Event(quest, n)].room.str();
}

// The player quits the game while the last object of a quest fades out:
// what the next start shows. Both ends of a quest: the next quest's icon,
// and the win after the chimera.
TEST(SecretGame, AQuitDuringTheLastObjectsFadeIsTakenUpAtTheNextStart) {
  struct Row {
    const char* what;
    const char* quest;
    int count;
  };
  for (const Row& r : {Row{"the last portrait", "portrait", 4}, Row{"the chimera", "chimera", 1}}) {
    SCOPED_TRACE(r.what);
    // Declared outside the inner block, so the directory outlives the first environment and the
    // second one starts from what the first wrote.
    qvtest::TempDir dir;
    std::string room;
    {
      ReplayEnv env(qvtest::Options(dir.path()));
      NoTips();
      // One object short of the full quest, so the tap below is the one that ends it.
      Collected(r.quest, r.count - 1);
      Secret() = {{"gamestart", true}, {"gamewin", false}, {"cur_quest", r.quest}, {"time", 100}};
      PlayFromHub(env);
      room = RoomOf(r.quest, r.count);
      eng::Call("rm_mastersgm", "GotoRoom", {room});
      env.Settle();
      env->Advance(6.1);
      const std::string last = "spr_" + game::RmMastersgm::Morph(r.quest, r.count);
      ASSERT_EQ(env.Tap(last), last);
      // At 0.3 s the object is still fading, as the first test shows, so the game closes after the
      // find is recorded but before the quest has moved on.
      env->Advance(0.3);
      env->Close();
    }
    ReplayEnv env(qvtest::Options(dir.path()));
    NoTips();
    PlayFromHub(env);
    env.Settle();
    if (std::string(r.quest) == "chimera") {
      EXPECT_EQ(env.Shown(), "rm_secretroomscr") << "the win completes";
      EXPECT_EQ(Secret()["gamewin"], true);
      EXPECT_EQ(eng::O("obj_secretroomscr_time").parent().name(), "rm_secretroomscr") << "its time is shown";
      continue;
    }
    ASSERT_EQ(env.Shown(), room);
    EXPECT_EQ(Secret()["cur_quest"], "statuette");
    EXPECT_EQ(eng::O(kCount).text(), "0/8");
    env->Advance(6.1);
    // The icon is grey exactly when no statuette waits in this room.
    bool here = false;
    // The rooms are looked up and not written down here, so the expected icon follows the game's
    // own table.
    for (int n = 1; n <= 8; ++n) here = here || RoomOf("statuette", n) == room;
    EXPECT_NEAR(eng::O(kGray).alpha(), here ? 0 : 1, 1e-9);
  }
}

// The secret game has no music: none comes back with a room switch.
TEST(SecretGame, PlaysWithoutMusicAcrossRooms) {
  ReplayEnv env;
  NoTips();
  PlayFromHub(env);
  ASSERT_EQ(env.Shown(), "rm_entrypointsgm");
  env.Settle();
  EXPECT_FALSE(env->runtime().ChannelPlaying(eng::SoundChannel::Music));
  EXPECT_EQ(env.Press("grm_entrypointsgm_circussquaresgm"), "grm_entrypointsgm_circussquaresgm");
  // Three seconds lie well past the switch, so music that started late would be heard too.
  env->Advance(3);
  EXPECT_EQ(env.Shown(), "rm_circussquaresgm");
  EXPECT_FALSE(env->runtime().ChannelPlaying(eng::SoundChannel::Music));
}

TEST(SecretGame, FunctionNames) {
  ReplayEnv env;  // a refused name is traced
  using game::RmMastersgm;
  EXPECT_EQ(RmMastersgm::ParseFunction("morph_lily_3"), (std::make_pair(std::string("lily"), 3)));
  // Each name breaks one rule: no number, a zero, a number that is no number, a wrong prefix, an
  // empty name, a character not allowed in a name, one part too many, and a number too large.
  for (const char* bad : {"morph_lily", "morph_lily_0", "morph_lily_x", "anim_lily_3", "morph__3", "morph_li/y_3",
                          "morph_lily_3_4", "morph_lily_99999"})
    EXPECT_FALSE(RmMastersgm::ParseFunction(bad)) << bad;
}

}  // namespace
