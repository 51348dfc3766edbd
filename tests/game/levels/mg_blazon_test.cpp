/*
 * Checks the blazon board first as plain data, then as a running screen. The data tests build a
 * State, where place is indexed by slot - 1 and holds a flag number or 0 for an empty slot, while
 * pin is indexed by flag - 1, and pass it to Lit, AllLit, TrayX, Read and Write. The screen tests
 * go through FlagsEnv: a written State is put in the record, the level is entered, flags are
 * dragged, and object positions, alphas and the saved record are compared with what the data
 * functions give. A flag in no slot lies in the tray.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/levels/level/mg_blazon/mg_blazon.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/events.h"
#include "tests/game/levels/mg_env.h"

namespace {

using namespace game::blazon;

// Slots holding the flags given as {slot, flag}.
State With(std::initializer_list<std::pair<int, int>> placed) {
  State s;
  for (auto [slot, flag] : placed) {
    // The two arrays have different keys: {2, 11} sets place[1] to 11 and pin[10] to true. Setting
    // both keeps a hand-made State equal to what Read returns, since Read makes pin follow place.
    s.place[size_t(slot - 1)] = flag;
    s.pin[size_t(flag - 1)] = true;
  }
  return s;
}

// A solved board: flag k in slot k, or with `swapped` the other arrangement that AllLit accepts
// too.
State Target(bool swapped = false) {
  State s;
  for (int k = 1; k <= kFull; ++k) {
    s.place[size_t(k - 1)] = k;
    s.pin[size_t(k - 1)] = true;
  }
  // Exchanges the flags of slots 2 and 11, 10 and 14, 1 and 17. Every flag is still in some slot,
  // so pin needs no change.
  if (swapped) {
    std::swap(s.place[1], s.place[10]);
    std::swap(s.place[9], s.place[13]);
    std::swap(s.place[0], s.place[16]);
  }
  return s;
}

// Positions count from 1 and kLightRows from 0. Positions run past the 17 slots: 18, 19 and 20
// depend on flags in several slots, as 18 does on 6 and 7.
std::set<int> LitPositions(const State& s) {
  std::set<int> lit;
  for (int k = 1; k <= kLights; ++k)
    if (Lit(s, kLightRows[size_t(k - 1)])) lit.insert(k);
  return lit;
}

// Gathers the sprites of every lit row into a set, so the order of the rows doesn't matter and a
// sprite named by two lit rows would count once.
std::set<std::string> LitChains(const State& s) {
  std::set<std::string> lit;
  for (const ChainRow& row : kChainRows)
    if (Lit(s, row.slots)) lit.insert(row.sprites.begin(), row.sprites.end());
  return lit;
}

TEST(BlazonLights, FollowTheirSlotsAndThePairs) {
  struct Case {
    const char* what;
    State s;
    std::set<int> lit;
    std::set<std::string> chains;
  };
  // Flags 2 and 11 may stand in either of their two slots, and so may 10 and 14, 1 and 17. A
  // position can need more than a sprite does: with flag 11 in slot 3 and flag 2 in slot 11, no
  // position lights, yet spr_blazon_light1_11 does, for slots 11 and 16 are both well filled.
  const Case cases[] = {
      {"the begin state", State{}, {}, {}},
      {"6 and 7", With({{6, 6}, {7, 7}}), {7, 18}, {"spr_blazon_light3_6", "spr_blazon_light3_7"}},
      {"2 and 11 with 16", With({{2, 2}, {11, 11}, {16, 16}}), {2, 11}, {"spr_blazon_light2_2", "spr_blazon_light1_11"}},
      {"2 and 11 the other way", With({{2, 11}, {11, 2}, {16, 16}}), {2, 11},
       {"spr_blazon_light2_2", "spr_blazon_light1_11"}},
      {"a pair flag in a foreign slot", With({{3, 11}, {11, 2}, {16, 16}}), {}, {"spr_blazon_light1_11"}},
      {"10 and 14 with 3, both ways", With({{10, 14}, {14, 10}, {3, 3}}), {10, 14},
       {"spr_blazon_light5_3", "spr_blazon_light1_14", "spr_blazon_light2_10"}},
      {"1 and 17 with 5, both ways", With({{1, 17}, {17, 1}, {5, 5}}), {1, 17},
       {"spr_blazon_light2_1", "spr_blazon_light1_17"}},
      {"13 needs 12, 3 needs 13 too", With({{12, 12}, {13, 13}}), {13, 20},
       {"spr_blazon_light1_12", "spr_blazon_light4_13", "spr_blazon_light5_13"}},
      {"3 against 13", With({{3, 3}, {10, 10}, {14, 14}, {13, 13}}), {3, 10, 14, 19},
       {"spr_blazon_light5_3", "spr_blazon_light1_14", "spr_blazon_light2_10", "spr_blazon_light4_13",
        "spr_blazon_light5_13"}},
      {"15 against 6", With({{6, 6}, {15, 15}, {16, 16}}), {15},
       {"spr_blazon_light3_6", "spr_blazon_light1_16", "spr_blazon_light2_15"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LitPositions(c.s), c.lit) << c.what;
    EXPECT_EQ(LitChains(c.s), c.chains) << c.what;
    // None of these boards is full, so none may count as a win, however many lights it has.
    EXPECT_FALSE(AllLit(c.s)) << c.what;
  }
  EXPECT_TRUE(AllLit(Target()));
  EXPECT_TRUE(AllLit(Target(true)));
  EXPECT_EQ(LitChains(Target()).size(), 18u);
}

// The tray is centred on x = 514 and neighbours stand half a flag width apart. With width 80 the
// step is 40: the first of five is two steps left of the centre, 514 - 80 = 434, and the first of
// two is half a step left, 494.
TEST(BlazonLights, TheTrayStaysCentred) {
  EXPECT_EQ(TrayX(9, 17, 80), 514);
  EXPECT_EQ(TrayX(1, 17, 80), 514 - 8 * 40);
  EXPECT_EQ(TrayX(3, 5, 80), 514);
  EXPECT_EQ(TrayX(1, 5, 80), 434);
  EXPECT_EQ(TrayX(1, 2, 80), 494);
}

TEST(BlazonLights, SavedStateIsAcceptedOnlyInItsShape) {
  State s = With({{2, 11}, {5, 5}});
  // Set away from their defaults so that the round trip would show a lost `up` or `run`.
  s.up[3] = true;
  s.run = true;
  EXPECT_EQ(Read(Write(s)), s);
  EXPECT_EQ(Read(Write(State{})), State{});
  // pin follows place: a flag caught between a drop and its bump lies in the tray.
  eng::Json caught = Write(With({{5, 4}}));
  caught["pin"][4] = true;
  ASSERT_TRUE(Read(caught).has_value());
  EXPECT_FALSE(Read(caught)->pin[4]);
  EXPECT_TRUE(Read(caught)->pin[3]);
  // Starts from the written empty board, which Read accepts as shown above, so a refusal can come
  // from nothing but the one change made by `spoil`. Returns true when Read refuses.
  auto bad = [](const std::function<void(eng::Json&)>& spoil) {
    eng::Json j = Write(State{});
    spoil(j);
    return !Read(j).has_value();
  };
  EXPECT_TRUE(bad([](eng::Json& j) { j["place"][0] = 18; }));
  EXPECT_TRUE(bad([](eng::Json& j) { j["place"][0] = -1; }));
  // One flag can't be in two slots. Zero may repeat, since it marks an empty slot: the begin state
  // is all zeros.
  EXPECT_TRUE(bad([](eng::Json& j) { j["place"][0] = 3, j["place"][1] = 3; }));
  EXPECT_TRUE(bad([](eng::Json& j) { j["place"][0] = "3"; }));
  EXPECT_TRUE(bad([](eng::Json& j) { j["place"].erase(0); }));
  EXPECT_TRUE(bad([](eng::Json& j) { j["pin"].push_back(false); }));
  // A number isn't taken for a boolean, here or in `run` below.
  EXPECT_TRUE(bad([](eng::Json& j) { j["up"][2] = 1; }));
  EXPECT_TRUE(bad([](eng::Json& j) { j.erase("pin"); }));
  EXPECT_TRUE(bad([](eng::Json& j) { j["run"] = 1; }));
  EXPECT_TRUE(bad([](eng::Json& j) { j = eng::Json::array(); }));
}

// Drives the level by flag and slot numbers, both counted from 1 as in the object names. Positions
// are world coordinates, so a flag and a slot can be compared directly.
struct FlagsEnv : lvtest::MgEnv {
  FlagsEnv() : lvtest::MgEnv("blazon") {}
  std::string Flag(int k) { return "obj_mg_blazon_flag_" + std::to_string(k); }
  eng::Point2 SlotAt(int slot) { return eng::O("obj_mg_blazon_slot" + std::to_string(slot)).world(); }
  eng::Point2 At(int k) { return eng::O(Flag(k)).world(); }
  // Hides the base method of the same name and yields the parsed State, or nothing if Read refuses
  // the record. Tests that compare the raw record must write MgEnv::Saved().
  std::optional<State> Saved() { return Read(MgEnv::Saved()); }
  void ToSlot(int k, int slot) { DragTo(Flag(k), SlotAt(slot)); }
  // The board one flag short of the win, and that flag dropped in.
  void Win() {
    // In the swapped target slot 17 holds flag 1, so emptying place[16] goes with clearing pin[0].
    // Dropping flag 1 into slot 17 then completes the board.
    State almost = Target(true);
    almost.place[16] = 0;
    almost.pin[0] = false;
    Enter(Write(almost));
    ToSlot(1, 17);
  }
};

using lvtest::Same;

TEST(BlazonGame, TheFlagInTheSlotGoesWhereTheOtherCameFrom) {
  {
    SCOPED_TRACE("from a slot");
    FlagsEnv env;
    // Slot 6 holds flag 7 and slot 7 holds flag 6. Dragging flag 6 to slot 6 must send flag 7 to
    // slot 7, which puts both right with one drop and lights their shared chain.
    env.Enter(Write(With({{6, 7}, {7, 6}})));
    ASSERT_EQ(env.Shown(), "mg_blazon");
    env.ToSlot(6, 6);
    EXPECT_TRUE(Same(env.At(6), env.SlotAt(6)));
    EXPECT_TRUE(Same(env.At(7), env.SlotAt(7)));
    ASSERT_TRUE(env.Saved());
    EXPECT_EQ(env.Saved()->place, With({{6, 6}, {7, 7}}).place);
    EXPECT_GT(eng::O("spr_mg_blazon_slot7_flash").alpha(), 0);
    EXPECT_GT(eng::O("spr_blazon_light3_7").alpha(), 0);
  }
  {
    SCOPED_TRACE("from the tray");
    FlagsEnv env;
    env.Enter(Write(With({{3, 4}})));
    // The tray step depends on the sprite's real width, so it is read from the scene and handed to
    // TrayX.
    const double w = eng::O("spr_mg_blazon_flag_1").w();
    // 16 flags in the tray: flag 3 is the third.
    EXPECT_DOUBLE_EQ(env.At(3).x, TrayX(3, 16, w));
    env.ToSlot(3, 3);
    EXPECT_TRUE(Same(env.At(3), env.SlotAt(3)));
    ASSERT_TRUE(env.Saved());
    EXPECT_EQ(env.Saved()->place, With({{3, 3}}).place);
    // pin[3] belongs to flag 4, the one pushed out. It takes the tray place flag 3 left: the row
    // is now 1, 2, 4, 5 and so on, so flag 4 is third of 16, as flag 3 was.
    EXPECT_FALSE(env.Saved()->pin[3]);
    EXPECT_EQ(env.At(4).y, 650);
    EXPECT_DOUBLE_EQ(env.At(4).x, TrayX(3, 16, w));
    EXPECT_DOUBLE_EQ(eng::O(env.Flag(4)).scale_x(), 0.9);
  }
}

// Flag 1 in the tray, every other in its slot: the three positions that need
// slot 1 stay dark, every other glows at its own alpha and its slot flashes.
TEST(BlazonGame, EachLitPositionGlowsAtItsOwnAlpha) {
  FlagsEnv env;
  State s = Target();
  s.place[0] = 0;
  s.pin[0] = false;
  env.Enter(Write(s));
  ASSERT_EQ(env.Shown(), "mg_blazon");
  // Indexed by position, so element 0 is a filler. The zeros at 1, 5 and 17 are the positions that
  // wait for slot 1; 18 to 20 have a glow of their own.
  const double glow[kLights + 1] = {0,   0,   0.6, 0.6,  0.6,  0,   0.3, 0.6, 0.6, 0.45, 0.45,
                                    0.3, 0.45, 0.6, 0.45, 0.6, 0.45, 0,   0.3, 0.6, 0.6};
  for (int k = 1; k <= kLights; ++k) {
    const std::string n = std::to_string(k);
    EXPECT_NEAR(eng::O("spr_mg_blazon_flag_" + n + "_light").alpha(), glow[k], 1e-9) << "position " << k;
    // The flash has the same strength, 0.8, wherever a position is lit, whatever the alpha of its
    // glow.
    EXPECT_NEAR(eng::O("spr_mg_blazon_slot" + n + "_flash").alpha(), glow[k] > 0 ? 0.8 : 0, 1e-9) << "position " << k;
  }
}

TEST(BlazonGame, TheTrayLaysOutWhatIsLeft) {
  FlagsEnv env;
  env.Enter(Write(With({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11},
                        {12, 12}})));
  const double w = eng::O("spr_mg_blazon_flag_1").w();
  // Twelve flags are placed, so flag k is number k - 12 of the five left. Flag 15 is the third and
  // stands on the centre, 514.
  for (int k = 13; k <= 17; ++k) {
    EXPECT_DOUBLE_EQ(env.At(k).x, TrayX(k - 12, 5, w)) << k;
    EXPECT_EQ(env.At(k).y, 650) << k;
  }
  EXPECT_DOUBLE_EQ(env.At(15).x, 514);
  // Dropped away from every target, a tray flag sinks back to its row.
  env.Drag(env.Flag(15), {{0, -300}});
  EXPECT_DOUBLE_EQ(env.At(15).x, 514);
  EXPECT_EQ(env.At(15).y, 650);
  // Dropped on the tray, a flag from a slot joins it in number order.
  env.Drag(env.Flag(12), {{0, 650 - env.At(12).y}});
  // The tray now holds 12 to 17. Flag 12 becomes the first of six and moves flag 15 from third to
  // fourth, though flag 12 was the last to arrive.
  EXPECT_DOUBLE_EQ(env.At(12).x, TrayX(1, 6, w));
  EXPECT_DOUBLE_EQ(env.At(15).x, TrayX(4, 6, w));
  ASSERT_TRUE(env.Saved());
  EXPECT_EQ(env.Saved()->place[11], 0);
}

// A record written between a drop and its bump (as older builds did): flag
// 4 in slot 5, flag 5 out of its slot and in no other.
TEST(BlazonGame, AReloadBetweenADropAndItsBumpPutsTheFlagBackInTheTray) {
  FlagsEnv env;
  env.Enter(Write(With({{5, 5}})));
  State caught = With({{5, 4}});
  // pin[4] is flag 5, marked as placed while no slot names it. Read ignores that mark, so after
  // the reload the flag must be back in the tray row at y 650 and fully visible, not lost.
  caught.pin[4] = true;
  env.Record()["state"] = Write(caught);
  env.Reload();
  ASSERT_EQ(env.Shown(), "mg_blazon");
  EXPECT_TRUE(Same(env.At(4), env.SlotAt(5)));
  EXPECT_EQ(env.At(5).y, 650);
  EXPECT_EQ(eng::O(env.Flag(5)).alpha(), 1);
}

TEST(BlazonGame, TheLastFlagWinsAndTheScreenStaysUntilBothPickUps) {
  // The two pick-ups must work in either order; the first leaves the screen open and the second
  // leads back to rm_hall.
  for (bool wheel_first : {true, false}) {
    SCOPED_TRACE(wheel_first ? "wheel first" : "signet first");
    FlagsEnv env;
    State almost = Target(true);
    almost.place[16] = 0;
    almost.pin[0] = false;
    env.Enter(Write(almost));
    // Kept raw, before the last drop. The winning drop sets `done` but leaves the saved state as
    // it was, with slot 17 still empty.
    const eng::Json saved = env.MgEnv::Saved();
    env.ToSlot(1, 17);
    EXPECT_EQ(env.Record()["done"], 1);
    EXPECT_EQ(env.MgEnv::Saved(), saved);
    EXPECT_EQ(env.Shown(), "mg_blazon");
    EXPECT_EQ(eng::O("obj_blazon").alpha(), 0);
    const char* picks[] = {"spr_blazon_goldenwheel", "spr_blazon_signet"};
    if (!wheel_first) std::swap(picks[0], picks[1]);
    EXPECT_EQ(env.Click(picks[0]), picks[0]);
    env.Settle();
    EXPECT_EQ(env.Shown(), "mg_blazon");
    EXPECT_EQ(env.Click(picks[1]), picks[1]);
    env.Settle();
    EXPECT_EQ(env.Progress()["get_goldenwheel"]["done"], 1);
    EXPECT_EQ(env.Progress()["get_signet"]["done"], 1);
    EXPECT_TRUE(env.InBar("inv_goldenwheel"));
    EXPECT_TRUE(env.InBar("inv_signet"));
    EXPECT_FALSE(eng::Exists("gfx_blazon_signet"));
    EXPECT_FALSE(eng::Exists("spr_blazon_signet_sh"));
    EXPECT_FALSE(eng::Exists("spr_blazon_goldenwheel_sh"));
    EXPECT_EQ(env.Shown(), "rm_hall");
  }
}

TEST(BlazonGame, SkipPutsEveryFlagInItsSlotAndWritesNothing) {
  FlagsEnv env;
  env.Enter();
  // Leaves a saved state to compare with. Flag 2 in slot 11 is one of the allowed swaps, yet Skip
  // still moves it to slot 2, since it sends each flag to the slot of its own number.
  env.ToSlot(2, 11);
  const eng::Json saved = env.MgEnv::Saved();
  ASSERT_FALSE(saved.is_null());
  eng::Call("mg_blazon", "Skip");
  env->Advance(0.6);
  for (int k = 1; k <= kFull; ++k) EXPECT_TRUE(Same(env.At(k), env.SlotAt(k))) << k;
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(env.MgEnv::Saved(), saved);
  // A skip after the win does nothing.
  eng::Call("mg_blazon", "Skip");
  env.Settle();
  EXPECT_EQ(env.Shown(), "mg_blazon");
}

TEST(BlazonGame, ResetBringsEveryFlagBackAndWritesTheBeginStateAtOnce) {
  FlagsEnv env;
  env.Enter(Write(With({{6, 6}, {7, 7}, {3, 9}})));
  eng::Call("mg_blazon", "Reset");
  // Read before any time passes: the record must hold the begin state while the flags are still on
  // their way to the tray.
  EXPECT_EQ(env.Saved(), State{});
  env->Advance(0.35);
  const double w = eng::O("spr_mg_blazon_flag_1").w();
  for (int k = 1; k <= kFull; ++k) EXPECT_DOUBLE_EQ(env.At(k).x, TrayX(k, kFull, w)) << k;
  env.Settle();
  EXPECT_EQ(eng::O("spr_blazon_light3_7").alpha(), 0);
  EXPECT_EQ(eng::O(env.Flag(9)).alpha(), 1);
}

// While a dropped flag's bump is due, nothing breaks in: a press on the
// board meets the lock and the reset button's message is refused, so the
// two flags swap once and the record is what shows.
TEST(BlazonGame, NothingBreaksIntoADueBump) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "a reset" : "a drag onto the slot");
    FlagsEnv env;
    // Slot 1 holds flag 4 and slot 2 holds flag 3. Dropping flag 3 into slot 1 must end with flag
    // 4 in slot 2, whichever interruption is tried.
    env.Enter(Write(With({{1, 4}, {2, 3}})));
    env.engine().input().MoveTo(env.At(3));
    ASSERT_TRUE(env.engine().input().DragStart(*eng::O(env.Flag(3)).get()));
    env.engine().input().Drop(env.SlotAt(1));
    // Short enough that the bump is still due, so what follows lands between the drop and its
    // bump.
    env->Advance(0.15);
    if (reset) {
      eng::Send(game::Event_ButtonReset_Click);
    } else {
      // Flag 4 still stands over slot 1: the player takes it back there.
      const eng::Point2 p = env.At(4);
      env.engine().input().MoveTo(p);
      env.engine().input().Down(p);
      env.engine().input().Move({p.x + 40, p.y});
      env.engine().input().Release(env.SlotAt(1));
    }
    // The extra two seconds give a second, delayed swap time to show before the positions are
    // checked.
    env.Settle();
    env->Advance(2);
    env.Settle();
    EXPECT_TRUE(Same(env.At(3), env.SlotAt(1)));
    EXPECT_TRUE(Same(env.At(4), env.SlotAt(2)));
    ASSERT_TRUE(env.Saved());
    EXPECT_EQ(env.Saved()->place, With({{1, 3}, {2, 4}}).place);
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  }
}

// A won board's flags stay where they are: none drags, and one lying over
// the golden wheel leaves the wheel its click.
TEST(BlazonGame, TheWonBoardsFlagsAreScenery) {
  FlagsEnv env;
  env.Win();
  ASSERT_EQ(env.Record()["done"], 1);
  env.Settle();
  const eng::Point2 wheel = eng::O("spr_blazon_goldenwheel").world(), from = env.At(5);
  // A whole drag by hand, from flag 5 through the midpoint to the wheel. If the won board still
  // let flags move, flag 5 would end up over the wheel.
  env.engine().input().MoveTo(from);
  env.engine().input().Down(from);
  env.engine().input().Move({(from.x + wheel.x) / 2, (from.y + wheel.y) / 2});
  env.engine().input().Release(wheel);
  env.Settle();
  EXPECT_TRUE(Same(env.At(5), from)) << "not dragged";
  EXPECT_EQ(env.Click("spr_blazon_goldenwheel"), "spr_blazon_goldenwheel");
  env.Settle();
  EXPECT_EQ(env.Progress()["get_goldenwheel"]["done"], 1);
}

}  // namespace

// With one reward taken the bar is back; the way out lies clear of it,
// pinned open or slid down.
TEST(BlazonGame, TheWayOutTakesItsClickBesideTheBarAfterOneReward) {
  for (bool pinned : {true, false}) {
    SCOPED_TRACE(pinned ? "the bar pinned open" : "the bar slid down");
    FlagsEnv env;
    env.Win();
    ASSERT_EQ(env.Record()["done"], 1);
    env.Settle();
    EXPECT_EQ(env.Click("spr_blazon_signet"), "spr_blazon_signet");
    env.Settle();
    ASSERT_TRUE(env.InBar("inv_signet"));
    // Pressing the lock button unpins the bar, which then slides down to y 802. The way out must
    // take its press in both positions of the bar.
    if (!pinned) {
      EXPECT_EQ(qvtest::PressOn(env.engine(), "obj_int_button_lock"), "obj_int_button_lock");
      env.Settle();
      ASSERT_EQ(eng::O("int_inventory_impl").y(), 802);
    }
    EXPECT_EQ(qvtest::PressOn(env.engine(), "grm_blazon_hall"), "grm_blazon_hall");
    env.Settle();
    EXPECT_EQ(env.Shown(), "rm_hall");
  }
}
