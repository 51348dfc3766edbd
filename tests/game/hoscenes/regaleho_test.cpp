/*
 * Plays the regaleho scene through HoEnv and checks both what the save record holds and what is
 * shown on screen. A run starts with Prepare, which takes nothing or a record built by After, then
 * Enter, and only then input. Tasks come one at a time in the order of kChain, where text tasks,
 * answered by a click, take turns with piece tasks, answered by a drag onto a zone. Advance stops
 * the clock inside an answer, while Settle lets it run out before State, Win or FoundKeys is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

// The order is part of the tests: even indexes hold text tasks and odd ones hold pieces, so
// After(6) leaves kChain[6], the text iii, in play and After(1) the piece fff.
const std::vector<std::string> kChain = {"lll", "fff", "kkk", "eee", "jjj", "ddd",
                                         "iii", "ccc", "hhh", "bbb", "ggg", "aaa"};
constexpr const char* kText = "txt_regaleho_task";

std::string Obj(const std::string& key) { return "spr_regaleho_" + key; }
std::string Piece(const std::string& key) { return "spr_regaleho_tr_" + key; }
std::string Zone(const std::string& key) { return "obj_regaleho_usezone_" + key; }
std::string Lamp(const std::string& key) { return "spr_regaleho_light_lamp_" + key; }
// Plain string comparison is enough because the keys are one letter three times: ggg to lll are
// text tasks, aaa to fff are pieces.
bool IsText(const std::string& key) { return key >= "ggg"; }

bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
bool Playing(const std::string& sound) {
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.path.find(sound) != std::string::npos) return true;
  return false;
}
int LampsLit() {
  int n = 0;
  // A lamp adds 1 only when it is both visible and at exactly full alpha, so one that is still
  // fading in adds 0.
  for (const std::string& k : kChain) n += eng::O(Lamp(k)).visible() && eng::O(Lamp(k)).alpha() == 1;
  return n;
}

// The record after the first `turns` turns of the chain, the next one in play.
Json After(size_t turns) {
  Json found = Json::array(), done = Json::object();
  for (size_t t = 0; t < turns; ++t) {
    found.push_back({{"task", kChain[t]}, {"object", Obj(kChain[t])}});
    done[kChain[t]] = true;
  }
  // The index is held at the last task: After(1) makes fff active, while After(12) would otherwise
  // read past the end and so stays on aaa, as the finished scene does.
  const std::string active = kChain[std::min(turns, kChain.size() - 1)];
  return {{"done", 0}, {"start", 1}, {"found", found}, {"unmark", Json::object()},
          {"state", {{"obj_count", turns}, {"activeTask", {active}}, {"found", done}}}};
}

// Plays the task in play: a click on its object or the drop of its piece.
void Play(HoEnv& env, const std::string& key) {
  if (IsText(key))
    env.Tap(Obj(key));
  else
    env.Drag(Piece(key), Zone(key));
}

TEST(Regale, ATextTaskFliesIntoItsTextAndThePieceOfTheNextAppears) {
  HoEnv env("regaleho");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.State(), (Json{{"obj_count", 0}, {"activeTask", {"lll"}}, {"found", Json::object()}}));
  EXPECT_EQ(eng::O(kText).text(), "tsk_regaleho_lll");
  EXPECT_TRUE(eng::O(kText).visible());
  EXPECT_EQ(eng::O(kText).color(), (std::array<double, 3>{1, 1, 1}));
  for (const std::string& k : kChain) {
    EXPECT_EQ(env.Input(Obj(k)), k == "lll") << k;
    EXPECT_FALSE(eng::O(Lamp(k)).visible()) << k;
    if (IsText(k)) continue;
    EXPECT_FALSE(eng::O(Piece(k)).visible()) << k;
    EXPECT_TRUE(eng::O(Piece(k)).drag());
    const eng::Rect r = eng::O(Piece(k)).rect();
    EXPECT_EQ((std::array<double, 4>{r.x, r.y, r.w, r.h}), (std::array<double, 4>{-50, -50, 100, 100}));
  }
  EXPECT_EQ(eng::O("obj_regaleho_taskpanel").parent().name(), "int_taskpanel_impl") << "in the standard list's place";

  // Taken before the click and in int_top's coordinates, because the click moves the object under
  // int_top and its x and y are compared with this point at the end of the flight.
  const eng::Point2 to = eng::O(kText).pos_in(eng::O("int_top"));
  env.Click(Obj("lll"));
  EXPECT_TRUE(Locked());
  // Its second zone while the answer runs starts nothing more.
  env->input().Fire(*eng::O("obj_regaleho_lll").get(), eng::Ev::Down);
  EXPECT_TRUE(Playing("reserved/aud_hide"));
  EXPECT_FALSE(eng::Exists(Obj("lll") + "_sh"));
  EXPECT_EQ(eng::O(Obj("lll")).parent().name(), "int_top");
  // Three steps bracket the answer: at 0.45 s the object is still unchanged, at 0.51 s it has
  // begun to fade and shrink, and at 0.61 s it is hidden and reported.
  env->Advance(0.45);
  EXPECT_EQ(eng::O(Obj("lll")).alpha(), 1);
  EXPECT_EQ(eng::O(Obj("lll")).scale_x(), 1);
  env->Advance(0.06);
  EXPECT_LT(eng::O(Obj("lll")).alpha(), 1);
  EXPECT_LT(eng::O(Obj("lll")).scale_y(), 1);
  EXPECT_TRUE(env.Win()["found"].empty()) << "reported at the fade's end";
  env->Advance(0.1);
  // The completion: reported, recorded, lit, and input free at once while
  // the next piece grows in.
  EXPECT_NEAR(eng::O(Obj("lll")).x(), to.x, 1e-6);
  EXPECT_NEAR(eng::O(Obj("lll")).y(), to.y, 1e-6);
  EXPECT_FALSE(eng::O(Obj("lll")).visible());
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"lll"});
  EXPECT_EQ(env.State()["found"], (Json{{"lll", true}}));
  EXPECT_EQ(env.State()["obj_count"], 1);
  // For this short while the record holds lll both as found and as active; a save made now must
  // still lead on to fff.
  EXPECT_EQ(env.State()["activeTask"], Json::array({"lll"})) << "until the appearance ends";
  EXPECT_TRUE(eng::O(Lamp("lll")).visible());
  EXPECT_FALSE(Locked());
  EXPECT_TRUE(env.Input(Piece("fff")));
  EXPECT_LT(eng::O(Piece("fff")).alpha(), 0.5);
  EXPECT_LT(eng::O(Piece("fff")).scale_x(), 0.75);
  EXPECT_TRUE(eng::Exists("fx_private_collectblick"));
  EXPECT_EQ(eng::O("fx_private_collectblick").parent().name(), "obj_regaleho_taskpanel");
  // Half a second more ends the growth of the piece, and only then does activeTask move on. The
  // text is hidden by its visible flag, with alpha back at 1.
  env->Advance(0.5);
  EXPECT_EQ(env.State()["activeTask"], Json::array({"fff"}));
  EXPECT_EQ(eng::O(Piece("fff")).alpha(), 1);
  EXPECT_EQ(eng::O(Piece("fff")).scale_x(), 1);
  EXPECT_FALSE(eng::O(kText).visible());
  EXPECT_EQ(eng::O(kText).alpha(), 1);
  env->Advance(0.5);
  EXPECT_FALSE(eng::Exists("fx_private_collectblick")) << "gone after a second";

  // The piece: used on its zone, the next text fades in over 0.4 s.
  env.Drag(Piece("fff"), Zone("fff"));
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"lll", "fff"}));
  EXPECT_FALSE(eng::O(Piece("fff")).visible());
  EXPECT_GT(eng::O("anm_regaleho_anm_use_fff").frame(), 0);
  EXPECT_EQ(env.State()["activeTask"], Json::array({"kkk"}));
  EXPECT_EQ(eng::O(kText).text(), "tsk_regaleho_kkk");
  EXPECT_TRUE(env.Input(Obj("kkk")));
  EXPECT_EQ(LampsLit(), 2);
}

TEST(Regale, TheChainRunsInItsOrderWhateverIsClickedAndWinsWithItsTwelfthTask) {
  HoEnv env("regaleho");
  env.Prepare();
  env.Enter();
  for (size_t t = 0; t < kChain.size(); ++t) {
    const std::string& turn = kChain[t];
    SCOPED_TRACE(turn);
    // Only the task in play takes input or shows its piece.
    for (const std::string& k : kChain) {
      EXPECT_EQ(env.Input(IsText(k) ? Obj(k) : Piece(k)), k == turn) << k;
      if (!IsText(k)) {
        EXPECT_EQ(eng::O(Piece(k)).visible(), k == turn) << k;
      }
    }
    // Everything else clicked, the second zones among them, changes nothing.
    for (const std::string& k : kChain)
      if (k != turn) {
        env.Click(IsText(k) ? Obj(k) : Zone(k));
        if (eng::Exists("obj_regaleho_" + k)) env.Click("obj_regaleho_" + k);
      }
    // Waiting first gives a wrong find time to be recorded; the count must still be t before the
    // right answer and t + 1 after it.
    env.Settle(env.wait);
    ASSERT_EQ(env.FoundKeys().size(), t);
    Play(env, turn);
    ASSERT_EQ(env.FoundKeys().size(), t + 1);
    EXPECT_EQ(env.FoundKeys().back(), turn);
    EXPECT_EQ(env.State()["obj_count"], t + 1);
    EXPECT_EQ(LampsLit(), int(t + 1));
  }
  // There is no thirteenth task to name, so the last one stays active after the win.
  EXPECT_EQ(env.State()["activeTask"], Json::array({"aaa"}));
  EXPECT_EQ(env.State()["found"].size(), 12u);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_throneroom");
  EXPECT_TRUE(env.InBar("inv_cookie"));
  EXPECT_FALSE(eng::Exists("gho_throneroom_regaleho"));
}

TEST(Regale, APieceDroppedBesideItsZoneGoesBackAndItsTaskStaysInPlay) {
  HoEnv env("regaleho");
  env.Prepare(After(1));
  env.Enter();
  eng::Obj piece(Piece("fff"));
  // Kept to prove that a failed drop restores the exact position and depth, since the drag sets z
  // to 66.
  const double x = piece.x(), y = piece.y(), z = piece.z();
  env->input().MoveTo(piece.world());
  ASSERT_TRUE(env->input().DragStart(*piece.get()));
  EXPECT_EQ(piece.z(), 66);
  EXPECT_FALSE(eng::O(Piece("fff") + "_sh").visible());
  EXPECT_EQ(env->display().cursor, game::CURSOR_NULL);
  EXPECT_TRUE(Playing("reserved/aud_take_inventory"));
  // Onto another object task's zone.
  const eng::Point2 off = eng::O(Zone("eee")).world();
  env->input().Move(off);
  env->input().Release(off);
  env.Settle();
  EXPECT_EQ(env->display().cursor, game::CURSOR_DEFAULT);
  EXPECT_EQ(piece.z(), z);
  EXPECT_EQ(piece.x(), x);
  EXPECT_EQ(piece.y(), y);
  EXPECT_TRUE(eng::O(Piece("fff") + "_sh").visible());
  EXPECT_TRUE(env.Input(Piece("fff")));
  EXPECT_EQ(env.State(), After(1)["state"]);
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"lll"});
}

TEST(Regale, ReEntryAfterSixTurnsShowsTheDoneTasksAndPutsTheSeventhInPlay) {
  HoEnv env("regaleho");
  env.Prepare(After(6));
  env.Enter();
  EXPECT_EQ(LampsLit(), 6);
  for (const char* k : {"lll", "kkk", "jjj"}) {
    EXPECT_FALSE(eng::O(Obj(k)).visible()) << k;
    EXPECT_FALSE(eng::Exists(Obj(k) + "_sh")) << k;
  }
  for (const char* k : {"fff", "eee", "ddd"}) {
    // A used piece's animation stands at frame 9 as soon as the scene is entered, while the unused
    // ccc below stays at 0.
    EXPECT_EQ(eng::O("anm_regaleho_anm_use_" + std::string(k)).frame(), 9) << k;
    EXPECT_FALSE(eng::O(Piece(k)).visible()) << k;
  }
  EXPECT_EQ(eng::O("anm_regaleho_anm_use_ccc").frame(), 0);
  EXPECT_EQ(eng::O(kText).text(), "tsk_regaleho_iii");
  EXPECT_TRUE(eng::O(kText).visible());
  EXPECT_TRUE(env.Input(Obj("iii")));
  EXPECT_FALSE(env.Input(Obj("hhh")));
  EXPECT_FALSE(eng::O(Piece("ccc")).visible());
  EXPECT_TRUE(eng::Exists(Obj("iii") + "_sh"));

  // Restoring must not count as playing: a second entry may not add a find or move the active
  // task.
  const Json before = env.Win();
  env.Leave();
  env.Enter();
  EXPECT_EQ(env.Win(), before);
  EXPECT_TRUE(env.Input(Obj("iii")));
}

TEST(Regale, TheHintSparklesOnTheTasksObjectsAtTheirOwnPlaces) {
  HoEnv env("regaleho");
  env.Prepare(After(1));
  env.Enter();
  const eng::Obj root("ho_regaleho");
  EXPECT_EQ(root.x(), 0);
  EXPECT_EQ(root.y(), 0);
  {
    // The block ends this listener before the second one is made, so either holds only the hints
    // of its own call.
    hoscenes::Heard hints("Command_Effect_ShowHoHint");
    eng::Call("ho_regaleho", "clk_hint");
    ASSERT_EQ(hints.payloads.size(), 2u);
    // A piece task gives two hints in this order, first the zone and then the piece, and only the
    // piece is marked itempanel. The text task further down gives a single hint.
    const std::pair<std::string, bool> want[] = {{Zone("fff"), false}, {Piece("fff"), true}};
    for (size_t i = 0; i < 2; ++i) {
      const Json& t = hints.payloads[i]["hint"];
      ASSERT_EQ(t.size(), 1u);
      const eng::Obj o(want[i].first);
      EXPECT_EQ(o.parent().name(), "ho_regaleho") << "own place = world place";
      EXPECT_EQ(t[0], (Json{{"obj_name", want[i].first}, {"pos_x", o.world().x}, {"pos_y", o.world().y},
                            {"itempanel", want[i].second}}));
    }
  }
  env.Drag(Piece("fff"), Zone("fff"));
  hoscenes::Heard hints("Command_Effect_ShowHoHint");
  eng::Call("ho_regaleho", "clk_hint");
  ASSERT_EQ(hints.payloads.size(), 1u);
  const eng::Point2 at = eng::O(Obj("kkk")).world();
  EXPECT_EQ(hints.payloads[0]["hint"][0],
            (Json{{"obj_name", Obj("kkk")}, {"pos_x", at.x}, {"pos_y", at.y}, {"itempanel", false}}));
}

TEST(Regale, TheBackGateRightAfterATextTaskAndAReloadLeaveNoDeadEnd) {
  HoEnv env("regaleho");
  env.Prepare();
  env.Enter();
  env.Click(Obj("lll"));
  // 0.61 s ends the answer of lll and 0.2 s more falls inside the half second in which the piece
  // fff grows, so the scene is left while lll is found yet still active.
  env->Advance(0.61 + 0.2);
  ASSERT_EQ(env.FoundKeys(), std::vector<std::string>{"lll"});
  env.Leave();
  ASSERT_EQ(env.Shown(), "rm_throneroom");
  // A quit now: the next start finds what the room switch saved.
  ASSERT_EQ(env->profiles().Load(), eng::LoadResult::Ok);
  EXPECT_EQ(env.State()["found"], (Json{{"lll", true}}));
  EXPECT_EQ(env.State()["activeTask"], Json::array({"lll"}));
  env.Reload();
  env.Enter();
  // The done text gave way to the chain's next task.
  EXPECT_EQ(env.State()["activeTask"], Json::array({"fff"}));
  EXPECT_FALSE(eng::O(kText).visible());
  EXPECT_FALSE(env.Input(Obj("lll")));
  EXPECT_TRUE(env.Input(Piece("fff")));
  env.Drag(Piece("fff"), Zone("fff"));
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"lll", "fff"}));
  EXPECT_TRUE(env.Input(Obj("kkk")));
}

TEST(Regale, TheClickOnGggFadesItsExtraPartWhichStaysGoneAfterAReload) {
  HoEnv env("regaleho");
  env.Prepare(After(10));
  env.Enter();
  EXPECT_EQ(eng::O("spr_regaleho_ggg_tr").alpha(), 1);
  env.Click(Obj("ggg"));
  env->Advance(0.1);
  EXPECT_NEAR(eng::O("spr_regaleho_ggg_tr").alpha(), 0.5, 0.1);
  env.Settle();
  EXPECT_EQ(eng::O("spr_regaleho_ggg_tr").alpha(), 0);
  EXPECT_TRUE(env.Input(Piece("aaa")));
  env.Leave();
  env.Reload();
  env.Enter();
  // The part is gone by alpha, not by a removed object. It shows 1 while ggg is open, so entering
  // with ggg done has to bring the 0 back.
  EXPECT_EQ(eng::O("spr_regaleho_ggg_tr").alpha(), 0);
  EXPECT_TRUE(env.Input(Piece("aaa")));
}

}  // namespace
