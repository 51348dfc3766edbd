/*
 * Checks the shine scene, in which finds in groups of three release shield parts that the player
 * drags into place. Completing a group slides its plate away and frees the part of the same
 * number; placing the fourth part opens the shield and reveals mmm, the find that wins. The tests
 * build a saved record for the stage they need, enter, act through clicks or drags, and compare
 * the objects on screen with the state in the record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/shared/common/cursors.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

std::string Item(const std::string& key) { return "spr_shine_" + key; }
std::string Part(int n) { return "spr_shine_taskpanel_shield" + std::to_string(n) + "trtr"; }
std::string Plate(int g) { return "spr_shine_panel_text_" + std::to_string(g); }
std::string Line(const std::string& key) { return "txt_shine_panel_text_" + key; }
// Row g - 1 belongs to plate and part g. The rows do not follow the alphabet: group 3 holds ddd
// and group 4 holds fff. The thirteenth key, mmm, is in no group.
const char* const kGroups[4][3] = {{"aaa", "bbb", "ccc"}, {"eee", "ggg", "kkk"}, {"hhh", "iii", "ddd"}, {"jjj", "lll", "fff"}};

constexpr std::array<double, 3> kNormal = {230 / 255.0, 155 / 255.0, 57 / 255.0};
constexpr std::array<double, 3> kDone = {135 / 255.0, 128 / 255.0, 119 / 255.0};

bool Colour(const std::string& obj, const std::array<double, 3>& c) {
  const std::array<double, 3> got = eng::O(obj).color();
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[size_t(i)] - c[size_t(i)]) > 1e-6) return false;
  return true;
}

// Matches any part of the path, and sees just the sounds the runtime lists at this moment, so it
// has to be asked soon after the sound starts.
bool Heard(const std::string& sound) {
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.path.find(sound) != std::string::npos) return true;
  return false;
}

// A record with these groups found and these parts placed.
Json Record(int groups, std::vector<int> placed) {
  // A shield value of 1 means the part is still to be placed, 0 that it is in the shield.
  Json state = {{"group_1", 0}, {"group_2", 0}, {"group_3", 0}, {"group_4", 0},
                {"shield_1", 1}, {"shield_2", 1}, {"shield_3", 1}, {"shield_4", 1}};
  Json found = Json::array();
  // Takes groups from the first on, so Record(2, {1}) gives six finds, aaa to ccc and then eee,
  // ggg and kkk, with shield_1 at 0. A found key's state is 0 as well.
  for (int g = 0; g < groups; ++g)
    for (const char* k : kGroups[g]) {
      state[k] = 0;
      found.push_back({{"task", k}, {"object", Item(k)}});
    }
  // A single complete group is enough for the flag, as it is when the scene writes it during play.
  if (groups) state["shield_open"] = true;
  for (int n : placed) state["shield_" + std::to_string(n)] = 0;
  return {{"done", 0}, {"start", 1}, {"state", state}, {"found", found}, {"unmark", Json::object()}};
}

TEST(Shine, AGroupsThirdFindSlidesItsPlateAwayUnderTheLockAndFreesItsPart) {
  HoEnv env("shine");
  env.Prepare();
  env.Enter();
  for (const std::string& k : env.row.keys) EXPECT_EQ(env.Input(Item(k)), k != "mmm") << k;
  EXPECT_FALSE(eng::O(Item("mmm")).visible());
  EXPECT_FALSE(eng::O(Line("mmm")).visible());
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(eng::Exists(Plate(n)));
    EXPECT_FALSE(env.Input(Part(n)));
  }
  for (const std::string& k : env.row.keys) EXPECT_TRUE(Colour(Line(k), kNormal)) << k;

  // Two of group 2 and one of group 1: no plate moves.
  for (const char* k : {"eee", "kkk", "aaa"}) env.Tap(Item(k));
  // The list keeps the order of the finds, not the order of the groups.
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"eee", "kkk", "aaa"}));
  EXPECT_FALSE(eng::Exists(Item("eee") + "_sh") || eng::Exists(Item("eee") + "_tr"));
  EXPECT_TRUE(Colour(Line("eee"), kDone));
  EXPECT_EQ(env.State()["eee"], 0);
  EXPECT_FALSE(env.State().contains("shield_open"));
  EXPECT_TRUE(eng::Exists(Plate(2)));

  // Read before the click, because the plate is moving by the time it is compared.
  const double y = eng::O(Plate(2)).y();
  env.Click(Item("ggg"));
  env->Advance(0.25);
  EXPECT_NEAR(eng::O(Plate(2)).y(), y + 100, 1e-6);
  // The slide holds the lock: another find waits.
  env.Click(Item("bbb"));
  // Four finds already: the group's third is recorded while the plate is still sliding, unlike the
  // click on bbb, which adds nothing.
  EXPECT_EQ(env.FoundKeys().size(), 4u);
  env.Settle();
  EXPECT_FALSE(eng::Exists(Plate(2)));
  // The part takes input once its plate is gone; part 1, whose group has one find, stays closed.
  EXPECT_TRUE(env.Input(Part(2)));
  EXPECT_FALSE(env.Input(Part(1)));
  EXPECT_EQ(env.State()["shield_open"], true);
  EXPECT_TRUE(eng::Exists(Plate(1)));
}

TEST(Shine, AMissedPartStaysWhereItFellAndTheFourthPartOpensTheShieldForTheLastFind) {
  HoEnv env("shine");
  // Twelve finds and three placed parts: part 2 is the last piece, and mmm is not yet revealed.
  env.Prepare(Record(4, {1, 3, 4}));
  env.Enter();
  EXPECT_FALSE(eng::Exists(Part(1)) || eng::Exists(Part(3)) || eng::Exists(Part(4)));
  EXPECT_TRUE(eng::O("spr_shine_shield3tr").visible());
  EXPECT_FALSE(eng::O("spr_shine_shield2tr").visible());
  EXPECT_TRUE(env.Input(Part(2)));
  EXPECT_FALSE(eng::O(Item("mmm")).visible());

  // Dropped beside the shield: the part lies there with its shadow back.
  const double z = eng::O(Part(2)).z();
  eng::Object* part = eng::O(Part(2)).get();
  // The pointer has to be on the part before the drag starts from it.
  env->input().MoveTo(eng::O(Part(2)).world());
  ASSERT_TRUE(env->input().DragStart(*part));
  EXPECT_EQ(eng::O(Part(2)).z(), 100);
  EXPECT_FALSE(eng::O(Part(2) + "_sh").visible());
  EXPECT_EQ(env->display().cursor, game::CURSOR_NULL);
  const eng::Point2 off = eng::O(Item("aaa")).world();
  env->input().Move(off);
  env->input().Release(off);
  env.Settle();
  EXPECT_EQ(eng::O(Part(2)).z(), z);
  EXPECT_TRUE(eng::O(Part(2) + "_sh").visible());
  EXPECT_EQ(env->display().cursor, game::CURSOR_DEFAULT);
  // No snapping back: the part lies where it was released and can be picked up from there, which
  // the second drag does.
  EXPECT_NEAR(eng::O(Part(2)).world().x, off.x, 1e-6);
  EXPECT_EQ(env.State()["shield_2"], 1);

  const eng::Point2 zone = eng::O("obj_shine_use_shield").world();
  env->input().MoveTo(eng::O(Part(2)).world());
  // Looked up again by name for the second drag, from the part's new position.
  ASSERT_TRUE(env->input().DragStart(*eng::O(Part(2)).get()));
  env->input().Move(zone);
  env->input().Release(zone);
  // The part vanishes at the release while the record still says 1. The new value is there 1.25 s
  // later, so the screen runs ahead of the record in between.
  EXPECT_FALSE(eng::Exists(Part(2)));
  EXPECT_EQ(env.State()["shield_2"], 1) << "written at the sequence's end";
  env->Advance(1.25);
  // The fourth part: the shield opens while mmm's line fades in.
  EXPECT_EQ(env.State()["shield_2"], 0);
  // The 1 marks mmm as open to be found. It is written before the item takes input, which waits
  // for the rest of the sequence.
  EXPECT_EQ(env.State()["mmm"], 1);
  EXPECT_TRUE(Heard("aud_shield_move2"));
  EXPECT_TRUE(eng::O(Line("mmm")).visible());
  EXPECT_GT(eng::O(Line("mmm")).alpha(), 0);
  EXPECT_LT(eng::O(Line("mmm")).alpha(), 1);
  EXPECT_FALSE(env.Input(Item("mmm")));
  env.Settle();
  EXPECT_FALSE(eng::Exists("obj_shine_use_shield"));
  EXPECT_FALSE(eng::Exists(Part(2) + "_sh"));
  EXPECT_EQ(eng::O(Line("mmm")).alpha(), 1);
  EXPECT_TRUE(eng::O(Line("mmm")).visible());
  EXPECT_TRUE(env.Input(Item("mmm")));

  env.Click(Item("mmm"));
  EXPECT_EQ(env.State()["mmm"], 0);
  // The win is recorded at the click itself, ahead of the dialog.
  EXPECT_EQ(env.Win()["done"], 1);
  env.Settle();
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_neartower");
  EXPECT_TRUE(env.InBar("inv_moonstone"));
  EXPECT_FALSE(eng::Exists("gho_neartower_shine"));
  // The twelve group finds plus mmm.
  EXPECT_EQ(env.Win()["found"].size(), 13u);
}

TEST(Shine, ReEntryRebuildsPlatesPartsAndLinesAndAReloadWritesTheOpenShieldAgain) {
  {
  HoEnv env("shine");
  Json rec = Record(2, {1});
  // The two full groups stay in the record without the flag, so entering has to work it out from
  // them and write it back.
  rec["state"].erase("shield_open");
  env.Prepare(rec);
  env.Enter();
  EXPECT_FALSE(eng::Exists(Plate(1)) || eng::Exists(Plate(2)));
  EXPECT_TRUE(eng::Exists(Plate(3)) && eng::Exists(Plate(4)));
  EXPECT_EQ(env.State()["shield_open"], true);
  EXPECT_TRUE(eng::O("spr_shine_shield1tr").visible());
  EXPECT_FALSE(eng::Exists(Part(1)));
  // Part 2 is free because its group is complete and it is not yet placed; part 3 still waits for
  // its group.
  EXPECT_TRUE(env.Input(Part(2)));
  EXPECT_FALSE(env.Input(Part(3)));
  EXPECT_TRUE(eng::Exists("obj_shine_use_shield"));
  for (const char* k : {"aaa", "ggg"}) {
    EXPECT_FALSE(eng::Exists(Item(k)));
    EXPECT_TRUE(Colour(Line(k), kDone));
  }
  EXPECT_TRUE(Colour(Line("hhh"), kNormal));
  // The first entry has already restored the flag, so a second one must leave the record exactly
  // as it is.
  const Json before = env.Win();
  env.Leave();
  env.Enter();
  EXPECT_EQ(env.Win(), before);
  EXPECT_TRUE(env.Input(Part(2)));
  }

  // All four placed: the shield is open at its last frame.
  HoEnv open("shine");
  // The four parts are placed but the state has no entry for mmm. Entering must still show the
  // shield open and make mmm available.
  open.Prepare(Record(4, {1, 2, 3, 4}));
  open.Enter();
  EXPECT_EQ(eng::O("anm_shine_idle_click").seq(), "defaulttt");
  EXPECT_GT(eng::O("anm_shine_idle_click").frame(), 0);
  EXPECT_FALSE(eng::Exists("obj_shine_use_shield"));
  EXPECT_TRUE(open.Input(Item("mmm")));
  EXPECT_TRUE(eng::O(Line("mmm")).visible());
}

}  // namespace
